/*
 * Takes a recorded operation back file by file and words the outcome. UndoLastOperation empties
 * the caller's record and returns a step that calls undoWhileWaiting, which runs undoOperation on
 * a worker thread while the calling thread waits on a shared Progress. undoOperation hands the
 * entries, last to first, to Undo, which has VolumeTrash do the work and sorts its answers into
 * files undone and files left alone. After a Cancel the entries still to do come back as a record
 * of their own.
 */
#include "fileops/undo.h"

#include "fileops/sync_plan.h"

#include <chrono>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

namespace quillfen {

namespace {

constexpr std::size_t kListedFiles = 20; // as the engine's own message

// Hands a copy back's bytes on to Undo's own progress, and Undo's Cancel to the copy.
class Relay final : public ProgressWaiter {
public:
    explicit Relay(Progress& outer) : outer_(outer) {}
    void wait(Progress& inner) override {
        // Looks every 20 ms. A Cancel is only passed on, and the loop still waits for the copy to
        // end by itself.
        while (!inner.waitFinished(std::chrono::milliseconds(20))) {
            if (outer_.cancelRequested())
                inner.cancel();
            pass(inner);
        }
        // Once more after the end, for the bytes copied since the last look.
        pass(inner);
    }
    std::uint64_t passed = 0;

private:
    void pass(const Progress& inner) {
        // The snapshot holds a running total while addBytes takes an increase: totals of 100 and
        // then 250 add 100 and then 150.
        const std::uint64_t done = inner.snapshot().bytesDone;
        if (done > passed) {
            outer_.addBytes(done - passed);
            passed = done;
        }
    }
    Progress& outer_;
};

class Undo {
public:
    Undo(VolumeTrash& trash, Progress* progress) : trash_(trash), progress_(progress) {}

    // False when a Cancel stopped it inside the file, which is then as the operation left it.
    bool takeBack(const DoneFile& d) {
        switch (d.kind) {
        case DoneKind::Created:
            // A file that is already gone counts as undone, since removing it was the aim.
            note(d.path, trash_.removeCreated(d.path, d.afterFile(), d.source), true);
            return true;
        case DoneKind::Replaced:
            // Without a trash entry there is nothing to put back, so the new file stays and is
            // reported.
            if (!d.trashed)
                leave(d.path, uiText("FileOps", kReplacedPlainlyText));
            else
                note(d.path, trash_.restore(*d.trashed, d.path, d.afterFile()), false);
            return true;
        case DoneKind::Deleted:
            if (d.trashed)
                note(d.path, trash_.restore(*d.trashed, d.path, std::nullopt), false);
            return true;
        case DoneKind::Moved:
            return moveBack(d);
        }
        return true;
    }

    UndoResult result;

private:
    // Two stages in a fixed order: the moved file goes back to d.from, which frees d.path, and
    // only then can the file it had replaced return there. If the first stage fails, the second is
    // not tried.
    bool moveBack(const DoneFile& d) {
        std::optional<Relay> relay;
        if (progress_ != nullptr)
            relay.emplace(*progress_);
        const PutBackResult back =
            trash_.moveBack(d.path, d.afterFile(), d.from, relay ? &*relay : nullptr);
        // bytesToCopy counted the full size of this file, but a move back may report fewer bytes
        // or none. With a size of 1000 and 300 passed on, 700 are added, so the total is still
        // reached. The comparison also keeps the unsigned subtraction from wrapping.
        if (relay && d.after.size > relay->passed)
            progress_->addBytes(d.after.size - relay->passed);
        if (back.outcome == PutBack::Cancelled)
            return false;
        if (back.outcome != PutBack::Done) {
            // When the old place is taken, that place is what the user must look at, so it is
            // named instead of the file's present path.
            note(back.outcome == PutBack::Occupied ? d.from : d.path, back, false);
            return true;
        }
        // Counted here only when nothing was replaced. Otherwise the restore below decides, so
        // that one move counts at most once.
        if (!d.replaced) {
            ++result.undone;
            return true;
        }
        if (!d.trashed)
            leave(d.path, uiText("FileOps", kReplacedPlainlyText));
        else
            note(d.path, trash_.restore(*d.trashed, d.path, std::nullopt), false);
        return true;
    }

