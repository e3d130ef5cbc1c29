#include "views/PathCanvas.h"

#include "views/ViewStyle.h"
#include "widgets/WindowParts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double PickPx = 6;   // how near a click must be to a segment
constexpr double FitMarginPx = 24;
// Qt turns an arc into a few Bézier curves, which stay close to the circle
// only while it is of a screen's size; larger arcs are drawn as short chords.
constexpr double BezierArcLimitPx = 20000;

const QColor kPathColour(20, 40, 120);
const QColor kJoinColour(150, 150, 150);
const QColor kAxisColour(205, 205, 205);
const QColor kStartColour(0, 150, 60);

double degrees(double radians) { return radians * 180 / Pi; }

// The turn from `from` to `to` in the direction of `sweep`, in [0, 2π).
double turnAlong(double from, double to, double sweep)
{
    double t = std::fmod(sweep >= 0 ? to - from : from - to, 2 * Pi);
    if (t < 0)
        t += 2 * Pi;
    return t;
}

bool arcCovers(const Arc &a, double angle)
{
    return turnAlong(a.startAngle, angle, a.sweep) <= std::fabs(a.sweep);
}

// The smallest rectangle holding both. QRectF::united() would drop a rect
// of no width or height, such as that of a horizontal line or a point.
QRectF spanning(const QRectF &a, const QRectF &b)
{
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

QRectF boundsOf(const PathSegment &s)
{
    QRectF r = QRectF(QPointF(double(s.start.x), double(s.start.y)),
                      QPointF(double(s.end.x), double(s.end.y)))
                   .normalized();
    if (!s.isArc || s.arc.fault != ArcFault::None)
        return r;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double angle = quarter * Pi / 2;
        if (arcCovers(s.arc, angle)) {
            const QPointF p(s.arc.centreX + s.arc.radius * std::cos(angle),
                            s.arc.centreY + s.arc.radius * std::sin(angle));
            r = spanning(r, QRectF(p, p));
        }
    }
    return r;
}

double distanceToLine(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// The part of a line inside `clip`, so that far-off ends never reach the
// raster engine; false when none is.
bool clipLine(QPointF &a, QPointF &b, const QRectF &clip)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(),
                         clip.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + t0 * QPointF(dx, dy);
    b = start + t1 * QPointF(dx, dy);
    return true;
}

} // namespace

TPathCanvas::TPathCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbx_Path"));
    setMouseTracking(true);
    setMinimumSize(240, 180);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
}

void TPathCanvas::setSegments(std::vector<PathSegment> segments, int axisX, int axisY, bool keepView)
{
    m_segments = std::move(segments);
    m_axisX = axisX;
    m_axisY = axisY;
    m_bounds.clear();
    m_bounds.reserve(m_segments.size());
    m_extent = QRectF();
    for (const PathSegment &s : m_segments) {
        m_bounds.push_back(boundsOf(s));
        m_extent = m_bounds.size() == 1 ? m_bounds.back() : spanning(m_extent, m_bounds.back());
    }
    if (!keepView)
        m_userMoved = false;
    if (!m_userMoved)
        fitToWindow();
    update();
}

void TPathCanvas::setHighlightRow(int row)
{
    if (row == m_highlightRow)
        return;
    m_highlightRow = row;
    update();
}

std::vector<int> TPathCanvas::highlightedSegments() const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i].row == m_highlightRow)
            out.push_back(int(i));
    return out;
}

void TPathCanvas::fitToWindow()
{
    m_userMoved = false;
    const double w = std::max(1.0, width() - 2 * FitMarginPx);
    const double h = std::max(1.0, height() - 2 * FitMarginPx);
    if (m_segments.empty()) {
        m_scale = 1;
        m_centreX = m_centreY = 0;
    } else {
        const double bw = m_extent.width(), bh = m_extent.height();
        if (bw <= 0 && bh <= 0)
            m_scale = 1;
        else
            m_scale = std::min(bw > 0 ? w / bw : HUGE_VAL, bh > 0 ? h / bh : HUGE_VAL);
        m_centreX = m_extent.center().x();
        m_centreY = m_extent.center().y();
    }
    update();
}

QPointF TPathCanvas::toScreen(double x, double y, QSize size) const
{
    return QPointF(size.width() / 2.0 + (x - m_centreX) * m_scale,
                   size.height() / 2.0 - (y - m_centreY) * m_scale);
}

QPointF TPathCanvas::toScreen(double x, double y) const { return toScreen(x, y, size()); }

QPointF TPathCanvas::toWorld(const QPointF &pos) const
{
    return QPointF(m_centreX + (pos.x() - width() / 2.0) / m_scale,
                   m_centreY - (pos.y() - height() / 2.0) / m_scale);
}

