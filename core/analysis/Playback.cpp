#include "core/analysis/Playback.h"

#include "core/table/ProgramTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
constexpr std::size_t AxisCount = offers::Axes.size();
constexpr std::size_t GroupCount = offers::ListedGroups;

bool isAxis(qint64 v) { return offers::Axes.offers(v); }
bool isArcMove(int kind) { return kind >= CircleCWRel && kind <= CircleCCWAbs; }
bool isGroupMove(int kind) { return kind == LineRel || kind == LineAbs || isArcMove(kind); }

// Every row the walk runs, run by run, in the order it runs them: the
// loops unrolled (their heads and tails left out, as they take no time).
class Unrolling : public PassObserver
{
public:
    void rowRun(int row, const ProgramRow &r, const RowMotion &motion) override
    {
        if (r.CmdID == Loop || r.CmdID == EndLoop)
            return;
        rows.append(r);
        original.push_back(row);
        motions.push_back(motion);
    }

    QList<ProgramRow> rows;
    std::vector<int> original;
    std::vector<RowMotion> motions;
};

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
    const double first = std::min(tau, t1);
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

// What Playback::build works through, task by task.
class PlaybackBuilder
{
public:
    PlaybackBuilder(Playback &out, const TimingResult &timing, const Unrolling &run)
        : m_out(out), m_timing(timing), m_run(run) {}

    void build();

private:
    struct Rates
    {
        double a = 0, d = 0, v = 0;
    };
    struct AxisMode
    {
        Rates rates;
        bool speedMode = false;
        double speed = 0;     // the speed the last speed change set
        int pendingSpeed = -1; // a speed mode's motion whose end is not known yet
    };

    void startTask();
    void endTask();
    void runStep(std::size_t i);
    void addMotion(Playback::Motion m, int axis0, int axis1, double end);
    // A speed mode of the axis ends at `at` (or by itself before).
    void closeSpeedMode(int axis, double at);
    void changeSpeed(std::size_t i, const ProgramRow &r, const RowTiming &t);
    void index();

    Playback &m_out;
    const TimingResult &m_timing;
    const Unrolling &m_run;
    std::array<AxisMode, AxisCount> m_axes{};
    std::array<std::array<Rates, GroupCount>, InterpFamilyCount> m_groups{};
};

void PlaybackBuilder::startTask()
{
    m_axes = {};
    m_groups = {};
}

void PlaybackBuilder::endTask()
{
    for (std::size_t axis = 0; axis < AxisCount; ++axis)
        closeSpeedMode(int(axis), Never);
}

void PlaybackBuilder::addMotion(Playback::Motion m, int axis0, int axis1, double end)
{
    const int index = int(m_out.m_motions.size());
    m.axes = {qint8(axis0), qint8(axis1)};
    m_out.m_motions.push_back(m);
    const int axes[] = {axis0, axis1};
    for (int slot = 0; slot < 2; ++slot) {
        if (axes[slot] < 0)
            continue;
        Playback::AxisPieces &pieces = m_out.m_axes[std::size_t(axes[slot])];
        const Playback::Piece p{m.begin, end, index, slot};
        (std::isfinite(end) ? pieces.byBegin : pieces.open).push_back(p);
    }
}

void PlaybackBuilder::closeSpeedMode(int axis, double at)
{
    AxisMode &a = m_axes[std::size_t(axis)];
    if (a.pendingSpeed < 0)
        return;
    const Playback::Motion &m = m_out.m_motions[std::size_t(a.pendingSpeed)];
    // Brought to 0, it stands still once the ramp is over.
    double end = at;
    if (m.extra[1] == 0 && std::isfinite(m.extra[3]))
        end = std::min(end, m.begin + m.extra[3]);
    const int index = a.pendingSpeed;
    a.pendingSpeed = -1;
    Playback::AxisPieces &pieces = m_out.m_axes[std::size_t(axis)];
    const Playback::Piece p{m.begin, std::max(end, m.begin), index, 0};
    (std::isfinite(p.end) ? pieces.byBegin : pieces.open).push_back(p);
}

