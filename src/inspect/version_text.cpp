/*
 * Turns the version strings of the current row's files into the text of the version window.
 * versionWindowText takes the row from the active side, joins each name to its side's listed
 * directory and hands the path to a callback. In normal use that callback is GetVersionText, which
 * opens the file as a ByteSource, has it parsed and formats the result. A failed open and a
 * missing version block end in the same single line.
 */
#include "inspect/version_text.h"

#include "compare/paths.h"

namespace quillfen {

namespace {

constexpr const char* kCrLf = "\r\n";

// A file's bytes for the version reader: only what lies within the size it had when it was
// opened, which may shrink while it is read.
class FileSource : public ByteSource {
public:
    // The error is dropped because a null file_ already tells isOpen() of the failure. size() and
    // read() dereference file_, so isOpen() must be checked first.
    FileSource(FileReader& reader, const std::string& path) {
        (void)reader.open(path, ReadPattern::Scattered, file_);
    }

    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t size() const override { return file_->sizeWhenOpened(); }

    bool read(std::uint64_t offset, void* out, std::size_t count) const override {
        // Testing the offset first keeps the subtraction from wrapping. With size 100, offset 90
        // and count 20, 20 > 10 refuses the read.
        if (offset > size() || count > size() - offset)
            return false;
        std::size_t got = 0;
        // A short read without an error is still a failure, as ByteSource promises all the bytes
        // or false.
        return !file_->readAt(offset, out, count, got) && got == count;
    }

private:
    std::unique_ptr<ReadableFile> file_;
};

} // namespace

std::string versionLines(const std::optional<VersionStrings>& values) {
    if (!values)
        return uiText("Inspect", kNoVersionInfoText) + kCrLf;
    std::string text;
    for (std::size_t i = 0; i < kVersionKeys.size(); ++i)
        text += uiText("Inspect", kVersionKeys[i].label) + (*values)[i] + kCrLf;
    return text;
}

std::string GetVersionText(FileReader& reader, const std::string& path) {
    const FileSource file(reader, path);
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
        // Counts sections written, not sides, so a row with only a right-hand name starts without
        // an empty line.
        if (++sections > 1)
            text += kCrLf;
        const std::string path = joinPath(ws.side(s).listedDirectory, name);
        text += fillText(uiText("Inspect", "File: %1"), {path}) + kCrLf;
        text += getText(path);
    }
    return text;
}

std::optional<std::string> versionWindowText(const Workspace& ws, FileReader& reader) {
    return versionWindowText(ws,
                             [&](const std::string& path) { return GetVersionText(reader, path); });
}

} // namespace quillfen
