/*
 * An event filter on the view's viewport answers drag and drop events before the view sees them.
 * While a drag hovers, its URI list is parsed again on each move, and it is accepted only if that
 * gives a local path. On the drop the list is parsed once more, the first path is looked up on
 * disk, and the resulting directory goes to the callback.
 */
#include "app/directory_drop.h"

#include "compare/dropped_paths.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>

#include <sys/stat.h>

namespace quillfen {

namespace {

// The paths are read from the URI list's own bytes: QUrl would turn a name that is not
// UTF-8 into replacement characters.
std::vector<std::string> droppedPaths(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat("text/uri-list"))
        return {};
    const QByteArray list = data->data("text/uri-list");
    // A file URI may name a host, so this machine's own name is passed along for the parser to
    // compare.
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    return localPathsOfUriList(std::string_view(list.constData(), std::size_t(list.size())),
                               std::string_view(host.constData(), std::size_t(host.size())));
}

class DirectoryDrop final : public QObject {
public:
    DirectoryDrop(QObject* parent, std::function<void(const std::string&)> open)
        : QObject(parent), open_(std::move(open)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (droppedPaths(drag->mimeData()).empty()) {
                drag->ignore();
            } else {
                // Nothing is moved or copied: the directory is only opened.
                drag->setDropAction(Qt::LinkAction);
                drag->accept();
            }
            // Returning true ends the handling here, for refused drags too; otherwise the view
            // would go on to judge the drag by its model.
            return true;
        }
        case QEvent::DragLeave:
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<std::string> paths = droppedPaths(drop->mimeData());
            if (paths.empty()) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::LinkAction);
            drop->accept();
            struct stat st;
            // A link to a directory opens as that directory, as the lists show it.
            const bool isDirectory = ::stat(paths.front().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            // Further paths are ignored. When stat fails, isDirectory is false and the path is
            // treated like a file: /a/b.txt means /a.
            open_(directoryOfDrop(paths.front(), isDirectory));
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const std::string&)> open_;
};

} // namespace

void acceptDirectoryDrops(QAbstractItemView* view, std::function<void(const std::string&)> open) {
    view->setDragDropMode(QAbstractItemView::DropOnly);
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    // Drag events of a scroll area arrive at its viewport, so the filter sits there; the view as
    // parent deletes it.
    view->viewport()->installEventFilter(new DirectoryDrop(view, std::move(open)));
}

} // namespace quillfen
