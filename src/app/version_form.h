// TfrmVersion: the version information of the current row's files in a read-only memo,
// created once at start-up and shown modally for each request.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace quillfen {

class TfrmVersion final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVersion(QWidget* parent = nullptr);

    // Puts the text (lines ending in CR LF) into the memo and shows the window modally.
    void showText(const std::string& text);

    QPlainTextEdit* txtVersion;
    QPushButton* cmdClose;

    void cmdCloseClick();
    // Every way of closing comes here: the memo is emptied so that the next showing holds
    // only its own text.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace quillfen
