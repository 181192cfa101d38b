// grdFiles1 and grdFiles2: a table view of one side's comparison rows, 20-pixel rows,
// whole-row selection, no scroll bars of its own (ScrollBar1 scrolls it).
#pragma once

#include <QTableView>

#include <array>

namespace quillfen {

class ComparisonModel;

class FileGrid final : public QTableView {
    Q_OBJECT
public:
    FileGrid(int tag, QWidget* parent);

    int tag() const { return tag_; } // the side number
    void setComparisonModel(ComparisonModel* model);
    ComparisonModel* comparisonModel() const { return model_; }

    int topRow() const;      // first data row shown
    void setTopRow(int row); // clamped to the rows there are
    int fullyVisibleRows() const;
    void setColumnWidths(const std::array<int, 6>& widths);

signals:
    void entered(FileGrid* grid); // the grid gained the input focus
    void topRowChanged(int row);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    int tag_;
    ComparisonModel* model_ = nullptr;
};

} // namespace quillfen
