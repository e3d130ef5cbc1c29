/*
 * Finds the rows that take an axis out of the travel range its machine gives it, and the group
 * assignments whose two axes differ in scale, and words both. For the travel, a TravelWatch
 * observes a pass of followProgram, which runs a loop only up to a cap; for the runs left out the
 * watch works out the positions itself, from how far the last run moved each axis. A row is
 * reported once for each axis, with the first position found outside. Scale findings need no pass
 * and are merged in behind the travel findings of the same row.
 */
#include "core/analysis/MachineFindings.h"

#include "core/analysis/CheckFindings.h"
#include "core/analysis/FindingList.h"
#include "core/analysis/MoveKinds.h"
#include "core/analysis/Positions.h"
#include "core/table/ProgramTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <set>

namespace {

constexpr std::size_t Axes = Machine::AxisCount;

// An axis's travel in pulses, half a pulse wider on each side: a move to the
// end the calculator rounds to is inside.
struct Limits
{
    Extended low;
    Extended high;
    bool outside(Extended p) const { return p < low || p > high; }
};

// The lowest and highest position an axis reached in one run of a loop body,
// and the rows where.
struct Reach
{
    bool moved = false;
    qint64 low = 0, high = 0;
    int lowRow = -1, highRow = -1;

    void add(qint64 p, int row)
    {
        // The first position sets both ends whatever its value, so the initial zeros do not count
        // as reached. Later ones must be strictly beyond, which keeps the first row that got
        // there.
        if (!moved || p < low) {
            low = p;
            lowRow = row;
        }
        if (!moved || p > high) {
            high = p;
            highRow = row;
        }
        moved = true;
    }
};

struct OpenLoop
{
    int headRow;
    // Where each axis stood when the current run began; the position at the run's end less this is
    // what one run moves it by.
    std::array<qint64, Axes> runStart{};
    std::array<bool, Axes> setAbsolutely{}; // in this run: the later runs do as this one
    std::array<Reach, Axes> reach{};
};

bool setsAbsolutely(int kind)
{
    // Home belongs here because it takes the axis to a fixed position wherever it was, so running
    // it again adds nothing.
    return kind == Home || kind == P_Abs || kind == LineAbs || kind == CircleCWAbs || kind == CircleCCWAbs;
}

// Follows the positions the pass reports and notes where an axis with a
// travel range leaves it.
class TravelWatch : public PassObserver
{
public:
    explicit TravelWatch(const Machine &m)
    {
        for (std::size_t a = 0; a < Axes; ++a) {
            const MachineAxis &axis = m.axes[a];
            // An axis without a travel range keeps an empty entry, which check() passes over.
            if (axis.hasTravel())
                m_limits[a] = Limits{machine::pulsesOf(axis, *axis.travelMin) - 0.5L,
                                     machine::pulsesOf(axis, *axis.travelMax) + 0.5L};
        }
    }

    std::vector<Finding> take() { return m_found.take(); }

    void taskStarted(int, int) override
    {
        // Each task is followed from 0 on every axis, and a loop left open by the task before must
        // not collect this one's positions.
        m_position.fill(0);
        m_loops.clear();
    }

    void rowRun(int row, const ProgramRow &r, const RowMotion &m) override
    {
        // Comes before the test of axis0, because a row that moves no axis returns there.
        if (r.CmdID == Loop)
            m_loops.push_back(OpenLoop{row, m_position, {}, {}});
        if (m.axis0 < 0)
            return;
        const bool absolute = setsAbsolutely(r.CmdID);
        reached(m.axis0, m.end.x, row, absolute);
        if (m.axis1 < 0)
            return;
        reached(m.axis1, m.end.y, row, absolute);
        if (isArcMove(r.CmdID))
            arcExtremes(row, r, m);
    }

    void loopRepeats(int headRow) override
    {
        OpenLoop *loop = find(headRow);
        if (!loop)
            return;
        // Only the latest run is kept. loopEnded shifts its reach on by the runs left out;
        // positions of earlier runs would be shifted along with it, to places the last run never
        // gets to.
        loop->runStart = m_position;
        loop->setAbsolutely.fill(false);
        loop->reach.fill(Reach());
    }

