#include "core/analysis/Timing.h"

#include "core/table/ProgramTable.h"

#include <algorithm>

namespace {

constexpr double Never = RowTiming::Never;
constexpr std::size_t AxisCount = offers::Axes.size();
constexpr std::size_t GroupCount = offers::ListedGroups;

bool isAxis(qint64 v) { return offers::Axes.offers(v); }

// The last parameter command's values for an axis or a group.
struct Rates
{
    double a = 0; // acceleration
    double d = 0; // deceleration
    double v = 0; // maximum speed
};

struct AxisClock
{
    double stillFrom = 0; // when it stands still; Never in speed mode at a speed other than 0
    int byRow = -1;       // the row whose motion lasts until stillFrom
    bool speedMode = false;
    bool known = false;   // its position is known: homing or an absolute move earlier in the task
    double speed = 0;     // in speed mode: the speed set last
    Rates rates;
};

struct GroupClock
{
    double stillFrom = 0; // when its last move ends
    Rates rates;
};

// Everything about one task that time changes.
struct TaskClock
{
    double now = 0;
    std::array<AxisClock, AxisCount> axes{};
    std::array<std::array<GroupClock, GroupCount>, InterpFamilyCount> groups{};

    GroupClock *group(int kind, qint64 number)
    {
        if (number < 0 || number >= qint64(GroupCount))
            return nullptr;
        return &groups[std::size_t(interpFamilyOf(kind))][std::size_t(number)];
    }
};

bool isArcMove(int kind) { return kind >= CircleCWRel && kind <= CircleCCWAbs; }
bool isAbsoluteMove(int kind) { return kind == LineAbs || kind == CircleCWAbs || kind == CircleCCWAbs; }

// A quantity that grew over a loop's last run grows as much in each run
// left out (never across a time that does not end).
void grow(double &q, double before, qint64 runs)
{
    if (std::isfinite(q) && std::isfinite(before))
        q += double(runs) * (q - before);
}

class Model : public PassObserver
{
public:
    Model(const ProgramTable &table, const TimingAssumptions &assumptions)
        : m_table(table), m_assume(assumptions)
    {
        m_result.rows.resize(std::size_t(table.RecordCount()));
    }

    void taskStarted(int task, int firstRow) override;
    void rowRun(int row, const ProgramRow &r, const RowMotion &motion) override;
    void loopRepeats(int headRow) override;
    void loopEnded(int headRow, qint64 runsLeftOut) override;

    TimingResult finish();

private:
    void closeTask();
    bool lastOfTask(int row) const
    {
        return row + 1 >= m_table.RecordCount() || m_table.row(row + 1).CmdID == Task;
    }
    // The task waits until `until`; a wait that never ends holds it for ever.
    void waitUntil(int row, double until, RowTiming &t)
    {
        m_clock.now = std::max(m_clock.now, until);
        t.end = m_clock.now;
        if (!std::isfinite(m_clock.now) && m_task.foreverRow < 0)
            m_task.foreverRow = row;
    }
    // A motion of these axes by `row`: it begins once every one of them
    // stands still (at once, unless an earlier motion still runs).
    void startMotion(int row, const int *axes, int count, const Profile &p, RowTiming &t);
    void home(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t);
    void changeSpeed(int row, const ProgramRow &r, RowTiming &t);
    void moveOneAxis(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t);
    void moveGroup(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t);

