#include "app/directory_list.h"

#include "app/display_text.h"
#include "app/layout.h"
#include "app/pictures.h"
#include "app/subdirectory_reads.h"
#include "compare/directory_lines.h"
#include "compare/rows.h"
#include "platform/ui_text.h"
#include "platform/user_error.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace quillfen {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;
constexpr int kBusyAfterMs = 300;

// A dotted frame just inside the current line, in the colour of its text.
void paintFocusFrame(QPainter* painter, const QStyleOptionViewItem& line) {
    const bool selected = line.state.testFlag(QStyle::State_Selected);
    QPen pen(line.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    painter->save();
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(line.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// Indents each line by its depth and keeps lines kDirLineHeight tall.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        o.rect.setLeft(o.rect.left() + index.data(kLevelRole).toInt() * kIndent);
        // The style draws a focus frame only after a focus change by key, if at all: the
        // list draws its own, so that a focused list always shows it.
        const bool focused = o.state.testFlag(QStyle::State_HasFocus);
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, o, index);
        if (focused)
            paintFocusFrame(painter, o);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setWidth(s.width() + index.data(kLevelRole).toInt() * kIndent);
        s.setHeight(kDirLineHeight);
        return s;
    }
};

} // namespace

// The lines of one list; a text is made only for a line that is drawn.
class DirectoryLinesModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const DirectoryLines& lines() const { return lines_; }
    void show(DirectoryLines lines) {
        beginResetModel();
        lines_ = std::move(lines);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(lines_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || std::size_t(index.row()) >= lines_.size())
            return {};
        const auto line = std::size_t(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return shown(lines_.textAt(line));
        case Qt::DecorationRole:
            return lines_.isChain(line) ? open_ : closed_;
        case kPathRole:
            return QByteArray::fromStdString(lines_.pathAt(line));
        case kLevelRole:
            return lines_.levelAt(line);
        default:
            return {};
        }
    }

private:
    DirectoryLines lines_;
    QIcon open_ = openFolderPicture();
    QIcon closed_ = closedFolderPicture();
};

DirectoryList::DirectoryList(Side tag, SubdirectoryReader& reader, QWidget* parent)
    : QListView(parent), tag_(tag), reader_(reader), lines_(new DirectoryLinesModel(this)) {
    setObjectName(tag == Side::Left ? "Dir1" : "Dir2");
    setModel(lines_);
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setIconSize({16, 14});
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !settingLines_)
                    emit highlightChanged(highlighted());
            });
    // Only a double click opens, whatever the style's idea of activation.
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit openRequested(lines_->lines().pathAt(std::size_t(index.row())));
    });
    // The read ends on the reading thread; it is shown on this one, unless the list is
    // gone by then (the queued call goes with it). It is handed over under a lock of our
    // own, and the call carries nothing: what crosses the threads is then ordered by a lock
    // that ThreadSanitizer sees, not only by Qt's.
    reads_ = std::make_unique<SubdirectoryReads>(
        [this](std::uint64_t request, std::vector<std::string> names, std::error_code err) {
            {
                const std::lock_guard<std::mutex> lock(arrivedMutex_);
                arrived_ = ArrivedRead{request, std::move(names), err};
            }
            QMetaObject::invokeMethod(this, "showArrivedRead", Qt::QueuedConnection);
        });
}

void DirectoryList::showArrivedRead() {
    std::optional<ArrivedRead> read;
    {
        const std::lock_guard<std::mutex> lock(arrivedMutex_);
        read.swap(arrived_);
    }
    if (read)
        showRead(read->request, read->names, read->err);
}

DirectoryList::~DirectoryList() {
    reads_.reset(); // first: no read is handed on once the list starts to go
}

std::string DirectoryList::highlighted() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? lines_->lines().pathAt(std::size_t(current.row())) : open_;
}

int DirectoryList::count() const {
    return lines_->rowCount();
}

QString DirectoryList::lineText(int line) const {
    return lines_->index(line).data().toString();
}

int DirectoryList::currentLine() const {
    return currentIndex().row();
}

int DirectoryList::lineOf(const std::string& path) const {
    const std::optional<std::size_t> line = lines_->lines().lineOf(path);
    return line ? int(*line) : -1;
}

QRect DirectoryList::lineRect(int line) const {
    return visualRect(lines_->index(line));
}

std::unique_ptr<OpenedSubdirectories> DirectoryList::opened(const std::string& directory) {
    std::error_code err;
    std::unique_ptr<OpenedSubdirectories> dir = reader_.open(directory, err);
    if (dir == nullptr)
        throw UserError(fillText(uiText("Compare", "Unable to open directory %1\n%2"),
                                 {directory, err.message()}));
    return dir;
}

void DirectoryList::openDirectory(const std::string& directory) {
    std::unique_ptr<OpenedSubdirectories> dir = opened(directory);
    // The same directory keeps its lines until they are read again: no flicker.
    if (lines_->lines().directory != directory) {
        settingLines_ = true;
        lines_->show(DirectoryLines(directory));
        settingLines_ = false;
    }
    open_ = directory;
    highlightLine(lines_->lines().openLine());
    emit highlightChanged(open_);
    startReading(std::move(dir));
}

void DirectoryList::showUnopened(const std::string& directory) {
    ++request_; // a read still on its way is for another directory
    reading_ = false;
    viewport()->unsetCursor();
    settingLines_ = true;
    lines_->show(DirectoryLines(directory));
    settingLines_ = false;
    open_ = directory;
    highlightLine(lines_->lines().openLine());
    emit highlightChanged(open_);
}

void DirectoryList::listAgain() {
    startReading(opened(open_));
}

void DirectoryList::highlightLine(std::size_t line) {
    const QModelIndex index = lines_->index(int(line));
    const bool was = settingLines_;
    settingLines_ = true;
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    settingLines_ = was;
    scrollTo(index, line == lines_->lines().openLine() ? QAbstractItemView::PositionAtTop
                                                       : QAbstractItemView::EnsureVisible);
}

void DirectoryList::startReading(std::unique_ptr<OpenedSubdirectories> dir) {
    reading_ = true;
    reads_->read(++request_, std::move(dir));
    // Only a read that takes a while shows the busy cursor; a quick one would flicker.
    QTimer::singleShot(kBusyAfterMs, this, [this, request = request_] {
        if (reading_ && request == request_)
            viewport()->setCursor(Qt::BusyCursor);
    });
}

void DirectoryList::showRead(std::uint64_t request, std::vector<std::string>& names,
                             std::error_code err) {
    if (request != request_)
        return; // overtaken by a newer read, which is still to come
    reading_ = false;
    viewport()->unsetCursor();
    // The highlight is what the user chose; it stays on its directory while that is listed.
    const std::string kept = highlighted();
    DirectoryLines lines(open_);
    lines.names = std::move(names);
    settingLines_ = true;
    lines_->show(std::move(lines));
    const std::optional<std::size_t> line = lines_->lines().lineOf(kept);
    highlightLine(line.value_or(lines_->lines().openLine()));
    settingLines_ = false;
    if (const std::string now = highlighted(); now != kept)
        emit highlightChanged(now);
    if (err)
        emit readFailed(
            fillText(uiText("Compare", "Unable to read directory %1\n%2"), {open_, err.message()}));
    emit linesRead();
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        emit backspacePressed();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit openRequested(highlighted());
        return;
    default:
        QListView::keyPressEvent(event);
    }
}

} // namespace quillfen
