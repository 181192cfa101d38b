#include "app/subdirectory_reads.h"

#include "compare/directory_lines.h"

#include <mutex>
#include <thread>

namespace quillfen {

// What the reading threads share with the owner, and outlive it with.
struct SubdirectoryReads::Shared {
    std::mutex mutex;
    Done done; // emptied when the owner goes
    std::uint64_t latest = 0;

    bool overtaken(std::uint64_t request) {
        const std::lock_guard<std::mutex> lock(mutex);
        return !done || request != latest;
    }
};

SubdirectoryReads::SubdirectoryReads(Done done) : shared_(std::make_shared<Shared>()) {
    shared_->done = std::move(done);
}

SubdirectoryReads::~SubdirectoryReads() {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->done = nullptr;
}

void SubdirectoryReads::read(std::uint64_t request, std::unique_ptr<OpenedSubdirectories> opened) {
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->latest = request;
    }
    std::thread([shared = shared_, request, opened = std::move(opened)]() mutable {
        if (shared->overtaken(request))
            return; // a newer request came before this one started
        std::vector<std::string> names;
        const std::error_code err = opened->read(names);
        opened.reset();
        if (shared->overtaken(request))
            return;
        sortSubdirectoryNames(names);
        // Under the lock: the owner cannot go while its callback runs.
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->done && request == shared->latest)
            shared->done(request, std::move(names), err);
    }).detach();
}

} // namespace quillfen
