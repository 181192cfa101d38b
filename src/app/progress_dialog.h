// The wait for work running on other threads: the wait cursor at once and, only when the
// work lasts longer than about half a second, a modal dialog with the file in hand, the
// bytes done and a Cancel button. The content check and the file operations share it.
#pragma once

#include "platform/progress.h"

#include <QDialog>

#include <chrono>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quillfen {

// Work that lasts longer than this shows the dialog; shorter work only the wait cursor.
inline constexpr std::chrono::milliseconds kProgressDelay{500};

// The dialog's words for running work.
struct ProgressLines {
    std::string caption; // "Copy"
    std::string file;    // "Copying /data/a.txt", the file name as bytes
    std::string bytes;   // "1,048,576 of 5,242,880 bytes; 3 of 10 files"
};

ProgressLines progressLines(Activity activity, const ProgressSnapshot& s,
                            const std::string& groupSeparator);

class ProgressDialog final : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(QWidget* owner, Progress& progress, std::string groupSeparator);

    // Returns once the work has ended. Until `delay` has passed only the wait cursor
    // shows; user input waits meanwhile.
    static void waitFor(QWidget* owner, Progress& progress, const std::string& groupSeparator,
                        std::chrono::milliseconds delay = kProgressDelay);

    QLabel* lblFile;
    QProgressBar* barProgress;
    QLabel* lblBytes;
    QPushButton* cmdCancel;

    // Esc and the close box cancel, like the button (Enter does not); the dialog stays
    // until the work ends.
    void reject() override;

    // Shows the work's progress now; closes the dialog once the work has ended.
    void refresh();

private:
    void cmdCancelClick();

    Progress& progress_;
    std::string groupSeparator_;
    QTimer* timer_;
    bool cancelled_ = false;
};

// The window's wait for the file operations and the content check.
class WindowWaiter final : public ProgressWaiter {
public:
    // `groupSeparator` is read at each wait, since the window sets its formats later.
    WindowWaiter(QWidget* owner, const std::string& groupSeparator)
        : owner_(owner), groupSeparator_(groupSeparator) {}
    void wait(Progress& progress) override;

private:
    QWidget* owner_;
    const std::string& groupSeparator_;
};

} // namespace quillfen
