/*
 * Opens real paths through the system opener and compares its result with what the registered test
 * program received. A successful result alone does not show which path arrived, so the tests also
 * read the marker back through opened().
 */
#include "platform/open_file.h"

#include "fault_injection.h"
#include "isolated_desktop.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::RegisteredOpener;
using test::TempDir;

TEST(OpenFile, AFileOpensWithTheDefaultApplicationOfItsType) {
    RegisteredOpener& opener = RegisteredOpener::instance();
    opener.forget();
    TempDir dir;
    const std::string notes = dir.file("notes.txt", "plain words\n");
    EXPECT_EQ(systemFileOpener().open(notes), OpenResult::Opened);
    EXPECT_EQ(opener.opened(), notes);
    // Without this, opened() would find the first file's marker and return its path at once.
    opener.forget();
    const std::string odd = dir.file("caf\xe9 \xff.txt", "plain words\n");
    EXPECT_EQ(systemFileOpener().open(odd), OpenResult::Opened);
    EXPECT_EQ(opener.opened(), odd) << "the application gets the name's bytes";
}

TEST(OpenFile, ADirectoryOpensInTheFileManager) {
    RegisteredOpener& opener = RegisteredOpener::instance();
    opener.forget();
    TempDir dir;
    EXPECT_EQ(systemFileOpener().open(dir.path() + "/"), OpenResult::Opened);
    const std::string got = opener.opened();
    // The path may arrive with or without the trailing slash it was opened with.
    EXPECT_TRUE(got == dir.path() || got == dir.path() + "/") << got;
}

TEST(OpenFile, ATypeWithoutApplicationIsReportedAndAMissingFileFails) {
    RegisteredOpener& opener = RegisteredOpener::instance();
    opener.forget();
    TempDir dir;
    // The length is given because the second byte is zero: without it the string would end after
    // \x7f.
    const std::string binary = dir.file("data.qfbin", std::string("\x7f\x00\x01\x02\xff", 5));
    EXPECT_EQ(systemFileOpener().open(binary), OpenResult::NoAssociation);
    EXPECT_EQ(systemFileOpener().open(dir / "missing.txt"), OpenResult::Failed);
}

} // namespace
} // namespace quillfen
