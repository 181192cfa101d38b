# The Debian package that `bash scripts/package` builds: everything `cmake --install` puts
# in place, under /usr, with the dependencies found from the program's libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillfen)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora <quillfen@velmora.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare the files of two directories side by side")
# The long description's lines are kept as written: Debian wants them under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Quillfen reads two directories, pairs their files by name and shows them in
two lists side by side. Sizes, dates and times that differ are coloured, the
newer and the older copy told apart, and a filter narrows the rows to the
differences. Marked files can be copied or moved to the other side or to any
directory, deleted to the desktop's trash, renamed and synchronised; two files
can be compared by content, and the comparison written as a CSV report or
printed, also from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://velmora.org/quillfen/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the layout was drawn for, the theme index the icon's directories need, and Qt's
# own translations (its dialogs and buttons in the user's language beside Quillfen's).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-liberation2, fonts-ipafont-gothic, fonts-noto-cjk, hicolor-icon-theme, qt6-translations-l10n")
include(CPack)
