// The system's directory reader, holding the listing of a chosen directory until the test
// lets it go: a comparison kept reading, deterministically, while the test works the
// window. It notes which threads listed and what each listing handed on.
#pragma once

#include "platform/directory_reader.h"
#include "support/whole_reads.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace quillfen::test {

class HeldReader final : public WholeReadsOnly {
public:
    // The next listing of `directory` waits in the reader until release().
    void holdNext(const std::string& directory) {
        const std::lock_guard<std::mutex> lock(mutex_);
        hold_ = directory;
        waiting_ = released_ = false;
    }
    // Until the held listing waits; false after `ms` without it.
    bool waitUntilHeld(int ms = 10000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return waiting_; });
    }
    // Whether the held listing waits now (for a wait that keeps the event loop running).
    bool waiting() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return waiting_ && !released_;
    }
    void release() {
        const std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Listings of `directory` that have ended, and the files they handed on in all.
    int ended(const std::string& directory) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return ended_[directory];
    }
    std::size_t found(const std::string& directory) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return found_[directory];
    }
    bool listedOn(std::thread::id thread) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return threads_.contains(thread);
    }

    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            threads_.insert(std::this_thread::get_id());
            if (directory == hold_) {
                hold_.clear();
                waiting_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return released_; });
            }
        }
        std::size_t handed = 0;
        const std::error_code err =
            systemDirectoryReader().list(directory, wanted, [&](const DirectoryEntry& e) {
                ++handed;
                found(e);
            });
        const std::lock_guard<std::mutex> lock(mutex_);
        ++ended_[directory];
        found_[directory] += handed;
        return err;
    }
    std::error_code identify(const std::string& directory, FileIdentity& out) override {
        return systemDirectoryReader().identify(directory, out);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string hold_;
    bool waiting_ = false;
    bool released_ = false;
    std::map<std::string, int> ended_;
    std::map<std::string, std::size_t> found_;
    std::set<std::thread::id> threads_;
};

} // namespace quillfen::test
