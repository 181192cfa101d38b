// TfrmAbout: the fixed About box with the product name and version.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quillfen {

class TfrmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* lblProduct;
    QLabel* lblVersion;
    QPushButton* cmdOK;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace quillfen
