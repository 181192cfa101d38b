// Another program saves files anew (a new file renamed over the name, as editors and sync
// clients do) at the instants the engine's steps show through inotify, while a batch of
// small files replaces them. A save is never destroyed: its content ends under its name
// (the engine refused the file, or replaced it before the save came), and a save is never
// what goes to the trash in place of the listed file.
#include "engine_calls.h"
#include "helpers.h"
#include "support/real_volumes.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen::volumes {
namespace {

using test::RealVolume;
using test::VolumeKind;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The new version of file i: 64 + i bytes, so that the saver can tell by a temporary's size
// which file it is for.
std::string sourceContent(int i) {
    std::string text = "new:" + targetName(i) + ":";
    text.resize(std::size_t(64 + i), 'n');
    return text;
}

std::string oldContent(int i) {
    return "old:" + targetName(i) + "\n";
}

std::multiset<std::string> contentsUnder(const std::string& dir) {
    std::multiset<std::string> contents;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.' || (e->d_name[1] != '\0' && e->d_name[1] != '.'))
                contents.insert(readFile(dir + "/" + e->d_name));
        ::closedir(d);
    }
    return contents;
}

class SaveRace : public ::testing::TestWithParam<std::tuple<VolumeKind, bool>> {};

// Why a cell cannot race here, if it cannot: exFAT and FAT have neither an exchange of names
// nor hard links, so a new name is reserved and the file renamed over the reservation once it
// is checked; a save that lands between that check and the rename is what no call there can
// prevent. A tmpfs has no trash, so with keeping every replacement is refused.
const char* cannotRace(VolumeKind kind, bool keep) {
    if (kind == VolumeKind::Exfat || kind == VolumeKind::Fat32)
        return "no exchange of names and no hard links on this volume: the reserved name leaves "
               "a moment between its check and the rename";
    if (kind == VolumeKind::Tmpfs && keep)
        return "no trash on a tmpfs: every replacement is refused and left as it was";
    return nullptr;
}

// A name the engine left in view on purpose: a save it found where the listed file should
// have been, or a listed file caught stepping aside. Never one of its temporaries.
bool keptInView(const std::string& name) {
    const auto endsWith = [&](const char* tail) {
        const std::size_t n = std::strlen(tail);
        return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
    };
    return name.find(".saved-") != std::string::npos ||
           (name.rfind(".qf-", 0) == 0 && endsWith(".old"));
}

