/*
 * Shows the path of two chosen axes and, over it, the part already travelled and the machine at
 * the current time. A change of axes or playback goes through rebuild, which works the path out on
 * the spot, while setPicture accepts one made beforehand; both end in showPath, which fills the
 * canvas and drops the cached image. setTime merely stores the time and asks for a repaint, during
 * which the canvas calls drawMachine as its overlay. The canvas's segments and m_ends belong
 * together index by index, so they have to be replaced together.
 */
#include "views/PlayerPath.h"

#include "views/PathCanvas.h"
#include "views/PathPreviewFrm.h"
#include "views/ViewStyle.h"
#include "widgets/Accessible.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGoneColour(20, 20, 20);
const QColor kMachineColour(220, 30, 30);

void drawSegment(QPainter &p, const PathMapping &m, const PathSegment &s)
{
    if (!s.isArc) {
        p.drawLine(m.toPixel(double(s.start.x), double(s.start.y)), m.toPixel(double(s.end.x), double(s.end.y)));
        return;
    }
    // Angles count counter-clockwise with y up in the plane, as on screen.
    const QPointF c = m.toPixel(s.arc.centreX, s.arc.centreY);
    // The radius becomes pixels and the arc is given by its bounding square: radius 10 at scale 2
    // with its centre at pixel (50, 50) gives a square of side 40 from (30, 30). Qt wants degrees,
    // so a sweep of Pi/2 turns into 90.
    const double r = s.arc.radius * m.scale;
    QPainterPath path(m.toPixel(double(s.start.x), double(s.start.y)));
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), s.arc.startAngle * 180 / Pi, s.arc.sweep * 180 / Pi);
    p.drawPath(path);
}

// Compared exactly on purpose: after even a slight pan or zoom the cached image would no longer
// lie on the path beneath it.
bool sameMapping(const PathMapping &a, const PathMapping &b)
{
    return a.scale == b.scale && a.anchorX == b.anchorX && a.anchorY == b.anchorY && a.anchorPx == b.anchorPx;
}

} // namespace

TPlayerPathView::TPlayerPathView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlayerPath"));
    cbb_AxisX = new QComboBox(this);
    cbb_AxisX->setObjectName(QStringLiteral("cbb_AxisX"));
    setSpokenName(cbb_AxisX, QStringLiteral("横轴"));
    cbb_AxisY = new QComboBox(this);
    cbb_AxisY->setObjectName(QStringLiteral("cbb_AxisY"));
    setSpokenName(cbb_AxisY, QStringLiteral("纵轴"));
    for (int axis = 0; axis < int(offers::Axes.size()); ++axis) {
        cbb_AxisX->addItem(QStringLiteral("第%1轴").arg(axis));
        cbb_AxisY->addItem(QStringLiteral("第%1轴").arg(axis));
    }
    cbb_AxisY->setCurrentIndex(1);
    // Connected only after filling and preselecting, because adding the first item already changes
    // a box's current index, and rebuild would then use the label and canvas before they exist.
    for (QComboBox *c : {cbb_AxisX, cbb_AxisY})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { rebuild(false); });
    lbl_PathNotice = new QLabel(this);
    lbl_PathNotice->setObjectName(QStringLiteral("lbl_PathNotice"));
    pbx_Path = new TPathCanvas(this);
    pbx_Path->setObjectName(QStringLiteral("pbx_PlayerPath"));
    setSpokenName(pbx_Path, QStringLiteral("机器的路径"));
    pbx_Path->setEmptyText(QStringLiteral("这两个轴在程序的一遍中不移动。"));
    pbx_Path->setOverlay([this](QPainter &p, const PathMapping &m, QSize size) { drawMachine(p, m, size); });
    connect(pbx_Path, &TPathCanvas::segmentClicked, this, &TPlayerPathView::rowClicked);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("横轴"), this));
    bar->addWidget(cbb_AxisX);
    bar->addWidget(new QLabel(QStringLiteral("纵轴"), this));
    bar->addWidget(cbb_AxisY);
    bar->addWidget(lbl_PathNotice, 1);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(bar);
    column->addWidget(pbx_Path, 1);
}

int TPlayerPathView::axisX() const { return cbb_AxisX->currentIndex(); }
int TPlayerPathView::axisY() const { return cbb_AxisY->currentIndex(); }

void TPlayerPathView::setAxes(int x, int y)
{
    // With the signals held back, the two changes cause one rebuild instead of a first one for a
    // half-changed pair of axes.
    const QSignalBlocker quietX(cbb_AxisX), quietY(cbb_AxisY);
    cbb_AxisX->setCurrentIndex(x);
    cbb_AxisY->setCurrentIndex(y);
    rebuild(false);
}

void TPlayerPathView::setPlayback(const Playback *playback)
{
    m_playback = playback;
    rebuild(true);
}

void TPlayerPathView::rebuild(bool keepView)
{
    std::vector<PathSegment> segments;
    bool stopped = false;
    if (m_playback)
        segments = m_playback->pathOf(axisX(), axisY(), TPathPreviewFrm::SegmentLimit, m_ends, &stopped);
    else
        m_ends.clear();
    showPath(std::move(segments), stopped, keepView);
}

