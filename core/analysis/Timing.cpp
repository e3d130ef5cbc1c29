#include "core/analysis/Timing.h"

#include "core/analysis/AxisDrives.h"
#include "core/analysis/FindingList.h"
#include "core/analysis/MoveKinds.h"
#include "core/table/ProgramTable.h"

#include <algorithm>
#include <cstring>
#include <memory>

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
    int row = -1; // the parameter command; -1: none yet in the task
};

// Why a point-to-point motion with these rates never ends (MissingRates bits).
quint8 missing(const Rates &r)
{
    if (r.row < 0)
        return NoRatesSet;
    return quint8((r.a > 0 ? 0 : AccelerationNotAbove0) | (r.d > 0 ? 0 : DecelerationNotAbove0)
                  | (r.v > 0 ? 0 : SpeedNotAbove0));
}

// Why a speed change from `from` to `to` never reaches its speed: the rate
// it needs, growing (a) or falling (d), is 0 or below.
quint8 missingForSpeed(const Rates &r, double from, double to)
{
    if (r.row < 0)
        return NoRatesSet;
    const bool turns = speedTurns(from, to);
    const bool grows = turns ? to != 0 : std::fabs(to) > std::fabs(from);
    const bool falls = turns ? from != 0 : std::fabs(to) < std::fabs(from);
    return quint8((grows && !(r.a > 0) ? AccelerationNotAbove0 : 0)
                  | (falls && !(r.d > 0) ? DecelerationNotAbove0 : 0));
}

struct AxisClock
{
    double stillFrom = 0; // when it stands still; Never in speed mode at a speed other than 0
    int byRow = -1;       // the row whose motion lasts until stillFrom
    bool byInterpolation = false;
    bool speedMode = false;
    bool known = false;   // its position is known: homing or an absolute move earlier in the task
    double speed = 0;     // in speed mode: the speed set last
    Rates rates;
};

struct GroupClock
{
    double stillFrom = 0; // when its last move ends
    int byRow = -1;
    Rates rates;
};

// What a loop's runs left out carry on: the clock, when each axis and group
// stands still, the speeds of the speed modes. Left unset until noted
// (TaskClock::noteTimes sets every field): a loop's entry is made at each of
// its repeats, and clearing its times first cost as much as noting them.
struct Times
{
    double now;
    std::array<double, AxisCount> axisStill;
    std::array<double, AxisCount> speed;
    std::array<double, GroupCount * InterpFamilyCount> groupStill;
    quint8 speedModes; // a bit per axis
};

// Everything about one task that time changes.
struct TaskClock
{
    double now = 0;
    std::array<AxisClock, AxisCount> axes{};
    std::array<std::array<GroupClock, GroupCount>, InterpFamilyCount> groups{};

    void noteTimes(Times &t) const
    {
        t.now = now;
        t.speedModes = 0;
        for (std::size_t i = 0; i < AxisCount; ++i) {
            t.axisStill[i] = axes[i].stillFrom;
            t.speed[i] = axes[i].speed;
            t.speedModes |= quint8(axes[i].speedMode ? 1u << i : 0u);
        }
        for (std::size_t f = 0; f < groups.size(); ++f)
            for (std::size_t g = 0; g < GroupCount; ++g)
                t.groupStill[f * GroupCount + g] = groups[f][g].stillFrom;
    }

    GroupClock *group(int kind, qint64 number)
    {
        if (number < 0 || number >= qint64(GroupCount))
            return nullptr;
        return &groups[std::size_t(interpFamilyOf(kind))][std::size_t(number)];
    }
};

bool isAbsoluteMove(int kind) { return kind == LineAbs || kind == CircleCWAbs || kind == CircleCCWAbs; }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Rates that time the same.
bool sameRates(const Rates &x, const Rates &y)
{
    return sameBits(x.a, y.a) && sameBits(x.d, y.d) && sameBits(x.v, y.v) && x.row == y.row;
}

// Clocks from which the same rows run the same: every time bit for bit.
bool sameClock(const TaskClock &x, const TaskClock &y)
{
    if (!sameBits(x.now, y.now))
        return false;
    for (std::size_t i = 0; i < AxisCount; ++i) {
        const AxisClock &a = x.axes[i];
        const AxisClock &b = y.axes[i];
        if (!sameBits(a.stillFrom, b.stillFrom) || a.byRow != b.byRow || a.byInterpolation != b.byInterpolation
            || a.speedMode != b.speedMode || a.known != b.known || !sameBits(a.speed, b.speed)
            || !sameRates(a.rates, b.rates))
            return false;
    }
    for (std::size_t f = 0; f < x.groups.size(); ++f)
        for (std::size_t g = 0; g < GroupCount; ++g) {
            const GroupClock &a = x.groups[f][g];
            const GroupClock &b = y.groups[f][g];
            if (!sameBits(a.stillFrom, b.stillFrom) || a.byRow != b.byRow || !sameRates(a.rates, b.rates))
                return false;
        }
    return true;
}

