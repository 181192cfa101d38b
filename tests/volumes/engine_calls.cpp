/*
 * Turns directory listings into engine requests and the engine's results into plain outcomes a
 * test can compare. A listing is taken first and its identities travel with each later request, so
 * what is checked is the state at listing time, not at the call. Copy, move and trash share one
 * path: build the request, perform it, translate the result. The record kept in the returned batch
 * is what a later undo works from.
 */
#include "engine_calls.h"

#include "compare/scan.h"
#include "fileops/undo.h"
#include "platform/file_operation.h"
#include "platform/rename_file.h"
#include "platform/volume_trash.h"

#include <algorithm>

namespace quillfen::volumes {

namespace {

// The joined path is also the key of an outcome, so a lookup must spell it alike: directory "/a/"
// and name "x" give "/a//x", not "/a/x".
std::string join(const std::string& dir, const std::string& name) {
    return dir + "/" + name;
}

// A name missing from the source listing is still requested, but without an identity check. A null
// `to` means there is no destination, and the target fields keep their defaults.
FileOpRequest requestFor(FileOp operation, const ListedDir& from,
                         const std::vector<std::string>& names, const ListedDir* to, bool keep) {
    FileOpRequest request;
    request.operation = operation;
    for (const std::string& name : names) {
        SourceFile s;
        s.path = join(from.path, name);
        if (const auto it = from.files.find(name); it != from.files.end()) {
            s.checkIdentity = true;
            s.listed = it->second;
        }
        if (to) {
            // The destination's listing decides what the engine is told to expect under the name:
            // the listed file, or nothing.
            if (const auto it = to->files.find(name); it != to->files.end()) {
                s.target = ListedTarget::Listed;
                s.targetListed = it->second;
            } else {
                s.target = ListedTarget::Absent;
            }
        }
        request.sources.push_back(std::move(s));
    }
    if (to) {
        request.destination = to->path;
        request.checkDestination = true;
        request.destinationIdentity = to->identity;
    }
    request.replaced = keep ? Replaced::Keep : Replaced::Drop;
    return request;
}

// Pairs results with sources by position, so both must be in the same order.
Batch outcomesOf(const FileOpRequest& request, FileOpResult result) {
    Batch b;
    b.ok = result.ok;
    // The shorter list ends the pairing: with three sources and two results, the third gets no
    // entry and Batch::of answers NotDone for it.
    for (std::size_t i = 0; i < request.sources.size() && i < result.files.size(); ++i) {
        const FileOutcome& f = result.files[i];
        Outcome o;
        switch (f.outcome) {
        case quillfen::Outcome::Done:
            o.kind = Outcome::Done;
            break;
        case quillfen::Outcome::Refused:
            // Only a changed file or directory counts as RefusedChanged; any other refusal becomes
            // Failed, with its reason kept.
            o.kind = f.refusal == Refusal::FileChanged || f.refusal == Refusal::DirectoryChanged
                         ? Outcome::RefusedChanged
                         : Outcome::Failed;
            o.reason = reasonOf(f);
            break;
        case quillfen::Outcome::Failed:
            o.kind = Outcome::Failed;
            o.reason = reasonOf(f);
            break;
        // Both stay at the default NotDone, without a reason.
        case quillfen::Outcome::Skipped:
        case quillfen::Outcome::NotReached:
            break;
        }
        if (f.done) {
            o.replaced = f.done->replaced || f.done->kind == DoneKind::Replaced;
            if (f.done->trashed)
                o.keptAt = f.done->trashed->file;
            o.notKept = f.done->notKept;
            // A deletion leaves no file behind, so `after` stays empty.
            if (f.done->kind != DoneKind::Deleted)
                o.after = f.done->after;
        }
        b.outcomes.emplace_back(request.sources[i].path, std::move(o));
    }
    b.record = recordOf(result);
    return b;
}

} // namespace

const char* kindName(Outcome::Kind kind) {
    switch (kind) {
    case Outcome::Done:
        return "done";
    case Outcome::RefusedChanged:
        return "refused as changed";
    case Outcome::Failed:
        return "failed";
    case Outcome::NotDone:
        break;
    }
    return "not done";
}

// A path without an entry yields a shared default outcome, NotDone, instead of an error. Otherwise
// the reference points into this batch and must not outlive it; the first of duplicate paths wins.
const Outcome& Batch::of(const std::string& sourcePath) const {
    static const Outcome none;
    for (const auto& [path, o] : outcomes)
        if (path == sourcePath)
            return o;
    return none;
}

std::string Batch::describe() const {
    std::string text;
    for (const auto& [path, o] : outcomes)
        if (o.kind != Outcome::Done)
            text +=
                path + ": " + kindName(o.kind) + (o.reason.empty() ? "" : ": " + o.reason) + "\n";
    for (const std::string& f : otherFailures)
        text += "failed: " + f + "\n";
    return text;
}

ListedDir listDirectory(const std::string& dir) {
    ListedDir listed;
    listed.path = dir;
    const std::error_code e = systemDirectoryReader().listIdentified(
        dir, [](std::string_view) { return true; },
        [&](const DirectoryEntry& entry) {
            // Directories, links and other kinds get no entry, so requestFor treats such a name as
            // unlisted.
            if (entry.kind != EntryKind::RegularFile)
                return;
            listed.files[std::string(entry.name)] = {{entry.device, entry.inode},
                                                     entry.size,
                                                     entry.mtimeSeconds,
                                                     entry.mtimeNanoseconds};
        },
        listed.identity);
    // Entries read before a failure stay in `files`, so an empty `error` is what tells a complete
    // listing.
    if (e)
        listed.error = e.message();
    return listed;
}

std::vector<std::string> comparedNames(const std::string& dir) {
    const ScanResult scan =
        ScanDirectory(systemDirectoryReader(), dir, FileSpecMatcher("*.*"), systemTimeZone());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scan.listing.size(); ++i)
        names.emplace_back(scan.listing.name(i));
    // Sorted by bytes, so that expected names can be compared without regard to the scan's order.
    std::sort(names.begin(), names.end());
    return names;
}

Batch copyListed(const ListedDir& from, const std::vector<std::string>& names, const ListedDir& to,
                 bool keepReplaced) {
    const FileOpRequest request = requestFor(FileOp::Copy, from, names, &to, keepReplaced);
    return outcomesOf(request, systemFileOperations().perform(request, nullptr));
}

Batch moveListed(const ListedDir& from, const std::vector<std::string>& names, const ListedDir& to,
                 bool keepReplaced) {
    const FileOpRequest request = requestFor(FileOp::Move, from, names, &to, keepReplaced);
    return outcomesOf(request, systemFileOperations().perform(request, nullptr));
}

Batch trashListed(const ListedDir& side, const std::vector<std::string>& names) {
    const FileOpRequest request = requestFor(FileOp::Delete, side, names, nullptr, false);
    return outcomesOf(request, systemFileOperations().perform(request, nullptr));
}

std::error_code renameListed(const ListedDir& side, const std::string& from,
                             const std::string& to) {
    const auto it = side.files.find(from);
    // A missing directory identity or an unlisted name is passed as a default value; the call is
    // made all the same and its error code returned.
    return systemFileRenamer().renameListed(
        side.path, from, to, side.identity.value_or(FileIdentity{}),
        it == side.files.end() ? ListedFile{} : it->second, false);
}

// Reads only the record, so changing a batch's outcomes does not affect what is undone.
Undone undo(const Batch& batch) {
    const UndoResult r = undoOperation(batch.record, systemVolumeTrash());
    return {r.undone, r.leftAlone};
}

} // namespace quillfen::volumes
