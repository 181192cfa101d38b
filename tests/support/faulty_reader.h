// The system's directory reader with faults at its seam: a directory whose reading fails
// part way, as a disk error does, or throws, as running out of memory does. The sets are
// changed only between comparisons; a comparison reads them from two threads.
#pragma once

#include "platform/directory_reader.h"
#include "support/whole_reads.h"

#include <new>
#include <set>
#include <string>
#include <vector>

namespace quillfen::test {

class FaultyReader : public WholeReadsOnly {
public:
    std::set<std::string> unreadable; // listed in part, then an I/O error
    std::set<std::string> throwing;   // listed in part, then std::bad_alloc

    std::error_code list(const std::string& dir, const std::function<bool(std::string_view)>& w,
                         const std::function<void(const DirectoryEntry&)>& f) override {
        const std::error_code err = systemDirectoryReader().list(dir, w, f);
        if (throwing.contains(dir))
            throw std::bad_alloc();
        if (unreadable.contains(dir))
            return std::make_error_code(std::errc::io_error);
        return err;
    }
    std::error_code identify(const std::string& dir, FileIdentity& out) override {
        return systemDirectoryReader().identify(dir, out);
    }
};

} // namespace quillfen::test