QRectF TPathCanvas::visibleWorld(QSize size, double marginPx) const
{
    const double halfW = (size.width() / 2.0 + marginPx) / m_scale;
    const double halfH = (size.height() / 2.0 + marginPx) / m_scale;
    return QRectF(m_centreX - halfW, m_centreY - halfH, 2 * halfW, 2 * halfH);
}

int TPathCanvas::segmentAt(const QPointF &pos) const
{
    const QPointF w = toWorld(pos);
    const double reach = PickPx / m_scale;
    int best = -1;
    double bestPx = PickPx;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        if (!m_bounds[i].adjusted(-reach, -reach, reach, reach).contains(w))
            continue;
        const PathSegment &s = m_segments[i];
        const QPointF a = toScreen(double(s.start.x), double(s.start.y));
        const QPointF b = toScreen(double(s.end.x), double(s.end.y));
        double px;
        if (s.isArc && s.arc.fault == ArcFault::None) {
            const double angle = std::atan2(w.y() - s.arc.centreY, w.x() - s.arc.centreX);
            if (arcCovers(s.arc, angle))
                px = std::fabs(std::hypot(w.x() - s.arc.centreX, w.y() - s.arc.centreY) - s.arc.radius)
                   * m_scale;
            else
                px = std::min(std::hypot(pos.x() - a.x(), pos.y() - a.y()),
                              std::hypot(pos.x() - b.x(), pos.y() - b.y()));
        } else {
            px = distanceToLine(pos, a, b);
        }
        if (px <= bestPx) { // later segments are drawn on top
            bestPx = px;
            best = int(i);
        }
    }
    return best;
}

void TPathCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintScene(p, size());
}

void TPathCanvas::paintScene(QPainter &p, QSize size) const
{
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (m_segments.empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter,
                   QStringLiteral("这里没有可以画出的插补移动。"));
        return;
    }
    // The axes through the origin.
    p.setPen(QPen(kAxisColour, 1));
    const QPointF origin = toScreen(0, 0, size);
    if (origin.y() >= 0 && origin.y() <= size.height())
        p.drawLine(QPointF(0, origin.y()), QPointF(size.width(), origin.y()));
    if (origin.x() >= 0 && origin.x() <= size.width())
        p.drawLine(QPointF(origin.x(), 0), QPointF(origin.x(), size.height()));

    drawSegments(p, size);
    drawDecorations(p, size);
}

