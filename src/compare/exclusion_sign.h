// The main window's standing sign that exclusions leave files out of the shown listing, so
// that files missing from view are never a mystery.
#pragma once

#include "compare/workspace.h"

#include <string>

namespace quillfen {

// "Exclusions hide 12 files" (or "1 file", "no files") while the shown listing was read
// with exclusions; empty when it was read without any.
std::string exclusionSignText(const Workspace& ws);

// What the sign says in full: each side's count and the patterns.
std::string exclusionSignDetail(const Workspace& ws);

} // namespace quillfen
