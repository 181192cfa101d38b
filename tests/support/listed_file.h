// Facts of a listed file for listings built by hand: a time in the DOS range stands for
// the moment it reads in UTC; a time outside it ("N/A") carries the file's true time.
#pragma once

#include "compare/listing.h"
#include "support/temp_dir.h"

#include <string_view>

namespace quillfen::test {

// `outOfRange` is the true time of a file whose DOS time is kNoDosDate.
inline FileFacts listedFile(std::string_view name, std::uint64_t size, DosDateTime time,
                            std::int64_t outOfRange = 0) {
    std::int64_t seconds = outOfRange;
    if (const auto f = unpackDos(time))
        seconds = utcSeconds(f->year, f->month, f->day, f->hour, f->minute, f->second);
    return {name, size, 0, 0, 0100644, time, seconds};
}

} // namespace quillfen::test