void TPathCanvas::drawSegments(QPainter &p, QSize size) const
{
    const QRectF view = visibleWorld(size, 8);
    const QRectF clip(-1000, -1000, size.width() + 2000, size.height() + 2000);
    QPainterPath moves, impossible, joins, highlighted, highlightedImpossible;
    auto line = [&](QPainterPath &path, const PathSegment &s) {
        QPointF a = toScreen(double(s.start.x), double(s.start.y), size);
        QPointF b = toScreen(double(s.end.x), double(s.end.y), size);
        if (a == b) { // an arc ending where it starts: a small cross
            path.moveTo(a + QPointF(-4, -4));
            path.lineTo(a + QPointF(4, 4));
            path.moveTo(a + QPointF(-4, 4));
            path.lineTo(a + QPointF(4, -4));
            return;
        }
        if (clipLine(a, b, clip)) {
            path.moveTo(a);
            path.lineTo(b);
        }
    };
    auto arc = [&](QPainterPath &path, const PathSegment &s) {
        const Arc &c = s.arc;
        const double rPx = c.radius * m_scale;
        if (rPx < BezierArcLimitPx) {
            const QPointF centre = toScreen(c.centreX, c.centreY, size);
            const QRectF box(centre.x() - rPx, centre.y() - rPx, 2 * rPx, 2 * rPx);
            path.arcMoveTo(box, degrees(c.startAngle));
            path.arcTo(box, degrees(c.startAngle), degrees(c.sweep));
            return;
        }
        // Chords short enough to stay within half a pixel of the circle.
        const double step = std::sqrt(4 / rPx);
        const int n = int(std::min(20000.0, std::ceil(std::fabs(c.sweep) / step)));
        for (int i = 0; i <= n; ++i) {
            const double angle = c.startAngle + c.sweep * i / n;
            const QPointF q = toScreen(c.centreX + c.radius * std::cos(angle),
                                       c.centreY + c.radius * std::sin(angle), size);
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
    };

    const PathSegment *before = nullptr;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const PathSegment &s = m_segments[i];
        // A jump from where the last move of this group ended: a move of
        // one of its axes by a single-axis command or by another group.
        if (before && before->end != s.start) {
            PathSegment join;
            join.start = before->end;
            join.end = s.start;
            const QRectF r = QRectF(QPointF(double(join.start.x), double(join.start.y)),
                                    QPointF(double(join.end.x), double(join.end.y)))
                                 .normalized();
            if (view.intersects(r.adjusted(-1, -1, 1, 1)))
                line(joins, join);
        }
        before = &s;
        if (!view.intersects(m_bounds[i].adjusted(-1, -1, 1, 1)))
            continue;
        const bool possible = !s.isArc || s.arc.fault == ArcFault::None;
        const bool lit = s.row == m_highlightRow;
        QPainterPath &path = possible ? (lit ? highlighted : moves)
                                      : (lit ? highlightedImpossible : impossible);
        if (possible && s.isArc)
            arc(path, s);
        else
            line(path, s);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kJoinColour, 1, Qt::DotLine));
    p.drawPath(joins);
    p.setPen(QPen(kPathColour, 1.5));
    p.drawPath(moves);
    p.setPen(QPen(errorColour(), 1.5, Qt::DashLine));
    p.drawPath(impossible);
    p.setPen(QPen(highlightColour(), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(highlighted);
    p.setPen(QPen(highlightColour(), 4, Qt::DashLine, Qt::FlatCap));
    p.drawPath(highlightedImpossible);
}

void TPathCanvas::drawDecorations(QPainter &p, QSize size) const
{
    // The start of the group's first move.
    const PathSegment &first = m_segments.front();
    const QPointF start = toScreen(double(first.start.x), double(first.start.y), size);
    p.setPen(QPen(kStartColour, 1.5));
    p.setBrush(kStartColour);
    p.drawEllipse(start, 4.5, 4.5);
    p.drawText(start + QPointF(7, -7), QStringLiteral("起点"));
    p.setBrush(Qt::NoBrush);

    // Which axis runs which way, in the lower left corner.
    const QFontMetrics fm(p.font());
    const QPointF corner(14, size.height() - 14);
    p.setPen(QPen(Qt::black, 1.2));
    const QPointF right = corner + QPointF(44, 0), up = corner + QPointF(0, -44);
    p.drawLine(corner, right);
    p.drawLine(corner, up);
    p.drawLine(right, right + QPointF(-5, -3));
    p.drawLine(right, right + QPointF(-5, 3));
    p.drawLine(up, up + QPointF(-3, 5));
    p.drawLine(up, up + QPointF(3, 5));
    p.drawText(right + QPointF(4, fm.ascent() / 2.0 - 1), QStringLiteral("第%1轴").arg(m_axisX));
    p.drawText(up + QPointF(-8, -5), QStringLiteral("第%1轴").arg(m_axisY));

    // A scale bar of a round number of pulses, about 100 pixels long.
    const double target = 100 / m_scale;
    const double decade = std::pow(10.0, std::floor(std::log10(target)));
    double pulses = decade;
    for (double f : {2.0, 5.0, 10.0})
        if (decade * f <= target)
            pulses = decade * f;
    if (pulses >= 1 && std::isfinite(pulses)) {
        const double px = pulses * m_scale;
        const QPointF end(size.width() - 14, size.height() - 14);
        const QPointF begin = end - QPointF(px, 0);
        p.drawLine(begin, end);
        p.drawLine(begin, begin + QPointF(0, -5));
        p.drawLine(end, end + QPointF(0, -5));
        const QString label = QStringLiteral("%1 脉冲").arg(QString::number(pulses, 'g', 12));
        p.drawText(QPointF(end.x() - fm.horizontalAdvance(label), end.y() - 8), label);
    }
}

void TPathCanvas::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const QPointF pos = event->position();
    const QPointF fixed = toWorld(pos);
    m_scale = std::clamp(m_scale * std::pow(1.25, steps), 1e-12, 1e4);
    m_centreX = fixed.x() - (pos.x() - width() / 2.0) / m_scale;
    m_centreY = fixed.y() + (pos.y() - height() / 2.0) / m_scale;
    m_userMoved = true;
    update();
    event->accept();
}

void TPathCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_panning = false;
    m_pressPos = event->position();
    m_pressCentreX = m_centreX;
    m_pressCentreY = m_centreY;
}

void TPathCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const QPointF w = toWorld(pos);
    emit pointerMoved(w.x(), w.y());
    if (m_pressed) {
        const QPointF moved = pos - m_pressPos;
        if (!m_panning && moved.manhattanLength() > 4) {
            m_panning = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (m_panning) {
            m_centreX = m_pressCentreX - moved.x() / m_scale;
            m_centreY = m_pressCentreY + moved.y() / m_scale;
            m_userMoved = true;
            update();
        }
        return;
    }
    const int hit = segmentAt(pos);
    if (hit >= 0 && m_describe)
        QToolTip::showText(event->globalPosition().toPoint(),
                           plainToolTip(m_describe(m_segments[std::size_t(hit)].row)), this);
    else
        QToolTip::hideText();
}

void TPathCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_panning) {
        m_panning = false;
        unsetCursor();
        return;
    }
    const int hit = segmentAt(event->position());
    if (hit >= 0)
        emit segmentClicked(m_segments[std::size_t(hit)].row);
}

void TPathCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_userMoved)
        fitToWindow();
}
