// Undo's record kept between runs: the last operation that the window or `quillfen --sync`
// did, so that a window opened later can take it back. One file in the state directory,
// written after each operation and removed once it is undone.
//
// Format, version 1, every line ended by a line feed (PATH and TEXT escaped as the
// synchronisation state escapes names, so any bytes round-trip; numbers in decimal):
//
//   quillfen last operation 1
//   kind KIND                   copy, move, delete, rename or synchronize
//   files N                     the entries that follow
//   state NAME                  after a Synchronize only: the pair's state file,
//   state-before TEXT           what it held before (no line: there was no file),
//   state-written TEXT          and what the Synchronize wrote there
//   done DONE                   N times: created, replaced, moved or deleted, then
//   path PATH
//   from PATH
//   after FILE                  the file left at `path`
//   replaced 0|1
//   not-kept TEXT
//   trashed PATH PATH FILE      where there is one: the trash entry's file and info
//   after-changed SECONDS NANOSECONDS     where there is one
//   source PATH FILE [SECONDS NANOSECONDS] where there is one: a copy's source
//   crc32 XXXXXXXX              the CRC-32 of every byte before it
//
// FILE is DEVICE INODE SIZE SECONDS NANOSECONDS HASBIRTH BIRTHSECONDS BIRTHNANOSECONDS
// HASGENERATION GENERATION. A file that is not exactly as this writes it is not read.
#pragma once

#include "fileops/sync_state.h"
#include "fileops/undo.h"
#include "platform/operation_record.h"
#include "platform/state_store.h"
#include "platform/ui_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillfen {

inline constexpr const char* kLastOperationFile = "last-operation";

inline constexpr const char* kUnreadableRecordText = QF_TR_NOOP(
    "FileOps", "The record of the last operation cannot be read, so nothing can be undone: %1");
inline constexpr const char* kRecordChangedText =
    QF_TR_NOOP("FileOps", "The last operation changed since this window showed it: another "
                          "Quillfen has done or undone one. Nothing was undone.");

struct LastOperation {
    UndoKind kind = UndoKind::Copy;
    OperationRecord done;
    std::optional<RememberedStateUndo> stateUndo;
};

std::string encodeLastOperation(const LastOperation& operation);
// Nothing, with `why` set, when the bytes are no record of this version, or are damaged.
std::optional<LastOperation> decodeLastOperation(std::string_view bytes, std::string& why);

// What the store holds now.
struct StoredOperation {
    bool readable = true;                   // false: the file is there but could not be read
    std::string bytes;                      // as read; empty when there is no file
    std::optional<LastOperation> operation; // none: no file, or none that can be read
    std::string problem; // why it cannot be read, its path first; empty when it can
};
StoredOperation readLastOperation(StateStore& store);

// Keeps `operation` as the last one; one that did nothing removes the file instead. The
// bytes now stored (empty for none), or nothing with `error` set, when neither worked.
std::optional<std::string> storeLastOperation(StateStore& store, const LastOperation& operation,
                                              std::string& error);

} // namespace quillfen
