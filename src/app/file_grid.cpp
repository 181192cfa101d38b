#include "app/file_grid.h"

#include "app/comparison_model.h"
#include "app/layout.h"
#include "compare/rows.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace quillfen {

FileGrid::FileGrid(int tag, QWidget* parent) : QTableView(parent), tag_(tag) {
    setObjectName(tag == kLeft ? "grdFiles1" : "grdFiles2");
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // Fixed, uniform rows: the header keeps no per-row state, whatever the row count.
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FileGrid::topRowChanged);
}

void FileGrid::setComparisonModel(ComparisonModel* model) {
    model_ = model;
    setModel(model);
    for (int c = colDateKey; c < kColumnCount; ++c)
        setColumnHidden(c, true);
}

int FileGrid::topRow() const {
    return verticalScrollBar()->value();
}

void FileGrid::setTopRow(int row) {
    // The scroll range follows the model only once geometries are updated.
    updateGeometries();
    verticalScrollBar()->setValue(row);
}

int FileGrid::fullyVisibleRows() const {
    // From the grid's own height: the viewport follows it only once the resize is handled.
    const int rowsHeight = height() - 2 * frameWidth() - horizontalHeader()->height();
    return std::max(0, rowsHeight / kRowHeight);
}

void FileGrid::setColumnWidths(const std::array<int, 6>& widths) {
    for (int c = 0; c < int(widths.size()); ++c)
        setColumnWidth(c, widths[std::size_t(c)]);
}

void FileGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit entered(this);
}

} // namespace quillfen
