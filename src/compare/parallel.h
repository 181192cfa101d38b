// Running a few pieces of one job on threads of their own, for the steps of a large
// listing that split into independent parts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quillfen {

// Runs job(0) to job(n - 1), job(0) on the calling thread and the others on threads where
// they can be had (what finds no thread runs here too). Returns when all have run; then
// throws the first exception a job threw (memory running out, say), as the job would
// have on the calling thread.
template <class Job> void onThreads(std::size_t n, const Job& job) {
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto guarded = [&](std::size_t k) {
        try {
            job(k);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(n);
    std::size_t k = 1;
    try {
        for (; k < n; ++k)
            threads.emplace_back(guarded, k);
    } catch (const std::system_error&) {
        // what found no thread is done here
    }
    for (std::size_t rest = k; rest < n; ++rest)
        guarded(rest);
    guarded(0);
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Pieces for `items` on up to `threads` threads, each of at least `perPiece` items.
inline std::size_t piecesFor(std::size_t items, unsigned threads, std::size_t perPiece) {
    const std::size_t most = items / perPiece;
    return most == 0 ? 1 : std::min<std::size_t>(threads == 0 ? 1 : threads, most);
}

} // namespace quillfen