TEST_P(SaveRace, NoSaveIsDestroyedByAReplacement) {
    const auto [kind, keep] = GetParam();
    // QUILLFEN_RACE_EVERY_VOLUME=1 runs those cells too, to measure them.
    if (const char* why = cannotRace(kind, keep); why && !std::getenv("QUILLFEN_RACE_EVERY_VOLUME"))
        GTEST_SKIP() << why;
    QUILLFEN_REAL_VOLUME(volume, kind);
    // A few thousand where the volume is quick; fewer through FUSE, and fewest on fusefat,
    // whose every lookup walks the directory.
    const int count = kind == VolumeKind::Fat32 ? 200 : (volume.traits().fuse ? 1000 : 3000);
    test::TempDir disk;
    const std::string left = disk.dir("left");
    const std::string right = volume.dir("right");
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(targetName(i));
        disk.file("left/" + names.back(), sourceContent(i), 1700000001);
        volume.file(right, names.back(), oldContent(i), 1600000001);
    }
    const std::string trash = volume.trashDir();
    if (keep)
        for (const std::string& d : {trash, trash + "/files", trash + "/info"})
            ::mkdir(d.c_str(), 0700);
    const ListedDir from = listDirectory(left), to = listDirectory(right);
    ASSERT_EQ(to.files.size(), std::size_t(count)) << to.error;

    const std::string log = disk / "saves.log", ready = disk / "ready", out = disk / "saver.out";
    const pid_t saver = startHelper("saver",
                                    {"QVH_DIR=" + right, "QVH_TRASH=" + (keep ? trash : ""),
                                     "QVH_COUNT=" + std::to_string(count),
                                     std::string("QVH_KEEP=") + (keep ? "1" : "0"),
                                     "QVH_LOG=" + log, "QVH_READY=" + ready},
                                    out);
    ASSERT_GT(saver, 0);
    struct stat st;
    for (int i = 0; i < 1000 && ::stat(ready.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(::stat(ready.c_str(), &st), 0) << "the saver did not start: " << readFile(out);

    const auto start = std::chrono::steady_clock::now();
    const Batch batch = copyListed(from, names, to, keep);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::kill(saver, SIGTERM);
    EXPECT_EQ(waitHelper(saver), 0) << readFile(out);

    std::set<int> saved;
    {
        std::istringstream lines(readFile(log));
        for (std::string line; std::getline(lines, line);)
            saved.insert(std::atoi(line.c_str() + 1));
    }
    std::multiset<std::string> trashed;
    if (keep)
        trashed = contentsUnder(trash + "/files");
    // What the engine kept in view besides the names: each such file is some save or listed
    // file, not lost, and counts as where that content is.
    std::multiset<std::string> inView;
    std::size_t temporaries = 0;
    if (DIR* d = ::opendir(right.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n == "." || n == ".." || std::find(names.begin(), names.end(), n) != names.end())
                continue;
            if (keptInView(n))
                inView.insert(readFile(right + "/" + n));
            else
                ++temporaries;
        }
        ::closedir(d);
    }
    int refused = 0, destroyed = 0, displaced = 0, lostUnsaved = 0, replaced = 0;
    std::string examples;
    for (int i = 0; i < count; ++i) {
        const std::string name = names[std::size_t(i)];
        const std::string under = readFile(right + "/" + name);
        const Outcome& o = batch.of(left + "/" + name);
        if (o.kind == Outcome::RefusedChanged)
            ++refused;
        if (o.kind == Outcome::Done)
            ++replaced;
        const std::string what = name + " (" + kindName(o.kind) + ")";
        if (saved.count(i)) {
            if (under == savedContent(i) || inView.count(savedContent(i)))
                continue;
            if (trashed.count(savedContent(i))) {
                ++displaced;
                if (displaced <= 5)
                    examples += "  the save of " + what + " went to the trash\n";
            } else {
                ++destroyed;
                if (destroyed <= 5)
                    examples += "  the save of " + what + " is gone\n";
            }
        } else if (o.kind == Outcome::Done ? under != sourceContent(i) : under != oldContent(i)) {
            ++lostUnsaved;
            if (lostUnsaved <= 5)
                examples += "  " + what + " holds neither what was listed nor its copy\n";
        }
    }
    std::printf("[ race    ] %s, %s: %d files in %.2f s, %d replaced, %d refused as changed; "
                "%zu saved anew, %d saves destroyed, %d saves sent to the trash\n",
                test::volumeName(kind), keep ? "keeping replaced files" : "not keeping", count,
                seconds, replaced, refused, saved.size(), destroyed, displaced);
    EXPECT_GT(replaced, 0) << "the batch replaced nothing, so nothing was raced:\n"
                           << batch.describe().substr(0, 2000);
    EXPECT_GE(saved.size(), std::size_t(count / 10))
        << "the saver hardly ever found its moment: the race was not run";
    EXPECT_EQ(destroyed, 0) << "saves destroyed:\n" << examples;
    EXPECT_EQ(displaced, 0) << "saves put in the trash while the replacement reports success:\n"
                            << examples;
    EXPECT_EQ(lostUnsaved, 0) << examples;
    EXPECT_EQ(temporaries, 0u) << "temporaries left behind";
    EXPECT_LE(inView.size(), saved.size()) << "more kept in view than there were saves";
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, SaveRace,
    ::testing::Combine(::testing::Values(VolumeKind::Disk, VolumeKind::Ext4, VolumeKind::Xfs,
                                         VolumeKind::Btrfs, VolumeKind::Tmpfs, VolumeKind::Exfat,
                                         VolumeKind::Fat32, VolumeKind::Ntfs, VolumeKind::Sshfs),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<SaveRace::ParamType>& cell) {
        return std::string(test::volumeName(std::get<0>(cell.param))) +
               (std::get<1>(cell.param) ? "_keeping" : "_not_keeping");
    });

} // namespace
} // namespace quillfen::volumes
