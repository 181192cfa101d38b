// Synchronize's remembered state on the volumes users synchronise to: what a volume keeps of
// a file's time (FAT two seconds, exFAT whole seconds) and its unstable inode numbers must
// not make an unchanged file look changed, and a deletion on either side is seen as one.
#include "fileops/synchronize.h"
#include "support/compared_dirs.h"
#include "support/real_volumes.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace quillfen::volumes {
namespace {

using test::VolumeKind;

class Quiet final : public Prompter {
public:
    void message(const std::string&, const std::string& text, MessageIcon) override {
        ADD_FAILURE() << text;
    }
    Answer ask(const std::string&, const std::string& text) override {
        ADD_FAILURE() << text;
        return Answer::No;
    }
};

class RememberedOnVolume : public ::testing::TestWithParam<VolumeKind> {
protected:
    // The plan of a fresh comparison, each row as "action side name".
    std::vector<std::string> planNow() {
        test::compareDirectories(ws, left, right, quiet);
        plan = planSynchronize(ws, kMissingAndNewer, &userStateStore(), systemDirectoryReader());
        EXPECT_EQ(plan.stateProblem, "");
        std::vector<std::string> out;
        static const char* kActions[] = {"copy", "delete", "conflict"};
        for (const PlannedRow& r : plan.rows) {
            const Comparison& c = ws.comparison;
            const Side s = c.hasFile(r.side, r.row) ? r.side : other(r.side);
            out.push_back(std::string(kActions[int(r.action)]) +
                          (r.side == Side::Left ? " left " : " right ") +
                          std::string(c.nameAt(s, r.row)));
        }
        return out;
    }
    void run() {
        FileOpsContext ctx(systemFileOperations(), systemDirectoryReader(), quiet);
        ctx.keepReplaced = true;
        ctx.states = &userStateStore();
        const SyncRunResult result = runSyncPlan(ctx, ws, plan);
        EXPECT_TRUE(result.ok);
        for (const FileFailure& f : result.failures)
            ADD_FAILURE() << f.path << ": " << f.reason;
        FileCommandOutcome out;
        rememberRun(ctx, ws, plan, result, out);
        EXPECT_TRUE(out.stateUndo);
    }

    test::ScopedTimeZone tz{"UTC"};
    Quiet quiet;
    Workspace ws;
    SyncPlan plan;
    std::string left, right;
};

TEST_P(RememberedOnVolume, NothingLooksChangedAndADeletionOnEitherSideIsOne) {
    QUILLFEN_REAL_VOLUME(volume, GetParam());
    test::TempDir disk;
    left = disk.dir("left");
    right = volume.dir("right");
    // Odd seconds and nanoseconds, which FAT and exFAT cannot keep.
    disk.file("left/a.txt", "a", 1600000001);
    disk.file("left/b.txt", "bb", 1600000003);
    volume.file(right, "c.txt", "ccc", 1600000005, 123456789);
    ASSERT_EQ(planNow(),
              (std::vector<std::string>{"copy left a.txt", "copy left b.txt", "copy right c.txt"}));
    run();
    EXPECT_EQ(planNow(), std::vector<std::string>{}) << "as the volume keeps the times";
    if (test::dropInodeCaches().empty()) {
        EXPECT_EQ(planNow(), std::vector<std::string>{}) << "with inode numbers made anew";
    }

    ASSERT_EQ(::unlink((right + "/a.txt").c_str()), 0);
    EXPECT_EQ(planNow(), std::vector<std::string>{"delete left a.txt"});
    run();
    EXPECT_NE(::access((left + "/a.txt").c_str(), F_OK), 0);

    if (!volume.traits().trash)
        return; // the volume's side cannot be deleted to a trash there
    ASSERT_EQ(::unlink((left + "/b.txt").c_str()), 0);
    EXPECT_EQ(planNow(), std::vector<std::string>{"delete right b.txt"});
    run();
    EXPECT_NE(::access((right + "/b.txt").c_str(), F_OK), 0);
    EXPECT_EQ(planNow(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Volumes, RememberedOnVolume, ::testing::ValuesIn(test::allVolumeKinds()),
                         [](const ::testing::TestParamInfo<VolumeKind>& cell) {
                             return std::string(test::volumeName(cell.param));
                         });

} // namespace
} // namespace quillfen::volumes