void TPlayerPathView::setPicture(const Playback *playback, int x, int y, std::vector<PathSegment> path,
                                 std::vector<double> ends, bool stopped)
{
    m_playback = playback;
    // The path was worked out for x and y. If the boxes now show other axes, it is discarded and
    // the right one is worked out here.
    if (x != axisX() || y != axisY()) { // chosen anew meanwhile
        rebuild(true);
        return;
    }
    m_ends = std::move(ends);
    showPath(std::move(path), stopped, true);
}

void TPlayerPathView::showPath(std::vector<PathSegment> path, bool stopped, bool keepView)
{
    lbl_PathNotice->setText(stopped ? QStringLiteral("只画出前%1段。").arg(TPathPreviewFrm::SegmentLimit) : QString());
    // drawMachine compares size, mapping and count but can't tell one path from another, so the
    // image of the old path has to go here.
    m_gone = QImage();
    m_goneCount = 0;
    pbx_Path->setSegments(std::move(path), axisX(), axisY(), keepView);
}

void TPlayerPathView::setTime(double t)
{
    m_time = t;
    pbx_Path->update();
}

void TPlayerPathView::setHighlightRow(int row) { pbx_Path->setHighlightRow(row); }

// Binary search, so m_ends must be ascending. A segment ending exactly now counts as gone: ends 1,
// 2, 4 at time 2 give 2.
std::size_t TPlayerPathView::segmentsGone() const
{
    return std::size_t(std::upper_bound(m_ends.begin(), m_ends.end(), m_time) - m_ends.begin());
}

void TPlayerPathView::drawMachine(QPainter &p, const PathMapping &m, QSize size)
{
    if (!m_playback || m_ends.empty())
        return;
    const std::vector<PathSegment> &segments = pbx_Path->segments();
    const std::size_t gone = std::min(segmentsGone(), segments.size());
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // The image is kept in device pixels to stay sharp on scaled screens: 400 x 300 at ratio 1.5
    // needs 600 x 450. Setting the same ratio on it lets the drawing below go on in logical
    // coordinates.
    const QSize pixels = size * ratio;
    // Going back, a new view or a new size: drawn afresh; going on, only
    // the segments gone since are added.
    if (m_gone.size() != pixels || !sameMapping(m, m_goneMapping) || gone < m_goneCount) {
        m_gone = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_gone.setDevicePixelRatio(ratio);
        m_gone.fill(Qt::transparent);
        m_goneCount = 0;
        m_goneMapping = m;
    }
    if (gone > m_goneCount) {
        // With 40 segments in the image and 43 gone, just 40, 41 and 42 are drawn, which keeps a
        // frame cheap on a long path.
        QPainter q(&m_gone);
        q.setRenderHint(QPainter::Antialiasing, true);
        q.setPen(QPen(kGoneColour, 2.5, Qt::SolidLine, Qt::RoundCap));
        for (std::size_t i = m_goneCount; i < gone; ++i)
            drawSegment(q, m, segments[i]);
        m_goneCount = gone;
    }
    p.drawImage(QPointF(0, 0), m_gone);

    const AxisState x = m_playback->axis(axisX(), m_time);
    const AxisState y = m_playback->axis(axisY(), m_time);
    const QPointF at = m.toPixel(x.position, y.position);
    // The segment under way, from its start to the machine.
    if (gone < segments.size() && (gone == 0 || m_ends[gone - 1] <= m_time)) {
        // Painted directly and not into the image, since its end moves with the machine and would
        // leave stale strokes there.
        const PathSegment &s = segments[gone];
        p.setPen(QPen(kGoneColour, 2.5, Qt::SolidLine, Qt::RoundCap));
        if (m_time > (gone == 0 ? 0 : m_ends[gone - 1]))
            p.drawLine(m.toPixel(double(s.start.x), double(s.start.y)), at);
    }
    // The direction of travel: the speeds' direction, or that of the last way gone.
    double dx = x.speed, dy = y.speed;
    // Standing still, the arrow takes the line from start to end of the last finished segment.
    // Before the first one is finished there is no direction, and the arrow is left out.
    if (dx == 0 && dy == 0 && gone > 0) {
        const PathSegment &s = segments[gone - 1];
        dx = double(s.end.x - s.start.x);
        dy = double(s.end.y - s.start.y);
    }
    p.setPen(QPen(kMachineColour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 7, 7);
    const double length = std::hypot(dx, dy);
    if (length > 0) {
        // Unit vector in screen terms: speeds 3 and 4 have length 5 and give (0.6, -0.8), up and
        // to the right. The arrow then has the same size at any speed.
        const QPointF u(dx / length, -dy / length); // y points down on screen
        const QPointF tip = at + u * 22;
        // Perpendicular to u, it spreads the head 4 pixels to either side, 8 pixels behind the
        // tip. The shaft starts 7 pixels out, at the circle's edge.
        const QPointF n(-u.y(), u.x());
        p.drawLine(at + u * 7, tip);
        p.setBrush(kMachineColour);
        p.drawPolygon(QPolygonF{tip, tip - u * 8 + n * 4, tip - u * 8 - n * 4});
    }
}
