/*
 * Answers questions about one pass by searching tables that PlaybackBuilder has filled and sorted;
 * the methods here only read them. An axis's position is a stored sum of its finished pieces plus
 * the partial way of those still running, which goes through pieceAt and along, and for a speed
 * change through speedRamp. Questions about a task search its own slice of the steps, so start
 * times there must ascend. Questions about a table row go through an offset table that maps the
 * row to its steps. The builder itself calls pieceAt to make the stored sums, so a finished piece
 * and a running one follow the same arithmetic.
 */
#include "core/analysis/Playback.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
constexpr std::size_t AxisCount = offers::Axes.size();

// The way covered after tau seconds, and the speed then, of a speed that
// runs linearly from v0 at 0 to vm at t1, from vm to v1 at t2, then stays.
void speedRamp(double v0, double vm, double v1, double t1, double t2, double tau, double &way, double &speed)
{
    way = 0;
    if (tau <= 0) {
        speed = v0;
        return;
    }
    if (!std::isfinite(t1)) { // the new speed is never reached: the old one stays
        way = v0 * tau;
        speed = v0;
        return;
    }
    // Each leg adds its mean speed times its time. With v0 100, vm 0, v1 -50, t1 1, t2 1.5 and tau
    // 1.25, the first leg gives 50, the second -12.5 * 0.25 = -3.125, so way is 46.875 and speed
    // -25.
    const double first = std::min(tau, t1);
    // A first leg of no time jumps straight to vm, which also avoids dividing by 0.
    const double vFirst = t1 > 0 ? v0 + (vm - v0) * first / t1 : vm;
    way += (v0 + vFirst) / 2 * first;
    speed = vFirst;
    if (tau <= t1)
        return;
    if (!std::isfinite(t2)) {
        way += vm * (tau - t1);
        speed = vm;
        return;
    }
    const double second = std::min(tau, t2) - t1;
    const double span = t2 - t1;
    const double vSecond = span > 0 ? vm + (v1 - vm) * second / span : v1;
    way += (vm + vSecond) / 2 * second;
    speed = vSecond;
    if (tau <= t2)
        return;
    way += v1 * (tau - t2);
    speed = v1;
}

} // namespace

void Playback::along(const Motion &m, double tau, double &way, double &speed) const
{
    // The knot speed is stored last in extra, so the indices are out of order here: v0, vm, v1,
    // t1, t2.
    if (m.kind == Motion::Speed) {
        speedRamp(m.extra[0], m.extra[4], m.extra[1], m.extra[2], m.extra[3], tau, way, speed);
        return;
    }
    speed = 0;
    // Tested before tau <= 0, so a motion of no duration counts as complete at its very start, and
    // the divisions by seconds below never see 0.
    if (tau >= m.seconds) {
        way = m.length;
        return;
    }
    if (tau <= 0) {
        way = 0;
        return;
    }
    if (m.kind == Motion::Even) {
        speed = m.length / m.seconds;
        way = speed * tau;
        return;
    }
    // Up with the acceleration, at the peak, down with the deceleration.
    const double up = m.peak / m.a;
    const double down = m.peak / m.d;
    // A move too short to reach full speed has no cruise; the floor at 0 keeps rounding from
    // making it negative. With a and d 100, peak 100 and 4 seconds, up and down take 1 each and
    // the cruise 2.
    const double cruise = std::max(0.0, m.seconds - up - down);
    if (tau < up) {
        speed = m.a * tau;
        way = m.a * tau * tau / 2;
    } else if (tau < up + cruise) {
        speed = m.peak;
        way = m.peak * up / 2 + m.peak * (tau - up);
    } else {
        // Braking is reckoned back from the end, so the way meets length exactly when the time
        // runs out. In a 300 pulse move of 4 seconds with d 100, tau 3.5 leaves 0.5 and gives 300
        // - 12.5 = 287.5.
        const double left = m.seconds - tau;
        speed = m.d * left;
        way = m.length - m.d * left * left / 2;
    }
    way = std::clamp(way, 0.0, m.length);
}

