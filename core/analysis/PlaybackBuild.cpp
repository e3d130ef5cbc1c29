#include "core/analysis/Playback.h"

#include "core/analysis/MoveKinds.h"
#include "core/table/ProgramTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Playing a program: the rows run in order, timed by the model, sorted
// into each axis's pieces of motion.

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();
constexpr std::size_t AxisCount = offers::Axes.size();
constexpr std::size_t GroupCount = offers::ListedGroups;

bool isAxis(qint64 v) { return offers::Axes.offers(v); }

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
        // Most rows move nothing: only those that do keep what they moved.
        motionOf.push_back(motion.axis0 < 0 ? -1 : int(motions.size()));
        if (motion.axis0 >= 0)
            motions.push_back(motion);
    }
    const RowMotion &motion(std::size_t i) const
    {
        static const RowMotion none;
        return motionOf[i] < 0 ? none : motions[std::size_t(motionOf[i])];
    }

    QList<ProgramRow> rows;
    std::vector<int> original;
    std::vector<int> motionOf; // per row run: its motion in `motions`, -1 for none
    std::vector<RowMotion> motions;
};

} // namespace

// What Playback::build works through, task by task.
class PlaybackBuilder
{
public:
    PlaybackBuilder(Playback &out, const ProgramTable &unrolled, const TimingResult &timing, const Unrolling &run)
        : m_out(out), m_unrolled(unrolled), m_timing(timing), m_run(run) {}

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
    const ProgramTable &m_unrolled; // the rows run, in order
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
    // The model's ramps: a turn first down to 0, then up to the new speed.
    const bool turns = speedTurns(from, to);
    const SpeedRamps ramps = speedRamps(from, to, a.rates.a, a.rates.d);
    m.extra = {from, to, ramps.first, ramps.total, turns ? 0.0 : to};
    a.pendingSpeed = int(m_out.m_motions.size());
    m_out.m_motions.push_back(m);
}

void PlaybackBuilder::runStep(std::size_t i)
{
    const ProgramRow &r = m_unrolled.row(int(i));
    const RowTiming &t = m_timing.rows[i];
    const RowMotion &mv = m_run.motion(i);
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
    if ((!single && !movesAGroup(r.CmdID)) || mv.axis0 < 0)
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
            const ProgramRow &r = m_unrolled.row(i);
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
    unrolled.replaceAll(std::move(run.rows)); // moved: a million rows are not copied
    const TimingResult timing = timeProgram(unrolled, assumptions);
    out.m_rowStepsBegin.assign(std::size_t(table.RecordCount()) + 1, 0);
    PlaybackBuilder(out, unrolled, timing, run).build();
    return out;
}

