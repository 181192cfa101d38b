// Copying one open file's bytes into another by the fastest path the file systems offer:
// a reflink, then copy_file_range, then plain reads and writes; holes stay holes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quillfen::posix {

// What one copying thread learnt of the file systems, and its buffer.
struct CopyWorker {
    std::vector<char> buffer;
    bool useCopyFileRange = true;
    bool tryClone = true;
};

struct CopyHooks {
    std::function<bool()> cancelled;           // looked at between chunks
    std::function<void(std::uint64_t)> copied; // bytes done, for the progress
    // Starts writing each chunk out as it is copied, so that the flush that follows the
    // copy of a large file is short, and a Cancel never waits long behind it.
    bool writeBehind = false;
};

struct CopyEnd {
    int error = 0;            // an errno value, ECANCELED when cancelled
    bool sourceEnded = false; // the source ended before its size: it changed meanwhile
    bool ok() const { return error == 0 && !sourceEnded; }
};

CopyEnd copyFileData(int in, int out, std::uint64_t size, bool mayHaveHoles, CopyWorker& worker,
                     const CopyHooks& hooks);

} // namespace quillfen::posix
