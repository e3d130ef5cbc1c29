/*
 * Takes a project path from a drop on the window or from the command line and hands it to the
 * caller's open function. Neither route opens at once: both post the work to the event loop, so a
 * drop has been answered before the open begins. An event filter on the window does the drag
 * handling.
 */
#include "mainwindow/OpenFromDesktop.h"

#include "mainwindow/ProjectActions.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <utility>

namespace {

// The one local file a drag carries, or an empty string.
QString draggedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    const QList<QUrl> urls = mime->urls();
    // Two files, or a web link, give the empty string, which acceptAsCopy treats as a refusal.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    return urls.first().toLocalFile();
}

// Opens once the current event is over.
void openSoon(QWidget &window, const OpenProject &open, const QString &path)
{
    // The window is the timer's context, so nothing opens if it is destroyed first. The function
    // and path are copied because the caller's own may be gone by then.
    QTimer::singleShot(0, &window, [open, path] { open(path); });
}

class ProjectDropTarget : public QObject
{
public:
    ProjectDropTarget(QWidget &window, OpenProject open)
        : QObject(&window), m_window(window), m_open(std::move(open))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (acceptAsCopy(drag))
                return true;
            drag->ignore();
            // A refused drag also ends here, so the window's own handlers do not see it.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!acceptAsCopy(drop)) {
                drop->ignore();
                return true;
            }
            openSoon(m_window, m_open, draggedFile(drop->mimeData()));
            return true;
        }
        default:
            return false;
        }
    }

private:
    static bool acceptAsCopy(QDropEvent *event)
    {
        if (draggedFile(event->mimeData()).isEmpty()
            || !(event->possibleActions() & Qt::CopyAction))
            return false;
        // The source may propose a move; setting the action before accepting tells it that only a
        // copy was made.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }

    QWidget &m_window;
    OpenProject m_open;
};

} // namespace

void acceptProjectDrops(QWidget &window, OpenProject open)
{
    window.setAcceptDrops(true);
    // The window is the filter's parent and deletes it, so the filter's reference to the window
    // holds for its whole life.
    window.installEventFilter(new ProjectDropTarget(window, std::move(open)));
}

void openStartupFiles(QWidget &window, const OpenProject &open, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    if (arguments.size() == 1) {
        openSoon(window, open, arguments.first());
        return;
    }
    const int count = int(arguments.size());
    QTimer::singleShot(0, &window, [&window, count] {
        warnAboutProjectFile(&window, QStringLiteral("一次只能打开一个工程文件，命令行给出了 %1 个，一个也没有打开。")
                                        .arg(count));
    });
}
