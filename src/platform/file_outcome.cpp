/*
 * Turns the per-file outcomes of a finished operation into text for the user and into the record
 * for Undo. Both walk the same result: one path picks the refused and failed files and words each
 * through a fixed precedence of reasons, the other collects what was done whatever the outcome
 * says. Nothing here keeps state or touches the file system.
 */
#include "platform/file_operation.h"
#include "platform/ui_text.h"

#include <system_error>

namespace quillfen {

namespace {

std::string systemReason(int err) {
    switch (err) {
    case EPERM:
        return fillText(uiText("Platform", "The volume does not allow this (%1)"),
                        {std::generic_category().message(err)});
    case ENOSPC:
    case EDQUOT:
        return fillText(uiText("Platform", "The volume is full (%1)"),
                        {std::generic_category().message(err)});
    default:
        return std::generic_category().message(err);
    }
}

} // namespace

std::string reasonOf(const FileOutcome& f) {
    // The first match wins: detail, then refusal, then the system's error. A detail is returned
    // unchanged, even when a refusal is set too.
    if (!f.detail.empty())
        return f.detail;
    switch (f.refusal) {
    case Refusal::FileChanged:
        return uiText("Platform", "The file has changed since it was listed");
    case Refusal::CaseTwin:
        return uiText("Platform", "A file whose name differs only in letter case is already "
                                  "there, and this volume does not tell the two apart");
    case Refusal::DirectoryChanged:
        return uiText("Platform", "The directory has changed since it was listed");
    case Refusal::ChangedWhileCopied:
        return uiText("Platform", "The file changed while it was copied");
    case Refusal::SameFile:
        return uiText("Platform", "The source and the destination are the same file");
    case Refusal::NotRegular:
        return uiText("Platform", "Not a regular file");
    case Refusal::NoName:
        return uiText("Platform", "No file name");
    case Refusal::NotKept:
        return fillText(
            uiText("Platform", "Not replaced: the file there could not be kept in the trash (%1)"),
            {systemReason(f.error)});
    // An error of 0 means no system call failed, so the changed-file sentence fills %1 instead of
    // the message for errno 0.
    case Refusal::SourceKept:
        return fillText(uiText("Platform", "Copied, but the original was kept: %1"),
                        {f.error != 0
                             ? systemReason(f.error)
                             : uiText("Platform", "The file has changed since it was listed")});
    case Refusal::None:
        break;
    }
    // Must come before the general Failed case, which would give only the plain EIO message.
    if (f.outcome == Outcome::Failed && f.error == EIO && f.onFuse)
        return uiText("Platform",
                      "Input/output error: the volume may be full or no longer connected");
    if (f.outcome == Outcome::Failed)
        return systemReason(f.error);
    return {};
}

std::vector<FileFailure> failuresOf(const FileOpResult& result) {
    std::vector<FileFailure> out;
    // Skipped and NotReached files are left out, so an empty list does not mean that every file
    // was done.
    for (const FileOutcome& f : result.files)
        if (f.outcome == Outcome::Refused || f.outcome == Outcome::Failed)
            out.push_back({f.shown, reasonOf(f)});
    return out;
}

OperationRecord recordOf(const FileOpResult& result) {
    OperationRecord record;
    // Tests `done`, not the outcome: a move refused with SourceKept has still left a copy to undo.
    for (const FileOutcome& f : result.files)
        if (f.done)
            record.push_back(*f.done);
    return record;
}

} // namespace quillfen
