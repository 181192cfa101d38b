// The threads of a comparison follow the CPUs the process may run on (its affinity, as
// `taskset -c 0,1` sets it), not the machine's count.
#include "compare/compare.h"
#include "compare/pairing.h"
#include "platform/locale_source.h"
#include "platform/posix_cpus.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <string>

namespace quillfen {
namespace {

TEST(UsableCpus, TwoAllowedCpusGiveTwo) {
    const std::string failure = test::inChild([]() -> std::string {
        cpu_set_t all;
        CPU_ZERO(&all);
        if (::sched_getaffinity(0, sizeof all, &all) != 0 || CPU_COUNT(&all) < 2)
            return "SKIP: fewer than two CPUs to choose from";
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, chosen = 0; cpu < CPU_SETSIZE && chosen < 2; ++cpu)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &two);
                ++chosen;
            }
        if (::sched_setaffinity(0, sizeof two, &two) != 0)
            return "SKIP: the affinity cannot be set";
        if (posix::usableCpus() != 2)
            return "usableCpus gave " + std::to_string(posix::usableCpus());
        Workspace ws;
        ws.formats = deriveDisplayFormats(systemLocaleSource().formats());
        if (ws.formats.usableCpus != 2)
            return "the formats name " + std::to_string(ws.formats.usableCpus) + " CPUs";
        if (compareRequest(ws).usableCpus != 2)
            return "the comparison was handed " + std::to_string(compareRequest(ws).usableCpus);
        // Both sides are read at once: one thread each for their sorts.
        if (defaultSortThreads(2) != 1)
            return "two CPUs sort each side on " + std::to_string(defaultSortThreads(2));
        return {};
    });
    if (failure.rfind("SKIP:", 0) == 0)
        GTEST_SKIP() << failure;
    EXPECT_EQ(failure, "");
}

TEST(UsableCpus, SortThreadsFollowTheCount) {
    const struct {
        unsigned cpus, threads;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {8, 4}, {64, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(defaultSortThreads(c.cpus), c.threads) << c.cpus;
}

} // namespace
} // namespace quillfen
