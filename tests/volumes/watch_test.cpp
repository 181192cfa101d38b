// The watch on a compared directory, on each volume users compare: it names the entries
// that changed only where the volume reports every change; on FUSE volumes (sshfs, the
// FUSE drivers of exFAT, FAT32 and NTFS) what the server or the driver changes raises no
// event, so it says that everything may have changed and a refresh reads whole.
#include "platform/directory_changes.h"
#include "support/real_volumes.h"

#include <gtest/gtest.h>

#include <string>

namespace quillfen::volumes {
namespace {

using test::VolumeKind;

class VolumeWatch : public ::testing::TestWithParam<VolumeKind> {};

TEST_P(VolumeWatch, NamesTheChangesOnlyWhereTheVolumeReportsThemAll) {
    QUILLFEN_REAL_VOLUME(volume, GetParam());
    const std::string dir = volume.dir("watched");
    volume.file(dir, "old.txt", "o", 1'000'000'000);
    const auto changes = makeDirectoryChanges();
    ASSERT_FALSE(changes->watch(0, dir));
    (void)changes->takeChanges();
    (void)changes->takeNames(0); // what came before the watch
    volume.file(dir, "new.txt", "n", 1'000'000'000);
    (void)changes->takeChanges();
    const ChangedNames named = changes->takeNames(0);
    EXPECT_EQ(named.everything, volume.traits().fuse);
    if (!named.everything) {
        EXPECT_FALSE(named.names.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeWatch, ::testing::ValuesIn(test::allVolumeKinds()),
                         [](const ::testing::TestParamInfo<VolumeKind>& kind) {
                             return std::string(test::volumeName(kind.param));
                         });

} // namespace
} // namespace quillfen::volumes
