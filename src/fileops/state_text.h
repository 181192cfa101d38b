// The text form shared by the files the program keeps in its state directory: names as
// percent-escaped bytes, numbers in their one shortest form, blank-separated fields, and a
// last line with the CRC-32 of everything before it, so that a damaged or cut file is not
// read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// Each byte below "!", above "~" and "%" itself as "%" and two upper-case hexadecimal
// digits, so that any bytes (not UTF-8, blanks, line feeds) make one field of one line.
void appendEscaped(std::string& out, std::string_view bytes);
// Nothing when the text is no escaped field.
std::optional<std::string> unescaped(std::string_view text);

// A decimal number as encoded: no sign for an unsigned type, no leading zero, nothing else.
bool decimalNumber(std::string_view text, std::uint64_t& out);
bool decimalNumber(std::string_view text, std::uint32_t& out);
bool decimalNumber(std::string_view text, std::int64_t& out);

// The fields of a line, split at each blank.
std::vector<std::string_view> blankFields(std::string_view line);

// `body` (whole lines) followed by its "crc32 XXXXXXXX" line.
std::string withChecksumLine(std::string body);
// The lines before the checksum line when it matches them; nothing, with `why` set, when
// the bytes are cut short or damaged.
std::optional<std::string_view> checkedBody(std::string_view bytes, std::string& why);

} // namespace quillfen
