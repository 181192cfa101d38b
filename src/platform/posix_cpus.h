// The CPUs this process may run on: its affinity, not the machine's count.
#pragma once

#include <sched.h>
#include <thread>

namespace quillfen::posix {

inline unsigned usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return unsigned(n);
    }
    const unsigned all = std::thread::hardware_concurrency();
    return all > 0 ? all : 1;
}

} // namespace quillfen::posix
