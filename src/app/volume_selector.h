// Drive1 and Drive2: the mounted volumes, each shown by its mount point.
#pragma once

#include "compare/side.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace quillfen {

class VolumeSelector final : public QComboBox {
    Q_OBJECT
public:
    VolumeSelector(Side tag, QWidget* parent);

    Side tag() const { return tag_; }
    void setVolumes(const std::vector<std::string>& mountPoints);
    // Shows this volume, adding it when the list lacks it; raises no change.
    void selectMountPoint(const std::string& mountPoint);
    std::string currentMountPoint() const;

private:
    Side tag_;
};

} // namespace quillfen
