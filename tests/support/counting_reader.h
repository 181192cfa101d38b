// The system's directory reader, counting how each directory was read: whole, or by the
// names that changed. A comparison reads through it from two threads.
#pragma once

#include "platform/directory_reader.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quillfen::test {

// Passes calls on to the system's directory reader and keeps two tallies per directory, so that a
// test can ask afterwards whether a directory was listed whole or read by names. Identity queries
// go through uncounted. One mutex guards both tallies; it is held while counting, not during the
// read itself, so two threads can still read at once.
class CountingReader final : public DirectoryReader {
public:
    std::error_code list(const std::string& dir, const std::function<bool(std::string_view)>& w,
                         const std::function<void(const DirectoryEntry&)>& f) override {
        count(whole_, dir);
        return systemDirectoryReader().list(dir, w, f);
    }
    std::error_code listIdentified(const std::string& dir,
                                   const std::function<bool(std::string_view)>& w,
                                   const std::function<void(const DirectoryEntry&)>& f,
                                   std::optional<FileIdentity>& read) override {
        // Goes into the same tally as list(): a directory listed once each way gives wholeReads()
        // of 2.
        count(whole_, dir);
        return systemDirectoryReader().listIdentified(dir, w, f, read);
    }
    std::error_code identify(const std::string& dir, FileIdentity& out) override {
        return systemDirectoryReader().identify(dir, out);
    }
    bool readNamed(const std::string& dir, const FileIdentity& listed,
                   const std::vector<std::string>& names,
                   const std::function<void(const DirectoryEntry&)>& found,
                   FileIdentity& now) override {
        // Counted before the outcome is known, so a named read that returns false counts too.
        count(named_, dir);
        return systemDirectoryReader().readNamed(dir, listed, names, found, now);
    }
    int wholeReads(const std::string& dir) {
        std::lock_guard lock(mutex_);
        // A directory not read yet gets an entry of 0 here. The path is matched as text.
        return whole_[dir];
    }
    int namedReads(const std::string& dir) {
        std::lock_guard lock(mutex_);
        return named_[dir];
    }
    void reset() {
        std::lock_guard lock(mutex_);
        whole_.clear();
        named_.clear();
    }

private:
    void count(std::map<std::string, int>& m, const std::string& dir) {
        std::lock_guard lock(mutex_);
        ++m[dir];
    }
    std::mutex mutex_;
    std::map<std::string, int> whole_, named_;
};

} // namespace quillfen::test
