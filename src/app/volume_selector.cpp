#include "app/volume_selector.h"

#include "app/display_text.h"
#include "app/focus_wheel.h"
#include "app/pictures.h"
#include "compare/rows.h"

namespace quillfen {

VolumeSelector::VolumeSelector(Side tag, QWidget* parent) : QComboBox(parent), tag_(tag) {
    setObjectName(tag == Side::Left ? "Drive1" : "Drive2");
    setEditable(false);
    setIconSize({16, 14});
    wheelOnlyWithFocus(this);
}

void VolumeSelector::setVolumes(const std::vector<std::string>& mountPoints) {
    const QSignalBlocker block(this);
    clear();
    for (const std::string& mp : mountPoints)
        addItem(drivePicture(), shownPath(mp), QByteArray::fromStdString(mp));
}

void VolumeSelector::selectMountPoint(const std::string& mountPoint) {
    const QSignalBlocker block(this);
    int i = findData(QByteArray::fromStdString(mountPoint));
    if (i < 0) {
        addItem(drivePicture(), shownPath(mountPoint), QByteArray::fromStdString(mountPoint));
        i = count() - 1;
    }
    setCurrentIndex(i);
}

std::string VolumeSelector::currentMountPoint() const {
    return currentData().toByteArray().toStdString();
}

} // namespace quillfen
