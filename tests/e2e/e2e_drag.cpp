// A drag source for the end-to-end test, standing in for a file manager:
//   e2e_drag FILE
// shows a small window captioned "e2e-drag"; a press of the mouse's left
// button in it starts a drag of FILE, offered as copy or move as a file
// manager offers it, over the X server's own drag-and-drop protocol (XDND).
// When the button is let go it prints what the target took the drop as,
// "copy", "move" or "ignore", and ends two seconds later, once the target
// has read the file's name. Without a press in 60 s it ends with status 1.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget
{
public:
    explicit DragSource(const QString &file) : m_file(file)
    {
        setWindowTitle(QStringLiteral("e2e-drag"));
        setFixedSize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_started)
            return;
        m_started = true;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(m_file)});
        drag->setMimeData(mime);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        const char *name = done == Qt::CopyAction ? "copy" : done == Qt::MoveAction ? "move" : "ignore";
        std::printf("%s\n", name);
        std::fflush(stdout);
        // The target asks for the file's name once the drop is over, as a
        // file manager stays to answer it: stay a moment before ending.
        QTimer::singleShot(2000, qApp, &QCoreApplication::quit);
    }

private:
    QString m_file;
    bool m_started = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: e2e_drag FILE\n");
        return 2;
    }
    DragSource source(args.at(1));
    source.move(1100, 40);
    source.show();
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
