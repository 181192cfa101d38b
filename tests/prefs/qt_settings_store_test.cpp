// The settings store in the user's configuration directory, through QSettings.
#include "platform/settings_store.h"
#include "platform/user_error.h"
#include "prefs/settings.h"
#include "prefs_test_env.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen {
namespace {

namespace fs = std::filesystem;

// Drives the store from userSettingsStore() against real INI files, one in the user's
// configuration directory and one in the machine-wide directory. The fixture deletes them before
// and after a test, so a test starts with no file and builds its state with writeText or through
// the store. Results are checked from both ends: values read back through the store or
// LoadSettings, and the file's raw bytes together with the directory's names, which would show a
// leftover file. Tests that need a file size limit or another user's identity do that part in a
// child process, so the test process keeps its own limits and privileges.
std::string userFile() {
    return test::configHome() + "/Velmora.ini";
}
std::string systemFile() {
    return test::systemConfigDir() + "/Velmora.ini";
}

// The parent directory is made first because the fixture removes the whole configuration
// directory. Binary mode keeps CR and LF as given, and the temporary stream closes the file by the
// end of its statement, so the store can read it at once.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a comparison
// with expected text fails instead of throwing.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The names in the configuration directory: the settings file and nothing left over.
std::vector<std::string> configNames() {
    std::vector<std::string> names;
    // The iterator throws when the directory is missing and promises no order; callers here expect
    // exactly one name, so the order does not matter.
    for (const auto& e : fs::directory_iterator(test::configHome()))
        names.push_back(e.path().filename().string());
    return names;
}

class QtSettingsStore : public testing::Test {
protected:
    // Neither call treats a missing path as an error. The user's directory goes as a whole, but of
    // the machine-wide directory only the one file. Table-driven tests also call this between
    // cases to start again from nothing.
    void SetUp() override {
        fs::remove_all(test::configHome());
        fs::remove(systemFile());
    }
    void TearDown() override { SetUp(); }
    // One store object sees several files come and go beneath it, as SetUp and writeText change
    // them without its knowledge. Reads must therefore follow the disk and not an earlier state.
    SettingsStore& store = userSettingsStore();
};

TEST_F(QtSettingsStore, NoFileGivesTheDefaultsAndLoadingCreatesNothing) {
    for (const SettingInfo& info : kSettingTable)
        EXPECT_FALSE(store.read(info.name).has_value()) << info.name;
    EXPECT_EQ(LoadSettings(store), Settings{});
    // SetUp removed the directory, so finding it here would mean that a read had made it.
    EXPECT_FALSE(fs::exists(test::configHome()));
}

TEST_F(QtSettingsStore, WrittenValuesLandInTheUserConfigurationAndLoadBack) {
    Settings s;
    s.SizeColorF = 0x00ABCDEF;
    // Zero differs from this field's default, 0x00FFFFFF, so a stored zero that was mistaken for a
    // missing value would show in the comparison below.
    s.NewerColorB = 0;
    s.ShowGridLines = false;
    s.PrintMono = true;
    StoreSettings(store, s);
    ASSERT_TRUE(fs::exists(userFile()));
    const std::string text = readText(userFile());
    // Colours are stored as decimal text: 0x00ABCDEF is 11259375.
    EXPECT_NE(text.find("SizeColorF=11259375"), std::string::npos) << text;
    EXPECT_NE(text.find("ShowGridLines=0"), std::string::npos) << text;
    EXPECT_NE(text.find("PrintMono=1"), std::string::npos) << text;
    EXPECT_EQ(store.read("SizeColorF"), "11259375");
    EXPECT_EQ(LoadSettings(store), s);
    EXPECT_EQ(configNames(), std::vector<std::string>{"Velmora.ini"});
}

TEST_F(QtSettingsStore, RewriteKeepsTheFilesPermissions) {
    writeText(userFile(), "[General]\nSizeColorF=1\n");
    // Owner-only access makes a changed mode visible: a rewrite that created a new file with
    // ordinary permissions could add bits for group and others.
    fs::permissions(userFile(), fs::perms::owner_read | fs::perms::owner_write);
    store.write("SizeColorF", 2);
    EXPECT_EQ(fs::status(userFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(store.read("SizeColorF"), "2");
}

TEST_F(QtSettingsStore, RapidRewritesOfOneLengthAreReadBack) {
    // Files of one size written within a millisecond: each read must see the last one.
    for (std::uint32_t v = 10; v < 40; ++v) {
        // Two-digit values, 10 to 39, keep the file's length constant. A reader that judged
        // freshness by size and a coarse time stamp would return the previous value.
        store.write("SizeColorF", v);
        ASSERT_EQ(store.read("SizeColorF"), std::to_string(v));
    }
}

TEST_F(QtSettingsStore, ValuesThatAreNoIntegersTakeTheirDefaults) {
    writeText(userFile(), "[General]\n"
                          "SizeColorF=255\n"
                          "SizeColorB=white\n"
                          "NewerColorF=4294967296\n"
                          "NewerColorB=-5\n"
                          "OlderColorF=1, 2\n"
                          "OlderColorB=\"77\"\n"
                          "ShowGridLines=2\n"
                          "PrintMono=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n");
    // Each bad text falls back by itself: 4294967296 is one past 32 bits, -5 has a sign, and "1,
    // 2" is a list to QSettings, so these fields get their defaults while 255 and the quoted 77
    // are kept.
    const Settings s = LoadSettings(store);
    EXPECT_EQ(s.SizeColorF, 255u);
    EXPECT_EQ(s.SizeColorB, 0x00FFFFFFu);
    EXPECT_EQ(s.NewerColorF, 0x000000FFu);
    EXPECT_EQ(s.NewerColorB, 0x00FFFFFFu);
    EXPECT_EQ(s.OlderColorF, 0x00FF0000u);
    EXPECT_EQ(s.OlderColorB, 77u); // INI quotes are the file's own syntax
    // Any non-zero integer is true, so 2 counts as set.
    EXPECT_TRUE(s.ShowGridLines);
    // The @Variant form is not accepted as an integer, so the flag keeps its default, false.
    EXPECT_FALSE(s.PrintMono);

    // Storing again replaces the bad texts with integers.
    StoreSettings(store, s);
    // The defaults that replaced the bad texts are now stored themselves: 0x00FFFFFF as 16777215,
    // and 0x00FF0000 as 16711680.
    EXPECT_EQ(store.read("SizeColorB"), "16777215");
    EXPECT_EQ(store.read("OlderColorF"), "16711680");
}

TEST_F(QtSettingsStore, MachineWideFileFillsWhatTheUserFileLacks) {
    writeText(systemFile(), "[General]\nPrintMono=1\nSizeColorF=9\n");
    writeText(userFile(), "[General]\nSizeColorF=10\n");
    const Settings s = LoadSettings(store);
    // Only the machine-wide file has this name, so its 1 shows through; SizeColorF is in both
    // files, and the user's 10 wins over 9.
    EXPECT_TRUE(s.PrintMono);
    EXPECT_EQ(s.SizeColorF, 10u);
    // Writing goes to the user's file only.
    store.write("PrintMono", 0);
    // The machine-wide 1 must survive the write, while the 0 now in the user's file hides it from
    // loading.
    EXPECT_NE(readText(systemFile()).find("PrintMono=1"), std::string::npos);
    EXPECT_FALSE(LoadSettings(store).PrintMono);
}

TEST_F(QtSettingsStore, UnwritableStoreFailsAtTheFirstValue) {
    // The settings file's place is taken by a directory: nothing can be written there.
    fs::create_directories(userFile());
    try {
        StoreSettings(store, Settings{});
        FAIL() << "no error";
    } catch (const UserError& e) {
        // The text has two parts: the setting that failed, then on a new line the path and the
        // system's message. SizeColorF is named because StoreSettings writes it first and stops
        // there.
        EXPECT_EQ(std::string(e.what()),
                  "Failed to set data for 'SizeColorF'\n" + userFile() + ": " +
                      std::make_error_code(std::errc::is_a_directory).message());
    }
    // Reading is more forgiving than writing: a directory in the file's place counts as no value,
    // and loading gives the defaults.
    EXPECT_FALSE(store.read("SizeColorF").has_value());
    EXPECT_EQ(LoadSettings(store), Settings{});
}

TEST_F(QtSettingsStore, FailedWriteLeavesTheStoredValue) {
    // With this padding the file is 432 bytes long, so a rewrite that keeps every line must run
    // into the 200-byte limit.
    const std::string padding(400, 'x');
    writeText(userFile(), "[General]\nSizeColorF=1\nPadding=" + padding + "\n");
    const std::string before = readText(userFile());
    // The limit applies to a whole process and would also hit the test's own output, so only a
    // child takes it on.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes past 200 bytes fail (EFBIG): the new file cannot be completed.
        std::signal(SIGXFSZ, SIG_IGN);
        // The signal's default action would end the child; ignored, it lets the write return an
        // error that the store can report.
        const rlimit limit{200, 200};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Failed expectations in the child would not reach the parent's results, so the exit
        // status carries the outcome: 0 is the expected failure, the other codes say what went
        // wrong.
        int code = 0;
        try {
            store.write("SizeColorF", 5);
            code = 1; // reported success
        } catch (const UserError& e) {
            if (std::string(e.what()) !=
                "Failed to set data for 'SizeColorF'\n" + userFile() + ": File too large")
                code = 2;
        }
        // Asked in the process whose write failed, since only there could the store still hold the
        // new value in memory.
        if (code == 0 && store.read("SizeColorF") != "1")
            code = 3; // the unwritten value showed through
        // The child must not return into the test runner, and _exit also skips the exit handlers
        // and output buffers copied from the parent.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code has meaning only after a normal exit, so a child killed by a signal stops the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(userFile()), before);
    EXPECT_EQ(configNames(), std::vector<std::string>{"Velmora.ini"});
    EXPECT_EQ(store.read("SizeColorF"), "1");
}

// What a user may do to the file by hand, and what a save then leaves.
TEST_F(QtSettingsStore, ASaveSetsItsLineAndKeepsEveryOtherLine) {
    // An existing line is replaced where it stands; otherwise the new line ends the general
    // section, before the blank line that precedes the next header. With "A=1", a blank line and
    // "[oops", it lands directly after A=1.
    const struct {
        const char* name;
        std::string before, after; // after writing SizeColorF=7
    } cases[] = {
        {"no file", "", "[General]\nSizeColorF=7\n"},
        {"the value replaced in place", "[General]\nA=1\nSizeColorF=1\nB=2\n",
         "[General]\nA=1\nSizeColorF=7\nB=2\n"},
        {"a line that is no key=value stays and stops nothing",
         "[General]\nthis is not a setting\nSizeColorF=1\n",
         "[General]\nthis is not a setting\nSizeColorF=7\n"},
        {"a broken section header stays; the value joins the general section before it",
         "[General]\nA=1\n\n[oops\nB=2\n", "[General]\nA=1\nSizeColorF=7\n\n[oops\nB=2\n"},
        {"comments and quoting as the user wrote them",
         "; mine\n[General]\nDiffTool=\"/opt/my tools/meld\" %1 %2 ; x\n",
         "; mine\n[General]\nDiffTool=\"/opt/my tools/meld\" %1 %2 ; x\nSizeColorF=7\n"},
        {"other sections untouched, the general section made first", "[Other]\nSizeColorF=1\n",
         "[General]\nSizeColorF=7\n\n[Other]\nSizeColorF=1\n"},
        {"CR LF line ends kept", "[General]\r\nSizeColorF=1\r\nA=2",
         "[General]\r\nSizeColorF=7\r\nA=2\r\n"},
        {"keys before any header are general", "A=1\n", "A=1\nSizeColorF=7\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        // An empty text means no file at all, so the store has to make the directory, the file and
        // the header.
        if (!c.before.empty())
            writeText(userFile(), c.before);
        store.write("SizeColorF", 7);
        // Whole files are compared, which also covers line ends: in the CR LF case the final "A=2"
        // had none and gains CR LF.
        EXPECT_EQ(readText(userFile()), c.after) << c.name;
        EXPECT_EQ(store.read("SizeColorF"), "7") << c.name;
        EXPECT_EQ(configNames(), std::vector<std::string>{"Velmora.ini"}) << c.name;
    }
}

TEST_F(QtSettingsStore, TheDiffToolIsReadAsWrittenWhereQtWouldUnquoteIt) {
    // The blanks after the equals sign are dropped; the quotes and the part from the semicolon on
    // belong to the value.
    writeText(userFile(),
              "[General]\nDiffTool=  \"/opt/my tools/meld\" \"--label=x y\" %1 %2; echo\n");
    EXPECT_EQ(store.readVerbatim("DiffTool"), "\"/opt/my tools/meld\" \"--label=x y\" %1 %2; echo");
    // Saving another value keeps it so.
    StoreSettings(store, Settings{});
    EXPECT_EQ(store.readVerbatim("DiffTool"), "\"/opt/my tools/meld\" \"--label=x y\" %1 %2; echo");
    EXPECT_FALSE(store.readVerbatim("Missing"));
    // The machine-wide file answers for the user's file.
    SetUp();
    writeText(systemFile(), "[General]\nDiffTool='kdiff3' %1 %2\n");
    EXPECT_EQ(store.readVerbatim("DiffTool"), "'kdiff3' %1 %2");
    // The location stays the user's file even when the value came from the machine-wide one.
    EXPECT_EQ(store.location(), userFile());
    // A line ends at a CR as QSettings reads it: no CR is part of the command, before a
    // save and after it, and every line keeps its end.
    const struct {
        // The new line ends as the file's first line does: CR LF, CR and LF in the three cases. In
        // the last case the CR closes the DiffTool line and the CR LF after it is an empty line,
        // so the new line goes between them.
        std::string before, after; // after writing SizeColorF=7
    } cases[] = {
        {"[General]\r\nDiffTool=meld %1 %2\r",
         "[General]\r\nDiffTool=meld %1 %2\rSizeColorF=7\r\n"},
        {"[General]\rDiffTool=meld %1 %2\r\rA=1",
         "[General]\rDiffTool=meld %1 %2\r\rA=1\rSizeColorF=7\r"},
        {"[General]\nDiffTool=meld %1 %2\r\r\n",
         "[General]\nDiffTool=meld %1 %2\rSizeColorF=7\n\r\n"},
    };
    for (const auto& c : cases) {
        SetUp();
        writeText(userFile(), c.before);
        EXPECT_EQ(store.readVerbatim("DiffTool"), "meld %1 %2");
        store.write("SizeColorF", 7);
        EXPECT_EQ(readText(userFile()), c.after);
        EXPECT_EQ(store.readVerbatim("DiffTool"), "meld %1 %2");
        EXPECT_EQ(store.read("SizeColorF"), "7");
    }
}

TEST_F(QtSettingsStore, ALinkedSettingsFileIsWrittenAtItsTarget) {
    const std::string target = test::configHome() + "/dotfiles/Velmora.ini";
    writeText(target, "[General]\nSizeColorF=1\n");
    fs::create_symlink(target, userFile());
    store.write("SizeColorF", 3);
    // Renaming a new file onto the link's own name would turn the link into a plain file and leave
    // the target with the old value.
    EXPECT_TRUE(fs::is_symlink(userFile()));
    EXPECT_EQ(readText(target), "[General]\nSizeColorF=3\n");
}

// The CSV report's rule: a file the user may not write is left alone; a writable file in a
// directory that takes no new file is written in place. Run as another user, whom the
// permission bits stop.
TEST_F(QtSettingsStore, PermissionsDecideAsForTheReport) {
    const struct {
        const char* name;
        fs::perms file, dir;
        bool saved;
    } cases[] = {
        {"read-only file in a writable directory", fs::perms(0444), fs::perms(0755), false},
        {"writable file in a read-only directory", fs::perms(0644), fs::perms(0555), true},
        {"read-only file in a read-only directory", fs::perms(0444), fs::perms(0555), false},
    };
    for (const auto& c : cases) {
        SetUp();
        writeText(userFile(), "[General]\nSizeColorF=1\n");
        // The child gives up its identity for good, so each case needs a new one; it hands its
        // outcome back as text for the parent to judge.
        const std::string result = test::inChild([&]() -> std::string {
            // Only the test's own directories change hands; the one above them is opened
            // for search.
            const std::string root = fs::path(test::configHome()).parent_path();
            // Only root can give files away, and only root needs to: any other user is already
            // subject to the permission bits.
            if (::chmod(root.c_str(), 0755) != 0 ||
                (::geteuid() == 0 &&
                 (::chown(test::configHome().c_str(), test::kOtherUser, test::kOtherGroup) != 0 ||
                  ::chown(userFile().c_str(), test::kOtherUser, test::kOtherGroup) != 0)))
                return "SKIP: cannot give the settings to another user";
            fs::permissions(userFile(), c.file);
            fs::permissions(test::configHome(), c.dir);
            if (const std::string why = test::becomeOtherUser(); !why.empty())
                return why;
            // Both file modes grant reading to everyone, so a refusal comes from a directory
            // further up and says nothing about the store.
            if (::access(userFile().c_str(), R_OK) != 0)
                return "SKIP: the test directory is private";
            try {
                userSettingsStore().write("SizeColorF", 9);
                return "saved";
            } catch (const UserError& e) {
                return e.what();
            }
        });
        // Write permission comes back before anything can end the loop; an ordinary user could not
        // delete the file from a 0555 directory in the next SetUp.
        fs::permissions(test::configHome(), fs::perms(0755));
        if (result.starts_with("SKIP:"))
            GTEST_SKIP() << result;
        if (c.saved) {
            EXPECT_EQ(result, "saved") << c.name;
            EXPECT_EQ(readText(userFile()), "[General]\nSizeColorF=9\n") << c.name;
        } else {
            EXPECT_EQ(result, "Failed to set data for 'SizeColorF'\n" + userFile() + ": " +
                                  std::make_error_code(std::errc::permission_denied).message())
                << c.name;
            EXPECT_EQ(readText(userFile()), "[General]\nSizeColorF=1\n") << c.name;
        }
        EXPECT_EQ(configNames(), std::vector<std::string>{"Velmora.ini"}) << c.name;
    }
}

} // namespace
} // namespace quillfen
