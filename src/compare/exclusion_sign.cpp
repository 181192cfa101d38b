#include "compare/exclusion_sign.h"

#include "compare/filespec.h"

namespace quillfen {

namespace {

bool excluding(const Workspace& ws) {
    return ws.compared && FileSpecMatcher({}, ws.listedExclusions).excludes();
}

std::string files(std::uint64_t n, const std::string& groupSeparator) {
    if (n == 0)
        return "no files";
    return formatGrouped(n, groupSeparator) + (n == 1 ? " file" : " files");
}

} // namespace

std::string exclusionSignText(const Workspace& ws) {
    if (!excluding(ws))
        return {};
    const std::uint64_t n = ws.side(Side::Left).excludedFiles + ws.side(Side::Right).excludedFiles;
    return "Exclusions hide " + files(n, ws.formats.groupSeparator);
}

std::string exclusionSignDetail(const Workspace& ws) {
    if (!excluding(ws))
        return {};
    const std::string& sep = ws.formats.groupSeparator;
    return "Left: " + files(ws.side(Side::Left).excludedFiles, sep) +
           " hidden\nRight: " + files(ws.side(Side::Right).excludedFiles, sep) +
           " hidden\nExclusions: " + ws.listedExclusions;
}

} // namespace quillfen