// What a loop body's run changes in the model: the task's clock; the loops
// begun inside it end inside it.
struct SavedClock : PassObserver::Saved
{
    TaskClock clock;
    std::size_t loops = 0;
};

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
    // Into `result`, using its memory again; with each row's times, or
    // (withRows false, for the check) only the tasks and findings.
    Model(const ProgramTable &table, const TimingAssumptions &assumptions, TimingResult &result, bool withRows)
        : m_table(table), m_assume(assumptions), m_result(result),
          m_rows(withRows ? &result.rows : nullptr), m_findings(std::move(result.findings)),
          m_reported(std::size_t(table.RecordCount()), 0)
    {
        // Every row is written when it first runs: no need to clear them.
        if (m_rows)
            m_rows->resize(std::size_t(table.RecordCount()));
        else
            m_result.rows.clear();
        m_result.tasks.clear();
        m_result.programTime = 0;
        m_result.firstLoopLeftOut = -1;
        // Room for a finding on every fourth row, given by the system only
        // as it is written: a long list grows in a few steps, not in twenty
        // copies of itself. (Room for one a row, as the walk keeps, measured
        // slower: the check of the mixed sample rows took twice as long.)
        m_findings.reserve(std::size_t(table.RecordCount()) / 4);
    }

    void taskStarted(int task, int firstRow) override;
    void rowRun(int row, const ProgramRow &r, const RowMotion &motion) override;
    void loopRepeats(int headRow) override;
    void loopEnded(int headRow, qint64 runsLeftOut) override;
    std::unique_ptr<Saved> save() const override;
    bool sameAs(const Saved &start, int headRow, int tailRow) const override;
    bool standsFor(const Saved &start, int headRow, int tailRow) const override;
    void restore(const Saved &end) override;

    // After the pass (cut short by a limit: `stopped`).
    void finish(bool stopped);

private:
    // The task ends before `endRow`.
    void closeTask(int endRow);
    bool lastOfTask(int row) const
    {
        return row + 1 >= m_table.RecordCount() || m_table.row(row + 1).CmdID == Task;
    }
    // A finding of the model, once per row and code whatever the runs.
    void addOnce(int row, FindingCode code, int other, qint64 x, qint64 y = 0)
    {
        const quint8 bit = quint8(1u << (int(code) - int(FindingCode::MotionWhileMoving)));
        quint8 &seen = m_reported[std::size_t(row)];
        if (seen & bit)
            return;
        seen |= bit;
        m_findings.add({row, code, other, x, y});
    }
    // The task waits until `until`; a wait that never ends holds it for ever.
    void waitUntil(int row, double until, RowTiming &t)
    {
        m_clock.now = std::max(m_clock.now, until);
        t.end = m_clock.now;
        if (!std::isfinite(m_clock.now) && m_task.foreverRow < 0)
            m_task.foreverRow = row;
    }
    void waitForAxis(int row, int axis, RowTiming &t);
    void waitForGroup(int row, const GroupClock &g, RowTiming &t);
    // When a motion of `axis` by `row` can begin: at once, or (an assumption)
    // once the axis's earlier motion has ended. Inline for the common case,
    // an axis that stands still.
    double freeAt(int row, int axis, bool interpolated, RowTiming &t)
    {
        if (m_clock.axes[std::size_t(axis)].stillFrom <= m_clock.now)
            return m_clock.now;
        return queuedAt(row, axis, interpolated, t);
    }
    double queuedAt(int row, int axis, bool interpolated, RowTiming &t);
    // A motion of these axes by `row`.
    void startMotion(int row, const int *axes, int count, const Profile &p, bool interpolated,
                     RowTiming &t);
    // A span of time a row of this task drives the axis.
    void drive(int axis, double begin, double end, int row) { m_drives.drive(axis, begin, end, row, m_taskIndex); }
    void home(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t);
    void changeSpeed(int row, const ProgramRow &r, RowTiming &t);
    void moveOneAxis(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t);
    void moveGroup(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t);

    const ProgramTable &m_table;
    const TimingAssumptions &m_assume;
    TimingResult &m_result;
    std::vector<RowTiming> *m_rows; // nullptr: no row's times kept
    int m_lastRow = -1; // the last row run so far: rows first run in order
    FindingList m_findings;
    std::vector<quint8> m_reported; // per row: the model's findings given
    TaskClock m_clock;
    TaskTiming m_task;
    int m_taskIndex = -1;
    AxisDrives m_drives{AxisCount};
    ArcLengths m_arcLengths;
    PointToPointProfiles m_profiles;
    Profile profileFor(const Rates &rates, double distance) { return m_profiles(distance, rates.a, rates.d, rates.v); }
    struct LoopStart
    {
        explicit LoopStart(int head) : headRow(head) {}
        int headRow;
        Times times; // as the loop's last run began; unset for a loop that leaves no runs out
    };
    std::vector<LoopStart> m_loops;
};

