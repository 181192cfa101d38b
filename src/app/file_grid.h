// grdFiles1 and grdFiles2: a table view of one side's comparison rows, 20-pixel rows,
// whole-row selection, no scroll bars of its own (ScrollBar1 scrolls it). The window
// decides what a press, Space or a key release does; the grid reports them, with the
// character a released key typed when it went down.
#pragma once

#include "grid/first_letter_search.h"

#include <QTableView>

#include <array>
#include <memory>
#include <string>

namespace quillfen {

class ComparisonModel;
class GridHeader;
class GridHint;

class FileGrid final : public QTableView {
    Q_OBJECT
public:
    FileGrid(Side tag, QWidget* parent);
    ~FileGrid() override;

    Side tag() const { return tag_; }
    void setComparisonModel(ComparisonModel* model);

    int topRow() const;      // first data row shown
    void setTopRow(int row); // clamped to the rows there are
    int fullyVisibleRows() const;
    void setColumnWidths(const std::array<int, 6>& widths);

    // The active-list marker in colCheck's title.
    void setMarkerShown(bool shown);
    bool markerShown() const;
    // The one data row shown in the highlight, or none (-1) when the header is current.
    void setCurrentRow(int row);
    GridHint* hint() const { return hint_.get(); }
    // Once the model holds no rows: the row header lets go of what it kept for each row
    // it had, which it would otherwise hold on to through every later comparison.
    void forgetRows();
    // The item view's own search as the user types is off: the grid searches on key
    // release, by the first letter of the names.
    void keyboardSearch(const QString&) override {}

signals:
    void entered(FileGrid* grid); // the grid gained the input focus
    void topRowChanged(int row);
    // A left press on a cell, after the grid took the focus and made a data row current;
    // row -1 is the header row.
    void cellPressed(FileGrid* grid, int row, int column);
    // A press of another button, after the grid took the focus; the current row stays.
    void otherButtonPressed(FileGrid* grid, Qt::MouseButton button, QPoint globalPos);
    void spacePressed(FileGrid* grid);
    // A key came up; `searchFor` is the character its press typed here (UTF-8), empty
    // when that press was a shortcut, a key without a character, or not seen by the grid.
    void keyReleased(FileGrid* grid, const std::string& searchFor);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void setRowHeader();
    void headerPressed(int section, Qt::MouseButton button, QPoint globalPos);
    void showHint(int row, int column, const QRect& cellOnScreen);
    void hideHint();

    Side tag_;
    ComparisonModel* model_ = nullptr;
    GridHeader* header_ = nullptr;
    std::unique_ptr<GridHint> hint_; // a window of its own
    QPersistentModelIndex hintCell_;
    PressedKeys keys_;
};

} // namespace quillfen
