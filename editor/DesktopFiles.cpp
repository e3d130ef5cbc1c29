#include "editor/DesktopFiles.h"

#include "editor/ProjectActions.h"
#include "editor/main.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// The one local file a drag carries, or an empty string.
QString draggedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return QString();
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    return urls.first().toLocalFile();
}

// Opens once the current event is over.
void openSoon(TMainFrm &main, const QString &path)
{
    QTimer::singleShot(0, &main, [&main, path] { main.openProject(path); });
}

class ProjectDropTarget : public QObject
{
public:
    explicit ProjectDropTarget(TMainFrm &main) : QObject(&main), m_main(main) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_main)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (acceptAsCopy(drag))
                return true;
            drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (!acceptAsCopy(drop)) {
                drop->ignore();
                return true;
            }
            openSoon(m_main, draggedFile(drop->mimeData()));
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
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return true;
    }

    TMainFrm &m_main;
};

} // namespace

void acceptProjectDrops(TMainFrm &main)
{
    main.setAcceptDrops(true);
    main.installEventFilter(new ProjectDropTarget(main));
}

void openStartupFiles(TMainFrm &main, const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    if (arguments.size() == 1) {
        openSoon(main, arguments.first());
        return;
    }
    const int count = int(arguments.size());
    QTimer::singleShot(0, &main, [&main, count] {
        warnAboutProjectFile(&main, QStringLiteral("一次只能打开一个工程文件，命令行给出了 %1 个，一个也没有打开。")
                                        .arg(count));
    });
}