void Model::taskStarted(int task, int firstRow)
{
    closeTask(firstRow);
    m_taskIndex = task;
    m_task = TaskTiming{};
    m_task.firstRow = firstRow;
    m_clock = TaskClock{};
    m_loops.clear();
}

void Model::closeTask(int end)
{
    if (m_taskIndex < 0 || int(m_result.tasks.size()) > m_taskIndex)
        return;
    m_task.endRow = end;
    m_task.repeats = m_table.row(end - 1).CmdID == Jump;
    double pass = m_clock.now;
    if (std::isfinite(pass)) {
        for (std::size_t i = 0; i < AxisCount; ++i) {
            const AxisClock &a = m_clock.axes[i];
            if (a.stillFrom > m_clock.now)
                addOnce(end - 1, FindingCode::TaskEndsMoving, a.byRow, qint64(i), findingMicros(a.stillFrom));
            if (std::isfinite(a.stillFrom))
                pass = std::max(pass, a.stillFrom);
        }
        for (const auto &family : m_clock.groups)
            for (const GroupClock &g : family)
                if (std::isfinite(g.stillFrom))
                    pass = std::max(pass, g.stillFrom);
    }
    m_task.passTime = pass;
    m_result.tasks.push_back(m_task);
}

void Model::waitForAxis(int row, int axis, RowTiming &t)
{
    const AxisClock &a = m_clock.axes[std::size_t(axis)];
    if (!std::isfinite(a.stillFrom))
        addOnce(row, FindingCode::WaitsForever, a.byRow, axis, a.speedMode ? 1 : 0);
    waitUntil(row, a.stillFrom, t);
}

void Model::waitForGroup(int row, const GroupClock &g, RowTiming &t)
{
    if (!std::isfinite(g.stillFrom))
        addOnce(row, FindingCode::WaitsForever, g.byRow, -1);
    waitUntil(row, g.stillFrom, t);
}

double Model::queuedAt(int row, int axis, bool interpolated, RowTiming &t)
{
    const AxisClock &a = m_clock.axes[std::size_t(axis)];
    t.assumptions |= AssumedQueued;
    const FindingCode code = a.byInterpolation == interpolated ? FindingCode::MotionWhileMoving
                                                               : FindingCode::MixedWhileMoving;
    addOnce(row, code, a.byRow, axis, findingMicros(a.stillFrom));
    return a.stillFrom;
}