void PlaybackBuilder::changeSpeed(std::size_t i, const ProgramRow &r, const RowTiming &t)
{
    const int axis = r.ObjectID;
    AxisMode &a = m_axes[std::size_t(axis)];
    // As the model takes it: from the speed the last change set, or from
    // standstill after a point-to-point move.
    const double from = a.speedMode ? a.speed : 0;
    const double to = r.CmdID == V_Rel ? from + double(r.Value) : double(r.Value);
    const double begin = std::isfinite(t.motion) ? t.end - t.motion : t.start;
    if (!std::isfinite(begin))
        return;
    closeSpeedMode(axis, begin);
    a.speedMode = true;
    a.speed = to;
    Playback::Motion m;
    m.kind = Playback::Motion::Speed;
    m.step = int(i);
    m.begin = begin;
    m.seconds = t.motion;
    const bool turns = (from > 0 && to < 0) || (from < 0 && to > 0);
    auto ramp = [](double change, double rate) { return change == 0 ? 0 : rate > 0 ? change / rate : Never; };
    double t1 = 0, t2 = 0;
    if (turns) {
        t1 = ramp(std::fabs(from), a.rates.d);
        t2 = t1 + ramp(std::fabs(to), a.rates.a);
    } else {
        t1 = t2 = ramp(std::fabs(to - from), std::fabs(to) > std::fabs(from) ? a.rates.a : a.rates.d);
    }
    m.extra = {from, to, t1, t2, turns ? 0.0 : to};
    a.pendingSpeed = int(m_out.m_motions.size());
    m_out.m_motions.push_back(m);
}

void PlaybackBuilder::runStep(std::size_t i)
{
    const ProgramRow &r = m_run.rows.at(qsizetype(i));
    const RowTiming &t = m_timing.rows[i];
    const RowMotion &mv = m_run.motions[i];
    switch (r.CmdID) {
    case Params:
        if (isAxis(r.ObjectID))
            m_axes[std::size_t(r.ObjectID)].rates = {double(r.Value), double(r.Value2), double(r.Value3)};
        return;
    case LineParams: case CircleParams:
        if (r.ObjectID >= 0 && r.ObjectID < int(GroupCount))
            m_groups[std::size_t(interpFamilyOf(r.CmdID))][std::size_t(r.ObjectID)] =
                {double(r.Value), double(r.Value2), double(r.Value3)};
        return;
    case V_Rel: case V_Abs:
        if (isAxis(r.ObjectID))
            changeSpeed(i, r, t);
        return;
    case Optic_Out: case OC_Out: {
        const int kind = r.CmdID == Optic_Out ? 0 : 1;
        auto &channels = m_out.m_levels[std::size_t(kind)];
        if (r.ObjectID >= 0 && r.ObjectID < int(channels.size()) && std::isfinite(t.start))
            channels[std::size_t(r.ObjectID)].push_back({t.start, r.Value != 0 ? 1 : 0});
        return;
    }
    default: break;
    }
    const bool single = r.CmdID == P_Rel || r.CmdID == P_Abs || r.CmdID == Home;
    if ((!single && !isGroupMove(r.CmdID)) || mv.axis0 < 0)
        return;
    const bool pair = !single && mv.axis1 >= 0;
    Playback::Motion m;
    m.step = int(i);
    m.delta = {double(mv.end.x) - double(mv.start.x), pair ? double(mv.end.y) - double(mv.start.y) : 0.0};
    if (m.delta[0] == 0 && m.delta[1] == 0)
        return;
    // A motion behind one that never ends, or one that never gets going, never moves.
    if (!std::isfinite(t.end) || !std::isfinite(t.motion))
        return;
    m.begin = t.end - t.motion;
    m.seconds = t.motion;
    Rates rates;
    if (single) {
        m.length = std::fabs(m.delta[0]);
        rates = m_axes[std::size_t(mv.axis0)].rates;
        m.kind = r.CmdID == Home ? Playback::Motion::Even : Playback::Motion::Profiled;
    } else {
        if (r.ObjectID >= 0 && r.ObjectID < int(GroupCount))
            rates = m_groups[std::size_t(interpFamilyOf(r.CmdID))][std::size_t(r.ObjectID)];
        m.length = std::max(std::fabs(m.delta[0]), std::fabs(m.delta[1]));
        if (isArcMove(r.CmdID)) {
            const Arc arc = arcThrough(mv.start, mv.end, r.Value3, r.CmdID == CircleCWRel || r.CmdID == CircleCWAbs);
            if (arc.fault == ArcFault::None) {
                m.arc = true;
                m.length = arc.radius * std::fabs(arc.sweep);
                m.extra = {arc.centreX, arc.centreY, arc.radius, arc.startAngle, arc.sweep};
            }
        }
    }
    if (m.kind == Playback::Motion::Profiled) {
        const Profile p = pointToPoint(m.length, rates.a, rates.d, rates.v);
        m.a = rates.a;
        m.d = rates.d;
        m.peak = p.peak;
        if (m.seconds > 0 && !(p.peak > 0))
            m.kind = Playback::Motion::Even; // no profile to follow (an arc the model took as no path)
    }
    for (int axis : {mv.axis0, pair ? mv.axis1 : -1})
        if (axis >= 0) {
            closeSpeedMode(axis, m.begin);
            m_axes[std::size_t(axis)].speedMode = false;
            m_axes[std::size_t(axis)].speed = 0;
        }
    addMotion(m, mv.axis0, pair ? mv.axis1 : -1, t.end);
}

