// Reads the subdirectories of opened directories, each on a thread of its own, so that a
// slow directory never holds up the one the user opened after it. Only the newest
// request's names are handed on; the others are dropped.
#pragma once

#include "platform/subdirectories.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quillfen {

class SubdirectoryReads {
public:
    // Called on a reading thread with the request's number, the names in the order the
    // list shows them, and the error that ended the reading, if any; never after the
    // destructor has returned.
    using Done = std::function<void(std::uint64_t request, std::vector<std::string> names,
                                    std::error_code err)>;
    explicit SubdirectoryReads(Done done);
    // Returns at once: a read still on its way ends unseen.
    ~SubdirectoryReads();
    SubdirectoryReads(const SubdirectoryReads&) = delete;
    SubdirectoryReads& operator=(const SubdirectoryReads&) = delete;

    // Numbers must grow; a request overtakes every one before it.
    void read(std::uint64_t request, std::unique_ptr<OpenedSubdirectories> opened);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace quillfen
