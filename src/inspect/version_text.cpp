#include "inspect/version_text.h"

#include "compare/paths.h"
#include "inspect/regular_file.h"

#include <cerrno>
#include <unistd.h>

namespace quillfen {

namespace {

constexpr const char* kCrLf = "\r\n";

class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path) { (void)file_.open(path); }

    bool isOpen() const { return file_.isOpen(); }
    std::uint64_t size() const override { return file_.sizeWhenOpened(); }

    bool read(std::uint64_t offset, void* out, std::size_t count) const override {
        if (offset > size() || count > size() - offset)
            return false;
        auto* p = static_cast<char*>(out);
        while (count > 0) { // the file may shrink while it is read
            const ssize_t got = ::pread(file_.fd(), p, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            p += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    RegularFile file_;
};

} // namespace

std::string versionLines(const std::optional<VersionStrings>& values) {
    if (!values)
        return std::string(kNoVersionInfoText) + kCrLf;
    std::string text;
    for (std::size_t i = 0; i < kVersionKeys.size(); ++i)
        text += kVersionKeys[i].label + (*values)[i] + kCrLf;
    return text;
}

std::string GetVersionText(const std::string& path) {
    const FileSource file(path);
    if (!file.isOpen())
        return versionLines(std::nullopt);
    return versionLines(readVersionStrings(file));
}

std::optional<std::string> versionWindowText(const Workspace& ws,
                                             const VersionTextFunction& getText) {
    const Comparison& c = ws.comparison;
    const int current = ws.side(ws.activeSide).currentRow;
    if (current < 0 || static_cast<std::size_t>(current) >= c.rows.size())
        return std::nullopt;
    const auto row = static_cast<std::size_t>(current);

    std::string text;
    int sections = 0;
    for (const Side s : kBothSides) {
        const std::string_view name = c.nameAt(s, row);
        if (name.empty())
            continue;
        if (++sections > 1)
            text += kCrLf;
        const std::string path = joinPath(ws.side(s).listedDirectory, name);
        text += "File: " + path + kCrLf;
        text += getText(path);
    }
    return text;
}

} // namespace quillfen