    // `goneIsDone`: the file was to go, and it has gone already.
    void note(const std::string& path, const PutBackResult& r, bool goneIsDone) {
        switch (r.outcome) {
        case PutBack::Done:
            ++result.undone;
            return;
        case PutBack::Missing:
            if (goneIsDone)
                ++result.undone;
            else
                leave(path, uiText("FileOps", kGoneText));
            return;
        case PutBack::Changed:
            return leave(path, uiText("FileOps", kChangedSinceText));
        case PutBack::SourceGone:
            return leave(path, uiText("FileOps", kSourceGoneText));
        case PutBack::TrashGone:
            return leave(path, uiText("FileOps", kTrashGoneText));
        case PutBack::Occupied:
            return leave(path, uiText("FileOps", kOccupiedText));
        // moveBack returns before it gets here on a Cancel of its own, so no such file is listed
        // as failed.
        case PutBack::Cancelled:
        case PutBack::Failed:
            return leave(path,
                         fillText(uiText("FileOps", "could not be restored: %1"), {r.reason}));
        }
    }

    void leave(const std::string& path, const std::string& why) {
        result.leftAlone.push_back(path + ": " + why);
    }

    VolumeTrash& trash_;
    Progress* progress_;
};

std::uint64_t bytesToCopy(const OperationRecord& record) {
    std::uint64_t bytes = 0;
    for (const DoneFile& d : record)
        if (d.kind == DoneKind::Moved)
            bytes += d.after.size; // copied back where it crossed volumes
    return bytes;
}

} // namespace

std::string undoItemText(UndoKind kind, std::size_t files) {
    // One whole pattern each, so that a translation can order its words as its language does.
    static constexpr const char* kOne[] = {
        QF_TR_NOOP("FileOps", "&Undo Copy of 1 File"),
        QF_TR_NOOP("FileOps", "&Undo Move of 1 File"),
        QF_TR_NOOP("FileOps", "&Undo Delete of 1 File"),
        QF_TR_NOOP("FileOps", "&Undo Rename"),
        QF_TR_NOOP("FileOps", "&Undo Synchronize of 1 File"),
    };
    // Both arrays are indexed by the value of the kind, so a new UndoKind needs an entry at the
    // same place in each. The Rename entry here is never shown, since a rename uses kOne, but it
    // keeps the places aligned.
    static constexpr const char* kMany[] = {
        QF_TR_NOOP("FileOps", "&Undo Copy of %1 Files"),
        QF_TR_NOOP("FileOps", "&Undo Move of %1 Files"),
        QF_TR_NOOP("FileOps", "&Undo Delete of %1 Files"),
        QF_TR_NOOP("FileOps", "&Undo Rename"),
        QF_TR_NOOP("FileOps", "&Undo Synchronize of %1 Files"),
    };
    static constexpr const char* kNone = QF_TR_NOOP("FileOps", "&Undo Last Operation");
    if (files == 0)
        return uiText("FileOps", kNone);
    if (files == 1 || kind == UndoKind::Rename)
        return uiText("FileOps", kOne[int(kind)]);
    return fillText(uiText("FileOps", kMany[int(kind)]), {std::to_string(files)});
}

UndoResult undoOperation(const OperationRecord& record, VolumeTrash& trash, Progress* progress) {
    Undo undo(trash, progress);
    // The last first: Synchronize's second copy may stand on its first.
    for (std::size_t i = record.size(); i > 0; --i) {
        const DoneFile& d = record[i - 1];
        if (progress != nullptr) {
            if (progress->cancelRequested()) {
                undo.result.cancelled = true;
                // Takes this entry and those before it, in their old order. With five entries and
                // a Cancel at i = 3, the fifth and fourth are dealt with and the first three are
                // kept for a later Undo.
                undo.result.notReached.assign(record.begin(), record.begin() + long(i));
                break;
            }
            progress->startFile(d.path);
        }
        if (!undo.takeBack(d)) {
            undo.result.cancelled = true;
            // The entry that was interrupted is kept as well, since its file is as the operation
            // left it.
            undo.result.notReached.assign(record.begin(), record.begin() + long(i));
            break;
        }
        if (progress != nullptr)
            progress->fileDone();
    }
    // A member is not moved from implicitly on return; without std::move the lists would be
    // copied.
    return std::move(undo.result);
}

UndoResult undoWhileWaiting(const OperationRecord& record, VolumeTrash& trash,
                            ProgressWaiter* waiter) {
    // The worker uses this object and the two below by reference, so every way out of the function
    // must join it first.
    Progress progress(Activity::Undo, bytesToCopy(record), record.size());
    UndoResult result;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            result = undoOperation(record, trash, &progress);
        } catch (...) {
            // An exception that left the thread would end the program, so it is kept and thrown
            // again in the caller's thread.
            failure = std::current_exception();
        }
        // Reached after an exception too; otherwise whoever waits on the progress would never be
        // released.
        progress.finish();
    });
    try {
        if (waiter != nullptr)
            waiter->wait(progress);
    } catch (...) {
        // The waiter threw. Destroying a thread that was not joined ends the program, so the work
        // is cancelled and joined before the waiter's exception goes on.
        progress.cancel();
        progress.waitFinished();
        worker.join();
        throw;
    }
    // Does the whole waiting when there is no waiter, and covers one that returns early.
    progress.waitFinished();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

