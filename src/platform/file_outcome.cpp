#include "platform/file_operation.h"

#include <system_error>

namespace quillfen {

namespace {

std::string systemReason(int err) {
    switch (err) {
    case EPERM:
        return "The volume does not allow this (" + std::generic_category().message(err) + ")";
    case ENOSPC:
    case EDQUOT:
        return "The volume is full (" + std::generic_category().message(err) + ")";
    default:
        return std::generic_category().message(err);
    }
}

} // namespace

std::string reasonOf(const FileOutcome& f) {
    if (!f.detail.empty())
        return f.detail;
    switch (f.refusal) {
    case Refusal::FileChanged:
        return "The file has changed since it was listed";
    case Refusal::CaseTwin:
        return "A file whose name differs only in letter case is already there, and this "
               "volume does not tell the two apart";
    case Refusal::DirectoryChanged:
        return "The directory has changed since it was listed";
    case Refusal::ChangedWhileCopied:
        return "The file changed while it was copied";
    case Refusal::SameFile:
        return "The source and the destination are the same file";
    case Refusal::NotRegular:
        return "Not a regular file";
    case Refusal::NoName:
        return "No file name";
    case Refusal::NotKept:
        return "Not replaced: the file there could not be kept in the trash (" +
               systemReason(f.error) + ")";
    case Refusal::SourceKept:
        return "Copied, but the original was kept: " +
               (f.error != 0 ? systemReason(f.error)
                             : std::string("The file has changed since it was listed"));
    case Refusal::None:
        break;
    }
    if (f.outcome == Outcome::Failed && f.error == EIO && f.onFuse)
        return "Input/output error: the volume may be full or no longer connected";
    if (f.outcome == Outcome::Failed)
        return systemReason(f.error);
    return {};
}

std::vector<FileFailure> failuresOf(const FileOpResult& result) {
    std::vector<FileFailure> out;
    for (const FileOutcome& f : result.files)
        if (f.outcome == Outcome::Refused || f.outcome == Outcome::Failed)
            out.push_back({f.shown, reasonOf(f)});
    return out;
}

OperationRecord recordOf(const FileOpResult& result) {
    OperationRecord record;
    for (const FileOutcome& f : result.files)
        if (f.done)
            record.push_back(*f.done);
    return record;
}

} // namespace quillfen
