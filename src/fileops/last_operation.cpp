/*
 * Turns the last operation into checksummed text and back, and keeps that text in the state store.
 * Writing adds one block of lines per file after a short head; reading checks the checksum and the
 * heading, then takes the lines strictly in the written order through one Lines cursor. Paths are
 * checked as they are read, because Undo acts on them. At the end the decoded operation is encoded
 * again and must give the same bytes, so a change to the writer needs the matching change in the
 * reader.
 */
#include "fileops/last_operation.h"

#include "fileops/state_text.h"

#include <array>
#include <utility>
#include <vector>

namespace quillfen {

namespace {

constexpr std::string_view kHeading = "quillfen last operation 1";
// Must stay a prefix of kHeading: it tells a record of another version from a file that is no
// record.
constexpr std::string_view kHeadingStem = "quillfen last operation ";

// These words are the file format and are searched in both directions, so a kind and a word may
// each appear in one row only.
constexpr std::array<std::pair<UndoKind, std::string_view>, 5> kKinds{{
    {UndoKind::Copy, "copy"},
    {UndoKind::Move, "move"},
    {UndoKind::Delete, "delete"},
    {UndoKind::Rename, "rename"},
    {UndoKind::Synchronize, "synchronize"},
}};

constexpr std::array<std::pair<DoneKind, std::string_view>, 4> kDone{{
    {DoneKind::Created, "created"},
    {DoneKind::Replaced, "replaced"},
    {DoneKind::Moved, "moved"},
    {DoneKind::Deleted, "deleted"},
}};

template <typename K, std::size_t N>
std::string_view wordOf(const std::array<std::pair<K, std::string_view>, N>& table, K kind) {
    for (const auto& [k, word] : table)
        if (k == kind)
            return word;
    // A kind without a row is written as an empty word, which kindOf turns down when the record is
    // read.
    return {};
}

template <typename K, std::size_t N>
std::optional<K> kindOf(const std::array<std::pair<K, std::string_view>, N>& table,
                        std::string_view word) {
    for (const auto& [k, w] : table)
        if (w == word)
            return k;
    return std::nullopt;
}

// --- Writing ---

void line(std::string& out, std::string_view key, std::string_view escapedBytes) {
    // The escaped text must hold no line feed, since Lines splits the body there. An empty text
    // still leaves the blank after the key, which take() asks for.
    out += key;
    out += ' ';
    appendEscaped(out, escapedBytes);
    out += '\n';
}

// Ten numbers, each with a blank before it, so that they can follow a key or an escaped path
// directly. Device 8, inode 42, size 100, modified at second 7 and all else zero gives " 8 42 100
// 7 0 0 0 0 0 0". fileFields reads them by position and kFileFields counts them, so the three
// change together.
void appendFile(std::string& out, const ListedFile& f) {
    const FileIdentity& id = f.identity;
    for (const std::string& n :
         {std::to_string(id.device), std::to_string(id.inode), std::to_string(f.size),
          std::to_string(f.mtimeSeconds), std::to_string(f.mtimeNanoseconds),
          std::string(id.hasBirth ? "1" : "0"), std::to_string(id.birthSeconds),
          std::to_string(id.birthNanoseconds), std::string(id.hasGeneration ? "1" : "0"),
          std::to_string(id.generation)}) {
        out += ' ';
        out += n;
    }
}

void appendChange(std::string& out, const ChangeTime& t) {
    out += ' ' + std::to_string(t.seconds) + ' ' + std::to_string(t.nanoseconds);
}

void appendDone(std::string& out, const DoneFile& d) {
    out += "done ";
    out += wordOf(kDone, d.kind);
    out += '\n';
    line(out, "path", d.path);
    line(out, "from", d.from);
    out += "after";
    appendFile(out, d.after);
    out += '\n';
    out += d.replaced ? "replaced 1\n" : "replaced 0\n";
    line(out, "not-kept", d.notKept);
    // The three optional lines leave no placeholder when absent. The reader asks for each key
    // once, in this order, so a line written out of turn would not be taken.
    if (d.trashed) {
        out += "trashed ";
        appendEscaped(out, d.trashed->file);
        out += ' ';
        appendEscaped(out, d.trashed->info);
        appendFile(out, d.trashed->stamp);
        out += '\n';
    }
    if (d.afterChanged) {
        out += "after-changed";
        appendChange(out, *d.afterChanged);
        out += '\n';
    }
    if (d.source) {
        out += "source ";
        appendEscaped(out, d.source->path);
        appendFile(out, d.source->file.stamp);
        // The change time adds two fields at the end: a source line has 11 fields without it and
        // 13 with it.
        if (d.source->file.changed)
            appendChange(out, *d.source->file.changed);
        out += '\n';
    }
}

// --- Reading ---

constexpr std::size_t kFileFields = 10;
// Nanoseconds stay below one second, so 999999999 is the largest value accepted.
constexpr std::uint32_t kBillion = 1000000000u;

bool bit(std::string_view text, bool& out) {
    if (text != "0" && text != "1")
        return false;
    out = text == "1";
    return true;
}

// FILE from the fields at `at`.
bool fileFields(const std::vector<std::string_view>& f, std::size_t at, ListedFile& out) {
    // Only a lower bound, as a change time may follow; the callers check the exact count. On
    // failure `out` may be partly filled and is to be dropped.
    if (f.size() < at + kFileFields)
        return false;
    FileIdentity& id = out.identity;
    return decimalNumber(f[at], id.device) && decimalNumber(f[at + 1], id.inode) &&
           decimalNumber(f[at + 2], out.size) && decimalNumber(f[at + 3], out.mtimeSeconds) &&
           decimalNumber(f[at + 4], out.mtimeNanoseconds) && out.mtimeNanoseconds < kBillion &&
           bit(f[at + 5], id.hasBirth) && decimalNumber(f[at + 6], id.birthSeconds) &&
           decimalNumber(f[at + 7], id.birthNanoseconds) && id.birthNanoseconds < kBillion &&
           bit(f[at + 8], id.hasGeneration) && decimalNumber(f[at + 9], id.generation);
}

// The two fields must be the last ones: anything after them makes the line damaged.
bool changeFields(const std::vector<std::string_view>& f, std::size_t at, ChangeTime& out) {
    return f.size() == at + 2 && decimalNumber(f[at], out.seconds) &&
           decimalNumber(f[at + 1], out.nanoseconds) && out.nanoseconds < kBillion;
}

// A path Undo may act on: absolute, and no NUL, which would cut it short at the system.
bool usablePath(const std::string& path) {
    return path.starts_with('/') && path.find('\0') == std::string::npos;
}

// A trash entry as a trash lays it out: TOP/files/NAME and TOP/info/NAME.trashinfo. Undo
// removes the info for good once the file is back; it must be that info and nothing else.
bool usableTrashEntry(const TrashEntry& e) {
    // The last "/files/" is the cut, so TOP may hold such a part itself. For "/t/files/a" the cut
    // is at 2, `top` is "/t" and `name` is "a", and the info must be "/t/info/a.trashinfo".
    const std::size_t cut = e.file.rfind("/files/");
    if (cut == std::string::npos || !usablePath(e.file))
        return false;
    const std::string top = e.file.substr(0, cut);
    const std::string name = e.file.substr(cut + 7);
    // The info path needs no usablePath of its own, as it must equal one built from parts of the
    // checked file path. An empty `top`, as in "/files/a", is refused.
    return !top.empty() && !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string::npos && e.info == top + "/info/" + name + ".trashinfo";
}

// The state file of a pair, as stateFileName names it: nothing outside the state directory.
bool usableStateName(std::string_view name) {
    // 21 is the 5 characters of "sync-" and 16 hexadecimal digits, lower case only. No slash or
    // dot gets through, so the name cannot lead to another directory.
    if (name.size() != 21 || !name.starts_with("sync-"))
        return false;
    for (const char c : name.substr(5))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The lines of the body, each taken by its key.
class Lines {
public:
    // The body is held as a view, and take() hands out views into it, so the bytes must outlive
    // both.
    explicit Lines(std::string_view body) : body_(body) {}

    // The rest of the next line when it is "KEY REST"; it is then taken.
    std::optional<std::string_view> take(std::string_view key) {
        // Set before the tests, so that a refusal names the line that was expected: after 3 lines
        // taken it is 4, even when the body has ended.
        looked_ = taken_ + 1;
        if (at_ >= body_.size())
            return std::nullopt;
        const std::size_t end = body_.find('\n', at_);
        if (end == std::string_view::npos)
            return std::nullopt; // no whole line
        const std::string_view l = body_.substr(at_, end - at_);
        // The blank must come right after the key, or "after" would be taken from an
        // "after-changed" line. The size test comes first and keeps the index inside the line. A
        // line that does not match stays in place, so the next key can be tried on it.
        if (l.size() <= key.size() || !l.starts_with(key) || l[key.size()] != ' ')
            return std::nullopt;
        at_ = end + 1;
        ++taken_;
        return l.substr(key.size() + 1);
    }
    // Nothing means either that the key was not there or that its text did not unescape, and in
    // the second case the line is already taken. It therefore suits required lines only; for
    // optional ones, take() and unescaped() are called apart, so that a damaged text does not pass
    // for an absent line.
    std::optional<std::string> takeEscaped(std::string_view key) {
        const std::optional<std::string_view> v = take(key);
        return v ? unescaped(*v) : std::nullopt;
    }
    bool atEnd() const { return at_ >= body_.size(); }
    // The line last looked at: the one taken, or the one that was not what was wanted.
    std::size_t lineLookedAt() const { return looked_; }

private:
    std::string_view body_;
    std::size_t at_ = 0;
    std::size_t taken_ = 0;
    std::size_t looked_ = 0;
};

// Reads one entry in the order appendDone writes it. The first required line that is missing, or
// any line that is malformed, ends it with nothing, and lineLookedAt() then still points at that
// line.
std::optional<DoneFile> readDone(Lines& lines) {
    DoneFile d;
    const std::optional<std::string_view> kind = lines.take("done");
    const std::optional<DoneKind> k = kind ? kindOf(kDone, *kind) : std::nullopt;
    if (!k)
        return std::nullopt;
    d.kind = *k;
    std::optional<std::string> path = lines.takeEscaped("path");
    if (!path || !usablePath(*path))
        return std::nullopt;
    d.path = std::move(*path);
    std::optional<std::string> from = lines.takeEscaped("from");
    // Only a moved file has a place it came from; for the other kinds the line must be there with
    // an empty text.
    if (!from || (d.kind == DoneKind::Moved ? !usablePath(*from) : !from->empty()))
        return std::nullopt;
    d.from = std::move(*from);
    const std::optional<std::string_view> after = lines.take("after");
    if (!after)
        return std::nullopt;
    // The key's blank is the first field's separator.
    const std::vector<std::string_view> af = blankFields(*after);
    if (af.size() != kFileFields || !fileFields(af, 0, d.after))
        return std::nullopt;
    const std::optional<std::string_view> replaced = lines.take("replaced");
    if (!replaced || !bit(*replaced, d.replaced))
        return std::nullopt;
    std::optional<std::string> notKept = lines.takeEscaped("not-kept");
    if (!notKept)
        return std::nullopt;
    d.notKept = std::move(*notKept);
    if (const std::optional<std::string_view> t = lines.take("trashed")) {
        const std::vector<std::string_view> f = blankFields(*t);
        // Two escaped paths and ten numbers make 12 fields. The count is tested before any field
        // is used, and a wrong one leaves `file` and then `info` empty.
        std::optional<std::string> file =
            f.size() == 2 + kFileFields ? unescaped(f[0]) : std::nullopt;
        std::optional<std::string> info = file ? unescaped(f[1]) : std::nullopt;
        TrashEntry e;
        if (!info || !fileFields(f, 2, e.stamp))
            return std::nullopt;
        e.file = std::move(*file);
        e.info = std::move(*info);
        if (!usableTrashEntry(e))
            return std::nullopt;
        d.trashed = std::move(e);
    }
    if (const std::optional<std::string_view> c = lines.take("after-changed")) {
        ChangeTime t;
        if (!changeFields(blankFields(*c), 0, t))
            return std::nullopt;
        d.afterChanged = t;
    }
    if (const std::optional<std::string_view> s = lines.take("source")) {
        const std::vector<std::string_view> f = blankFields(*s);
        std::optional<std::string> copiedFrom = unescaped(f[0]);
        CopiedFrom source;
        if (!copiedFrom || !usablePath(*copiedFrom) || !fileFields(f, 1, source.file.stamp))
            return std::nullopt;
        // 11 fields mean that no change time was recorded; any other count must be the 13 that
        // changeFields accepts from position 11.
        if (f.size() != 1 + kFileFields) {
            ChangeTime t;
            if (!changeFields(f, 1 + kFileFields, t))
                return std::nullopt;
            source.file.changed = t;
        }
        source.path = std::move(*copiedFrom);
        d.source = std::move(source);
    }
    return d;
}

} // namespace

std::string encodeLastOperation(const LastOperation& operation) {
    std::string out(kHeading);
    out += '\n';
    out += "kind ";
    out += wordOf(kKinds, operation.kind);
    out += '\n';
    // The count goes ahead of the entries so that the reader can tell when some are missing.
    out += "files " + std::to_string(operation.done.size()) + '\n';
    if (const std::optional<RememberedStateUndo>& s = operation.stateUndo) {
        line(out, "state", s->name);
        // No line means there was no state file before, an empty text that there was an empty one;
        // Undo needs the two kept apart.
        if (s->before)
            line(out, "state-before", *s->before);
        line(out, "state-written", s->written);
    }
    for (const DoneFile& d : operation.done)
        appendDone(out, d);
    return withChecksumLine(std::move(out));
}

std::optional<LastOperation> decodeLastOperation(std::string_view bytes, std::string& why) {
    const std::optional<std::string_view> body = checkedBody(bytes, why);
    if (!body)
        return std::nullopt;
    const std::string_view heading = body->substr(0, body->find('\n'));
    // "quillfen last operation 2" would share the stem and be reported as another version.
    if (heading != kHeading) {
        why = heading.starts_with(kHeadingStem) ? "it is of another version"
                                                : "it is no record of an operation";
        return std::nullopt;
    }
    Lines lines(body->substr(heading.size() + 1));
    const auto damaged = [&why, &lines] {
        // The heading is line 1.
        why = "line " + std::to_string(lines.lineLookedAt() + 1) + " is damaged";
        return std::nullopt;
    };
    LastOperation op;
    const std::optional<std::string_view> kind = lines.take("kind");
    const std::optional<UndoKind> k = kind ? kindOf(kKinds, *kind) : std::nullopt;
    if (!k)
        return damaged();
    op.kind = *k;
    const std::optional<std::string_view> files = lines.take("files");
    std::uint64_t count = 0;
    if (!files || !decimalNumber(*files, count))
        return damaged();
    // storeLastOperation removes the file for an operation without files, so it does not write a
    // count of zero.
    if (count == 0) {
        why = "it names no file";
        return std::nullopt;
    }
    if (const std::optional<std::string_view> name = lines.take("state")) {
        std::optional<std::string> n = unescaped(*name);
        if (!n || !usableStateName(*n))
            return damaged();
        RememberedStateUndo s;
        s.name = std::move(*n);
        if (const std::optional<std::string_view> before = lines.take("state-before")) {
            std::optional<std::string> b = unescaped(*before);
            if (!b)
                return damaged();
            s.before = std::move(*b);
        }
        // Once there is a state line this one is required; only state-before may be absent.
        std::optional<std::string> written = lines.takeEscaped("state-written");
        if (!written)
            return damaged();
        s.written = std::move(*written);
        op.stateUndo = std::move(s);
    }
    // Entries are read up to the end of the body and compared with `count` afterwards, so a wrong
    // count cannot steer the loop.
    while (!lines.atEnd()) {
        std::optional<DoneFile> d = readDone(lines);
        if (!d)
            return damaged();
        op.done.push_back(std::move(*d));
    }
    if (op.done.size() != count) {
        why = "the file is cut short";
        return std::nullopt;
    }
    // Only the one way this program writes it: nothing it did not write is acted on.
    if (encodeLastOperation(op) != bytes) {
        // Reached when every field parses but the second encoding differs, as it would for a value
        // spelt another way.
        why = "it is not as this program writes it";
        return std::nullopt;
    }
    return op;
}

// No file leaves `readable` true and all else empty. A failed read clears `readable` and sets
// `problem`. A file that does not decode keeps its bytes and stays readable, so callers must look
// at `operation` as well.
StoredOperation readLastOperation(StateStore& store) {
    StoredOperation stored;
    const std::error_code e = store.read(kLastOperationFile, stored.bytes);
    if (e == std::errc::no_such_file_or_directory) {
        stored.bytes.clear();
        return stored;
    }
    const std::string path = store.pathOf(kLastOperationFile);
    if (e) {
        stored.readable = false;
        stored.bytes.clear();
        stored.problem = path + ": " + e.message();
        return stored;
    }
    std::string why;
    stored.operation = decodeLastOperation(stored.bytes, why);
    if (!stored.operation)
        stored.problem = path + ": " + why;
    return stored;
}

// The returned text matches what readLastOperation gives as `bytes`. An empty string is therefore
// a success, the record having been removed, and only nullopt is a failure.
std::optional<std::string> storeLastOperation(StateStore& store, const LastOperation& operation,
                                              std::string& error) {
    std::string bytes;
    std::error_code e;
    if (operation.done.empty()) {
        e = store.remove(kLastOperationFile);
    } else {
        bytes = encodeLastOperation(operation);
        e = store.write(kLastOperationFile, bytes);
        // An older record left in place would be offered in its stead.
        if (e)
            store.remove(kLastOperationFile);
    }
    // A failed write is reported even when the older record could be removed, because `e` keeps
    // the write's error.
    if (e) {
        error = store.pathOf(kLastOperationFile) + ": " + e.message();
        return std::nullopt;
    }
    return bytes;
}

} // namespace quillfen
