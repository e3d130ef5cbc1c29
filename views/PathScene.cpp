#include "views/PathScene.h"

#include "views/ViewStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// Drawn around the area asked for, so that the ends of a thick line or a
// cross just outside it still show inside.
constexpr double MarginPx = 8;
// Qt turns an arc into a few Bézier curves, which stay close to the circle
// only while it is of a screen's size; larger arcs are drawn as short chords.
constexpr double BezierArcLimitPx = 20000;
// Lines are cut this far outside the area, so that far-off ends never reach
// the raster engine.
constexpr double ClipPx = 1000;
// How often a drawing looks whether it is still wanted.
constexpr int CancelCheckEvery = 256;

const QColor kPathColour(20, 40, 120);
const QColor kJoinColour(150, 150, 150);
const QColor kAxisColour(205, 205, 205);

QPen jumpPen() { return QPen(kJoinColour, 1, Qt::DotLine); }
QPen movePen() { return QPen(kPathColour, 1.5); }
QPen impossiblePen() { return QPen(errorColour(), 1.5, Qt::DashLine); }
QPen highlightPen() { return QPen(highlightColour(), 4, Qt::SolidLine, Qt::RoundCap); }
QPen highlightImpossiblePen() { return QPen(highlightColour(), 4, Qt::DashLine, Qt::FlatCap); }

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

bool possible(const PathSegment &s) { return !s.isArc || s.arc.fault == ArcFault::None; }

// The smallest rectangle holding both. QRectF::united() would drop a rect
// of no width or height, such as that of a horizontal line or a point.
QRectF spanning(const QRectF &a, const QRectF &b)
{
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

QRectF lineBounds(PlanePoint a, PlanePoint b)
{
    return QRectF(QPointF(double(a.x), double(a.y)), QPointF(double(b.x), double(b.y))).normalized();
}

QRectF boundsOf(const PathSegment &s)
{
    QRectF r = lineBounds(s.start, s.end);
    if (!s.isArc || s.arc.fault != ArcFault::None)
        return r;
    // The points of the circle furthest right, up, left and down.
    constexpr double Across[4] = {1, 0, -1, 0};
    constexpr double Up[4] = {0, 1, 0, -1};
    for (int quarter = 0; quarter < 4; ++quarter) {
        if (arcCovers(s.arc, quarter * Pi / 2)) {
            const QPointF p(s.arc.centreX + s.arc.radius * Across[quarter],
                            s.arc.centreY + s.arc.radius * Up[quarter]);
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
// raster engine; false when none is. The start moves on by whole periods of
// the pen's dashes only, so the dashes stand where they would unclipped,
// whichever part of the picture is drawn.
bool clipLine(QPointF &a, QPointF &b, const QRectF &clip, double dashPeriodPx)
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
    const double length = std::hypot(dx, dy);
    if (dashPeriodPx > 0 && t0 > 0 && length > 0)
        t0 = std::floor(t0 * length / dashPeriodPx) * dashPeriodPx / length;
    const QPointF start = a;
    a = start + t0 * QPointF(dx, dy);
    b = start + t1 * QPointF(dx, dy);
    return true;
}

double dashPeriodPx(const QPen &pen)
{
    if (pen.style() == Qt::SolidLine)
        return 0;
    double sum = 0;
    for (qreal d : pen.dashPattern())
        sum += d;
    return sum * std::max(1.0, pen.widthF());
}

// Identical moves draw the same picture: only the first is drawn, so that a
// loop over the same moves costs one run, and the edges of its lines are not
// blended over themselves a thousand times.
bool sameShape(const PathSegment &a, const PathSegment &b)
{
    return a.start == b.start && a.end == b.end && a.isArc == b.isArc
        && (!a.isArc
            || (a.arc.fault == b.arc.fault && a.arc.centreX == b.arc.centreX && a.arc.centreY == b.arc.centreY
                && a.arc.radius == b.arc.radius && a.arc.startAngle == b.arc.startAngle
                && a.arc.sweep == b.arc.sweep));
}

quint64 shapeHash(const PathSegment &s, int row)
{
    quint64 h = 0x9e3779b97f4a7c15ULL;
    for (quint64 v : {quint64(s.start.x), quint64(s.start.y), quint64(s.end.x), quint64(s.end.y),
                      quint64(s.isArc), quint64(qint64(row))}) {
        h ^= v;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
    }
    return h;
}

// The moves met so far, by shape (and row, for the rows' highlights): an
// open-addressing table, as a set of nodes would cost more than the drawing.
class ShapesSeen
{
public:
    ShapesSeen(const std::vector<PathSegment> &all, std::size_t expected, bool byRow)
        : m_all(all), m_byRow(byRow)
    {
        std::size_t n = 16;
        while (n < 2 * expected)
            n *= 2;
        m_slots.assign(n, Slot{0, -1});
    }
    // True the first time a shape is met.
    bool firstOf(int index)
    {
        const PathSegment &s = m_all[std::size_t(index)];
        const quint64 h = shapeHash(s, m_byRow ? s.row : 0);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.index < 0) {
                slot = Slot{h, index};
                return true;
            }
            // The hash first: most moves meet none of their shape.
            if (slot.hash != h)
                continue;
            const PathSegment &o = m_all[std::size_t(slot.index)];
            if (sameShape(s, o) && (!m_byRow || s.row == o.row))
                return false;
        }
    }

private:
    struct Slot
    {
        quint64 hash;
        int index;
    };
    const std::vector<PathSegment> &m_all;
    bool m_byRow;
    std::vector<Slot> m_slots;
};

// Adds one move to a path of its own, in pixels of `m`.
class SegmentPainter
{
public:
    SegmentPainter(const PathMapping &m, const QRectF &area) : m_map(m), m_clip(area.adjusted(-ClipPx, -ClipPx, ClipPx, ClipPx)) {}

    void line(QPainterPath &path, PlanePoint start, PlanePoint end, double dashPeriod) const
    {
        QPointF a = m_map.toPixel(double(start.x), double(start.y));
        QPointF b = m_map.toPixel(double(end.x), double(end.y));
        if (a == b) { // an arc ending where it starts: a small cross
            path.moveTo(a + QPointF(-4, -4));
            path.lineTo(a + QPointF(4, 4));
            path.moveTo(a + QPointF(-4, 4));
            path.lineTo(a + QPointF(4, -4));
            return;
        }
        if (clipLine(a, b, m_clip, dashPeriod)) {
            path.moveTo(a);
            path.lineTo(b);
        }
    }

    void arc(QPainterPath &path, const Arc &c) const
    {
        const double rPx = c.radius * m_map.scale;
        if (rPx < BezierArcLimitPx) {
            const QPointF centre = m_map.toPixel(c.centreX, c.centreY);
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
            const QPointF q = m_map.toPixel(c.centreX + c.radius * std::cos(angle),
                                            c.centreY + c.radius * std::sin(angle));
            if (i == 0)
                path.moveTo(q);
            else
                path.lineTo(q);
        }
    }

    void segment(QPainterPath &path, const PathSegment &s, double dashPeriod) const
    {
        if (possible(s) && s.isArc)
            arc(path, s.arc);
        else
            line(path, s.start, s.end, dashPeriod);
    }

private:
    const PathMapping &m_map;
    QRectF m_clip;
};

} // namespace

