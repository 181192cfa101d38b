#include "fileops/shell_file_op.h"

#include "fileops/progress_text.h"

#include "fixture.h"

namespace quillfen::test {
namespace {

class ShellFileOpTest : public FileOpsTest {};

SourceFile unlisted(const std::string& path) {
    SourceFile s;
    s.path = path;
    return s;
}

TEST_F(ShellFileOpTest, AnOperationOutsideTheRangeOrAnEmptyListIsFalseWithoutACall) {
    const std::string a = left.file("a.txt", "a");
    for (int op : {0, 5, 42})
        EXPECT_FALSE(ShellFileOp(ctx, {unlisted(a)}, {right.path()}, op, kCopyMoveFlags)) << op;
    EXPECT_FALSE(ShellFileOp(ctx, {}, {right.path()}, FO_COPY, kCopyMoveFlags));
    EXPECT_TRUE(engine.requests.empty());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ShellFileOpTest, TheMappingHandleFlagIsNeverPassed) {
    const std::string a = left.file("a.txt", "a");
    EXPECT_TRUE(ShellFileOp(ctx, {unlisted(a)}, {right.path()}, FO_COPY, 0x34));
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0].flags, 0x14u);
}

TEST_F(ShellFileOpTest, EachFailureIsListedWithItsReasonInOneMessage) {
    const std::string a = left.file("a.txt", "a");
    const std::string b = left.file("b.txt", "b");
    ASSERT_FALSE(ShellFileOp(ctx, {unlisted(left / "missing"), unlisted(a), unlisted(b)},
                             {right.path()}, FO_COPY, kCopyMoveFlags));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].caption, "Error");
    EXPECT_EQ(prompter.messages[0].text, "These files could not be copied:\n" + left / "missing" +
                                             ": No such file or directory");
    EXPECT_EQ(readAll(right / "a.txt"), "a") << "the other files were still copied";
}

TEST(FailureMessage, ALongListIsCut) {
    std::vector<FileFailure> failures;
    for (int i = 0; i < 25; ++i)
        failures.push_back({"/d/f" + std::to_string(i), "Input/output error"});
    const std::string text = failureMessage(FO_MOVE, failures);
    EXPECT_EQ(text.substr(0, text.find('\n')), "These files could not be moved:");
    EXPECT_NE(text.find("\n/d/f19: Input/output error\n... and 5 more"), std::string::npos);
    EXPECT_EQ(text.find("/d/f20"), std::string::npos);
    EXPECT_EQ(failureMessage(FO_COPY, {}), "");
}

TEST(ProgressText, NamesTheFileAndCountsBytesAndFiles) {
    ProgressSnapshot s{"/d/\xe9.bin", 1048576, 5242880, 3, 10};
    EXPECT_EQ(progressText(FO_COPY, s, ","),
              "Copying /d/\xe9.bin\n1,048,576 of 5,242,880 bytes; 3 of 10 files");
    EXPECT_EQ(progressText(FO_MOVE, s, ".").substr(0, 7), "Moving ");
}

} // namespace
} // namespace quillfen::test
