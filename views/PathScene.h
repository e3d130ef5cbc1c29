#pragma once

#include "core/analysis/ProgramWalk.h"

#include <QPointF>
#include <QRectF>
#include <atomic>
#include <vector>

class QPainter;

// Where the plane is drawn: pixels per pulse, and the pixel one point of the
// plane falls on (x to the right, y upward in the plane, downward on screen).
struct PathMapping
{
    double scale = 1;
    double anchorX = 0;
    double anchorY = 0;
    QPointF anchorPx;

    QPointF toPixel(double x, double y) const
    {
        return QPointF(anchorPx.x() + (x - anchorX) * scale, anchorPx.y() - (y - anchorY) * scale);
    }
    QPointF toPlane(const QPointF &px) const
    {
        return QPointF(anchorX + (px.x() - anchorPx.x()) / scale, anchorY - (px.y() - anchorPx.y()) / scale);
    }
    // The part of the plane drawn in `px`, widened by `marginPx` on each side.
    QRectF planeRect(const QRectF &px, double marginPx) const;
    // The same mapping with the pixels moved by `shift`.
    PathMapping shifted(const QPointF &shift) const
    {
        PathMapping m = *this;
        m.anchorPx += shift;
        return m;
    }
};

// The moves of one picture, ready to be drawn in parts from any thread: each
// segment's extent, the jumps between them, the segments of each row. It
// never changes once made, so a drawing in the background can share it.
class PathScene
{
public:
    enum class Layer { Path, Highlight };

    explicit PathScene(std::vector<PathSegment> segments);

    const std::vector<PathSegment> &segments() const { return m_segments; }
    const std::vector<QRectF> &bounds() const { return m_bounds; } // each segment's extent in the plane
    const QRectF &extent() const { return m_extent; }

    // Draws the part of one layer that falls in `area` (pixels of `m`).
    // Path: the axes, the jumps and every move; Highlight: the moves of
    // `row`, thick, to go over it. False when `cancelled` stopped it.
    bool draw(QPainter &p, const PathMapping &m, const QRectF &area, Layer layer, int row,
              const std::atomic<bool> *cancelled = nullptr) const;
    // How many things draw() draws at most, wherever; and how many it would
    // draw there: what drawing it costs.
    std::size_t countAll(Layer layer, int row) const;
    std::size_t countIn(const PathMapping &m, const QRectF &area, Layer layer, int row) const;

    // The segment drawn nearest to `pos` (pixels of `m`), within `reachPx`, or -1.
    int segmentAt(const PathMapping &m, const QPointF &pos, double reachPx) const;

private:
    struct Jump
    {
        PlanePoint start;
        PlanePoint end;
        QRectF bounds;
    };

    std::pair<const int *, const int *> segmentsOfRow(int row) const;

    std::vector<PathSegment> m_segments;
    std::vector<QRectF> m_bounds;
    std::vector<int> m_drawn; // the first of each set of identical moves: the rest add nothing
    std::vector<Jump> m_jumps;
    std::vector<int> m_rowOrder; // segment indices by row, then order
    QRectF m_extent;
};