void Playback::pieceAt(const Piece &p, double t, double &way, double &speed) const
{
    const Motion &m = m_motions[std::size_t(p.motion)];
    // Time stops at the piece's end, so asking at or after it gives the final way; the builder's
    // sums depend on this.
    const double tau = std::min(t, p.end) - m.begin;
    double along_ = 0, v = 0;
    along(m, tau, along_, v);
    if (t >= p.end && m.kind != Motion::Speed)
        v = 0;
    // A speed change has no target: its way is already signed and needs no scaling by delta. Its
    // piece may be cut off by the next motion, hence the speed of 0 from the end on.
    if (m.kind == Motion::Speed) {
        way = along_;
        speed = t >= p.end ? 0 : v;
        return;
    }
    // The finished way is taken from delta itself, not from the fraction or the angle, so no
    // rounding error enters the sums. This also keeps a length of 0 out of the division below.
    if (m.length <= 0 || along_ >= m.length) {
        way = m.delta[std::size_t(p.slot)];
        speed = 0;
        return;
    }
    const double f = along_ / m.length;
    // On a line each axis covers the same fraction of its own signed delta. With deltas 300 and
    // -100 and length 300, 150 along at speed 100 gives ways 150 and -50, and speeds 100 and about
    // -33.3.
    if (!m.arc) {
        way = m.delta[std::size_t(p.slot)] * f;
        speed = v * m.delta[std::size_t(p.slot)] / m.length;
        return;
    }
    const double r = m.extra[2], a0 = m.extra[3], sweep = m.extra[4];
    const double angle = a0 + sweep * f;
    const double turn = sweep >= 0 ? 1 : -1;
    // The way is the offset from the arc's start point, so the centre cancels out; the speed is
    // the tangent's component. With r 100, a0 0 and a quarter turn anticlockwise, halfway gives
    // about -29.3 in x and 70.7 in y.
    if (p.slot == 0) {
        way = r * (std::cos(angle) - std::cos(a0));
        speed = -std::sin(angle) * turn * v;
    } else {
        way = r * (std::sin(angle) - std::sin(a0));
        speed = std::cos(angle) * turn * v;
    }
}

AxisState Playback::axis(int axis, double t) const
{
    AxisState s;
    if (axis < 0 || axis >= int(AxisCount))
        return s;
    const AxisPieces &a = m_axes[std::size_t(axis)];
    // Every piece over by t has gone its whole way.
    const auto over = std::upper_bound(a.ends.begin(), a.ends.end(), t);
    // The count of ends at or before t indexes the sum directly, as doneSum[0] is 0. A piece
    // ending exactly at t is counted here and must be skipped below, or its way would be added
    // twice.
    s.position = a.doneSum[std::size_t(over - a.ends.begin())];
    // Those running at t: begun by t, and not over. Going back from the last
    // begun, none earlier runs once the latest end so far is t or before.
    auto begun = std::upper_bound(a.byBegin.begin(), a.byBegin.end(), t,
                                  [](double time, const Piece &p) { return time < p.begin; });
    double latestBegin = -Never;
    // A long early piece can outlast later ones, so the walk can't stop at the first finished
    // piece. With pieces 0 to 10, 2 to 3 and 4 to 5, at t 6 it skips two and still finds the
    // first.
    for (std::size_t i = std::size_t(begun - a.byBegin.begin()); i-- > 0 && a.maxEnd[i] > t;) {
        const Piece &p = a.byBegin[i];
        if (p.end <= t)
            continue;
        double way = 0, speed = 0;
        pieceAt(p, t, way, speed);
        s.position += way;
        s.speed += speed;
        if (p.begin > latestBegin) {
            latestBegin = p.begin;
            s.row = m_steps[std::size_t(m_motions[std::size_t(p.motion)].step)].row;
        }
    }
    // These are not in the stored sums and are not sorted by begin, so the whole list is scanned.
    // One at speed 0 still adds its way but does not claim the row.
    for (const Piece &p : a.open) {
        if (p.begin > t)
            continue;
        double way = 0, speed = 0;
        pieceAt(p, t, way, speed);
        s.position += way;
        s.speed += speed;
        if (p.begin > latestBegin && speed != 0) {
            latestBegin = p.begin;
            s.row = m_steps[std::size_t(m_motions[std::size_t(p.motion)].step)].row;
        }
    }
    return s;
}

