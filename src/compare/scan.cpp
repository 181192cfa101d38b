#include "compare/scan.h"

namespace quillfen {

ScanResult ScanDirectory(DirectoryReader& reader, const std::string& directory,
                         const FileSpecMatcher& matcher, const TimeZone& zone, unsigned threads) {
    ScanResult result;
    // An excluded name is looked at only to count it, and only as a file: a directory
    // the exclusions name hides no file.
    const bool counting = matcher.excludes();
    result.error = reader.listIdentified(
        directory,
        [&](std::string_view name) {
            return counting ? matcher.specified(name) : matcher.matches(name);
        },
        [&](const DirectoryEntry& e) {
            if (e.kind != EntryKind::RegularFile && e.kind != EntryKind::Dangling)
                return;
            if (counting && matcher.excluded(e.name)) {
                ++result.excludedFiles;
                return;
            }
            result.listing.add({e.name, e.size, e.device, e.inode, e.mode, kNoDosDate,
                                e.mtimeSeconds, e.mtimeNanoseconds, e.link});
        },
        result.directory);
    // After the reading, not as each entry is delivered: the thread that delivers them is
    // the one that reads the names, while the conversion splits over threads.
    result.listing.fillDosTimes(zone, threads);
    return result;
}

} // namespace quillfen
