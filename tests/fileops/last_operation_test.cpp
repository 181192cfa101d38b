// Undo's record kept between runs: every field of every kind of file read back as written,
// names as their bytes; anything damaged, cut, of another version or not as this program
// writes it refused with its reason; and the state directory's one file.
#include "fileops/last_operation.h"

#include "fileops/state_text.h"
#include "fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace quillfen::test {
namespace {

// The ends of the 64-bit ranges: a number that passes through a narrower or wrongly signed type on
// its way to text and back comes out changed.
constexpr std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();

// Names a file system may hold and a line-based format could lose.
const std::string kOdd = "/d/caf\xe9 \xff.txt";  // not UTF-8, a blank
// The "%41" is three literal bytes. If the "%" were written without being escaped itself, the name
// would read back with an "A" in their place.
const std::string kLines = "/d/two\nlines\r%41"; // a line feed, a return, a "%"
// 0x21 and 0x7e are the first and last visible ASCII characters; the blank, 0x20, and 0x7f lie
// just outside them, so a range check that is off by one shows up here.
const std::string kEdges = "/d/ \x01\x7f~!";     // the bytes at the edges of escaping

// The birth time and generation stay at their defaults; withBirth adds them for the files that are
// to have them.
ListedFile listed(std::uint64_t device, std::uint64_t inode, std::uint64_t size,
                  std::int64_t seconds, std::uint32_t nanoseconds) {
    ListedFile f;
    f.identity.device = device;
    f.identity.inode = inode;
    f.size = size;
    f.mtimeSeconds = seconds;
    f.mtimeNanoseconds = nanoseconds;
    return f;
}

// Takes its file by value and returns the changed copy, so it can be wrapped around a call to
// listed. Both flags are set along with their numbers.
ListedFile withBirth(ListedFile f, std::int64_t seconds, std::uint32_t nanoseconds,
                     std::uint32_t generation) {
    f.identity.hasBirth = true;
    f.identity.birthSeconds = seconds;
    f.identity.birthNanoseconds = nanoseconds;
    f.identity.hasGeneration = true;
    f.identity.generation = generation;
    return f;
}

// The two paths have to agree: for "gone" they end in files/gone and info/gone.trashinfo. The
// decoder refuses a pair whose names differ, as the refusal cases further down show.
TrashEntry trashEntry(const std::string& name, ListedFile stamp) {
    return {"/home/u/.local/share/Trash/files/" + name,
            "/home/u/.local/share/Trash/info/" + name + ".trashinfo", stamp};
}

void expectSame(const ListedFile& a, const ListedFile& b, const std::string& where) {
    EXPECT_EQ(a.identity.device, b.identity.device) << where;
    EXPECT_EQ(a.identity.inode, b.identity.inode) << where;
    EXPECT_EQ(a.identity.hasBirth, b.identity.hasBirth) << where;
    EXPECT_EQ(a.identity.birthSeconds, b.identity.birthSeconds) << where;
    EXPECT_EQ(a.identity.birthNanoseconds, b.identity.birthNanoseconds) << where;
    EXPECT_EQ(a.identity.hasGeneration, b.identity.hasGeneration) << where;
    EXPECT_EQ(a.identity.generation, b.identity.generation) << where;
    EXPECT_EQ(a.size, b.size) << where;
    EXPECT_EQ(a.mtimeSeconds, b.mtimeSeconds) << where;
    EXPECT_EQ(a.mtimeNanoseconds, b.mtimeNanoseconds) << where;
}

void expectSame(const std::optional<ChangeTime>& a, const std::optional<ChangeTime>& b,
                const std::string& where) {
    EXPECT_EQ(a.has_value(), b.has_value()) << where;
    // When just one side has a time, the check above has already failed; the guard keeps the empty
    // one from being dereferenced.
    if (a && b) {
        EXPECT_TRUE(*a == *b) << where;
    }
}

} // namespace

