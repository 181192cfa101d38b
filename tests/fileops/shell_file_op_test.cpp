/*
 * Checks the layer that turns a list of files into one engine request and the failures into one
 * message. Results come back to the caller, so the prompter must stay empty while the operation
 * works. The text of the message is also tested alone, with made-up failures and no disk.
 */
#include "fileops/shell_file_op.h"

#include "fixture.h"

namespace quillfen::test {
namespace {

class ShellFileOpTest : public FileOpsTest {};

// Only the path is set; the other fields keep their defaults, as no comparison recorded this file.
SourceFile unlisted(const std::string& path) {
    SourceFile s;
    s.path = path;
    return s;
}

TEST_F(ShellFileOpTest, AnEmptyListIsFalseWithoutACall) {
    const ShellFileOpResult r = ShellFileOp(ctx, {}, {right.path()}, FileOp::Copy);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(engine.requests.empty());
}

TEST_F(ShellFileOpTest, EachFailureIsListedWithItsReasonInOneMessage) {
    const std::string a = left.file("a.txt", "a");
    const std::string b = left.file("b.txt", "b");
    // Handed back to be shown when the command is done, not shown while it works.
    const ShellFileOpResult r = ShellFileOp(
        ctx, {unlisted(left / "missing"), unlisted(a), unlisted(b)}, {right.path()}, FileOp::Copy);
    ASSERT_FALSE(r);
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].caption, "Error");
    EXPECT_EQ(r.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(r.messages[0].text, "These files could not be copied:\n" + left / "missing" +
                                      ": No such file or directory");
    EXPECT_EQ(readAll(right / "a.txt"), "a") << "the other files were still copied";
}

TEST(FailureMessage, ALongListIsCut) {
    std::vector<FileFailure> failures;
    // Makes f0 to f24. The first 20 are listed, f0 to f19, and the remaining 25 - 20 = 5 are only
    // counted.
    for (int i = 0; i < 25; ++i)
        failures.push_back({"/d/f" + std::to_string(i), "Input/output error"});
    const std::string text = failureMessage(FileOp::Move, failures);
    EXPECT_EQ(text.substr(0, text.find('\n')), "These files could not be moved:");
    EXPECT_NE(text.find("\n/d/f19: Input/output error\n... and 5 more"), std::string::npos);
    EXPECT_EQ(text.find("/d/f20"), std::string::npos);
    // No failures give an empty text, not a heading with nothing under it.
    EXPECT_EQ(failureMessage(FileOp::Copy, {}), "");
}

} // namespace
} // namespace quillfen::test
