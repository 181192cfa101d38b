// The grids as screen readers meet them over AT-SPI: a table of the shown columns whose
// mark cells are check boxes with their state, and whose blank side of a one-sided row says
// which side holds the file. Qt's own table cells are always plain cells there, so a mark
// that is not set said nothing.
#pragma once

namespace quillfen {

// Installs the accessible form of FileGrid. Once per application, after the application
// object exists.
void installAccessibleGrids();

} // namespace quillfen
