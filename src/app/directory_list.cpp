#include "app/directory_list.h"

#include "app/layout.h"
#include "app/pictures.h"
#include "compare/paths.h"
#include "compare/rows.h"
#include "platform/user_error.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace quillfen {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;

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

// The components of an absolute directory: "/a/b" -> "/", "/a", "/a/b".
std::vector<std::string> chainOf(const std::string& dir) {
    std::vector<std::string> chain{"/"};
    for (std::size_t p = 1; p <= dir.size(); ++p)
        if (p == dir.size() || dir[p] == '/')
            if (p > 1)
                chain.push_back(dir.substr(0, p));
    return chain;
}

QString shown(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace

DirectoryList::DirectoryList(int tag, SubdirectoryReader& reader, QWidget* parent)
    : QListWidget(parent), tag_(tag), reader_(reader) {
    setObjectName(tag == kLeft ? "Dir1" : "Dir2");
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setIconSize({16, 14});
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item != nullptr)
            emit highlightChanged(pathOf(item));
    });
    // Only a double click opens, whatever the style's idea of activation.
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { emit openRequested(pathOf(item)); });
}

std::string DirectoryList::pathOf(const QListWidgetItem* item) {
    return item->data(kPathRole).toByteArray().toStdString();
}

std::string DirectoryList::highlighted() const {
    const QListWidgetItem* item = currentItem();
    return item != nullptr ? pathOf(item) : open_;
}

void DirectoryList::openDirectory(const std::string& directory) {
    std::vector<std::string> names;
    if (const std::error_code err = reader_.list(directory, names))
        throw UserError("Unable to open directory " + directory + "\n" + err.message());
    // Visible names first, then hidden ones; each group by name without regard to case.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const bool ha = a[0] == '.', hb = b[0] == '.';
        if (ha != hb)
            return hb;
        if (const int c = compareMatchKeys(a, b); c != 0)
            return c < 0;
        return a < b;
    });

    const QSignalBlocker block(this);
    clear();
    const std::vector<std::string> chain = chainOf(directory);
    for (std::size_t level = 0; level < chain.size(); ++level) {
        const std::string& path = chain[level];
        const std::size_t slash = path.rfind('/');
        auto* item = new QListWidgetItem(
            openFolderPicture(), level == 0 ? QStringLiteral("/") : shown(path.substr(slash + 1)),
            this);
        item->setData(kPathRole, QByteArray::fromStdString(path));
        item->setData(kLevelRole, int(level));
    }
    QListWidgetItem* openItem = item(count() - 1);
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(closedFolderPicture(), shown(name), this);
        item->setData(kPathRole, QByteArray::fromStdString(joinPath(directory, name)));
        item->setData(kLevelRole, int(chain.size()));
    }
    open_ = directory;
    setCurrentItem(openItem);
    scrollToItem(openItem, QAbstractItemView::PositionAtTop);
    emit highlightChanged(open_);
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
        QListWidget::keyPressEvent(event);
    }
}

} // namespace quillfen
