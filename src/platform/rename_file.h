// Renaming one file without ever replacing an existing file of the new name.
#pragma once

#include "platform/directory_reader.h"
#include "platform/operation_record.h"

#include <string>
#include <system_error>

namespace quillfen {

class FileRenamer {
public:
    virtual ~FileRenamer() = default;
    // Fails with EEXIST when `to` exists; a link is renamed itself, not its target. `done`,
    // when given, gets what Undo needs to rename it back: the file as it stands under `to`.
    virtual std::error_code rename(const std::string& from, const std::string& to,
                                   DoneFile* done = nullptr) = 0;
    // Renames `from` to `to` within `directory` (plain names), only while the directory and
    // the file are the ones that were listed (for a file, its device, inode where the volume
    // keeps them, size and modification time); ESTALE when either has changed. A listing
    // gives a link its target's facts: only where a link was listed does the target stand
    // for it, and then the link itself is renamed.
    virtual std::error_code renameListed(const std::string& directory, const std::string& from,
                                         const std::string& to, const FileIdentity& listedDirectory,
                                         const ListedFile& listedFile, bool listedLink,
                                         DoneFile* done = nullptr) = 0;
};

FileRenamer& systemFileRenamer();

} // namespace quillfen
