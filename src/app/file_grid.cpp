#include "app/file_grid.h"

#include "app/comparison_model.h"
#include "app/grid_painting.h"
#include "app/layout.h"
#include "compare/rows.h"
#include "grid/active_list.h"
#include "grid/cell_colors.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace quillfen {

FileGrid::FileGrid(Side tag, QWidget* parent)
    : QTableView(parent), tag_(tag), header_(new GridHeader(this)),
      hint_(std::make_unique<GridHint>()) {
    setObjectName(tag == Side::Left ? "grdFiles1" : "grdFiles2");
    setHorizontalHeader(header_);
    setItemDelegate(new CellDelegate(this));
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
    setRowHeader();
    horizontalHeader()->setFixedHeight(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FileGrid::topRowChanged);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FileGrid::hideHint);
    connect(header_, &GridHeader::pressed, this, &FileGrid::headerPressed);
    connect(header_, &GridHeader::hintRequested, this, [this](int section) {
        if (section < 0) {
            hideHint();
            return;
        }
        showHint(kHeaderRow, section,
                 QRect(header_->mapToGlobal(QPoint(header_->sectionViewportPosition(section), 0)),
                       QSize(header_->sectionSize(section), header_->height())));
    });
}

FileGrid::~FileGrid() = default;

void FileGrid::setRowHeader() {
    // Hidden, with fixed, uniform rows. Qt's header still keeps eight bytes for each row
    // (16 MB for the two grids at a million rows), and a model reset keeps their room.
    auto* rows = new QHeaderView(Qt::Vertical, this);
    rows->hide();
    rows->setMinimumSectionSize(kRowHeight);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    setVerticalHeader(rows); // deletes the one before
}

void FileGrid::forgetRows() {
    // Only a new header gives that room back: while the next rows are read, their memory
    // is what the old rows' had been.
    setRowHeader();
}

void FileGrid::setComparisonModel(ComparisonModel* model) {
    model_ = model;
    setModel(model);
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

void FileGrid::setMarkerShown(bool shown) {
    header_->setMarkerShown(shown);
}

bool FileGrid::markerShown() const {
    return header_->markerShown();
}

void FileGrid::setCurrentRow(int row) {
    if (row < 0 || row >= model()->rowCount()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(model()->index(row, colName),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

namespace {

// One physical key, the same at its press and its release whatever the modifiers did in
// between; events made without a scan code (tests' own) are told apart by their key.
std::uint64_t physicalKey(const QKeyEvent* event) {
    return event->nativeScanCode() != 0 ? event->nativeScanCode()
                                        : std::uint64_t(unsigned(event->key())) << 32;
}

} // namespace

void FileGrid::focusInEvent(QFocusEvent* event) {
    keys_.clear();
    const bool onHeader = !currentIndex().isValid();
    QTableView::focusInEvent(event);
    // The item view makes its first row current when the focus comes by key; a grid whose
    // current row is the header keeps it there until the user moves in it.
    if (onHeader && currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
    emit entered(this);
}

void FileGrid::focusOutEvent(QFocusEvent* event) {
    keys_.clear();
    hideHint();
    QTableView::focusOutEvent(event);
}

void FileGrid::mousePressEvent(QMouseEvent* event) {
    hideHint();
    // The press has given the grid the focus already (it takes focus by click).
    if (event->button() != Qt::LeftButton) {
        event->accept();
        emit otherButtonPressed(this, event->button(), event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    emit cellPressed(this, rowAt(pos.y()), columnAt(pos.x()));
}

// A double click reaches a widget as a press, then a double-click event in place of the
// second press: that one is a press too, so two quick clicks on a box flip it twice.
void FileGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void FileGrid::headerPressed(int section, Qt::MouseButton button, QPoint globalPos) {
    hideHint();
    setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton)
        emit cellPressed(this, kHeaderRow, section);
    else
        emit otherButtonPressed(this, button, globalPos);
}

void FileGrid::keyPressEvent(QKeyEvent* event) {
    hideHint();
    const QByteArray typed = event->text().toUtf8();
    keys_.pressed(physicalKey(event),
                  std::string_view(typed.constData(), std::size_t(typed.size())),
                  event->modifiers().testFlag(Qt::ControlModifier),
                  event->modifiers().testFlag(Qt::AltModifier),
                  event->modifiers().testFlag(Qt::MetaModifier), event->isAutoRepeat());
    const auto chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Space && (event->modifiers() & chords) == 0) {
        event->accept();
        emit spacePressed(this);
        return;
    }
    QTableView::keyPressEvent(event);
}

void FileGrid::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    emit keyReleased(this, keys_.released(physicalKey(event), event->isAutoRepeat()).value_or(""));
}

bool FileGrid::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        const QPoint pos = static_cast<QHelpEvent*>(event)->pos();
        const QModelIndex cell = indexAt(pos);
        if (!cell.isValid()) {
            hideHint();
            return true;
        }
        const QRect r = visualRect(cell);
        showHint(cell.row(), cell.column(), QRect(viewport()->mapToGlobal(r.topLeft()), r.size()));
        return true;
    }
    case QEvent::MouseMove:
        if (hint_->isVisible() &&
            indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != hintCell_)
            hideHint();
        break;
    case QEvent::Leave:
    case QEvent::Wheel:
        hideHint();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void FileGrid::showHint(int row, int column, const QRect& cellOnScreen) {
    const QString text = row == kHeaderRow ? model()->headerData(column, Qt::Horizontal).toString()
                                           : model()->index(row, column).data().toString();
    const QByteArray bytes = text.toUtf8();
    const std::string hint =
        gridHint(Column(column), std::string_view(bytes.constData(), std::size_t(bytes.size())),
                 fontMetrics().horizontalAdvance(text), columnWidth(column));
    if (hint.empty()) {
        hideHint();
        return;
    }
    hintCell_ = row == kHeaderRow ? QModelIndex() : model()->index(row, column);
    const QScreen* onScreen = QGuiApplication::screenAt(cellOnScreen.center());
    if (onScreen == nullptr)
        onScreen = screen();
    hint_->setFont(font());
    hint_->showFor(QString::fromUtf8(hint.data(), qsizetype(hint.size())), cellOnScreen,
                   onScreen->availableGeometry());
}

void FileGrid::hideHint() {
    hint_->hide();
    hintCell_ = QPersistentModelIndex();
}

} // namespace quillfen
