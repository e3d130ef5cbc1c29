#include "editor/Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

#include <initializer_list>

// The counts come from the build, which lists the picture files it
// compiles in (resources/CMakeLists.txt).
static_assert(CORVANE_MAIN_PICTURES >= 3, "the system toolbar uses pictures 0 to 2");
static_assert(CORVANE_MOTION_PICTURES >= 74, "the motion toolbar uses pictures up to 73");

namespace {

// Each picture is drawn on a 32 x 32 grid; the larger renderings keep it
// sharp on high-density screens, in the task bar and in window lists.
QIcon renderIcon(const QString &resource, std::initializer_list<int> sizes)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    for (int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon listPicture(const char *list, int count, int index)
{
    if (index < 0 || index >= count)
        return {};
    const QString resource = QStringLiteral(":/pictures/%1_%2.svg")
                                 .arg(QLatin1String(list))
                                 .arg(index, 2, 10, QLatin1Char('0'));
    return renderIcon(resource, {32, 64});
}

} // namespace

QIcon il_Main(int index) { return listPicture("main", CORVANE_MAIN_PICTURES, index); }
QIcon il_Motion(int index) { return listPicture("motion", CORVANE_MOTION_PICTURES, index); }
int il_MainCount() { return CORVANE_MAIN_PICTURES; }
int il_MotionCount() { return CORVANE_MOTION_PICTURES; }

QIcon applicationIcon()
{
    return renderIcon(QStringLiteral(":/corvane3.svg"), {16, 24, 32, 48, 64, 128, 256});
}