int Playback::outputLevel(OutputKind kind, int channel, double t) const
{
    const auto &channels = m_levels[kind == OutputKind::Optic ? 0 : 1];
    if (channel < 0 || channel >= int(channels.size()))
        return -1;
    const std::vector<Level> &levels = channels[std::size_t(channel)];
    // Of several changes at the same time the last in the list wins; the builder's stable sort
    // keeps them in the order they were added.
    const auto after = std::upper_bound(levels.begin(), levels.end(), t,
                                        [](double time, const Level &l) { return time < l.time; });
    return after == levels.begin() ? -1 : std::prev(after)->level;
}

// The task must have at least one step. Before its first start the first step is returned, so
// callers get a valid index.
std::size_t Playback::lastStepAtOrBefore(int task, double t) const
{
    // The steps of a task start in order; the last one started by t.
    const TaskTiming &tt = m_tasks[std::size_t(task)];
    const auto first = m_steps.begin() + tt.firstRow;
    const auto end = m_steps.begin() + tt.endRow;
    const auto after = std::upper_bound(first, end, t, [](double time, const Step &s) { return time < s.start; });
    return after == first ? std::size_t(tt.firstRow) : std::size_t(after - m_steps.begin()) - 1;
}

TaskState Playback::task(int task, double t) const
{
    TaskState s;
    if (task < 0 || task >= taskCount())
        return s;
    const TaskTiming &tt = m_tasks[std::size_t(task)];
    if (tt.firstRow >= tt.endRow)
        return s;
    const Step &step = m_steps[lastStepAtOrBefore(task, t)];
    s.row = step.row;
    s.object = step.object;
    s.until = step.end;
    // A wait that never ends has an infinite end, so it holds at every finite time.
    const bool holds = t < step.end;
    if (holds) {
        switch (step.kind) {
        case Delay: s.activity = TaskActivity::Delays; return s;
        case Axis_Status:
            s.activity = s.object == 0 ? TaskActivity::WaitsForStop : TaskActivity::WaitsForSwitch;
            return s;
        case In_Status: s.activity = TaskActivity::WaitsForInput; return s;
        case LineStatus: case CircleStatus: s.activity = TaskActivity::WaitsForGroup; return s;
        default: break;
        }
    }
    const bool last = &step == &m_steps[std::size_t(tt.endRow) - 1];
    // Only the task's final step can lead on to Moves or Ended, and only after its start. If it
    // starts at 5 and the pass ends at 8, t 5 gives Runs, 6 gives Moves and 8 gives Ended.
    if (!last || step.start == t) {
        s.activity = TaskActivity::Runs;
        s.until = step.start;
        return s;
    }
    s.until = tt.passTime;
    s.activity = t < tt.passTime ? TaskActivity::Moves : TaskActivity::Ended;
    return s;
}

double Playback::nextRowStart(int task, double t) const
{
    if (task < 0 || task >= taskCount())
        return -1;
    const TaskTiming &tt = m_tasks[std::size_t(task)];
    const auto end = m_steps.begin() + tt.endRow;
    const auto next = std::upper_bound(m_steps.begin() + tt.firstRow, end, t,
                                       [](double time, const Step &s) { return time < s.start; });
    // Steps the pass never reaches are stored with an infinite start; they count as no next row.
    return next == end || !std::isfinite(next->start) ? -1 : next->start;
}

double Playback::previousRowStart(int task, double t) const
{
    if (task < 0 || task >= taskCount())
        return -1;
    const TaskTiming &tt = m_tasks[std::size_t(task)];
    const auto first = m_steps.begin() + tt.firstRow;
    // The lower bound keeps the result strictly before t. With starts 0, 2, 2, 5 and t 2, this
    // gives 0 while nextRowStart gives 5.
    const auto at = std::lower_bound(first, m_steps.begin() + tt.endRow, t,
                                     [](const Step &s, double time) { return s.start < time; });
    return at == first ? -1 : std::prev(at)->start;
}

