#include "mainwindow/Pictures.h"

#include "widgets/IconCache.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>


// The counts come from the build, which lists the picture files it
// compiles in (resources/CMakeLists.txt).
static_assert(CORVANE_MAIN_PICTURES >= 3, "the system toolbar uses pictures 0 to 2");
static_assert(CORVANE_MOTION_PICTURES >= 74, "the motion toolbar uses pictures up to 73");

namespace {

void renderSvg(QSvgRenderer &renderer, QPixmap &pixmap)
{
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
}

// Draws a picture at the size it is asked for, when it is first asked for,
// and keeps that rendering. A toolbar at start-up asks for 32 x 32 only;
// larger renderings for dense screens cost nothing until a screen wants them.
class SvgPictureEngine : public QIconEngine
{
public:
    explicit SvgPictureEngine(QString resource) : m_resource(std::move(resource)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const quint64 key = (quint64(size.width()) << 32) | quint64(size.height());
        auto it = m_normal.constFind(key);
        if (it == m_normal.constEnd()) {
            QPixmap drawn(size);
            QSvgRenderer renderer(m_resource);
            if (renderer.isValid())
                renderSvg(renderer, drawn);
            else
                drawn = QPixmap();
            it = m_normal.insert(key, drawn);
        }
        if (mode == QIcon::Normal || mode == QIcon::Active || it->isNull())
            return *it;
        QStyleOption option;
        return QApplication::style()->generatedIconPixmap(mode, *it, &option);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new SvgPictureEngine(m_resource); }
    QString key() const override { return QStringLiteral("CorvaneSvgPicture"); }
    bool isNull() override { return false; }

private:
    QString m_resource;
    QHash<quint64, QPixmap> m_normal;
};

QIcon listPicture(const char *list, int count, int index)
{
    if (index < 0 || index >= count)
        return {};
    const QString resource = QStringLiteral(":/pictures/%1_%2.svg")
                                 .arg(QLatin1String(list))
                                 .arg(index, 2, 10, QLatin1Char('0'));
    if (!QFile::exists(resource))
        return {};
    // Buttons that share a number share one picture, and so its renderings.
    return cachedIcon(resource.toLatin1().constData(),
                      [&] { return QIcon(new SvgPictureEngine(resource)); });
}

} // namespace

QIcon il_Main(int index) { return listPicture("main", CORVANE_MAIN_PICTURES, index); }
QIcon il_Motion(int index) { return listPicture("motion", CORVANE_MOTION_PICTURES, index); }
int il_MainCount() { return CORVANE_MAIN_PICTURES; }
int il_MotionCount() { return CORVANE_MOTION_PICTURES; }

QIcon applicationIcon()
{
    return cachedIcon("application", [] {
        return QIcon(new SvgPictureEngine(QStringLiteral(":/corvane3.svg")));
    });
}
