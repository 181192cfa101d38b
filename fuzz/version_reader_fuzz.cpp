// Fuzz target: the version reader on any bytes, as a whole file and as a bare version
// block, so that the block's own parser is reached without a valid PE around it.
#include "inspect/version_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    quillfen::readVersionStrings(quillfen::MemorySource(bytes));
    for (const auto& k : quillfen::kVersionKeys)
        quillfen::queryVersionString(bytes, quillfen::kVersionStringTable, k.key);
    return 0;
}
