// The texts of the version window: the lines of one file, and the sections of the
// current row's files.
#pragma once

#include "compare/workspace.h"
#include "inspect/version_reader.h"
#include "platform/file_reader.h"

#include "platform/ui_text.h"
#include <functional>

#include <optional>
#include <string>

namespace quillfen {

inline constexpr const char* kNoVersionInfoText =
    QF_TR_NOOP("Inspect", "No version information available for this file");

// Eight lines, label and value, or the no-information line; each ends in CR LF.
std::string versionLines(const std::optional<VersionStrings>& values);

// The version lines of the file at this path; a file that cannot be read, or is not a
// regular file, has no version information.
std::string GetVersionText(FileReader& reader, const std::string& path);

using VersionTextFunction = std::function<std::string(const std::string& path)>;

// The window's text for the active list's current row: a "File: " section for each side
// that has a name there, left first, an empty line between two. Nothing while the header
// is current. The paths are in the directories the listing was read from.
std::optional<std::string> versionWindowText(const Workspace& ws,
                                             const VersionTextFunction& getText);
std::optional<std::string> versionWindowText(const Workspace& ws, FileReader& reader);

} // namespace quillfen
