/*
 * Hands the directory reader a name test and a callback that turns entries into listing items,
 * each with a converted DOS time beside its exact seconds and nanoseconds.
 */
#include "compare/scan.h"

namespace quillfen {

ScanResult ScanDirectory(DirectoryReader& reader, const std::string& directory,
                         const FileSpecMatcher& matcher) {
    ScanResult result;
    DosTimeConverter toDos;
    result.error = reader.listIdentified(
        directory, [&](std::string_view name) { return matcher.matches(name); },
        [&](const DirectoryEntry& e) {
            // Dangling entries are listed beside regular files; other kinds are dropped.
            if (e.kind != EntryKind::RegularFile && e.kind != EntryKind::Dangling)
                return;
            result.listing.add({e.name, e.size, e.device, e.inode, e.mode, toDos(e.mtimeSeconds),
                                e.mtimeSeconds, e.mtimeNanoseconds});
        },
        result.directory);
    return result;
}

} // namespace quillfen