    void loopEnded(int headRow, qint64 runsLeftOut) override
    {
        OpenLoop *loop = find(headRow);
        if (!loop)
            return;
        // A copy, because pop_back destroys the entry `loop` points to. After it m_loops holds
        // only the loops around this one, which the code below relies on.
        const OpenLoop last = *loop;
        m_loops.pop_back();
        if (runsLeftOut <= 0)
            return;
        // The runs left out move each axis the body only moves by amounts
        // on by as much again each time: the last of them reaches furthest.
        for (std::size_t a = 0; a < Axes; ++a) {
            // An axis the body sets absolutely ends every run at the same place, so the runs left
            // out take it no further.
            if (last.setAbsolutely[a])
                continue;
            const qint64 perRun = positions::offset(last.runStart[a], m_position[a]);
            // A run that ends where it began repeats the same positions, and those have been
            // checked already.
            if (perRun == 0)
                continue;
            // With 1000 pulses per run and 8 runs left out this is 8000: an axis standing at 2000
            // ends at 10000, and a run's high of 2500 becomes 10500.
            const qint64 further = positions::repeated(perRun, runsLeftOut);
            // Moved on so that an enclosing loop's own amount per run counts the runs left out
            // here.
            m_position[a] = positions::movedBy(m_position[a], further);
            const Reach &run = last.reach[a];
            if (!run.moved)
                continue;
            const qint64 low = positions::movedBy(run.low, further);
            const qint64 high = positions::movedBy(run.high, further);
            // The enclosing loops need these positions as well, or their last run would seem to
            // reach less far than it does.
            for (OpenLoop &outer : m_loops) {
                outer.reach[a].add(low, run.lowRow);
                outer.reach[a].add(high, run.highRow);
            }
            // If one row holds both extremes and both lie outside, the high one is reported, as
            // check() takes only the first for a row and axis.
            check(int(a), high, run.highRow, headRow);
            check(int(a), low, run.lowRow, headRow);
        }
    }

private:
    // Drops every entry above the one wanted. If no entry matches, the stack ends up empty and the
    // result is null. The pointer holds only until m_loops changes.
    OpenLoop *find(int headRow)
    {
        // Heads of no loop (a level outside the list) never end: passed over.
        while (!m_loops.empty() && m_loops.back().headRow != headRow)
            m_loops.pop_back();
        return m_loops.empty() ? nullptr : &m_loops.back();
    }

    void reached(int axis, qint64 p, int row, bool absolute)
    {
        // The axis number comes from the program, so it is tested before it is used as an index.
        if (axis < 0 || std::size_t(axis) >= Axes)
            return;
        m_position[std::size_t(axis)] = p;
        // Goes through every open loop and not just the innermost, since a move in an inner body
        // is part of the outer run too.
        for (OpenLoop &loop : m_loops) {
            loop.reach[std::size_t(axis)].add(p, row);
            if (absolute)
                loop.setAbsolutely[std::size_t(axis)] = true;
        }
        check(axis, p, row, -1);
    }

    // Where an arc bulges past its ends: its points due east, north, west
    // and south of the centre that lie on it.
    void arcExtremes(int row, const ProgramRow &r, const RowMotion &m)
    {
        const bool clockwise = r.CmdID == CircleCWRel || r.CmdID == CircleCWAbs;
        const Arc arc = arcThrough(m.start, m.end, r.Value3, clockwise);
        if (arc.fault != ArcFault::None)
            return;
        // Covers −4π to 4π, enough for a start angle within one turn of 0 and a sweep of up to a
        // full turn either way.
        for (int quarter = -8; quarter <= 8; ++quarter) {
            const double angle = quarter * Pi / 2;
            // How far the arc has turned from its start when it gets to this angle. With a start
            // of 0.5 and a sweep of 2, quarter 1 (1.571) gives 1.071 and lies on the arc; quarter
            // 2 (3.142) gives 2.642 and does not. The ends themselves are left out, as reached()
            // has seen them.
            const double along = arc.sweep >= 0 ? angle - arc.startAngle : arc.startAngle - angle;
            if (along <= 0 || along >= std::fabs(arc.sweep))
                continue;
            const double x = arc.centreX + arc.radius * std::cos(angle);
            const double y = arc.centreY + arc.radius * std::sin(angle);
            const bool across = quarter % 2 == 0; // east or west: an extreme of axis 0
            const int axis = across ? m.axis0 : m.axis1;
            const qint64 p = std::llround(across ? x : y);
            // The arc only passes through this point, so the reach takes note of it but m_position
            // stays at the arc's end.
            for (OpenLoop &loop : m_loops)
                if (axis >= 0 && std::size_t(axis) < Axes)
                    loop.reach[std::size_t(axis)].add(p, row);
            check(axis, p, row, -1);
        }
    }

    void check(int axis, qint64 p, int row, int loopHead)
    {
        if (axis < 0 || std::size_t(axis) >= Axes || !m_limits[std::size_t(axis)])
            return;
        if (!m_limits[std::size_t(axis)]->outside(Extended(p)))
            return;
        // Tested after the limits, so that a position inside the range does not use up the one
        // report of its row and axis.
        if (!m_reported.insert({row, axis}).second)
            return; // once per row and axis, however many runs show it
        // loopHead is -1 for a position the pass reached itself, and the loop's head row for one
        // worked out for the runs left out. The row may be earlier than the last one added;
        // FindingList sets it aside.
        m_found.add(Finding{row, FindingCode::TravelExceeded, loopHead, axis, p});
    }

