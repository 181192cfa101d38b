// Fuzz target: lines of /proc/self/mountinfo as the volume selector reads them, decoded and
// judged for every user. Each line is cut at line feeds, as the reader cuts the file.
#include "platform/volumes.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        quillfen::MountInfo m;
        if (quillfen::parseMountInfoLine(text.substr(at, end - at), m)) {
            // The decoded paths keep no escape the table could not have meant.
            if (m.point.empty() || m.root.empty())
                __builtin_trap();
            for (const unsigned user : {0u, 1000u})
                for (const bool writable : {false, true})
                    quillfen::offeredVolume(m, user, writable);
        }
        at = end + 1;
    }
    return 0;
}
