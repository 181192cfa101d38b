/*
 * Lets assistive technology read a FileGrid as a table of cells and column titles. Qt asks
 * gridFactory for a grid's interface, and GridAccessible then makes cells one at a time as
 * children, positions or selections are queried, keeping them registered in cells_. A cell stores
 * just its grid, row and column, and reads the model, selection and geometry when asked, so a
 * changed value needs no update here. A change in the model's structure drops the cells, and later
 * queries make new ones.
 */
#include "app/grid_accessible.h"

#include "app/comparison_model.h"
#include "app/file_grid.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

#include <map>
#include <utility>

namespace quillfen {

namespace {

class GridAccessible;

// One cell, or one column title (row -1), addressed by its place: the grid's rows are made
// on demand, so a cell holds no model index of its own.
class GridCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(FileGrid* grid, int row, int column)
        : grid_(grid), row_(row), column_(column) {}

    // Row -1 passes, since the title row exists even in an empty model. A cell turns invalid when
    // its grid is destroyed or the model shrinks to its row or below.
    bool isValid() const override {
        return grid_ != nullptr && grid_->model() != nullptr && column_ < kShownColumns &&
               row_ < grid_->model()->rowCount();
    }
    // No QObject stands behind a cell, so Qt cannot find it through one; GridAccessible::cell
    // registers it by id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return grid_ != nullptr ? grid_->window()->windowHandle() : nullptr;
    }

