// What a drop from a file manager names: the local paths of a URI list, byte for byte, and
// the directory a dropped entry opens.
#include "compare/dropped_paths.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using Paths = std::vector<std::string>;

TEST(DroppedPaths, LocalPathsOfAUriList) {
    const struct {
        const char* list;
        Paths want;
    } cases[] = {
        {"file:///data/a\r\n", {"/data/a"}},
        {"file:///data/a", {"/data/a"}},
        {"file:///data/a%20b/c%25d\r\nfile:///x\r\n", {"/data/a b/c%d", "/x"}},
        // A name that is not UTF-8 arrives as its bytes.
        {"file:///tmp/%FF%fe.dir\r\n", {"/tmp/\xff\xfe.dir"}},
        {"file:///tmp/caf%C3%A9\r\n", {"/tmp/caf\xc3\xa9"}},
        {"# a comment\r\nfile://localhost/srv\r\n\r\n", {"/srv"}},
        {"FILE://LOCALHOST/srv\r\n", {"/srv"}},
        {"file://box/home/ann\r\n", {"/home/ann"}},
        {"file:/home/ann\r\n", {"/home/ann"}},
        {"file:///a?query#part\r\n", {"/a"}},
        // Not this machine's, not a file, or not a path.
        {"file://server/share\r\n", {}},
        {"sftp://host/home/ann\r\nhttps://example.org/x\r\n", {}},
        {"file:///bad%2\r\nfile:///bad%zz\r\n", {}},
        {"file:///a%00b\r\n", {}},
        {"file://\r\nfile:relative\r\n", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localPathsOfUriList(c.list, "box"), c.want) << c.list;
    // Without a known host name only the local forms count.
    EXPECT_EQ(localPathsOfUriList("file://box/x\r\nfile:///y\r\n", ""), Paths{"/y"});
}

TEST(DroppedPaths, ADirectoryOpensItselfAFileItsDirectory) {
    EXPECT_EQ(directoryOfDrop("/data/photos", true), "/data/photos");
    EXPECT_EQ(directoryOfDrop("/data/photos/", true), "/data/photos");
    EXPECT_EQ(directoryOfDrop("/data/photos/a.jpg", false), "/data/photos");
    EXPECT_EQ(directoryOfDrop("/a.txt", false), "/");
    EXPECT_EQ(directoryOfDrop("/", true), "/");
    EXPECT_EQ(directoryOfDrop("/d/\xff/n", false), "/d/\xff");
}

} // namespace
} // namespace quillfen
