// The wait for work running on other threads: the wait cursor at once and, only when the
// work lasts longer than about half a second, a modal dialog with the file in hand, the
// bytes done and a Cancel button. The content check and the file operations share it.
#pragma once

#include <QDialog>

#include <chrono>
#include <cstdint>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace quillfen {

struct ProgressState {
    std::string fileLine; // "Checking contents of a.txt", the file name as bytes
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    std::string detail; // after the bytes, e.g. "3 of 10 files"; may be empty
};

// The running work as the dialog sees it; every member is called on the window's thread
// and must be safe while the work goes on.
class ProgressSource {
public:
    virtual ~ProgressSource() = default;
    // True once the work has ended; may block up to `timeout` waiting for that.
    virtual bool waitFinished(std::chrono::milliseconds timeout) = 0;
    virtual ProgressState state() const = 0;
    // The user's Cancel: the work stops soon; the dialog stays until it has ended.
    virtual void cancel() = 0;
};

class ProgressDialog final : public QDialog {
    Q_OBJECT
public:
    ProgressDialog(QWidget* owner, const QString& caption, ProgressSource& source,
                   std::string groupSeparator);

    // Returns once the source's work has ended. Until `delay` has passed only the wait
    // cursor shows; user input waits meanwhile.
    static void waitFor(QWidget* owner, const QString& caption, ProgressSource& source,
                        const std::string& groupSeparator,
                        std::chrono::milliseconds delay = std::chrono::milliseconds(500));

    QLabel* lblFile;
    QProgressBar* barProgress;
    QLabel* lblBytes;
    QPushButton* cmdCancel;

    // Esc and the close box cancel, like the button; the dialog stays until the work ends.
    void reject() override;

    // Shows the source's state now; closes the dialog once the work has ended.
    void refresh();

private:
    void cmdCancelClick();

    ProgressSource& source_;
    std::string groupSeparator_;
    QTimer* timer_;
    bool cancelled_ = false;
};

} // namespace quillfen
