// Compare Files' command: the words of DiffTool and the two paths put in their places.
#include "inspect/compare_files.h"
#include "support/compared_dirs.h"
#include "support/work_and_backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace quillfen {
namespace {

using Words = std::vector<std::string>;

// Quoted and bare pieces that touch form one word, so a"b c"d gives ab cd. Inside double quotes a
// backslash is dropped before a quote, backslash, dollar or backtick but kept before n; inside
// single quotes it is plain text.
TEST(CompareFiles, CommandWordsAsAShellSplitsThem) {
    const struct {
        const char* text;
        Words words;
    } cases[] = {
        {"meld", {"meld"}},
        {"  meld   --diff\t%1 %2 ", {"meld", "--diff", "%1", "%2"}},
        {"\"/opt/my tools/meld\" %1 %2", {"/opt/my tools/meld", "%1", "%2"}},
        {"meld \"--label=x y\" %1", {"meld", "--label=x y", "%1"}},
        {"'it''s' a\"b c\"d", {"its", "ab cd"}},
        {R"(x "a \"q\" \\ \n \$ \`")", {"x", R"(a "q" \ \n $ `)"}},
        {R"(/opt/my\ tools/meld a\"b \'c\')", {"/opt/my tools/meld", "a\"b", "'c'"}},
        {R"('no \escape "here"')", {R"(no \escape "here")"}},
        {"meld %1 %2; rm -rf ~", {"meld", "%1", "%2;", "rm", "-rf", "~"}}, // no shell
        {"diff ''", {"diff", ""}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(splitCommandWords(c.text, error), c.words) << c.text;
        EXPECT_TRUE(error.empty()) << c.text;
    }
    // An open double quote, an open single quote and a trailing backslash each yield no word list
    // at all. The filled error tells them apart from a blank command, which succeeds with zero
    // words.
    for (const char* broken : {"meld \"%1", "meld '%1", "meld %1 \\"}) {
        std::string error;
        EXPECT_FALSE(splitCommandWords(broken, error)) << broken;
        EXPECT_FALSE(error.empty()) << broken;
    }
}

// The left path itself contains %2, so a second pass over a filled word would put the right path
// inside it. Both paths are appended when no word holds %1 or %2; a single placeholder is enough
// to prevent that. %% shrinks to %, while %3 and the % ending 50% stay as they are.
TEST(CompareFiles, PathsAreWholeArgumentsAndNeverReadAgain) {
    const std::string l = "/a/%2 left 'q'.txt", r = "/b/\xff-r";
    const struct {
        Words words, argv;
    } cases[] = {
        {{"meld"}, {"meld", l, r}},
        {{"tool", "%2", "%1"}, {"tool", r, l}},
        {{"tool", "--left=%1", "--right=%2", "100%%"},
         {"tool", "--left=" + l, "--right=" + r, "100%"}},
        {{"tool", "%1"}, {"tool", l}}, // named once: nothing added
        {{"tool", "%3", "50%"}, {"tool", "%3", "50%", l, r}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(substitutePaths(c.words, l, r), c.argv) << c.words.back();
}

// The real starter on DiffTool command lines: what the tool receives, in what state, and
// what the user is told when it cannot start.
TEST(CompareFiles, TheToolStartsAsTheCommandLineSays) {
    test::ComparedDirs d;
    d.root.file("left/a b.txt", "l");
    d.root.file("right/a b.txt", "r");
    d.compare();
    d.select("a b.txt");
    const std::string l = d.left + "/a b.txt", r = d.right + "/a b.txt";
    const std::string tools = d.root.dir("my tools");
    // The script writes to record.part and renames it when done, so once the record exists, which
    // the loop below waits for, it is complete.
    const std::string record = d.root / "record";
    // Records its arguments, one a line, and the signals it ignores, and goes.
    const std::string script = "#!/bin/sh\n{ for a; do echo \"$a\"; done; "
                               "grep '^SigIgn' /proc/self/status; } > \"" +
                               record + ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n";
    // The two files differ only in mode: without the execute bit, notrunnable is found but cannot
    // be started, which gives another message than a missing program.
    d.root.file("my tools/meld", script, 0, 0755);
    d.root.file("my tools/notrunnable", script, 0, 0644);
    // Copied into a string because the setenv call may invalidate the pointer getenv returned. The
    // new PATH lets a bare meld find the script and keeps the system directories for the grep and
    // mv it runs.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (tools + ":/usr/bin:/bin").c_str(), 1);

    const struct {
        std::string command;
        std::vector<std::string> args; // what the tool is handed; empty: it does not start
        std::string message;           // the message instead
    } cases[] = {
        {"\"" + tools + "/meld\" %1 %2", {l, r}, ""},
        {"'" + tools + "/meld' \"--label=x y\" %2 %1", {"--label=x y", r, l}, ""},
        {"\"" + tools + "/../my tools/meld\" --left=%1", {"--left=" + l}, ""},
        {"meld %1 %2; echo gone", {l, r + ";", "echo", "gone"}, ""},
        {"meld", {l, r}, ""},
        {"notrunnable %1 %2", {}, "Unable to start notrunnable\nPermission denied"},
        {"\"" + tools + "/notrunnable\" %1 %2",
         {},
         "Unable to start " + tools + "/notrunnable\nPermission denied"},
        {"nosuchtool %1 %2", {}, "Unable to start nosuchtool\nNo such file or directory"},
        {"meld \"%1", {}, "unmatched \""},
    };
    // As the program runs: its own writes fail with EPIPE and EFBIG instead of killing it.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    // Ignored signals stay ignored across exec, so the starter has to reset both or the tool's
    // SigIgn mask would show them.
    const auto oldSize = std::signal(SIGXFSZ, SIG_IGN);
    for (const auto& c : cases) {
        // A record left by the case before would end the wait at once and be read as this tool's
        // output.
        std::filesystem::remove(record);
        test::ScriptedPrompter prompter;
        compareCurrentFiles(d.ws, {c.command, "/home/u/.config/Velmora.ini"},
                            systemProgramStarter(), prompter);
        if (c.args.empty()) {
            ASSERT_EQ(prompter.messages.size(), 1u) << c.command;
            EXPECT_NE(prompter.messages[0].text.find(c.message), std::string::npos)
                << prompter.messages[0].text;
            continue;
        }
        EXPECT_TRUE(prompter.messages.empty())
            << c.command << ": " << (prompter.messages.empty() ? "" : prompter.messages[0].text);
        // The tool may still be running when the call returns, so its record is polled for, 500
        // times 10 ms, about five seconds at most.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string expected;
        for (const std::string& a : c.args)
            expected += a + "\n";
        // No signal ignored: our own SIGPIPE and SIGXFSZ are not handed on.
        expected += "SigIgn:\t0000000000000000\n";
        EXPECT_EQ(test::readFile(record), expected) << c.command;
    }
    // Signal handlers and PATH belong to the whole process, so they are put back for tests that
    // run after this one.
    std::signal(SIGPIPE, oldPipe);
    std::signal(SIGXFSZ, oldSize);
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(CompareFiles, WithoutAToolTheMessageNamesTheSettingsFileInUse) {
    EXPECT_NE(noDiffToolText("/x/conf/Velmora.ini").find("(/x/conf/Velmora.ini)"),
              std::string::npos);
}

} // namespace
} // namespace quillfen