    QAccessible::Role role() const override {
        if (row_ < 0)
            return QAccessible::ColumnHeader;
        return checkable() ? QAccessible::CheckBox : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        if (row_ < 0)
            return s;
        const QModelIndex i = index();
        s.focusable = true;
        s.selectable = true;
        s.selected = grid_->selectionModel()->isRowSelected(row_, QModelIndex());
        // Selection covers the whole row, but focus belongs to one cell: the row and the column
        // must both match the current index.
        s.focused = grid_->hasFocus() && grid_->currentIndex().row() == row_ &&
                    grid_->currentIndex().column() == column_;
        s.checkable = checkable();
        s.checked = s.checkable && i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // visualRect is in viewport coordinates, so it is compared with the viewport's own
        // rectangle. A row cut by the edge still intersects it and counts as visible.
        const QRect shown = grid_->viewport()->rect();
        s.invisible = !shown.intersects(grid_->visualRect(i));
        s.offscreen = s.invisible;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (row_ < 0)
            return t == QAccessible::Name
                       ? grid_->model()->headerData(column_, Qt::Horizontal).toString()
                       : QString();
        const QModelIndex i = index();
        switch (t) {
        case QAccessible::Name: {
            // The test is for a valid variant, not for non-empty text: a model that returns an
            // empty accessible text overrides the display text with it.
            const QVariant named = i.data(Qt::AccessibleTextRole);
            return named.isValid() ? named.toString() : i.data(Qt::DisplayRole).toString();
        }
        case QAccessible::Description:
            return i.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        if (row_ < 0) {
            // Titles are placed in the header's coordinates and cells in the viewport's, so each
            // is mapped to the screen through its own widget.
            const QHeaderView* h = grid_->horizontalHeader();
            return QRect(h->mapToGlobal(QPoint(h->sectionViewportPosition(column_), 0)),
                         QSize(h->sectionSize(column_), h->height()));
        }
        const QRect r = grid_->visualRect(index());
        return QRect(grid_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessibleInterface* parent() const override {
        return grid_ != nullptr ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Titles do not offer the cell interface, although the class inherits it. The explicit cast
    // matters: with two base classes the cell interface lies at another address than this object,
    // and the caller gets a bare void pointer.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface && row_ >= 0
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Dereferences the grid and its model unchecked, so callers test isValid() first; checkable()
    // depends on that order within its condition.
    QModelIndex index() const { return grid_->model()->index(row_, column_); }
    bool checkable() const {
        return row_ >= 0 && isValid() && index().flags().testFlag(Qt::ItemIsUserCheckable);
    }

    // Becomes null when the grid is destroyed, which the methods above test for, as a client may
    // still hold the cell.
    QPointer<FileGrid> grid_;
    int row_;
    int column_;
};

class GridAccessible final : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit GridAccessible(FileGrid* grid) : QAccessibleObject(grid) {}
    // Registered cells belong to Qt's cache and would outlive the table if they were not deleted
    // here.
    ~GridAccessible() override { forgetCells(); }

    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = grid()->hasFocus();
        s.invisible = !grid()->isVisible();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return grid()->accessibleName();
        case QAccessible::Description:
            return grid()->accessibleDescription();
        default:
            return {};
        }
    }
    QRect rect() const override { return QRect(grid()->mapToGlobal(QPoint(0, 0)), grid()->size()); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(grid()->parentWidget());
    }
    QWindow* window() const override { return grid()->window()->windowHandle(); }

    // As Qt's own tables count them, so that its focus events name the right child: the
    // column titles, then the rows, each row's cells in column order.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Undoes the numbering of childCount, where the titles take the first columnCount()
        // places. With five columns, index 7 gives row 7 / 5 - 1 = 0 and column 7 % 5 = 2; index 2
        // gives row -1, a title.
        return cell(index / columnCount() - 1, index % columnCount());
    }
    // Searches the cells made so far by identity and turns the place back into a number: with five
    // columns, row 0 and column 2 give (0 + 1) * 5 + 2 = 7. An interface that is not among them
    // gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [place, id] : cells_)
            if (QAccessible::accessibleInterface(id) == child)
                return (place.first + 1) * columnCount() + place.second;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex i = grid()->indexAt(at);
        return i.isValid() ? cell(i.row(), i.column()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override {
        return grid()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return kShownColumns; }
    // Without a model there are no rows, and childCount still counts the titles.
    int rowCount() const override {
        return grid()->model() != nullptr ? grid()->model()->rowCount() : 0;
    }
    // Takes data rows only, unlike child(): row -1 is refused here, and titles are reached through
    // columnHeaderCells.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return cell(row, column);
    }
    int selectedCellCount() const override { return int(selectedRows().size()) * columnCount(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (const int row : selectedRows())
            for (int c = 0; c < columnCount(); ++c)
                out << cell(row, c);
        return out;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        // A view has no selection model until it is given a model.
        if (grid()->selectionModel() != nullptr)
            for (const QModelIndex& i : grid()->selectionModel()->selectedRows())
                rows << i.row();
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    // The current row is the window's to set, as a click or a key sets it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // Cells are addressed by their place: any change of rows makes the places new.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // Changed data leaves each cell at its place, and cells read the model anew at each call,
        // so they can stay.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            forgetCells();
    }

    // Gives one interface per place, so a client asking twice gets the same object and
    // indexOfChild can recognise it. It checks no bounds; child() and cellAt() do so before
    // calling. Row -1 makes a title.
    QAccessibleInterface* cell(int row, int column) const {
        const auto place = std::make_pair(row, column);
        const auto found = cells_.find(place);
        if (found != cells_.end())
            return QAccessible::accessibleInterface(found->second);
        auto* c = new GridCellAccessible(grid(), row, column);
        cells_[place] = QAccessible::registerAccessibleInterface(c);
        return c;
    }

private:
    // The unchecked cast holds because gridFactory creates this class only for an object that
    // qobject_cast found to be a FileGrid.
    FileGrid* grid() const { return static_cast<FileGrid*>(object()); }
    void forgetCells() {
        // Deleting by id both unregisters the interface and destroys it; the map is then cleared
        // so that no dead id is looked up later.
        for (const auto& [place, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    // Mutable because the const query methods fill it on demand. Keys are row and column, with row
    // -1 for titles.
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// Defined after GridAccessible because it calls that class's cell(). The cast relies on the grid's
// interface being the one gridFactory made.
QList<QAccessibleInterface*> GridCellAccessible::columnHeaderCells() const {
    QAccessibleInterface* t = table();
    if (t == nullptr || grid_ == nullptr)
        return {};
    return {static_cast<GridAccessible*>(t)->cell(-1, column_)};
}

QAccessibleInterface* gridFactory(const QString& className, QObject* object) {
    // Qt offers each factory an object's class name, namespace included; returning null lets it
    // try other factories or the base class.
    if (className != QLatin1String("quillfen::FileGrid"))
        return nullptr;
    auto* grid = qobject_cast<FileGrid*>(object);
    return grid != nullptr ? new GridAccessible(grid) : nullptr;
}

} // namespace

void installAccessibleGrids() {
    // A local static is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    (void)installed;
}

} // namespace quillfen
