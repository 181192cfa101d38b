// The engine, the trash, Undo and the listing as the volume tests call them. Every call of
// their interfaces is in engine_calls.cpp, so that a change of those interfaces is met there
// and nowhere else; the tests see only what a user would: what was listed, what each file's
// outcome was, where a replaced file was kept.
#pragma once

#include "platform/operation_record.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quillfen::volumes {

// One side as a comparison read it.
struct ListedDir {
    std::string path;
    std::optional<FileIdentity> identity;
    std::map<std::string, ListedFile> files; // by name bytes
    std::string error;
};

ListedDir listDirectory(const std::string& dir);

// The names the next comparison shows for this directory (every file, "*.*").
std::vector<std::string> comparedNames(const std::string& dir);

struct Outcome {
    enum Kind { Done, RefusedChanged, Failed, NotDone };
    Kind kind = NotDone;
    std::string reason;                // for RefusedChanged and Failed
    bool replaced = false;             // a file of the name was replaced
    std::optional<std::string> keptAt; // the trash file now holding the replaced or deleted file
    std::string notKept;               // why a replaced file was not kept
    std::optional<ListedFile> after;   // what the engine recorded of the file it left
};

const char* kindName(Outcome::Kind kind);

struct Batch {
    bool ok = false;
    std::vector<std::pair<std::string, Outcome>> outcomes; // by source path, in order
    OperationRecord record;                                // for undo()
    std::vector<std::string> otherFailures; // "path: reason" of a path that is no source
    const Outcome& of(const std::string& sourcePath) const;
    std::string describe() const; // every outcome that is not Done, for a failure message
};

// Copy or move the named listed files of `from` into `to` (a replaced file is the one `to`
// listed under the name); trash the named listed files of `side`.
Batch copyListed(const ListedDir& from, const std::vector<std::string>& names, const ListedDir& to,
                 bool keepReplaced);
Batch moveListed(const ListedDir& from, const std::vector<std::string>& names, const ListedDir& to,
                 bool keepReplaced);
Batch trashListed(const ListedDir& side, const std::vector<std::string>& names);

// The window's rename of a listed file to a new name in its directory.
std::error_code renameListed(const ListedDir& side, const std::string& from, const std::string& to);

struct Undone {
    std::size_t undone = 0;
    std::vector<std::string> leftAlone; // "path: why"
};
Undone undo(const Batch& batch);

// The test executable run as another process: a program that copies a directory's files
// over another's (to be killed), or an editor that saves files anew (the race test).
constexpr const char* kHelperVariable = "QUILLFEN_VOLUMES_HELPER";
int helperMain(const std::string& mode);

} // namespace quillfen::volumes