// Field by field, so that a field the format drops is named.
void expectSameRecord(const OperationRecord& a, const OperationRecord& b) {
    // A fatal check, since the loop indexes both records by the length of the first. It leaves
    // only this function: the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DoneFile &x = a[i], &y = b[i];
        const std::string at = "file " + std::to_string(i) + " " + x.path;
        EXPECT_EQ(x.kind, y.kind) << at;
        EXPECT_EQ(x.path, y.path) << at;
        EXPECT_EQ(x.from, y.from) << at;
        expectSame(x.after, y.after, at + " after");
        EXPECT_EQ(x.replaced, y.replaced) << at;
        EXPECT_EQ(x.notKept, y.notKept) << at;
        // Fatal as well, because the lines below dereference both entries once the first is known
        // to be there.
        ASSERT_EQ(x.trashed.has_value(), y.trashed.has_value()) << at;
        if (x.trashed) {
            EXPECT_EQ(x.trashed->file, y.trashed->file) << at;
            EXPECT_EQ(x.trashed->info, y.trashed->info) << at;
            expectSame(x.trashed->stamp, y.trashed->stamp, at + " trashed");
        }
        expectSame(x.afterChanged, y.afterChanged, at + " after-changed");
        ASSERT_EQ(x.source.has_value(), y.source.has_value()) << at;
        if (x.source) {
            EXPECT_EQ(x.source->path, y.source->path) << at;
            expectSame(x.source->file.stamp, y.source->file.stamp, at + " source");
            expectSame(x.source->file.changed, y.source->file.changed, at + " source");
        }
    }
}

