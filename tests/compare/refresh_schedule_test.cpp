// When a refresh comes due: a quiet half second after the last change, never later than
// the longest wait after the first, and nothing once the directories were read again.
#include "compare/refresh_schedule.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(RefreshSchedule, NothingDueWithoutAChange) {
    RefreshSchedule s;
    EXPECT_FALSE(s.pending());
    EXPECT_FALSE(s.dueAt());
}

TEST(RefreshSchedule, EachChangePutsItOffByTheQuietTime) {
    RefreshSchedule s;
    s.changed(1000);
    EXPECT_TRUE(s.pending());
    EXPECT_EQ(s.dueAt(), 1000 + kRefreshQuietMs);
    s.changed(1300);
    EXPECT_EQ(s.dueAt(), 1300 + kRefreshQuietMs);
}

TEST(RefreshSchedule, ChangesWithoutPauseWaitNoLongerThanTheLongestWait) {
    RefreshSchedule s;
    for (std::int64_t t = 0; t <= 20000; t += 100)
        s.changed(t);
    EXPECT_EQ(s.dueAt(), kRefreshLongestWaitMs);
}

TEST(RefreshSchedule, AReadingCoversEveryChangeBeforeIt) {
    RefreshSchedule s;
    s.changed(10);
    s.read();
    EXPECT_FALSE(s.pending());
    EXPECT_FALSE(s.dueAt());
    s.changed(9000); // the longest wait counts from the first change after it
    EXPECT_EQ(s.dueAt(), 9000 + kRefreshQuietMs);
}

} // namespace
} // namespace quillfen
