/*
 * Builds the short sign and its detailed form from the exclusions and counts stored with the
 * listing. Both are empty unless a comparison exists and its exclusions hold a usable item.
 */
#include "compare/exclusion_sign.h"

#include "compare/filespec.h"
#include "platform/ui_text.h"

namespace quillfen {

namespace {

bool excluding(const Workspace& ws) {
    // The matcher drops empty items, so a list of only commas and blanks counts as no exclusions.
    return ws.compared && FileSpecMatcher({}, ws.listedExclusions).excludes();
}

std::string files(std::uint64_t n, const std::string& groupSeparator) {
    if (n == 0)
        return uiText("Compare", "no files");
    return fillText(n == 1 ? uiText("Compare", "%1 file") : uiText("Compare", "%1 files"),
                    {formatGrouped(n, groupSeparator)});
}

} // namespace

std::string exclusionSignText(const Workspace& ws) {
    if (!excluding(ws))
        return {};
    // The sides are added up: 3 hidden left and 2 hidden right read as 5 files.
    const std::uint64_t n = ws.side(Side::Left).excludedFiles + ws.side(Side::Right).excludedFiles;
    return fillText(uiText("Compare", "Exclusions hide %1"), {files(n, ws.formats.groupSeparator)});
}

std::string exclusionSignDetail(const Workspace& ws) {
    if (!excluding(ws))
        return {};
    const std::string& sep = ws.formats.groupSeparator;
    return fillText(uiText("Compare", "Left: %1 hidden\nRight: %2 hidden\nExclusions: %3"),
                    {files(ws.side(Side::Left).excludedFiles, sep),
                     files(ws.side(Side::Right).excludedFiles, sep), ws.listedExclusions});
}

} // namespace quillfen