void PlaybackBuilder::build()
{
    const std::size_t n = m_run.original.size();
    m_out.m_steps.resize(n);
    for (auto &kind : m_out.m_levels)
        kind.clear();
    m_out.m_levels[0].resize(offers::IoChannels.size());
    m_out.m_levels[1].resize(offers::OcChannels.size());
    double last = 0;
    auto note = [&last](double time) {
        if (std::isfinite(time))
            last = std::max(last, time);
    };
    m_out.m_tasks = m_timing.tasks;
    for (std::size_t task = 0; task < m_timing.tasks.size(); ++task) {
        const TaskTiming &tt = m_timing.tasks[task];
        startTask();
        for (int i = tt.firstRow; i < tt.endRow; ++i) {
            const RowTiming &t = m_timing.rows[std::size_t(i)];
            const ProgramRow &r = m_run.rows.at(i);
            // A row the pass never reaches (after a wait for ever) never starts.
            const double start = std::isnan(t.start) ? Never : t.start;
            const double end = std::isnan(t.end) ? Never : t.end;
            m_out.m_steps[std::size_t(i)] = {start, end, m_run.original[std::size_t(i)], int(task), r.ObjectID,
                                             quint8(r.CmdID)};
            note(start);
            note(end);
            runStep(std::size_t(i));
        }
        endTask();
        note(tt.passTime);
    }
    for (const Playback::AxisPieces &axis : m_out.m_axes)
        for (const Playback::Piece &p : axis.byBegin)
            note(p.end);
    m_out.m_duration = last;
    index();
}