Playback::Start Playback::firstMarkedStart(const std::vector<int> &marked, double from, double to) const
{
    Start best;
    const int rows = m_rowStepsBegin.empty() ? 0 : int(m_rowStepsBegin.size()) - 1;
    for (int mark : marked) {
        if (mark < 0 || mark >= rows)
            continue;
        // A row that never runs by itself (a loop's head or tail) stops
        // where the next row of its task that runs starts.
        int row = mark;
        const int taskEnd = taskEndRow(taskOfRow(mark));
        // Equal neighbouring offsets mean a row without steps. With offsets 0, 0, 1, 4 a mark on
        // row 0 moves on to row 1. The search stays inside the task; if nothing there runs, the
        // step range is empty and the mark is passed over.
        while (row + 1 < taskEnd && m_rowStepsBegin[std::size_t(row)] == m_rowStepsBegin[std::size_t(row) + 1])
            ++row;
        const auto first = m_rowSteps.begin() + m_rowStepsBegin[std::size_t(row)];
        const auto end = m_rowSteps.begin() + m_rowStepsBegin[std::size_t(row) + 1];
        const auto next = std::upper_bound(first, end, from, [this](double time, int step) {
            return time < m_steps[std::size_t(step)].start;
        });
        if (next == end)
            continue;
        const double start = m_steps[std::size_t(*next)].start;
        // The marked row is reported, not the one it moved on to. On equal times the mark listed
        // first stays.
        if (start <= to && (best.row < 0 || start < best.time))
            best = {start, mark};
    }
    return best;
}

double Playback::firstStartOf(int row) const
{
    if (row < 0 || std::size_t(row) + 1 >= m_rowStepsBegin.size())
        return -1;
    const int first = m_rowStepsBegin[std::size_t(row)];
    if (first == m_rowStepsBegin[std::size_t(row) + 1])
        return -1;
    const double start = m_steps[std::size_t(m_rowSteps[std::size_t(first)])].start;
    return std::isfinite(start) ? start : -1;
}

int Playback::taskOfRow(int row) const
{
    if (row < 0 || m_taskFirstRows.empty())
        return -1;
    // With first rows 0, 4, 9, row 5 lands just before the 9 and so belongs to task 1.
    const auto after = std::upper_bound(m_taskFirstRows.begin(), m_taskFirstRows.end(), row);
    return after == m_taskFirstRows.begin() ? 0 : int(after - m_taskFirstRows.begin()) - 1;
}

std::vector<double> Playback::axisEventTimes(int axis) const
{
    std::vector<double> times;
    if (axis < 0 || axis >= int(AxisCount))
        return times;
    const AxisPieces &a = m_axes[std::size_t(axis)];
    auto add = [&](const Piece &p) {
        const Motion &m = m_motions[std::size_t(p.motion)];
        times.push_back(p.begin);
        if (m.kind == Motion::Speed) {
            // Both ramp times are relative to the motion's begin, and are infinite where the speed
            // is never reached.
            for (int k : {2, 3})
                if (std::isfinite(m.extra[std::size_t(k)]))
                    times.push_back(m.begin + m.extra[std::size_t(k)]);
        } else if (m.kind == Motion::Profiled && m.a > 0 && m.d > 0) {
            // The bends of the profile: the end of speeding up and the start of braking.
            times.push_back(m.begin + m.peak / m.a);
            times.push_back(m.begin + m.seconds - m.peak / m.d);
        }
        if (std::isfinite(p.end))
            times.push_back(p.end);
    };
    for (const Piece &p : a.byBegin)
        add(p);
    for (const Piece &p : a.open)
        add(p);
    std::sort(times.begin(), times.end());
    // Only neighbours that are exactly equal are merged, so the sort has to come first.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

int Playback::taskEndRow(int task) const
{
    if (task + 1 < int(m_taskFirstRows.size()))
        return m_taskFirstRows[std::size_t(task) + 1];
    // The last task runs to the end of the table; the offsets hold one entry more than there are
    // rows.
    return m_rowStepsBegin.empty() ? 0 : int(m_rowStepsBegin.size()) - 1;
}

std::vector<int> Playback::usedChannels(OutputKind kind) const
{
    std::vector<int> used;
    const auto &channels = m_levels[kind == OutputKind::Optic ? 0 : 1];
    for (std::size_t c = 0; c < channels.size(); ++c)
        if (!channels[c].empty())
            used.push_back(int(c));
    return used;
}

bool Playback::axisMoves(int axis) const
{
    if (axis < 0 || axis >= int(AxisCount))
        return false;
    // A speed change counts as a motion even if it leaves the axis at speed 0.
    return !m_axes[std::size_t(axis)].byBegin.empty() || !m_axes[std::size_t(axis)].open.empty();
}
