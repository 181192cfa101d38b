// The main window's inspection commands on the active list's current row: the version
// window and the content check, with the check's wait shown by the progress dialog.
#include "app/guards.h"
#include "app/main_form.h"
#include "app/progress_dialog.h"
#include "app/version_form.h"
#include "grid/active_list.h"
#include "inspect/content_check.h"
#include "inspect/version_text.h"
#include "platform/file_reader.h"

#include <optional>

namespace quillfen {

namespace {

class CheckSource final : public ProgressSource {
public:
    explicit CheckSource(CheckProgress& p) : progress_(p) {}
    bool waitFinished(std::chrono::milliseconds timeout) override {
        return progress_.waitFinished(timeout);
    }
    ProgressState state() const override {
        return {"Checking contents of " + progress_.name(),
                progress_.bytesDone(),
                progress_.bytesTotal(),
                {}};
    }
    void cancel() override { progress_.cancel(); }

private:
    CheckProgress& progress_;
};

class WindowWaiter final : public CheckWaiter {
public:
    WindowWaiter(QWidget* owner, std::string groupSeparator)
        : owner_(owner), groupSeparator_(std::move(groupSeparator)) {}
    void wait(CheckProgress& progress) override {
        CheckSource source(progress);
        ProgressDialog::waitFor(owner_, "Check Content", source, groupSeparator_, kProgressDelay);
    }

private:
    QWidget* owner_;
    std::string groupSeparator_;
};

} // namespace

void TfrmMain::VersionInfo1Click() {
    std::optional<std::string> text;
    {
        const WaitCursor cursor;
        text = versionWindowText(ws, systemFileReader());
    }
    if (text && frmVersion != nullptr)
        frmVersion->showText(*text);
}

void TfrmMain::CRCCheck1Click() {
    // Ctrl+K follows the menu's rule for the row it is pressed on, not the state the
    // menu was left in: a blank side would otherwise be read as a file.
    if (!checkContentEnabled(ws))
        return;
    WindowWaiter waiter(this, ws.formats.groupSeparator);
    quillfen::checkCurrentContents(ws, systemFileReader(), prompter(), waiter);
}

} // namespace quillfen