void PlaybackBuilder::index()
{
    for (std::size_t axis = 0; axis < AxisCount; ++axis) {
        Playback::AxisPieces &a = m_out.m_axes[axis];
        std::stable_sort(a.byBegin.begin(), a.byBegin.end(),
                         [](const Playback::Piece &x, const Playback::Piece &y) { return x.begin < y.begin; });
        a.maxEnd.resize(a.byBegin.size());
        double most = -Never;
        for (std::size_t i = 0; i < a.byBegin.size(); ++i)
            a.maxEnd[i] = most = std::max(most, a.byBegin[i].end);
        std::vector<std::pair<double, double>> done; // end, the way the piece has gone by then
        done.reserve(a.byBegin.size());
        for (const Playback::Piece &p : a.byBegin) {
            double way = 0, speed = 0;
            m_out.pieceAt(p, p.end, way, speed);
            done.push_back({p.end, way});
        }
        std::stable_sort(done.begin(), done.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        a.ends.resize(done.size());
        a.doneSum.resize(done.size() + 1);
        a.doneSum[0] = 0;
        for (std::size_t i = 0; i < done.size(); ++i) {
            a.ends[i] = done[i].first;
            a.doneSum[i + 1] = a.doneSum[i] + done[i].second;
        }
    }
    for (auto &kind : m_out.m_levels)
        for (auto &channel : kind)
            std::stable_sort(channel.begin(), channel.end(),
                             [](const Playback::Level &x, const Playback::Level &y) { return x.time < y.time; });
    // Each table row's steps, in the order they run (a row belongs to one task).
    const int rows = m_out.m_rowStepsBegin.empty() ? 0 : int(m_out.m_rowStepsBegin.size()) - 1;
    std::vector<int> &begin = m_out.m_rowStepsBegin;
    std::fill(begin.begin(), begin.end(), 0);
    for (const Playback::Step &s : m_out.m_steps)
        if (s.row < rows)
            ++begin[std::size_t(s.row) + 1];
    for (int r = 0; r < rows; ++r)
        begin[std::size_t(r) + 1] += begin[std::size_t(r)];
    m_out.m_rowSteps.resize(m_out.m_steps.size());
    std::vector<int> next(begin.begin(), begin.end() - (rows > 0 ? 1 : 0));
    for (std::size_t i = 0; i < m_out.m_steps.size(); ++i) {
        const int row = m_out.m_steps[i].row;
        if (row < rows)
            m_out.m_rowSteps[std::size_t(next[std::size_t(row)]++)] = int(i);
    }
    m_out.m_taskFirstRows.clear();
    for (const TaskTiming &t : m_out.m_tasks) {
        int first = m_out.m_taskFirstRows.empty() ? 0 : m_out.m_taskFirstRows.back();
        if (t.firstRow < t.endRow)
            first = m_out.m_steps[std::size_t(t.firstRow)].row;
        m_out.m_taskFirstRows.push_back(first);
    }
}

Playback Playback::build(const ProgramTable &table, const TimingAssumptions &assumptions, qint64 stepLimit)
{
    Playback out;
    Unrolling run;
    PassOptions options;
    options.observer = &run;
    options.stepLimit = stepLimit;
    const PassResult pass = followProgram(table, options);
    out.m_stopped = pass.stopped;
    out.m_stoppedRow = pass.stoppedRow;
    // The model times the rows as they run, each loop's run in its own time.
    ProgramTable unrolled;
    unrolled.replaceAll(run.rows);
    const TimingResult timing = timeProgram(unrolled, assumptions);
    out.m_rowStepsBegin.assign(std::size_t(table.RecordCount()) + 1, 0);
    PlaybackBuilder(out, timing, run).build();
    return out;
}

void Playback::along(const Motion &m, double tau, double &way, double &speed) const
{
    if (m.kind == Motion::Speed) {
        speedRamp(m.extra[0], m.extra[4], m.extra[1], m.extra[2], m.extra[3], tau, way, speed);
        return;
    }
    speed = 0;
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
    const double cruise = std::max(0.0, m.seconds - up - down);
    if (tau < up) {
        speed = m.a * tau;
        way = m.a * tau * tau / 2;
    } else if (tau < up + cruise) {
        speed = m.peak;
        way = m.peak * up / 2 + m.peak * (tau - up);
    } else {
        const double left = m.seconds - tau;
        speed = m.d * left;
        way = m.length - m.d * left * left / 2;
    }
    way = std::clamp(way, 0.0, m.length);
}

void Playback::pieceAt(const Piece &p, double t, double &way, double &speed) const
{
    const Motion &m = m_motions[std::size_t(p.motion)];
    const double tau = std::min(t, p.end) - m.begin;
    double along_ = 0, v = 0;
    along(m, tau, along_, v);
    if (t >= p.end && m.kind != Motion::Speed)
        v = 0;
    if (m.kind == Motion::Speed) {
        way = along_;
        speed = t >= p.end ? 0 : v;
        return;
    }
    if (m.length <= 0 || along_ >= m.length) {
        way = m.delta[std::size_t(p.slot)];
        speed = 0;
        return;
    }
    const double f = along_ / m.length;
    if (!m.arc) {
        way = m.delta[std::size_t(p.slot)] * f;
        speed = v * m.delta[std::size_t(p.slot)] / m.length;
        return;
    }
    const double r = m.extra[2], a0 = m.extra[3], sweep = m.extra[4];
    const double angle = a0 + sweep * f;
    const double turn = sweep >= 0 ? 1 : -1;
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
    s.position = a.doneSum[std::size_t(over - a.ends.begin())];
    // Those running at t: begun by t, and not over. Going back from the last
    // begun, none earlier runs once the latest end so far is t or before.
    auto begun = std::upper_bound(a.byBegin.begin(), a.byBegin.end(), t,
                                  [](double time, const Piece &p) { return time < p.begin; });
    double latestBegin = -Never;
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
    const auto after = std::upper_bound(levels.begin(), levels.end(), t,
                                        [](double time, const Level &l) { return time < l.time; });
    return after == levels.begin() ? -1 : std::prev(after)->level;
}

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
    return next == end || !std::isfinite(next->start) ? -1 : next->start;
}

