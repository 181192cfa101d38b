// Dir1 and Dir2: the open directory's ancestors from "/" down to it, then its
// subdirectories (hidden ones last), one indented line each. Moving the highlight opens
// nothing; Enter or a double click asks for the highlighted line to be opened. The
// subdirectories are read off the window's thread and shown when read; the lines are a
// model, with no widget per line.
#pragma once

#include "compare/side.h"
#include "platform/subdirectories.h"

#include <QListView>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quillfen {

class DirectoryLinesModel;
class SubdirectoryReads;

class DirectoryList final : public QListView {
    Q_OBJECT
public:
    DirectoryList(Side tag, SubdirectoryReader& reader, QWidget* parent);
    ~DirectoryList() override;

    Side tag() const { return tag_; }
    // Opens `directory` (absolute, as normalizeDirectory gives it): its chain shows at once
    // with it highlighted, its subdirectories follow when read. Throws UserError, changing
    // nothing, when it cannot be opened.
    void openDirectory(const std::string& directory);
    // Shows `directory`, which could not be opened, as open and highlighted: its chain and
    // no subdirectories. A comparison that read it as unreadable shows it so, as the
    // recent-directory box and F5 name it.
    void showUnopened(const std::string& directory);
    // The open directory's subdirectories read again; the highlight stays on its line
    // while that is still listed. Throws UserError, changing nothing, as openDirectory.
    void listAgain();
    const std::string& directory() const { return open_; }
    std::string highlighted() const;
    // Subdirectories asked for and not shown yet.
    bool reading() const { return reading_; }

    // The lines as shown, for the window's tests.
    int count() const;
    QString lineText(int line) const;
    int currentLine() const;
    int lineOf(const std::string& path) const; // -1 when not listed
    QRect lineRect(int line) const;

signals:
    void openRequested(const std::string& path);
    void highlightChanged(const std::string& path);
    void backspacePressed();
    void linesRead(); // the latest read is shown, or has failed
    void readFailed(const std::string& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<OpenedSubdirectories> opened(const std::string& directory);
    void startReading(std::unique_ptr<OpenedSubdirectories> opened);
    void showRead(std::uint64_t request, std::vector<std::string>& names, std::error_code err);
    Q_INVOKABLE void showArrivedRead();
    void highlightLine(std::size_t line);

    Side tag_;
    SubdirectoryReader& reader_;
    std::string open_ = "/";
    DirectoryLinesModel* lines_;
    std::uint64_t request_ = 0;
    bool reading_ = false;
    bool settingLines_ = false;
    // The read handed over by the reading thread, taken by showArrivedRead on this one.
    struct ArrivedRead {
        std::uint64_t request = 0;
        std::vector<std::string> names;
        std::error_code err;
    };
    std::mutex arrivedMutex_;
    std::optional<ArrivedRead> arrived_;
    std::unique_ptr<SubdirectoryReads> reads_;
};

} // namespace quillfen