    std::array<std::optional<Limits>, Axes> m_limits{};
    std::array<qint64, Axes> m_position{};
    std::vector<OpenLoop> m_loops;
    std::set<std::pair<int, int>> m_reported;
    FindingList m_found;
};

bool differentScales(const Machine &m, qint64 a, qint64 b)
{
    const std::optional<Extended> sa = machine::pulsesPerUnit(m, a), sb = machine::pulsesPerUnit(m, b);
    // Without a scale on both axes there is nothing to compare, and the && keeps m.axes from being
    // indexed before both are known. Equal numbers in different units still differ: 100 pulses per
    // mm is not 100 per degree.
    return sa && sb && (*sa != *sb || m.axes[std::size_t(a)].unit != m.axes[std::size_t(b)].unit);
}

bool anyTravel(const Machine &m)
{
    return std::any_of(m.axes.begin(), m.axes.end(), [](const MachineAxis &a) { return a.hasTravel(); });
}

// "第0轴" or "第0轴（X轴）".
QString named(const Machine &m, qint64 axis)
{
    const QString plain = QStringLiteral("第%1轴").arg(axis);
    const QString own = machine::axisName(m, axis);
    return own == plain ? plain : QStringLiteral("%1（%2）").arg(plain, own);
}

// "320.000 mm（204800脉冲）", or "204800脉冲" without a scale.
QString positionText(const Machine &m, qint64 axis, qint64 pulses)
{
    const QString inPulses = QStringLiteral("%1脉冲").arg(pulses);
    if (!machine::pulsesPerUnit(m, axis))
        return inPulses;
    return QStringLiteral("%1（%2）").arg(machine::format(m, axis, double(pulses)), inPulses);
}

QString rangeText(const Machine &m, qint64 axis)
{
    // A finding holds the axis and the position but not the limits, so the range is read from the
    // machine given now, which may no longer set one.
    const MachineAxis *a = m.axis(axis);
    if (!a || !a->hasTravel())
        return QStringLiteral("（已不再设定）");
    const QString unit = machine::unitText(a->unit);
    return QStringLiteral("%1 %3 到 %2 %3").arg(machine::unitNumber(*a->travelMin), machine::unitNumber(*a->travelMax), unit);
}

QString scaleText(const Machine &m, qint64 axis)
{
    const std::optional<Extended> scale = machine::pulsesPerUnit(m, axis);
    if (!scale)
        return QStringLiteral("没有比例");
    return QStringLiteral("每 1 %1 为 %2 脉冲")
        .arg(machine::unitText(m.axes[std::size_t(axis)].unit), QString::number(double(*scale), 'g', 6));
}

} // namespace

bool isMachineFinding(FindingCode code)
{
    return code == FindingCode::TravelExceeded || code == FindingCode::GroupScalesDiffer;
}

std::vector<Finding> machineFindings(const ProgramTable &table)
{
    const Machine &m = table.machine();
    if (m.isEmpty())
        return {};
    std::vector<Finding> found;
    if (anyTravel(m)) {
        TravelWatch watch(m);
        PassOptions options;
        options.repeatCap = CheckedRuns; // as the check runs every loop
        // The pass reports to `watch` through this pointer, so `watch` has to outlive the call of
        // followProgram.
        options.observer = &watch;
        followProgram(table, options);
        found = watch.take();
    }
    std::vector<Finding> groups;
    for (int row = 0; row < table.RecordCount(); ++row) {
        const ProgramRow &r = table.row(row);
        if ((r.CmdID == LineID || r.CmdID == CircleID) && r.Value != r.Value2 && differentScales(m, r.Value, r.Value2))
            groups.push_back(Finding{row, FindingCode::GroupScalesDiffer, -1, r.Value, r.Value2});
    }
    mergeInOrder(found, groups);
    return found;
}

void addMachineFindings(const ProgramTable &table, std::vector<Finding> &findings)
{
    if (table.machine().isEmpty())
        return; // nothing to find: the list stays as it was
    mergeInOrder(findings, machineFindings(table));
}

QString machineFindingText(const Finding &f, const ProgramRow &r, const Machine &m)
{
    // Here x and y are the two axes; for TravelExceeded below, x is the axis and y its position in
    // pulses.
    if (f.code == FindingCode::GroupScalesDiffer)
        return QStringLiteral("%1的插补轴0 %2 %3，插补轴1 %4 %5：两个轴的比例不同，"
                              "插补的速度和加速度在两个轴上的含义不同")
            .arg(groupName(interpFamilyOf(r.CmdID), r.ObjectID), named(m, f.x), scaleText(m, f.x), named(m, f.y),
                 scaleText(m, f.y));
    const QString when = f.otherRow >= 0 ? QStringLiteral("第%1行开始的循环最后一次执行时，").arg(f.otherRow + 1)
                                         : QString();
    return QStringLiteral("%1本行使%2到达%3，超出它的行程范围 %4")
        .arg(when, named(m, f.x), positionText(m, f.x, f.y), rangeText(m, f.x));
}

QString findingText(const Finding &f, const ProgramRow &row, const Machine &machine)
{
    return isMachineFinding(f.code) ? machineFindingText(f, row, machine) : findingText(f, row);
}