double Playback::previousRowStart(int task, double t) const
{
    if (task < 0 || task >= taskCount())
        return -1;
    const TaskTiming &tt = m_tasks[std::size_t(task)];
    const auto first = m_steps.begin() + tt.firstRow;
    const auto at = std::lower_bound(first, m_steps.begin() + tt.endRow, t,
                                     [](const Step &s, double time) { return s.start < time; });
    return at == first ? -1 : std::prev(at)->start;
}

Playback::Start Playback::firstMarkedStart(const std::vector<int> &marked, double from, double to) const
{
    Start best;
    const int rows = m_rowStepsBegin.empty() ? 0 : int(m_rowStepsBegin.size()) - 1;
    for (int row : marked) {
        if (row < 0 || row >= rows)
            continue;
        const auto first = m_rowSteps.begin() + m_rowStepsBegin[std::size_t(row)];
        const auto end = m_rowSteps.begin() + m_rowStepsBegin[std::size_t(row) + 1];
        const auto next = std::upper_bound(first, end, from, [this](double time, int step) {
            return time < m_steps[std::size_t(step)].start;
        });
        if (next == end)
            continue;
        const double start = m_steps[std::size_t(*next)].start;
        if (start <= to && (best.row < 0 || start < best.time))
            best = {start, row};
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
            for (int k : {2, 3})
                if (std::isfinite(m.extra[std::size_t(k)]))
                    times.push_back(m.begin + m.extra[std::size_t(k)]);
        } else if (m.kind == Motion::Profiled && m.a > 0 && m.d > 0) {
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
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

int Playback::taskEndRow(int task) const
{
    if (task + 1 < int(m_taskFirstRows.size()))
        return m_taskFirstRows[std::size_t(task) + 1];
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

bool Playback::axisMoves(int axis) const
{
    if (axis < 0 || axis >= int(AxisCount))
        return false;
    return !m_axes[std::size_t(axis)].byBegin.empty() || !m_axes[std::size_t(axis)].open.empty();
}
