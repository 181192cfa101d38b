// The pictures of the toolbar, the up-one-level buttons, the directory lists and the
// volume selectors, drawn once so that they are sharp and need no files.
#pragma once

#include <QIcon>

namespace quillfen {

QIcon comparePicture();
QIcon copyPicture();
QIcon movePicture();
QIcon deletePicture();
QIcon synchPicture();
QIcon printPicture();
QIcon upLevelPicture();
QIcon openFolderPicture();
QIcon closedFolderPicture();
QIcon drivePicture();

} // namespace quillfen
