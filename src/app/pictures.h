// The pictures of the toolbar, the up-one-level buttons, the directory lists and the
// volume selectors: the desktop's icon theme's where it has them (view-refresh, edit-copy,
// edit-cut, edit-delete, document-print, go-up, folder, folder-open, drive-harddisk), else
// our own, drawn so that they are sharp and need no files.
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
