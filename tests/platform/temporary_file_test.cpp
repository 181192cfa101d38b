// The temporary file a copy or a report is written into: never one that exists already.
#include "platform/posix_descriptor.h"
#include "platform/posix_temporary_name.h"

#include "fault_injection.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace quillfen {
namespace {

using test::readAll;
using test::TempDir;

TEST(TemporaryFile, DrawsAnotherNameWhileOneIsTakenAndNeverOpensItsFile) {
    TempDir d;
    d.file("taken-1", "keep 1");
    d.file("taken-2", "keep 2");
    posix::Fd dir(::open(d.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_GE(dir.get(), 0);

    int drawn = 0;
    std::string taken = "unchanged";
    const auto names = [&] { return ++drawn < 3 ? "taken-" + std::to_string(drawn) : "free"; };
    posix::Fd fd(posix::createTemporaryFile(dir.get(), 0600, names, taken));
    ASSERT_GE(fd.get(), 0);
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(taken, "free");
    EXPECT_EQ(readAll(d / "taken-1"), "keep 1");
    EXPECT_EQ(readAll(d / "taken-2"), "keep 2");

    // Every name taken: it gives up, and says why.
    taken = "unchanged";
    errno = 0;
    EXPECT_EQ(posix::createTemporaryFile(
                  dir.get(), 0600, [] { return std::string("taken-1"); }, taken),
              -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(taken, "unchanged");

    // Any other failure ends it at once.
    drawn = 0;
    EXPECT_EQ(posix::createTemporaryFile(
                  dir.get(), 0600,
                  [&] {
                      ++drawn;
                      return std::string("taken-1/under");
                  },
                  taken),
              -1);
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(drawn, 1);
}

} // namespace
} // namespace quillfen
