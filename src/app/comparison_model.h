// One side of the workspace's comparison as a table: every cell text is made on demand
// from the compact listing, so a million rows cost nothing until they are shown.
#pragma once

#include "compare/workspace.h"
#include "prefs/settings.h"

#include <QAbstractTableModel>

#include <array>

namespace quillfen {

// The columns the grids show, colCheck to colAttr. The machine-readable ones after them stay
// in the listing, out of the view and of what screen readers are offered.
inline constexpr int kShownColumns = colAttr + 1;

class ComparisonModel final : public QAbstractTableModel {
public:
    ComparisonModel(const Workspace& ws, Side side, QObject* parent = nullptr)
        : QAbstractTableModel(parent), ws_(ws), side_(side) {}

    Side side() const { return side_; }
    // The colours come from these settings, read at every paint; the defaults until set.
    void setSettings(const Settings* settings) { settings_ = settings; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Around every change of the comparison's rows.
    void beginRebuild() { beginResetModel(); }
    void endRebuild() { endResetModel(); }
    // After marks changed on these rows.
    void marksChanged(int firstRow, int lastRow);
    // After what the cells of these rows show changed (a content verdict).
    void rowsChanged(int firstRow, int lastRow);

private:
    const Workspace& ws_;
    Side side_;
    const Settings* settings_ = &kDefaultSettings;
    static const Settings kDefaultSettings;
};

// Both sides' models inside one reset while the comparison's rows are rebuilt, ended on
// every path, a run that throws included.
class ModelsRebuilding {
public:
    explicit ModelsRebuilding(PerSide<ComparisonModel*> models) : models_(models) {
        for (ComparisonModel* m : models_)
            m->beginRebuild();
    }
    ~ModelsRebuilding() {
        for (ComparisonModel* m : models_)
            m->endRebuild();
    }
    ModelsRebuilding(const ModelsRebuilding&) = delete;
    ModelsRebuilding& operator=(const ModelsRebuilding&) = delete;

private:
    PerSide<ComparisonModel*> models_;
};

} // namespace quillfen
