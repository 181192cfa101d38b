#include "app/comparison_model.h"

#include "app/display_text.h"
#include "app/grid_painting.h"
#include "app/translations.h"
#include "grid/cell_colors.h"

namespace quillfen {

namespace {

int qtAlignment(CellAlignment a) {
    switch (a) {
    case CellAlignment::Right:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case CellAlignment::Center:
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case CellAlignment::Left:
        break;
    }
    return int(Qt::AlignLeft | Qt::AlignVCenter);
}

QVariant colorRole(const std::optional<WinColor>& c) {
    return c ? QVariant(qtColor(*c)) : QVariant();
}

} // namespace

const Settings ComparisonModel::kDefaultSettings{};

int ComparisonModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(ws_.comparison.rows.size());
}

int ComparisonModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kShownColumns;
}

QVariant ComparisonModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= ws_.comparison.rows.size())
        return {};
    const auto row = std::size_t(index.row());
    const auto col = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (col == colCheck)
            return {};
        // Names that are not UTF-8 show replacement characters and control characters show
        // as pictures; the bytes stay in the listing.
        return visibleText(cellText(ws_.comparison, side_, row, col, ws_.formats));
    case Qt::CheckStateRole:
        // The check boxes come with the first comparison.
        if (col == colCheck && ws_.compared)
            return ws_.comparison.marked(side_, row) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::AccessibleTextRole:
        // A check box is named after the file it marks.
        if (col == colCheck)
            return QString::fromUtf8(cellText(ws_.comparison, side_, row, colName, ws_.formats));
        return {};
    case Qt::AccessibleDescriptionRole: {
        // A blank row says where its file is; a reader hears nothing from an empty cell.
        if (!ws_.comparison.hasFile(side_, row) && ws_.comparison.hasFile(other(side_), row))
            return side_ == Side::Left ? qtr("Grid", "only on the right")
                                       : qtr("Grid", "only on the left");
        // What the colours say, for those who cannot see them.
        const std::string_view d =
            differenceText(cellDifference(ws_.comparison, side_, index.row(), col));
        return d.empty() ? QVariant() : QVariant(qtr("Grid", std::string(d).c_str()));
    }
    case Qt::TextAlignmentRole:
        return qtAlignment(cellAlignment(index.row(), col));
    case kDifferenceMarkRole:
        return cellDifference(ws_.comparison, side_, index.row(), col) ==
               CellDifference::ContentsDiffer;
    // Decided anew at every paint, from both sides' entries.
    case Qt::BackgroundRole:
        return colorRole(cellColor(ws_.comparison, side_, index.row(), col, *settings_).background);
    case Qt::ForegroundRole:
        return colorRole(cellColor(ws_.comparison, side_, index.row(), col, *settings_).foreground);
    default:
        return {};
    }
}

QVariant ComparisonModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return qtr("Compare", kColumnHeaders[std::size_t(section)]);
    const auto col = Column(section);
    if (role == Qt::TextAlignmentRole)
        return qtAlignment(cellAlignment(kHeaderRow, col));
    if (role == Qt::BackgroundRole)
        return colorRole(cellColor(ws_.comparison, side_, kHeaderRow, col, *settings_).background);
    return {};
}

Qt::ItemFlags ComparisonModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A mark is a check box to screen readers too; the window's click and Space set it.
    if (index.column() == colCheck && ws_.compared &&
        ws_.comparison.hasFile(side_, std::size_t(index.row())))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void ComparisonModel::rowsChanged(int firstRow, int lastRow) {
    emit dataChanged(index(firstRow, 0), index(lastRow, kShownColumns - 1));
}

void ComparisonModel::marksChanged(int firstRow, int lastRow) {
    emit dataChanged(index(firstRow, colCheck), index(lastRow, colCheck), {Qt::CheckStateRole});
}

} // namespace quillfen
