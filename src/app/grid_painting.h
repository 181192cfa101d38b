// How the file grids draw what the logic decides: difference colours that survive the
// current row's highlight, the active-list marker in the colCheck header, and the
// yellow name hint.
#pragma once

#include "prefs/settings.h"

#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>

namespace quillfen {

QColor qtColor(WinColor c);

// The 13 x 16 red tick, its silver ground transparent.
const QPixmap& activeMarkerPicture();

// A cell whose model data in this role is true carries the mark of a content difference,
// an unequal sign at its trailing edge in the cell's text colour: seen without colour too.
inline constexpr int kDifferenceMarkRole = Qt::UserRole + 1;

// Cells: a cell the model gives its own colours (a difference, the silver colCheck) is
// painted in them in the highlighted row too; the rest of that row takes the highlight.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// The column titles, with the marker in colCheck's title while the grid is the active
// list. A press on a title reaches the grid like a press on a cell of the header row.
class GridHeader final : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent);
    void setMarkerShown(bool shown);
    bool markerShown() const { return markerShown_; }

signals:
    void pressed(int section, Qt::MouseButton button, QPoint globalPos);
    void hintRequested(int section); // -1: the mouse left the titles

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool markerShown_ = false;
};

// The hint of a name or a size: plain text (a name is never markup) on yellow, at a place
// of the grid's choosing rather than under the mouse pointer. It shows the whole text,
// wrapped where it is wider than the screen, and stays on the screen.
class GridHint final : public QLabel {
public:
    GridHint();
    // `cell` and `screen` in screen coordinates; `screen` is the area the hint must keep to.
    void showFor(const QString& text, const QRect& cell, const QRect& screen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize layOutText(int widthLimit);

    QTextLayout layout_;
    QTimer expiry_;
};

} // namespace quillfen
