// Fuzz target: the version reader on any bytes, as a whole file and as a bare version
// block, so that the block's own parser is reached without a valid PE around it.
#include "inspect/version_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto values = quillfen::readVersionStrings(quillfen::MemorySource(bytes));
    std::size_t shown = values ? values->size() : 0;
    for (const auto& k : quillfen::kVersionKeys)
        shown += quillfen::queryVersionString(bytes, quillfen::kVersionStringTable, k.key).size();
    return shown == std::size_t(-1); // keeps the results alive
}
