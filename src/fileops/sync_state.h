// What Synchronize remembers of a pair of directories: the files each side held after the
// last run, so that the next run can tell a file deleted on one side from a new one on the
// other, and a file changed on both sides from one changed on one side.
//
// Stored as text, one small file per pair, named by a hash of the two directories (left
// first). Format, version 1, every line ended by a line feed:
//
//   quillfen synchronisation state 1
//   left DIRECTORY
//   right DIRECTORY
//   L SIZE SECONDS NANOSECONDS NAME      one line for each file of the left side,
//   R SIZE SECONDS NANOSECONDS NAME      of the right side
//   crc32 XXXXXXXX
//
// DIRECTORY and NAME are the bytes of the path and of the file name, each byte below "!",
// above "~" and "%" itself written as "%" and two upper-case hexadecimal digits, so that
// any name (not UTF-8, with blanks or line feeds) round-trips. The last line is the CRC-32
// of every byte before it, in hexadecimal: a damaged or cut file is not read.
#pragma once

#include "compare/side.h"
#include "compare/tolerance.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

struct RememberedFile {
    std::uint64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::uint32_t mtimeNanoseconds = 0;
    bool operator==(const RememberedFile&) const = default;
};

struct RememberedState {
    PerSide<std::string> directories;
    PerSide<std::map<std::string, RememberedFile>> files; // by name bytes
    bool operator==(const RememberedState&) const = default;
};

// The name of the pair's file in the state directory: "sync-" and 16 hexadecimal digits.
std::string stateFileName(const std::string& left, const std::string& right);

std::string encodeState(const RememberedState& state);
// Nothing, with `why` set, when the bytes are no state of this format.
std::optional<RememberedState> decodeState(std::string_view bytes, std::string& why);

// A file still as it was remembered: the same size, and a modification time that the
// comparison counts as the same date (the same two-second date key, or within its
// tolerance), since a FAT or exFAT volume keeps no more than that.
bool stillAsRemembered(const RememberedFile& remembered, std::uint64_t size,
                       std::int64_t mtimeSeconds, TimeTolerance tolerance);

// What Undo needs to take a Synchronize's stored state back: the pair's file, what it held
// before (none: there was no file) and what the Synchronize wrote, which must still be
// there for Undo to change it.
struct RememberedStateUndo {
    std::string name;
    std::optional<std::string> before;
    std::string written;
};

} // namespace quillfen
