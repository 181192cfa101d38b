// The settings file edited line by line, as a person edits it: one value of the general
// section set, every other line (other sections, comments, lines that are no key=value)
// kept byte for byte. QSettings would rewrite the whole file from what it parsed,
// dropping what it could not parse and re-quoting values such as a DiffTool command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

// `text` with `key` of the general section set to `value`: its lines replaced where the
// file has them, else one line added to the general section (made when missing).
std::string setIniValue(std::string_view text, std::string_view key, std::string_view value);

// The text after "key=" in the general section, as the file holds it (the last such line,
// as QSettings reads it), without the blanks around it; nothing when the key is missing.
std::optional<std::string> iniValueText(std::string_view text, std::string_view key);

} // namespace quillfen
