// Fuzz target: Undo's record of the last operation as the next run reads it. A refusal says
// why; whatever is read is written back byte for byte, so nothing the program did not
// write is ever acted on. The input is read as it is, and as the body of a file whose
// checksum matches it, so that the reader behind the checksum is reached.
#include "fileops/last_operation.h"
#include "fileops/state_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readBack(const std::string& bytes) {
    std::string why;
    const std::optional<quillfen::LastOperation> op = quillfen::decodeLastOperation(bytes, why);
    if (!op) {
        if (why.empty())
            __builtin_trap(); // a refusal says why
        return;
    }
    if (op->done.empty() || quillfen::encodeLastOperation(*op) != bytes)
        __builtin_trap(); // what is read is what was written
    for (const quillfen::DoneFile& d : op->done)
        if (d.path.empty() || d.path[0] != '/' || d.path.find('\0') != std::string::npos)
            __builtin_trap(); // Undo acts only on absolute paths the system reads whole
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readBack(bytes);
    if (bytes.empty() || bytes.back() == '\n')
        readBack(quillfen::withChecksumLine(bytes));
    return 0;
}