    const ProgramTable &m_table;
    const TimingAssumptions &m_assume;
    TimingResult m_result;
    TaskClock m_clock;
    TaskTiming m_task;
    bool m_inTask = false;
    struct LoopStart
    {
        int headRow;
        TaskClock clock; // as the loop's last run began
    };
    std::vector<LoopStart> m_loops;
};

void Model::taskStarted(int /*task*/, int firstRow)
{
    closeTask();
    m_inTask = true;
    m_task = TaskTiming{};
    m_task.firstRow = firstRow;
    m_clock = TaskClock{};
    m_loops.clear();
}

void Model::closeTask()
{
    if (!m_inTask)
        return;
    m_inTask = false;
    const int n = m_table.RecordCount();
    int end = m_task.firstRow + 1;
    while (end < n && m_table.row(end).CmdID != Task)
        ++end;
    m_task.endRow = end;
    m_task.repeats = m_table.row(end - 1).CmdID == Jump;
    double pass = m_clock.now;
    if (std::isfinite(pass)) {
        for (const AxisClock &a : m_clock.axes)
            if (std::isfinite(a.stillFrom))
                pass = std::max(pass, a.stillFrom);
        for (const auto &family : m_clock.groups)
            for (const GroupClock &g : family)
                if (std::isfinite(g.stillFrom))
                    pass = std::max(pass, g.stillFrom);
    }
    m_task.passTime = pass;
    m_result.tasks.push_back(m_task);
}

void Model::startMotion(int row, const int *axes, int count, const Profile &p, RowTiming &t)
{
    t.shape = p.shape;
    t.peak = float(p.peak);
    t.motion = p.seconds;
    if (p.seconds == 0 && p.shape == MotionShape::None)
        return; // nothing moves
    double begin = m_clock.now;
    for (int i = 0; i < count; ++i) {
        const AxisClock &a = m_clock.axes[std::size_t(axes[i])];
        if (a.stillFrom > m_clock.now) {
            t.assumptions |= AssumedQueued;
            begin = std::max(begin, a.stillFrom);
        }
    }
    t.end = begin + p.seconds;
    for (int i = 0; i < count; ++i) {
        AxisClock &a = m_clock.axes[std::size_t(axes[i])];
        a.stillFrom = t.end;
        a.byRow = row;
        a.speedMode = false;
        a.speed = 0;
    }
}

void Model::home(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t)
{
    const int axis = m.axis0;
    AxisClock &a = m_clock.axes[std::size_t(axis)];
    t.assumptions |= AssumedHoming;
    const double speed = std::fabs(double(r.Value));
    const double given = m_assume.homingSeconds[std::size_t(axis)];
    // The switch is taken to stand at 0, where homing sets the position:
    // from a known position on the side the homing runs towards, the axis
    // runs there at the homing speed; the model cannot tell how far it runs
    // from an unknown position or away from 0, and takes no time.
    const double from = double(m.start.x);
    const bool towards = (from > 0 && r.Value < 0) || (from < 0 && r.Value > 0);
    Profile p{MotionShape::Constant, 0, speed};
    if (given >= 0)
        p.seconds = given;
    else if (a.known && from != 0 && r.Value == 0)
        p.seconds = Never;
    else if (a.known && towards)
        p.seconds = std::fabs(from) / speed;
    const int axes[] = {axis};
    startMotion(row, axes, 1, p, t);
    a.known = true;
}

void Model::changeSpeed(int row, const ProgramRow &r, RowTiming &t)
{
    AxisClock &a = m_clock.axes[std::size_t(r.ObjectID)];
    double begin = m_clock.now;
    if (!a.speedMode && a.stillFrom > m_clock.now) {
        // Still in a point-to-point move: the speed mode begins after it.
        t.assumptions |= AssumedQueued;
        begin = a.stillFrom;
    }
    const double from = a.speedMode ? a.speed : 0;
    const double to = r.CmdID == V_Rel ? from + double(r.Value) : double(r.Value);
    const Profile p = speedChange(from, to, a.rates.a, a.rates.d);
    t.shape = p.shape;
    t.peak = float(std::fabs(to));
    t.motion = p.seconds;
    t.end = begin + p.seconds;
    a.speedMode = true;
    a.speed = to;
    a.stillFrom = to == 0 ? t.end : Never;
    a.byRow = row;
}

void Model::moveOneAxis(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t)
{
    AxisClock &a = m_clock.axes[std::size_t(m.axis0)];
    if (r.CmdID == P_Abs) {
        if (!a.known)
            t.assumptions |= AssumedStartPosition;
        a.known = true;
    }
    const Profile p = pointToPoint(double(m.end.x - m.start.x), a.rates.a, a.rates.d, a.rates.v);
    const int axes[] = {m.axis0};
    startMotion(row, axes, 1, p, t);
}

void Model::moveGroup(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t)
{
    GroupClock *g = m_clock.group(r.CmdID, r.ObjectID);
    if (m.axis0 < 0 || !g) {
        t.assumptions |= AssumedNoPath; // its group's axes are not known
        return;
    }
    double distance = 0;
    if (isArcMove(r.CmdID)) {
        const bool clockwise = r.CmdID == CircleCWRel || r.CmdID == CircleCWAbs;
        const Arc arc = arcThrough(m.start, m.end, r.Value3, clockwise);
        if (arc.fault != ArcFault::None)
            t.assumptions |= AssumedNoPath;
        distance = arcLength(arc);
    } else {
        // The fast axis, the one with the longer way, runs the profile.
        distance = std::max(std::fabs(double(m.end.x - m.start.x)), std::fabs(double(m.end.y - m.start.y)));
    }
    AxisClock &a0 = m_clock.axes[std::size_t(m.axis0)];
    AxisClock &a1 = m_clock.axes[std::size_t(m.axis1)];
    if (isAbsoluteMove(r.CmdID)) {
        if (!a0.known || !a1.known)
            t.assumptions |= AssumedStartPosition;
        a0.known = a1.known = true;
    }
    const Profile p = pointToPoint(distance, g->rates.a, g->rates.d, g->rates.v);
    const int axes[] = {m.axis0, m.axis1};
    startMotion(row, axes, 2, p, t);
    if (p.seconds > 0)
        g->stillFrom = t.end;
}

void Model::rowRun(int row, const ProgramRow &r, const RowMotion &m)
{
    RowTiming &out = m_result.rows[std::size_t(row)];
    const bool first = std::isnan(out.start);
    RowTiming t;
    t.start = t.end = m_clock.now;
    if (!std::isfinite(m_clock.now)) { // after a wait that never ends
        if (first)
            out = t;
        return;
    }
    switch (r.CmdID) {
    case Params:
        if (isAxis(r.ObjectID))
            m_clock.axes[std::size_t(r.ObjectID)].rates = {double(r.Value), double(r.Value2), double(r.Value3)};
        break;
    case LineParams: case CircleParams:
        if (GroupClock *g = m_clock.group(r.CmdID, r.ObjectID))
            g->rates = {double(r.Value), double(r.Value2), double(r.Value3)};
        break;
    case Home:
        if (m.axis0 >= 0)
            home(row, r, m, t);
        break;
    case V_Rel: case V_Abs:
        if (isAxis(r.ObjectID))
            changeSpeed(row, r, t);
        break;
    case P_Rel: case P_Abs:
        if (m.axis0 >= 0)
            moveOneAxis(row, r, m, t);
        break;
    case Delay:
        m_clock.now += std::max(0.0, double(r.Value) / 1000);
        t.end = m_clock.now;
        break;
    case Axis_Status:
        if (!isAxis(r.ObjectID))
            break;
        if (r.Value == 0) { // 等待停止
            waitUntil(row, m_clock.axes[std::size_t(r.ObjectID)].stillFrom, t);
        } else if (offers::AxisStates.offers(r.Value)) {
            t.assumptions |= AssumedSwitch;
            waitUntil(row, m_clock.now + m_assume.switchWaitSeconds[std::size_t(r.ObjectID)], t);
        }
        break;
    case In_Status:
        if (offers::IoChannels.offers(r.ObjectID)) {
            t.assumptions |= AssumedInput;
            waitUntil(row, m_clock.now + m_assume.inputWaitSeconds[std::size_t(r.ObjectID)], t);
        }
        break;
    case Jump:
        if (!lastOfTask(row))
            t.assumptions |= AssumedJump;
        break;
    case HighJump: case LowJump: t.assumptions |= AssumedJump; break;
    case LineRel: case LineAbs: case CircleCWRel: case CircleCWAbs: case CircleCCWRel:
    case CircleCCWAbs:
        moveGroup(row, r, m, t);
        break;
    case LineStatus: case CircleStatus:
        if (GroupClock *g = m_clock.group(r.CmdID, r.ObjectID))
            waitUntil(row, g->stillFrom, t);
        break;
    default: break; // task start, loops, axis groups, outputs: no time
    }
    // The row shows its first run, and every assumption any of its runs rests on.
    if (first)
        out = t;
    else
        out.assumptions |= t.assumptions;
}

void Model::loopRepeats(int headRow)
{
    if (!m_loops.empty() && m_loops.back().headRow == headRow)
        m_loops.back().clock = m_clock;
    else
        m_loops.push_back({headRow, m_clock});
}

void Model::loopEnded(int headRow, qint64 runsLeftOut)
{
    auto it = std::find_if(m_loops.rbegin(), m_loops.rend(),
                           [headRow](const LoopStart &l) { return l.headRow == headRow; });
    if (it == m_loops.rend())
        return; // ran once
    const TaskClock &before = it->clock;
    if (runsLeftOut > 0) {
        grow(m_clock.now, before.now, runsLeftOut);
        for (std::size_t i = 0; i < AxisCount; ++i) {
            AxisClock &a = m_clock.axes[i];
            grow(a.stillFrom, before.axes[i].stillFrom, runsLeftOut);
            if (a.speedMode && before.axes[i].speedMode)
                grow(a.speed, before.axes[i].speed, runsLeftOut);
        }
        for (std::size_t f = 0; f < m_clock.groups.size(); ++f)
            for (std::size_t g = 0; g < GroupCount; ++g)
                grow(m_clock.groups[f][g].stillFrom, before.groups[f][g].stillFrom, runsLeftOut);
    }
    m_loops.erase(std::next(it).base(), m_loops.end());
}

TimingResult Model::finish()
{
    closeTask();
    for (const TaskTiming &t : m_result.tasks)
        m_result.programTime = std::max(m_result.programTime, t.passTime);
    return std::move(m_result);
}

} // namespace

TimingResult timeProgram(const ProgramTable &table, const TimingAssumptions &assumptions)
{
    Model model(table, assumptions);
    PassOptions options;
    options.repeatCap = CheckedRuns;
    options.observer = &model;
    followProgram(table, options);
    return model.finish();
}