std::string undoMessage(const UndoResult& result) {
    if (result.leftAlone.empty())
        return {};
    std::string text = uiText("FileOps", "These files were left as they are:");
    for (std::size_t i = 0; i < result.leftAlone.size() && i < kListedFiles; ++i)
        text += "\n" + result.leftAlone[i];
    if (result.leftAlone.size() > kListedFiles)
        (text += '\n') += fillText(uiText("FileOps", "... and %1 more"),
                                   {std::to_string(result.leftAlone.size() - kListedFiles)});
    return text;
}

std::string undoStatus(const UndoResult& result) {
    // A Cancel is named first, even when some files came back or were left alone.
    if (result.cancelled)
        return uiText("FileOps", kUndoCancelledText);
    if (result.undone == 0)
        return uiText("FileOps", kNothingUndoneText);
    return uiText("FileOps", result.leftAlone.empty() ? kUndoneText : kPartlyUndoneText);
}

FileStep UndoLastOperation(Workspace& ws, OperationRecord& record, VolumeTrash& trash,
                           std::optional<RememberedStateUndo>* stateUndo) {
    if (record.empty()) {
        ws.statusText = uiText("FileOps", kNothingToUndoText);
        return finished();
    }
    ws.statusText = uiText("FileOps", "Undoing the last operation");
    // Forgotten first: whatever happens, it is never taken back twice.
    auto taken = std::make_shared<const OperationRecord>(std::move(record));
    // A container that was moved from has no promised contents, so it is emptied explicitly.
    record.clear();
    std::optional<RememberedStateUndo> state;
    if (stateUndo != nullptr)
        state = std::exchange(*stateUndo, std::nullopt);
    // The record is owned through the pointer and the state by copy, but the trash is held by
    // reference and must outlive the step.
    return thenStep(true, [taken, &trash, state](FileOpsContext& ctx) {
        UndoResult result = undoWhileWaiting(*taken, trash, ctx.progress);
        FileCommandOutcome out;
        if (state && result.cancelled)
            out.stateUndo = state; // with the rest of the record, still to undo
        else if (state && ctx.states != nullptr)
            takeBackState(*ctx.states, *state, result.leftAlone.empty());
        if (std::string text = undoMessage(result); !text.empty())
            out.messages.push_back({"Undo", std::move(text), MessageIcon::Warning});
        // Whatever came back, the lists show it.
        out.compareAgain = true;
        out.status = undoStatus(result);
        // Empty unless there was a Cancel; then it carries the entries that can still be undone.
        out.done = std::move(result.notReached);
        return finished(std::move(out));
    });
}

} // namespace quillfen