namespace {

// One file of each kind, with and without each optional part, at the numbers' limits.
OperationRecord everyKind() {
    // The order matters: the format test picks the moved file as element 4 and the deleted one as
    // element 5, so a new kind belongs at the end.
    OperationRecord r;
    DoneFile created;
    created.kind = DoneKind::Created;
    created.path = kOdd;
    // A modification time of -1 seconds and 999999999 nanoseconds is one nanosecond before the
    // epoch, and 999999999 is the largest nanosecond count allowed: the refusal cases use
    // 1000000000. 4294967295 is the largest 32-bit generation.
    created.after =
        withBirth(listed(kMax64, kMax64, kMax64, -1, 999999999), kMin64, 0, 4294967295u);
    created.afterChanged = ChangeTime{1600000000, 123456789};
    created.source = CopiedFrom{kLines, {listed(1, 2, 3, 0, 0), ChangeTime{-5, 7}}};
    r.push_back(created);

    // Starts as a copy of `created`, so its stamp and source path are the same and only the
    // optional change times are taken away.
    DoneFile plainCopy = created; // a source without its change time, no change time
    plainCopy.path = kEdges;
    plainCopy.afterChanged.reset();
    plainCopy.source->file.changed.reset();
    r.push_back(plainCopy);

    DoneFile replaced;
    replaced.kind = DoneKind::Replaced;
    replaced.path = kLines;
    replaced.after = listed(9, 10, 0, kMin64, 1);
    replaced.trashed = trashEntry("two\nlines", withBirth(listed(9, 11, 12, 13, 14), 15, 16, 17));
    // A time of zero that is present: it must not come back as no time at all.
    replaced.afterChanged = ChangeTime{0, 0};
    r.push_back(replaced);

    // Starts from `replaced`, then swaps the trash entry for a reason. The reason holds a byte
    // that is not UTF-8, a line feed and a closing "%" with no digits after it, so free text needs
    // the same escaping as names.
    DoneFile notKept = replaced; // replaced without a trash, and why
    notKept.trashed.reset();
    notKept.notKept = "no trash on this volume: caf\xe9\n100%";
    r.push_back(notKept);

    // The one kind here with a `from`. It also has `replaced` set and a trash entry, so one record
    // carries the old place, the new place and the file that was in the way.
    DoneFile moved;
    moved.kind = DoneKind::Moved;
    moved.path = "/right/" + std::string("\xff\xfe");
    moved.from = kOdd;
    moved.after = listed(20, 21, 22, 23, 24);
    moved.replaced = true;
    moved.trashed = trashEntry("\xff\xfe.2", listed(25, 26, 27, 28, 29));
    r.push_back(moved);

    // `after` is left at its defaults, since no file remains at the path; the stamp that counts is
    // the one in the trash entry.
    DoneFile deleted;
    deleted.kind = DoneKind::Deleted;
    deleted.path = "/left/gone";
    deleted.trashed = trashEntry("gone", listed(30, 31, 32, 33, 34));
    r.push_back(deleted);
    return r;
}

// The last text spans several lines, so it has to be escaped to fit on one line of the record.
// `before` is the part that varies: absent, empty or full of odd bytes.
RememberedStateUndo stateUndo(std::optional<std::string> before) {
    return {"sync-0123456789abcdef", std::move(before),
            "quillfen synchronisation state 1\nleft /a\nright /b\ncrc32 00000000\n"};
}

TEST(LastOperationFormat, EveryFieldOfEveryKindOfFileReadsBackAsWritten) {
    // The last two cases differ only in an absent and an empty earlier state. Comparing the
    // optionals below tells them apart, where comparing their text alone would not.
    const struct {
        const char* name;
        LastOperation op;
    } cases[] = {
        {"copy", {UndoKind::Copy, everyKind(), std::nullopt}},
        {"move", {UndoKind::Move, {everyKind()[4]}, std::nullopt}},
        {"delete", {UndoKind::Delete, {everyKind()[5]}, std::nullopt}},
        {"rename", {UndoKind::Rename, {everyKind()[4]}, std::nullopt}},
        {"synchronize, a state before",
         {UndoKind::Synchronize, everyKind(), stateUndo("old\n\xff bytes %\n")}},
        {"synchronize, none before", {UndoKind::Synchronize, everyKind(), stateUndo(std::nullopt)}},
        {"synchronize, an empty one before", {UndoKind::Synchronize, everyKind(), stateUndo("")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The records hold a carriage return in kLines, so finding none in the bytes shows that it
        // was escaped.
        const std::string bytes = encodeLastOperation(c.op);
        // One line per field: a name with a line feed does not add one.
        EXPECT_EQ(bytes.find('\r'), std::string::npos);
        std::string why;
        const std::optional<LastOperation> back = decodeLastOperation(bytes, why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->kind, c.op.kind);
        expectSameRecord(back->done, c.op.done);
        ASSERT_EQ(back->stateUndo.has_value(), c.op.stateUndo.has_value());
        if (c.op.stateUndo) {
            EXPECT_EQ(back->stateUndo->name, c.op.stateUndo->name);
            EXPECT_EQ(back->stateUndo->before, c.op.stateUndo->before);
            EXPECT_EQ(back->stateUndo->written, c.op.stateUndo->written);
        }
        // Encoding what was decoded must give the same bytes: a record has one written form, which
        // is what lets the decoder refuse another spelling of the same contents.
        EXPECT_EQ(encodeLastOperation(*back), bytes);
    }
}

TEST(LastOperationFormat, EveryCutAndEveryFlippedBitIsRefused) {
    const std::string bytes =
        encodeLastOperation({UndoKind::Synchronize, everyKind(), stateUndo("before")});
    std::string why;
    // The undamaged bytes have to be accepted first; otherwise the refusals below could have some
    // other cause than the damage.
    ASSERT_TRUE(decodeLastOperation(bytes, why));
    // Runs from the empty text up to the record without its last byte. `why` is cleared each time
    // so that a reason left by the previous call cannot pass for a new one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        why.clear();
        EXPECT_FALSE(decodeLastOperation(bytes.substr(0, n), why)) << n;
        EXPECT_FALSE(why.empty()) << n;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (int b = 0; b < 8; ++b) {
            std::string damaged = bytes;
            // Flips one bit: 0x71, a "q", becomes 0x70, a "p", for bit 0. The XOR is done in int,
            // hence the cast back. The loops reach the checksum's own bytes too.
            damaged[i] = char(damaged[i] ^ (1 << b));
            why.clear();
            EXPECT_FALSE(decodeLastOperation(damaged, why)) << i << " bit " << b;
            EXPECT_FALSE(why.empty());
        }
    }
    EXPECT_FALSE(decodeLastOperation(bytes + bytes, why)) << "two records in one";
}

// A record that is no record Undo may act on, though its checksum matches it.
TEST(LastOperationFormat, WhatThisProgramDoesNotWriteIsRefusedWithItsReason) {
    const std::string head = "quillfen last operation 1\nkind copy\nfiles 1\n";
    // The ten numbers of a stamp. The cases below spoil the third as the size, the fourth as a
    // signed number and the fifth as the nanoseconds. The leading blank lets it follow a word or a
    // path directly.
    const std::string listed10 = " 1 2 3 4 5 0 0 0 0 0";
    // Gives a complete file entry, so a case can spoil the path or add lines after it. Cases that
    // spoil a line in between write their entry out by hand and stop at the bad line, since
    // reading is expected to end there.
    const auto created = [&](const std::string& path, const std::string& extra = "") {
        return "done created\npath " + path + "\nfrom \nafter" + listed10 +
               "\nreplaced 0\nnot-kept \n" + extra;
    };
    const std::string trash = "/t/files/x /t/info/x.trashinfo" + listed10;
    const struct {
        const char* name;
        std::string body;
        std::string why;
    } cases[] = {
        {"empty", "", "it is no record of an operation"},
        {"another version", "quillfen last operation 2\n" + head.substr(26) + created("/a"),
         "it is of another version"},
        {"another file", "quillfen synchronisation state 1\n", "it is no record of an operation"},
        {"no files", "quillfen last operation 1\nkind copy\nfiles 0\n", "it names no file"},
        {"fewer files than it says",
         "quillfen last operation 1\nkind copy\nfiles 2\n" + created("/a"),
         "the file is cut short"},
        {"an unknown kind", "quillfen last operation 1\nkind burn\nfiles 1\n" + created("/a"),
         "line 2 is damaged"},
        {"a relative path", head + created("a.txt"), "line 5 is damaged"},
        {"a NUL in a path", head + created("/a%00b"), "line 5 is damaged"},
        {"a copy with a from", head + "done created\npath /a\nfrom /b\n", "line 6 is damaged"},
        {"a move without one", head + "done moved\npath /a\nfrom \n", "line 6 is damaged"},
        {"nanoseconds past a second",
         head + "done created\npath /a\nfrom \nafter 1 2 3 4 1000000000 0 0 0 0 0\n",
         "line 7 is damaged"},
        {"a negative size", head + "done created\npath /a\nfrom \nafter 1 2 -3 4 5 0 0 0 0 0\n",
         "line 7 is damaged"},
        {"a leading zero", head + "done created\npath /a\nfrom \nafter 01 2 3 4 5 0 0 0 0 0\n",
         "line 7 is damaged"},
        {"a minus zero", head + "done created\npath /a\nfrom \nafter 1 2 3 -0 5 0 0 0 0 0\n",
         "line 7 is damaged"},
        {"a flag of 2", head + "done created\npath /a\nfrom \nafter" + listed10 + "\nreplaced 2\n",
         "line 8 is damaged"},
        {"a trash entry that is not one",
         head + created("/a", "trashed /t/files/x /etc/passwd" + listed10 + "\n"),
         "line 10 is damaged"},
        {"a trash info of another name",
         head + created("/a", "trashed /t/files/x /t/info/y.trashinfo" + listed10 + "\n"),
         "line 10 is damaged"},
        {"a trash entry under a directory",
         head + created("/a", "trashed /t/files/d/x /t/info/d/x.trashinfo" + listed10 + "\n"),
         "line 10 is damaged"},
        {"the parts in another order",
         head + created("/a", "after-changed 1 2\ntrashed " + trash + "\n"), "line 11 is damaged"},
        {"an unknown line", head + created("/a", "colour blue\n"), "line 10 is damaged"},
        {"a state outside the state directory",
         "quillfen last operation 1\nkind synchronize\nfiles 1\nstate ../settings\n",
         "line 4 is damaged"},
        {"a state without what it wrote",
         "quillfen last operation 1\nkind synchronize\nfiles 1\nstate sync-0123456789abcdef\n" +
             created("/a"),
         "line 5 is damaged"},
        {"an escape this program does not write", head + created("/%41"),
         "it is not as this program writes it"},
    };
    for (const auto& c : cases) {
        std::string why;
        // The bodies are given without a checksum and get a matching one here, so the refusal has
        // to come from the contents. For "/%41" the reason names no line: the escape can be read,
        // but it stands for an "A", which is written plainly.
        EXPECT_FALSE(decodeLastOperation(withChecksumLine(c.body), why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
    }
    // The well-formed record those cases spoil is read.
    std::string why;
    EXPECT_TRUE(
        decodeLastOperation(withChecksumLine(head + created("/a", "trashed " + trash + "\n")), why))
        << why;
    // Passed without a checksum line, unlike the "empty" case above: no bytes at all count as a
    // file cut short, while an empty body under a matching checksum is no record.
    EXPECT_FALSE(decodeLastOperation("", why));
    EXPECT_EQ(why, "the file is cut short");
}

// The user's state directory of the test's own: the real store.
class LastOperationStore : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_STATE_HOME");
        // Copied into a string, because setenv may invalidate the pointer getenv returned.
        oldStateHome_ = old != nullptr ? old : "";
        ::setenv("XDG_STATE_HOME", home.path().c_str(), 1);
    }
    // A variable that was unset comes back empty, which the XDG rules treat as the same thing. The
    // value is the one saved in SetUp, so a test may point the variable elsewhere in between.
    void TearDown() override { ::setenv("XDG_STATE_HOME", oldStateHome_.c_str(), 1); }
    std::string file() const { return home / "quillfen/last-operation"; }
    // Inside these tests this hides the free function of the same name. It uses lstat, so whatever
    // stands at the path counts, a directory or a dangling link included.
    bool exists() const {
        struct stat st;
        return ::lstat(file().c_str(), &st) == 0;
    }

    TempDir home;
    // Bound while the fixture is built, before SetUp points XDG_STATE_HOME at `home`. The tests
    // therefore need the store to look the directory up when it is used and not to remember it.
    StateStore& store = userStateStore();

private:
    std::string oldStateHome_;
};

TEST_F(LastOperationStore, AnOperationIsStoredReadBackAndOneThatDidNothingRemovesIt) {
    // Nothing has been stored yet. A missing file counts as readable with no operation, which
    // keeps a first run apart from a record that is there but refused.
    StoredOperation none = readLastOperation(store);
    EXPECT_TRUE(none.readable);
    EXPECT_FALSE(none.operation);
    EXPECT_EQ(none.problem, "") << "no record is no problem";

    const LastOperation op{UndoKind::Synchronize, everyKind(), stateUndo("before")};
    std::string error;
    // The result has three forms: the bytes written, an empty string when there was nothing to
    // store, and no value when storing failed, with the reason in `error`.
    const std::optional<std::string> bytes = storeLastOperation(store, op, error);
    ASSERT_TRUE(bytes) << error;
    std::string onDisk;
    // The store returns an error code, so false means the read succeeded.
    ASSERT_FALSE(store.read(kLastOperationFile, onDisk));
    EXPECT_EQ(onDisk, *bytes);
    struct stat st {};
    ASSERT_EQ(::stat((home / "quillfen").c_str(), &st), 0);
    // The test never makes this directory itself, so the mode is the one the program gave it. The
    // mask leaves just the permission bits of st_mode.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the state directory is the user's alone";

    const StoredOperation back = readLastOperation(store);
    EXPECT_EQ(back.bytes, *bytes);
    ASSERT_TRUE(back.operation) << back.problem;
    EXPECT_EQ(back.operation->kind, UndoKind::Synchronize);
    expectSameRecord(back.operation->done, op.done);

    // An operation with no files takes the stored record away instead of writing one with "files
    // 0", which the decoder would refuse. This is a success: the result holds a value, and the
    // value is empty.
    const std::optional<std::string> nothing =
        storeLastOperation(store, {UndoKind::Delete, {}, std::nullopt}, error);
    ASSERT_TRUE(nothing) << error;
    EXPECT_EQ(*nothing, "");
    EXPECT_FALSE(exists());
}

// `readable` tells whether the bytes could be fetched, not whether they made sense: an empty or
// damaged file is readable and still offers no operation, while a directory in its place is not
// readable.
TEST_F(LastOperationStore, AFileThatCannotBeReadIsReportedWithItsPathAndOffersNothing) {
    const struct {
        const char* name;
        std::function<void(const TempDir&)> make;
        bool readable;
        std::string problem;
    } cases[] = {
        {"empty", [](const TempDir& h) { h.file("quillfen/last-operation", ""); }, true,
         "the file is cut short"},
        {"damaged",
         [](const TempDir& h) {
             std::string bytes = encodeLastOperation({UndoKind::Copy, everyKind(), std::nullopt});
             // One bit in the middle changes while the length and the end stay as they were, so
             // the expected reason is the checksum and not a file cut short.
             bytes[bytes.size() / 2] ^= 1;
             h.file("quillfen/last-operation", bytes);
         },
         true, "its checksum does not match its contents"},
        {"a directory", [](const TempDir& h) { h.dir("quillfen/last-operation"); }, false,
         "Is a directory"},
    };
    for (const auto& c : cases) {
        // A fresh directory for each case, so that what one case puts at the path cannot stand in
        // the way of the next.
        TempDir h;
        ::setenv("XDG_STATE_HOME", h.path().c_str(), 1);
        // Made before the case runs, since each case puts its entry inside it.
        h.dir("quillfen");
        c.make(h);
        const StoredOperation s = readLastOperation(store);
        EXPECT_EQ(s.readable, c.readable) << c.name;
        EXPECT_FALSE(s.operation) << c.name;
        // The "/" binds before the "+", so the path is joined first and the reason appended to it.
        // The path lies in this case's own directory, which shows that the store followed the
        // changed variable.
        EXPECT_EQ(s.problem, h / "quillfen/last-operation" + ": " + c.problem) << c.name;
    }
}

// The real store whose writes fail, as on a full disk: a failing implementation at its seam.
class FullStore final : public StateStore {
public:
    explicit FullStore(StateStore& real) : real_(real) {}
    std::error_code read(const std::string& name, std::string& bytes) override {
        return real_.read(name, bytes);
    }
    // Fails without touching the disk, so whatever record was there before is still there
    // afterwards.
    std::error_code write(const std::string&, std::string_view) override {
        return std::make_error_code(std::errc::no_space_on_device);
    }
    // Passed on to the real store: removal has to keep working when writing does not, or the older
    // record could not be cleared away.
    std::error_code remove(const std::string& name) override { return real_.remove(name); }
    std::string pathOf(const std::string& name) const override { return real_.pathOf(name); }

private:
    StateStore& real_;
};

TEST_F(LastOperationStore, ARecordThatCannotBeWrittenLeavesNoOlderOneToBeOfferedInItsStead) {
    std::string error;
    // Puts an older record in place; without it, the check that none is left at the end would hold
    // trivially.
    ASSERT_TRUE(storeLastOperation(store, {UndoKind::Copy, everyKind(), std::nullopt}, error));
    ASSERT_TRUE(exists());
    // Wraps the same store, so both work on one file, and what happens through `full` can be
    // checked through `store`.
    FullStore full(store);
    EXPECT_FALSE(storeLastOperation(full, {UndoKind::Move, everyKind(), std::nullopt}, error));
    // The message is built from the path, which pathOf passes on from the real store, and the
    // system's text for the error code that the write returned.
    EXPECT_EQ(error, file() + ": " + std::make_error_code(std::errc::no_space_on_device).message());
    EXPECT_FALSE(exists()) << "the copy before it is not what was done last";
    // Read through the real store, to show that Undo is offered nothing after the failed write,
    // neither the move nor the copy before it.
    EXPECT_FALSE(readLastOperation(store).operation);
}

} // namespace
} // namespace quillfen::test
