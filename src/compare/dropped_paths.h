// What a drop from a file manager names: the local paths of a text/uri-list, as bytes,
// and the directory a dropped entry stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillfen {

// The local files of a text/uri-list (RFC 2483: one URI a line, "#" comments), in order:
// file: URIs of this machine (no host, "localhost" or `hostName`), their percent escapes
// decoded to the bytes they stand for, so that a name that is not UTF-8 arrives as it is on
// disk. Other URIs (another host, sftp:, http:) and paths that are not absolute after
// decoding, or that hold a NUL, are left out.
std::vector<std::string> localPathsOfUriList(std::string_view uriList, std::string_view hostName);

// The directory a dropped path opens: the path itself when it is a directory (or a link to
// one), else the directory that holds it; shown as the directory lists show directories.
std::string directoryOfDrop(std::string_view path, bool isDirectory);

} // namespace quillfen
