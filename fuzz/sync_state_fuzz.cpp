// Fuzz target: a stored synchronisation state as the program reads it. Whatever is read
// must be written back to the same state, and a state never reads as another.
#include "fileops/sync_state.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<quillfen::RememberedState> state = quillfen::decodeState(bytes, why);
    if (!state) {
        if (why.empty())
            __builtin_trap(); // a refusal says why
        return 0;
    }
    const std::string again = quillfen::encodeState(*state);
    std::string whyAgain;
    const std::optional<quillfen::RememberedState> back = quillfen::decodeState(again, whyAgain);
    if (!back || *back != *state)
        __builtin_trap(); // what is read is what is written
    return 0;
}
