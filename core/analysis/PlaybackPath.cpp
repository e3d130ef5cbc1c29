#include "core/analysis/Playback.h"

#include <algorithm>
#include <cmath>

// The way two axes go in their plane over one pass.

namespace {

constexpr std::size_t AxisCount = offers::Axes.size();

} // namespace

void Playback::movingAt(int axis, double t, std::vector<int> &motions) const
{
    motions.clear();
    const AxisPieces &a = m_axes[std::size_t(axis)];
    const auto begun = std::upper_bound(a.byBegin.begin(), a.byBegin.end(), t,
                                        [](double time, const Piece &p) { return time < p.begin; });
    for (std::size_t i = std::size_t(begun - a.byBegin.begin()); i-- > 0 && a.maxEnd[i] > t;)
        if (a.byBegin[i].end > t)
            motions.push_back(a.byBegin[i].motion);
    for (const Piece &p : a.open)
        if (p.begin <= t)
            motions.push_back(p.motion);
}

std::vector<PathSegment> Playback::pathOf(int axisX, int axisY, std::size_t limit, std::vector<double> &ends,
                                          bool *stopped) const
{
    std::vector<PathSegment> out;
    ends.clear();
    if (stopped)
        *stopped = false;
    if (axisX < 0 || axisY < 0 || axisX >= int(AxisCount) || axisY >= int(AxisCount))
        return out;
    std::vector<double> times = axisEventTimes(axisX);
    const std::vector<double> more = axisEventTimes(axisY);
    times.insert(times.end(), more.begin(), more.end());
    times.push_back(m_duration);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    times.erase(std::remove_if(times.begin(), times.end(), [this](double t) { return !std::isfinite(t) || t > m_duration; }),
                times.end());
    auto at = [&](double t) {
        return PlanePoint{qint64(std::llround(axis(axisX, t).position)), qint64(std::llround(axis(axisY, t).position))};
    };
    auto rowOf = [this](int motion) { return m_steps[std::size_t(m_motions[std::size_t(motion)].step)]; };
    // A new segment, a line or (given) an arc, unless the limit is reached.
    auto append = [&](PlanePoint from, PlanePoint to, double end, const Step &step, const Arc *arc) {
        if (out.size() >= limit)
            return false;
        PathSegment s;
        s.row = step.row;
        s.task = step.task;
        s.family = arc ? InterpFamily::Circular : InterpFamily::Linear;
        s.axis0 = axisX;
        s.axis1 = axisY;
        s.start = from;
        s.end = to;
        s.isArc = arc != nullptr;
        if (arc)
            s.arc = *arc;
        out.push_back(s);
        ends.push_back(end);
        return true;
    };
    // A straight line, or the next part of the one before where it goes on
    // in the same direction for the same row.
    auto line = [&](PlanePoint from, PlanePoint to, double end, const Step &step) {
        if (from == to)
            return true;
        if (!out.empty() && !out.back().isArc && out.back().row == step.row && out.back().end == from) {
            PathSegment &last = out.back();
            const double cross = double(last.end.x - last.start.x) * double(to.y - from.y)
                                 - double(last.end.y - last.start.y) * double(to.x - from.x);
            const double dot = double(last.end.x - last.start.x) * double(to.x - from.x)
                               + double(last.end.y - last.start.y) * double(to.y - from.y);
            // In line within a pulse (the points are rounded to whole pulses).
            const double longer = std::max(std::hypot(double(last.end.x - last.start.x), double(last.end.y - last.start.y)),
                                           std::hypot(double(to.x - from.x), double(to.y - from.y)));
            if (std::fabs(cross) <= 2 * longer && dot > 0) {
                last.end = to;
                ends.back() = end;
                return true;
            }
        }
        return append(from, to, end, step, nullptr);
    };
    std::vector<int> onX, onY;
    constexpr std::size_t WorkBudget = 50'000'000;
    std::size_t work = 0;
    for (std::size_t i = 0; i + 1 < times.size(); ++i) {
        const double a = times[i], b = times[i + 1];
        const double mid = (a + b) / 2;
        movingAt(axisX, mid, onX);
        movingAt(axisY, mid, onY);
        if (onX.empty() && onY.empty())
            continue;
        // Many tasks driving the axes at once make each point cost as many
        // motions: past a budget of work the way is cut short, as by the limit.
        work += (onX.size() + onY.size()) * 20;
        if (work > WorkBudget) {
            if (stopped)
                *stopped = true;
            break;
        }
        const Step &step = rowOf(!onX.empty() ? onX.front() : onY.front());
        const PlanePoint from = at(a), to = at(b);
        // One motion of both axes together: an arc stays an arc, a line a line.
        const bool together = onX.size() == 1 && onY.size() == 1 && onX.front() == onY.front();
        const Motion *m = together ? &m_motions[std::size_t(onX.front())] : nullptr;
        if (m && m->arc) {
            const bool xFirst = m->axes[0] == axisX;
            double wayA = 0, wayB = 0, v = 0;
            along(*m, a - m->begin, wayA, v);
            along(*m, b - m->begin, wayB, v);
            Arc arc;
            arc.centreX = m->extra[0];
            arc.centreY = m->extra[1];
            arc.radius = m->extra[2];
            arc.startAngle = m->extra[3] + m->extra[4] * wayA / m->length;
            arc.sweep = m->extra[4] * (wayB - wayA) / m->length;
            if (!xFirst) { // the plane turned over: x and y trade places
                std::swap(arc.centreX, arc.centreY);
                arc.startAngle = Pi / 2 - arc.startAngle;
                arc.sweep = -arc.sweep;
            }
            if (!out.empty() && out.back().isArc && out.back().row == step.row && out.back().end == from
                && out.back().arc.centreX == arc.centreX && out.back().arc.centreY == arc.centreY) {
                out.back().end = to;
                out.back().arc.sweep += arc.sweep;
                ends.back() = b;
                continue;
            }
            if (!append(from, to, b, step, &arc)) {
                if (stopped)
                    *stopped = true;
                break;
            }
            continue;
        }
        // Straight where one motion drives them (or one axis moves alone);
        // else a bent way, cut into short lines.
        const bool straight = together || onX.empty() || onY.empty();
        const int pieces = straight ? 1 : 16;
        PlanePoint p0 = from;
        bool ok = true;
        for (int k = 1; k <= pieces && ok; ++k) {
            const double t = k == pieces ? b : a + (b - a) * k / pieces;
            const PlanePoint p1 = k == pieces ? to : at(t);
            ok = line(p0, p1, t, step);
            p0 = p1;
        }
        if (!ok) {
            if (stopped)
                *stopped = true;
            break;
        }
    }
    return out;
}