QRectF PathMapping::planeRect(const QRectF &px, double marginPx) const
{
    const QRectF wide = px.adjusted(-marginPx, -marginPx, marginPx, marginPx);
    return QRectF(toPlane(wide.bottomLeft()), toPlane(wide.topRight()));
}

PathScene::PathScene(std::vector<PathSegment> segments) : m_segments(std::move(segments))
{
    const std::size_t n = m_segments.size();
    m_bounds.reserve(n);
    ShapesSeen drawn(m_segments, n, false), drawnOfRow(m_segments, n, true);
    // A jump from where the last move of this group ended: a move of one of
    // its axes by a single-axis command or by another group.
    std::vector<PathSegment> jumps;
    for (std::size_t i = 1; i < n; ++i)
        if (m_segments[i - 1].end != m_segments[i].start) {
            PathSegment jump;
            jump.start = m_segments[i - 1].end;
            jump.end = m_segments[i].start;
            jumps.push_back(jump);
        }
    ShapesSeen jumpsSeen(jumps, jumps.size(), false);
    for (std::size_t i = 0; i < jumps.size(); ++i)
        if (jumpsSeen.firstOf(int(i)))
            m_jumps.push_back({jumps[i].start, jumps[i].end, lineBounds(jumps[i].start, jumps[i].end)});

    std::vector<std::pair<int, int>> byRow;
    for (std::size_t i = 0; i < n; ++i) {
        m_bounds.push_back(boundsOf(m_segments[i]));
        m_extent = i == 0 ? m_bounds.back() : spanning(m_extent, m_bounds.back());
        if (drawn.firstOf(int(i)))
            m_drawn.push_back(int(i));
        if (drawnOfRow.firstOf(int(i)))
            byRow.emplace_back(m_segments[i].row, int(i));
    }
    // By row, each row's moves in the order they run: counted out by row
    // when the rows are few beside the moves, as they are in a loop.
    const int lastRow = byRow.empty() ? 0 : std::max_element(byRow.begin(), byRow.end())->first;
    if (lastRow >= 0 && std::size_t(lastRow) <= 4 * byRow.size()) {
        std::vector<int> start(std::size_t(lastRow) + 2, 0);
        for (const auto &r : byRow)
            ++start[std::size_t(r.first) + 1];
        for (std::size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        m_rowOrder.resize(byRow.size());
        for (const auto &r : byRow)
            m_rowOrder[std::size_t(start[std::size_t(r.first)]++)] = r.second;
    } else {
        std::sort(byRow.begin(), byRow.end());
        m_rowOrder.reserve(byRow.size());
        for (const auto &r : byRow)
            m_rowOrder.push_back(r.second);
    }
}

std::pair<const int *, const int *> PathScene::segmentsOfRow(int row) const
{
    const int *begin = m_rowOrder.data();
    const int *end = begin + m_rowOrder.size();
    const int *lo = std::lower_bound(begin, end, row,
                                     [this](int i, int r) { return m_segments[std::size_t(i)].row < r; });
    const int *hi = std::upper_bound(lo, end, row,
                                     [this](int r, int i) { return r < m_segments[std::size_t(i)].row; });
    return {lo, hi};
}

std::size_t PathScene::countAll(Layer layer, int row) const
{
    if (layer == Layer::Highlight) {
        const auto [lo, hi] = segmentsOfRow(row);
        return std::size_t(hi - lo);
    }
    return m_drawn.size() + m_jumps.size();
}

std::size_t PathScene::countIn(const PathMapping &m, const QRectF &area, Layer layer, int row) const
{
    const QRectF view = m.planeRect(area, MarginPx);
    const auto near = [&view](const QRectF &r) { return view.intersects(r.adjusted(-1, -1, 1, 1)); };
    std::size_t n = 0;
    if (layer == Layer::Highlight) {
        const auto [lo, hi] = segmentsOfRow(row);
        for (const int *i = lo; i != hi; ++i)
            n += near(m_bounds[std::size_t(*i)]) ? 1 : 0;
        return n;
    }
    for (const Jump &j : m_jumps)
        n += near(j.bounds) ? 1 : 0;
    for (int i : m_drawn)
        n += near(m_bounds[std::size_t(i)]) ? 1 : 0;
    return n;
}

bool PathScene::draw(QPainter &p, const PathMapping &m, const QRectF &area, Layer layer, int row,
                     const std::atomic<bool> *cancelled) const
{
    const QRectF view = m.planeRect(area, MarginPx);
    const auto near = [&view](const QRectF &r) { return view.intersects(r.adjusted(-1, -1, 1, 1)); };
    const SegmentPainter add(m, area);
    int sinceCheck = 0;
    const auto wanted = [&] {
        if (!cancelled || ++sinceCheck < CancelCheckEvery)
            return true;
        sinceCheck = 0;
        return !cancelled->load(std::memory_order_relaxed);
    };
    // Each move is a path of its own: stroking one path of many thousand
    // moves costs far more than its parts (the union of the strokes is
    // worked out over the whole picture).
    const auto drawEach = [&](const int *begin, const int *end, const QPen &pen, bool ofPossible) {
        p.setPen(pen);
        const double period = dashPeriodPx(pen);
        for (const int *i = begin; i != end; ++i) {
            const PathSegment &s = m_segments[std::size_t(*i)];
            if (possible(s) != ofPossible || !near(m_bounds[std::size_t(*i)]))
                continue;
            if (!wanted())
                return false;
            QPainterPath path;
            add.segment(path, s, period);
            p.drawPath(path);
        }
        return true;
    };

    p.setBrush(Qt::NoBrush);
    if (layer == Layer::Highlight) {
        const auto [lo, hi] = segmentsOfRow(row);
        return drawEach(lo, hi, highlightPen(), true) && drawEach(lo, hi, highlightImpossiblePen(), false);
    }

    // The axes through the origin.
    p.setPen(QPen(kAxisColour, 1));
    const QPointF origin = m.toPixel(0, 0);
    if (origin.y() >= area.top() - 1 && origin.y() <= area.bottom() + 1)
        p.drawLine(QPointF(area.left(), origin.y()), QPointF(area.right(), origin.y()));
    if (origin.x() >= area.left() - 1 && origin.x() <= area.right() + 1)
        p.drawLine(QPointF(origin.x(), area.top()), QPointF(origin.x(), area.bottom()));

    const QPen jump = jumpPen();
    p.setPen(jump);
    const double jumpPeriod = dashPeriodPx(jump);
    for (const Jump &j : m_jumps) {
        if (!near(j.bounds))
            continue;
        if (!wanted())
            return false;
        QPainterPath path;
        add.line(path, j.start, j.end, jumpPeriod);
        p.drawPath(path);
    }
    const int *begin = m_drawn.data();
    const int *end = begin + m_drawn.size();
    return drawEach(begin, end, movePen(), true) && drawEach(begin, end, impossiblePen(), false);
}

int PathScene::segmentAt(const PathMapping &m, const QPointF &pos, double reachPx) const
{
    const QPointF w = m.toPlane(pos);
    const double reach = reachPx / m.scale;
    int best = -1;
    double bestPx = reachPx;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        if (!m_bounds[i].adjusted(-reach, -reach, reach, reach).contains(w))
            continue;
        const PathSegment &s = m_segments[i];
        const QPointF a = m.toPixel(double(s.start.x), double(s.start.y));
        const QPointF b = m.toPixel(double(s.end.x), double(s.end.y));
        double px;
        if (s.isArc && s.arc.fault == ArcFault::None) {
            const double angle = std::atan2(w.y() - s.arc.centreY, w.x() - s.arc.centreX);
            if (arcCovers(s.arc, angle))
                px = std::fabs(std::hypot(w.x() - s.arc.centreX, w.y() - s.arc.centreY) - s.arc.radius)
                   * m.scale;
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
