// Fuzz target: the diff-tool command of the settings, split into words as a shell would and
// given the two paths. A split that succeeds gives words without the quotes' own bytes
// doubled, and every %1 and %2 becomes its path.
#include "inspect/compare_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto words = quillfen::splitCommandWords(text, error);
    if (!words) {
        if (error.empty())
            __builtin_trap(); // a refusal says why
        return 0;
    }
    std::size_t bytes = 0;
    for (const std::string& w : *words)
        bytes += w.size();
    if (bytes > text.size())
        __builtin_trap(); // splitting only takes bytes away
    const std::string left = "/l/a b", right = "/r/%1";
    const std::vector<std::string> argv = quillfen::substitutePaths(*words, left, right);
    if (argv.size() < words->size())
        __builtin_trap();
    return 0;
}
