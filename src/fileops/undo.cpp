#include "fileops/undo.h"

#include "compare/compare.h"

#include <memory>

namespace quillfen {

namespace {

constexpr std::size_t kListedFiles = 20; // as the engine's own message

class Undo {
public:
    explicit Undo(VolumeTrash& trash) : trash_(trash) {}

    void takeBack(const DoneFile& d) {
        switch (d.kind) {
        case DoneKind::Created:
            return note(d.path, trash_.removeCreated(d.path, d.after), true);
        case DoneKind::Replaced:
            if (!d.trashed)
                return leave(d.path, kReplacedPlainlyText);
            return note(d.path, trash_.restore(*d.trashed, d.path, d.after), false);
        case DoneKind::Deleted:
            if (d.trashed)
                note(d.path, trash_.restore(*d.trashed, d.path, std::nullopt), false);
            return;
        case DoneKind::Moved:
            return moveBack(d);
        }
    }

    UndoResult result;

private:
    void moveBack(const DoneFile& d) {
        const PutBackResult back = trash_.moveBack(d.path, d.after, d.from);
        if (back.outcome != PutBack::Done)
            return note(back.outcome == PutBack::Occupied ? d.from : d.path, back, false);
        if (!d.replaced) {
            ++result.undone;
            return;
        }
        if (!d.trashed)
            return leave(d.path, kReplacedPlainlyText);
        note(d.path, trash_.restore(*d.trashed, d.path, std::nullopt), false);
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
                leave(path, kGoneText);
            return;
        case PutBack::Changed:
            return leave(path, kChangedSinceText);
        case PutBack::TrashGone:
            return leave(path, kTrashGoneText);
        case PutBack::Occupied:
            return leave(path, kOccupiedText);
        case PutBack::Failed:
            return leave(path, "could not be restored: " + r.reason);
        }
    }

    void leave(const std::string& path, const std::string& why) {
        result.leftAlone.push_back(path + ": " + why);
    }

    VolumeTrash& trash_;
};

} // namespace

UndoResult undoOperation(const OperationRecord& record, VolumeTrash& trash) {
    Undo undo(trash);
    // The last first: Synchronize's second copy may stand on its first.
    for (auto d = record.rbegin(); d != record.rend(); ++d)
        undo.takeBack(*d);
    return std::move(undo.result);
}

std::string undoMessage(const UndoResult& result) {
    if (result.leftAlone.empty())
        return {};
    std::string text = "These files were left as they are:";
    for (std::size_t i = 0; i < result.leftAlone.size() && i < kListedFiles; ++i)
        text += "\n" + result.leftAlone[i];
    if (result.leftAlone.size() > kListedFiles)
        text += "\n... and " + std::to_string(result.leftAlone.size() - kListedFiles) + " more";
    return text;
}

FileStep UndoLastOperation(Workspace& ws, OperationRecord& record, VolumeTrash& trash) {
    if (record.empty())
        return finished();
    ws.statusText = "Undoing the last operation";
    // Forgotten first: whatever happens, it is never taken back twice.
    auto taken = std::make_shared<const OperationRecord>(std::move(record));
    record.clear();
    return thenStep(true, [taken, &trash](FileOpsContext&) {
        const UndoResult result = undoOperation(*taken, trash);
        FileCommandOutcome out;
        if (std::string text = undoMessage(result); !text.empty())
            out.messages.push_back({"Undo", std::move(text), MessageIcon::Warning});
        // Whatever came back, the lists show it.
        out.compareAgain = true;
        out.status = result.leftAlone.empty() ? kUndoneText : kPartlyUndoneText;
        return finished(std::move(out));
    });
}

} // namespace quillfen