void Model::startMotion(int row, const int *axes, int count, const Profile &p, bool interpolated,
                        RowTiming &t)
{
    t.shape = p.shape;
    t.peak = float(p.peak);
    t.motion = p.seconds;
    if (p.seconds == 0 && p.shape == MotionShape::None)
        return; // nothing moves
    t.axis0 = qint8(axes[0]);
    t.axis1 = qint8(count > 1 ? axes[1] : -1);
    double begin = m_clock.now;
    for (int i = 0; i < count; ++i)
        begin = std::max(begin, freeAt(row, axes[i], interpolated, t));
    t.end = begin + p.seconds;
    for (int i = 0; i < count; ++i) {
        AxisClock &a = m_clock.axes[std::size_t(axes[i])];
        a.stillFrom = t.end;
        a.byRow = row;
        a.byInterpolation = interpolated;
        a.speedMode = false;
        a.speed = 0;
        drive(axes[i], begin, t.end, row);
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
    startMotion(row, axes, 1, p, false, t);
    a.known = true;
}

void Model::changeSpeed(int row, const ProgramRow &r, RowTiming &t)
{
    const int axis = r.ObjectID;
    AxisClock &a = m_clock.axes[std::size_t(axis)];
    // Still in a point-to-point move: the speed mode begins after it.
    const double begin = a.speedMode ? m_clock.now : freeAt(row, axis, false, t);
    const double from = a.speedMode ? a.speed : 0;
    const double to = r.CmdID == V_Rel ? from + double(r.Value) : double(r.Value);
    const Profile p = speedChange(from, to, a.rates.a, a.rates.d);
    if (!std::isfinite(p.seconds))
        addOnce(row, FindingCode::MotionNeverEnds, a.rates.row, missingForSpeed(a.rates, from, to));
    t.shape = p.shape;
    t.axis0 = qint8(axis);
    t.peak = float(std::fabs(to));
    t.motion = p.seconds;
    t.end = begin + p.seconds;
    a.speedMode = true;
    a.speed = to;
    a.stillFrom = to == 0 ? t.end : Never;
    a.byRow = row;
    a.byInterpolation = false;
    drive(axis, begin, a.stillFrom, row);
}

void Model::moveOneAxis(int row, const ProgramRow &r, const RowMotion &m, RowTiming &t)
{
    AxisClock &a = m_clock.axes[std::size_t(m.axis0)];
    if (r.CmdID == P_Abs) {
        if (!a.known)
            t.assumptions |= AssumedStartPosition;
        a.known = true;
    }
    const Profile p = profileFor(a.rates, double(m.end.x - m.start.x));
    if (!std::isfinite(p.seconds))
        addOnce(row, FindingCode::MotionNeverEnds, a.rates.row, missing(a.rates));
    const int axes[] = {m.axis0};
    startMotion(row, axes, 1, p, false, t);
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
        distance = m_arcLengths(m.start, m.end, r.Value3);
        if (distance == 0)
            t.assumptions |= AssumedNoPath; // an arc that cannot exist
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
    const Profile p = profileFor(g->rates, distance);
    if (!std::isfinite(p.seconds))
        addOnce(row, FindingCode::MotionNeverEnds, g->rates.row, missing(g->rates));
    const int axes[] = {m.axis0, m.axis1};
    startMotion(row, axes, 2, p, true, t);
    if (p.seconds > 0) {
        g->stillFrom = t.end;
        g->byRow = row;
    }
}

void Model::rowRun(int row, const ProgramRow &r, const RowMotion &m)
{
    const bool first = row > m_lastRow;
    m_lastRow = std::max(m_lastRow, row);
    // A row's first run is worked out where it is kept; a later run aside,
    // only its assumptions kept.
    RowTiming later;
    RowTiming &t = first && m_rows ? (*m_rows)[std::size_t(row)] : later;
    t = RowTiming{};
    t.start = t.end = m_clock.now;
    if (!std::isfinite(m_clock.now)) // after a wait that never ends
        return;
    switch (r.CmdID) {
    case Params:
        if (isAxis(r.ObjectID))
            m_clock.axes[std::size_t(r.ObjectID)].rates = {double(r.Value), double(r.Value2),
                                                          double(r.Value3), row};
        break;
    case LineParams: case CircleParams:
        if (GroupClock *g = m_clock.group(r.CmdID, r.ObjectID))
            g->rates = {double(r.Value), double(r.Value2), double(r.Value3), row};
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
            waitForAxis(row, r.ObjectID, t);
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
            waitForGroup(row, *g, t);
        break;
    default: break; // task start, loops, axis groups, outputs: no time
    }
    // The row shows its first run, and every assumption any of its runs rests on.
    if (m_rows && !first)
        (*m_rows)[std::size_t(row)].assumptions |= t.assumptions;
}

void Model::loopRepeats(int headRow)
{
    if (m_loops.empty() || m_loops.back().headRow != headRow)
        m_loops.emplace_back(headRow);
    // A loop of no more runs than the pass follows leaves none out, so the
    // clocks its last run began with are never needed.
    if (m_table.row(headRow).Value > CheckedRuns)
        m_clock.noteTimes(m_loops.back().times); // in place: a loop repeats often
}

void Model::loopEnded(int headRow, qint64 runsLeftOut)
{
    if (runsLeftOut > 0 && (m_result.firstLoopLeftOut < 0 || headRow < m_result.firstLoopLeftOut))
        m_result.firstLoopLeftOut = headRow;
    auto it = std::find_if(m_loops.rbegin(), m_loops.rend(),
                           [headRow](const LoopStart &l) { return l.headRow == headRow; });
    if (it == m_loops.rend())
        return; // ran once
    const Times &before = it->times;
    if (runsLeftOut > 0) {
        grow(m_clock.now, before.now, runsLeftOut);
        for (std::size_t i = 0; i < AxisCount; ++i) {
            AxisClock &a = m_clock.axes[i];
            const double last = a.stillFrom;
            grow(a.stillFrom, before.axisStill[i], runsLeftOut);
            // The runs left out drive the axis on until it stands still.
            drive(int(i), last, a.stillFrom, a.byRow);
            if (a.speedMode && (before.speedModes & (1u << i)))
                grow(a.speed, before.speed[i], runsLeftOut);
        }
        for (std::size_t f = 0; f < m_clock.groups.size(); ++f)
            for (std::size_t g = 0; g < GroupCount; ++g)
                grow(m_clock.groups[f][g].stillFrom, before.groupStill[f * GroupCount + g], runsLeftOut);
    }
    m_loops.erase(std::next(it).base(), m_loops.end());
}

std::unique_ptr<PassObserver::Saved> Model::save() const
{
    auto saved = std::make_unique<SavedClock>();
    saved->clock = m_clock;
    saved->loops = m_loops.size();
    return saved;
}

bool Model::sameAs(const Saved &start, int headRow, int tailRow) const
{
    // A run from the same clock does the same: the same rows' times and
    // findings (each given once already), the same spans of time on the axes
    // (already taken, so nothing grows), the same clock at its end. No loop
    // inside the body may be left noted from before.
    const auto inside = [&](const LoopStart &l) { return l.headRow > headRow && l.headRow < tailRow; };
    return sameClock(m_clock, static_cast<const SavedClock &>(start).clock)
           && std::none_of(m_loops.begin(), m_loops.end(), inside);
}

bool Model::standsFor(const Saved &start, int headRow, int tailRow) const
{
    const auto inside = [&](const LoopStart &l) { return l.headRow > headRow && l.headRow < tailRow; };
    return m_loops.size() == static_cast<const SavedClock &>(start).loops
           && std::none_of(m_loops.begin(), m_loops.end(), inside);
}

void Model::restore(const Saved &end)
{
    m_clock = static_cast<const SavedClock &>(end).clock;
}

void Model::finish(bool stopped)
{
    const int n = m_table.RecordCount();
    int end = n;
    if (stopped) { // the last task ends at the next task start all the same
        end = m_task.firstRow + 1;
        while (end < n && m_table.row(end).CmdID != Task)
            ++end;
    }
    closeTask(end);
    if (m_rows) // rows a pass cut short never ran
        std::fill(m_rows->begin() + (m_lastRow + 1), m_rows->end(), RowTiming{});
    for (const TaskTiming &t : m_result.tasks)
        m_result.programTime = std::max(m_result.programTime, t.passTime);
    // Two tasks driving one axis at the same time: found once every task has run.
    const quint8 sharedBit = quint8(1u << (int(FindingCode::AxisSharedByTasks) - int(FindingCode::MotionWhileMoving)));
    // Written after the model's own, into the list kept, and merged in place
    // (the model's own first on a row): no list of them of its own to copy.
    std::vector<Finding> &found = m_result.findings;
    found = m_findings.take();
    const std::ptrdiff_t own = std::ptrdiff_t(found.size());
    m_drives.shared(int(m_result.tasks.size()), m_reported, sharedBit, found);
    std::inplace_merge(found.begin(), found.begin() + own, found.end(),
                       [](const Finding &x, const Finding &y) { return x.row < y.row; });
}

void timeInto(const ProgramTable &table, const TimingAssumptions &assumptions, TimingResult &into, bool withRows,
              PassResult *walk)
{
    Model model(table, assumptions, into, withRows);
    PassOptions options;
    options.repeatCap = CheckedRuns;
    options.observer = &model;
    PassResult pass = followProgram(table, options);
    model.finish(pass.stopped);
    if (walk)
        *walk = std::move(pass);
}

} // namespace

void timeProgram(const ProgramTable &table, const TimingAssumptions &assumptions, TimingResult &into,
                 PassResult *walk)
{
    timeInto(table, assumptions, into, true, walk);
}

TimingResult timeProgram(const ProgramTable &table, const TimingAssumptions &assumptions, PassResult *walk)
{
    TimingResult result;
    timeInto(table, assumptions, result, true, walk);
    return result;
}

std::vector<Finding> timingFindings(const ProgramTable &table, const TimingAssumptions &assumptions,
                                    PassResult *walk)
{
    TimingResult result;
    timeInto(table, assumptions, result, false, walk);
    return std::move(result.findings);
}
