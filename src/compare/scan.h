// Reading one side: every file of one directory level that the file patterns
// matches and the exclusions do not, once each, however many items match it; the files
// the exclusions leave out are counted.
#pragma once

#include "compare/filespec.h"
#include "compare/listing.h"
#include "platform/directory_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace quillfen {

struct ScanResult {
    SideListing listing;
    std::error_code error;                 // why the directory could not be read (fully)
    std::optional<FileIdentity> directory; // the directory the listing was read from
    std::uint64_t excludedFiles = 0; // files the wildcard items matched, left out by the exclusions
};

// The dates are converted to DOS date-times in `zone` once the directory is read, on up
// to `threads` threads for a large listing.
ScanResult ScanDirectory(DirectoryReader& reader, const std::string& directory,
                         const FileSpecMatcher& matcher, const TimeZone& zone,
                         unsigned threads = 1);

} // namespace quillfen
