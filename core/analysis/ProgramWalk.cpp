#include "core/analysis/ProgramWalk.h"

#include "core/analysis/FindingList.h"
#include "core/analysis/Positions.h"

#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// The finding for a value outside what the dialog offers for its field.
FindingCode outsideFinding(Holds holds)
{
    switch (holds) {
    case Holds::Channels: return FindingCode::ChannelOutOfList;
    case Holds::LoopLevels: return FindingCode::LoopLevelOutOfList;
    case Holds::LinearGroups:
    case Holds::CircularGroups: return FindingCode::GroupOutOfList;
    case Holds::AxisStates:
    case Holds::Levels: return FindingCode::StateOutOfList;
    case Holds::LoopCount: return FindingCode::LoopCountOutOfRange;
    case Holds::Axes:
    case Holds::Nothing: break;
    }
    return FindingCode::AxisOutOfList;
}

bool isAxis(qint64 value) { return offers::Axes.offers(value); }

struct Group
{
    enum State : quint8 { Unassigned, Usable, Unusable } state = Unassigned;
    int axis0 = 0;
    int axis1 = 0;
};

struct TaskState
{
    std::array<qint64, offers::Axes.size()> position{};
    std::array<qint64, offers::Axes.size()> lastWritten{}; // stamp of the last absolute write
    std::array<std::array<Group, offers::AssignableGroups>, InterpFamilyCount> groups{};

    // The group a command names, or nullptr where no axis-group command can
    // assign it (never past the array, should the table grow the list alone).
    Group *group(InterpFamily f, qint64 number)
    {
        if (!kindInfo(groupAssigner(f)).object.offers(number) || number >= offers::AssignableGroups)
            return nullptr;
        return &groups[std::size_t(f)][std::size_t(number)];
    }
};

constexpr std::size_t Levels = std::size_t(offers::LoopLevels.size());
using Positions = std::array<qint64, offers::Axes.size()>;

// A loop head still open. Its level is the list it lies in; the open loops
// of all levels began in the order of their head rows.
struct OpenLoop
{
    int headRow;
    bool broken; // a finding on its structure: its body runs once
    bool repeating = false; // running its body again: its rows were seen before
};

// An absolute arc of a loop's second run whose start came from where that
// run began (an axis not yet put at a position in the run): from the third
// run on it starts as much further on as that run begins further than the
// second (see Pass::checkLaterRuns).
struct LaterStart
{
    int row;
    int axis0;
    int axis1;
    bool shiftX;
    bool shiftY;
    PlanePoint start;
};

// The runs of the open loop of a level whose structure is sound. There is
// at most one per level: a second head of the level breaks both loops.
struct LoopRuns
{
    qint64 wanted = 1; // the head's count
    qint64 toRun = 1;  // no more than the pass's cap
    qint64 done = 1;   // including the one running now
    // Where the axes stood when the last run began, and the count of
    // absolute writes to an axis then (see Pass::writeAxis).
    Positions lastRunStart{};
    qint64 lastRunStamp = 0;
    qint64 assignmentsAtStart = 0; // Pass::m_assignments when the first run began
    bool collectLater = false; // the second run of a capped loop whose first run reassigned a group
    std::vector<LaterStart> later;
};

// Loop bodies of at least this many rows may have a run left out (see
// Pass::bodyRunStarts); a shorter one costs less to run than to compare.
constexpr int MinReusedBody = 64;

// What a loop body's run depends on and changes, as the pass keeps it.
struct WalkState
{
    TaskState state;
    qint64 stamp = 0; // Pass::m_stamp then
    qint64 assignments = 0;
    // The open loops of each level: how many, and the innermost one (only
    // it can change while the loops around a body stay open).
    std::array<std::size_t, Levels> openCount{};
    std::array<int, Levels> openHead{};
    std::array<bool, Levels> openBroken{};
    bool collects = false; // the body's own loop collects its later runs' starts
    quint8 collecting = 0; // a bit per level whose loop collects them
    std::unique_ptr<PassObserver::Saved> observer;
};

struct BodyRun
{
    WalkState start;
    WalkState end;
    // The absolute arcs of the run on an axis it had not yet put at a
    // position (shiftX, shiftY: which), in order: those whose starts a loop
    // around it may collect (see Pass::noteLaterStart).
    std::vector<LaterStart> fromStart;
};

// A long body's runs, as they went, by its head row.
struct Body
{
    int tailRow = -1;
    std::vector<BodyRun> runs; // the last two
};

// The run of a long body being followed at a level, until its tail.
struct Recording
{
    int headRow = -1; // -1: none
    int tailRow = -1;
    WalkState start;
    std::vector<LaterStart> fromStart;
};

// Bits of `reported`: which findings of a row that depend on the state
// reached (and so may first show on a later run of a loop) were given.
enum : quint8 { ReportedGroup = 1, ReportedArcEnd = 2, ReportedArcZero = 4, ReportedArcShort = 8 };

class Pass
{
public:
    Pass(const ProgramTable &table, const PassOptions &options)
        : m_table(table), m_options(options), m_reported(std::size_t(table.RecordCount()), 0),
          m_reuse(!options.collectSegments && options.stepLimit == std::numeric_limits<qint64>::max()
                  && (!options.observer || options.observer->save()))
    {
    }

    PassResult run();

private:
    bool firstVisit() const { return m_repeating == 0; }
    // Rows are first seen in order, so most findings come in row order.
    void addFinding(int row, FindingCode code, int other = -1, qint64 x = 0, qint64 y = 0)
    {
        m_findings.add({row, code, other, x, y});
    }
    void addOnce(int row, quint8 bit, FindingCode code, qint64 x = 0, qint64 y = 0)
    {
        quint8 &seen = m_reported[std::size_t(row)];
        if (seen & bit)
            return;
        seen |= bit;
        addFinding(row, code, -1, x, y);
    }
    void stop(int row)
    {
        m_result.stopped = true;
        m_result.stoppedRow = row;
    }

    void startTask(int row, bool fromStartCommand);
    void closeTask();
    void checkLists(int row, const ProgramRow &r);
    void checkField(int row, const Offer &offer, qint64 value, int field)
    {
        if (offer.limits() && !offer.offers(value))
            addFinding(row, outsideFinding(offer.holds), -1, offer.holds == Holds::Axes ? field : 0);
    }
    // The row to go on with after a loop head, and after a loop tail.
    int loopHead(int row, const ProgramRow &r);
    int loopTail(int row, const ProgramRow &r);
    void closeLoop(std::size_t level)
    {
        if (m_open[level].back().repeating)
            --m_repeating;
        m_open[level].pop_back();
    }
    void assignGroup(const ProgramRow &r);
    void groupSetting(int row, const ProgramRow &r);
    // False when the segment limit stops the pass.
    bool followMove(int row, const ProgramRow &r);
    void reportArc(int row, ArcFault fault, PlanePoint start, qint64 radius);
    void noteLaterStart(int row, const Group &g, PlanePoint start);
    void checkLaterRuns(const LoopRuns &runs);

    // An axis put at a position (not moved by an amount).
    void writeAxis(int axis, qint64 value)
    {
        m_state.position[std::size_t(axis)] = value;
        m_state.lastWritten[std::size_t(axis)] = ++m_stamp;
    }
    void finishLoop(const LoopRuns &runs);

    // A run of the loop body after headRow begins: the row to go on with,
    // its tail when the run is left out.
    int bodyRunBegins(std::size_t level, int headRow)
    {
        const int tail = m_tailRow[level];
        if (!m_reuse || (tail >= 0 ? tail - headRow < MinReusedBody : m_bodies.empty()))
            return headRow + 1; // a short body, or one not known to be long
        return bodyRunStarts(level, headRow);
    }
    // Out of line: rare beside the rows' own work, which they would crowd.
    Q_NEVER_INLINE int bodyRunStarts(std::size_t level, int headRow);
    Q_NEVER_INLINE void endRecordings(int row);
    WalkState walkState() const;
    bool sameOpenLoops(const WalkState &a, const WalkState &b) const;
    // Whether a loop collects the later runs' starts that did not when
    // `collecting` was taken.
    bool newCollectors(quint8 collecting) const
    {
        for (std::size_t l = 0; l < Levels; ++l)
            if (m_runs[l].collectLater && !(collecting & (1u << l)))
                return true;
        return false;
    }

    const ProgramTable &m_table;
    const PassOptions &m_options;
    FindingList m_findings;
    qint64 m_stamp = 0;
    qint64 m_assignments = 0; // group assignments that changed a group, so far
    PassResult m_result;
    std::vector<quint8> m_reported;
    std::array<std::vector<OpenLoop>, Levels> m_open;
    std::array<LoopRuns, Levels> m_runs; // of the open loop of each level, if it is sound
    int m_repeating = 0;
    int m_task = -1;
    TaskState m_state;
    RowMotion m_motion; // what the current row moved, for the observer
    const bool m_reuse; // runs may be left out: no limit, no segments, an observer that can
    std::unordered_map<int, Body> m_bodies; // the task's long bodies
    std::array<int, Levels> m_tailRow{}; // of the open loop of each level, once known
    std::array<Recording, Levels> m_recording;
    int m_recordings = 0;
};

void Pass::startTask(int row, bool fromStartCommand)
{
    closeTask();
    m_result.tasks.push_back({row, fromStartCommand});
    m_task = int(m_result.tasks.size()) - 1;
    m_state = TaskState{};
    if (m_options.observer)
        m_options.observer->taskStarted(m_task, row);
}

void Pass::closeTask()
{
    // A start command is never inside a loop that repeats (its tail would
    // be in the next task), so every loop left open here is seen once.
    // The heads still open, merged in from the back: each level's list is
    // in row order, and so is every finding of the task but those aside.
    std::vector<Finding> &all = m_findings.inOrder();
    std::size_t from = all.size();
    std::array<std::size_t, Levels> left{};
    std::size_t count = 0;
    for (std::size_t l = 0; l < Levels; ++l)
        count += left[l] = m_open[l].size();
    all.resize(from + count);
    const auto lastLeft = [&](std::size_t l) { return m_open[l][left[l] - 1].headRow; };
    for (std::size_t to = all.size(); count > 0; --count) {
        std::size_t last = Levels;
        for (std::size_t l = 0; l < Levels; ++l)
            if (left[l] > 0 && (last == Levels || lastLeft(l) > lastLeft(last)))
                last = l;
        const int head = lastLeft(last);
        --left[last];
        while (from > 0 && all[from - 1].row > head)
            all[--to] = all[--from];
        all[--to] = {head, FindingCode::LoopHeadNotClosed};
    }
    for (std::vector<OpenLoop> &open : m_open)
        open.clear();
    for (LoopRuns &runs : m_runs)
        runs.collectLater = false;
    m_repeating = 0;
    m_bodies.clear();
    for (Recording &r : m_recording)
        r.headRow = -1;
    m_recordings = 0;
}

void Pass::checkLists(int row, const ProgramRow &r)
{
    const int kind = r.CmdID;
    if (!isKind(kind)) {
        addFinding(row, FindingCode::KindUnknown);
        return;
    }
    // Field by field, object first; an axis finding says which field (0 the
    // object, 1 and 2 the two values).
    const KindInfo &info = kindInfo(kind);
    checkField(row, info.object, r.ObjectID, 0);
    checkField(row, info.value, r.Value, 1);
    checkField(row, info.value2, r.Value2, 2);
    if (info.value.holds == Holds::Axes && info.value2.holds == Holds::Axes && isAxis(r.Value)
        && isAxis(r.Value2) && r.Value == r.Value2)
        addFinding(row, FindingCode::GroupAxesEqual);
}

int Pass::loopHead(int row, const ProgramRow &r)
{
    const KindInfo &info = kindInfo(Loop);
    if (!info.object.offers(r.ObjectID))
        return row + 1; // no level: not a loop
    const std::size_t level = std::size_t(r.ObjectID);
    std::vector<OpenLoop> &open = m_open[level];
    bool broken = !info.value.offers(r.Value);
    if (!open.empty()) {
        // The level is open: one finding, naming the head that opened it
        // last. Any earlier open head of the level broke when that one came.
        if (firstVisit())
            addFinding(row, FindingCode::LoopLevelReopened, open.back().headRow);
        if (!open.back().broken)
            m_runs[level].collectLater = false;
        open.back().broken = true;
        broken = true;
    }
    open.push_back({row, broken});
    if (broken)
        return row + 1;
    LoopRuns &runs = m_runs[level];
    runs.wanted = r.Value;
    runs.toRun = std::max<qint64>(1, std::min(runs.wanted, m_options.repeatCap));
    runs.done = 1;
    runs.assignmentsAtStart = m_assignments;
    runs.collectLater = false;
    runs.later.clear();
    m_tailRow[level] = -1;
    return bodyRunBegins(level, row);
}

void Pass::finishLoop(const LoopRuns &runs)
{
    // Runs left out by the cap: from the second run on every run does the
    // same, so an axis the last run only moved by amounts moves by as much
    // again in each run left out, and one it put at a position stays there.
    const qint64 skipped = runs.wanted - runs.done;
    if (skipped <= 0 || runs.done < 2)
        return;
    for (std::size_t a = 0; a < m_state.position.size(); ++a) {
        qint64 &p = m_state.position[a];
        if (m_state.lastWritten[a] <= runs.lastRunStamp)
            p = positions::movedBy(p, positions::repeated(positions::offset(runs.lastRunStart[a], p), skipped));
    }
}

int Pass::loopTail(int row, const ProgramRow &r)
{
    if (m_recordings > 0) // before this row does anything: the end of a run followed
        endRecordings(row);
    if (!kindInfo(EndLoop).object.offers(r.ObjectID))
        return row + 1;
    const std::size_t level = std::size_t(r.ObjectID);
    std::vector<OpenLoop> &open = m_open[level];
    if (open.empty()) {
        if (firstVisit())
            addFinding(row, FindingCode::LoopTailWithoutHead);
        return row + 1;
    }
    // It closes the innermost open head of its level. Loops of other levels
    // that began after that head and are still open cross it.
    const int head = open.back().headRow;
    int lastCrossing = -1;
    for (std::vector<OpenLoop> &other : m_open) {
        if (&other == &open || other.empty() || other.back().headRow < head)
            continue;
        other.back().broken = true; // any earlier one in its list is broken already
        lastCrossing = std::max(lastCrossing, other.back().headRow);
    }
    if (lastCrossing >= 0) {
        if (firstVisit())
            addFinding(row, FindingCode::LoopsCross, lastCrossing);
        closeLoop(level);
        return row + 1;
    }
    if (open.back().broken) {
        if (m_options.observer)
            m_options.observer->loopEnded(head, 0); // a broken loop does not repeat
        closeLoop(level);
        return row + 1;
    }
    LoopRuns &runs = m_runs[level];
    m_tailRow[level] = row;
    if (m_reuse && row - head >= MinReusedBody)
        m_bodies[head].tailRow = row;
    if (runs.collectLater) {
        checkLaterRuns(runs);
        runs.collectLater = false;
        runs.later.clear();
    }
    if (runs.done >= runs.toRun) {
        finishLoop(runs);
        if (m_options.observer)
            m_options.observer->loopEnded(head, std::max<qint64>(0, runs.wanted - runs.done));
        closeLoop(level);
        return row + 1;
    }
    // A capped loop whose first run changed a group may start its second
    // run with other axes in its groups than every later run: what differs
    // in those is collected in the second run.
    runs.collectLater = runs.done == 1 && runs.toRun == 2 && runs.wanted > 2
                        && m_assignments != runs.assignmentsAtStart;
    ++runs.done;
    runs.lastRunStart = m_state.position;
    runs.lastRunStamp = m_stamp;
    if (!open.back().repeating) {
        open.back().repeating = true;
        ++m_repeating;
    }
    if (m_options.observer)
        m_options.observer->loopRepeats(head);
    return bodyRunBegins(level, head);
}

WalkState Pass::walkState() const
{
    WalkState w;
    w.state = m_state;
    w.stamp = m_stamp;
    w.assignments = m_assignments;
    for (std::size_t l = 0; l < Levels; ++l) {
        w.collecting |= quint8(m_runs[l].collectLater ? 1u << l : 0u);
        w.openCount[l] = m_open[l].size();
        w.openHead[l] = m_open[l].empty() ? -1 : m_open[l].back().headRow;
        w.openBroken[l] = !m_open[l].empty() && m_open[l].back().broken;
    }
    if (m_options.observer)
        w.observer = m_options.observer->save();
    return w;
}

bool Pass::sameOpenLoops(const WalkState &a, const WalkState &b) const
{
    return a.openCount == b.openCount && a.openHead == b.openHead && a.openBroken == b.openBroken;
}

bool sameGroup(const Group &a, const Group &b)
{
    return a.state == b.state && a.axis0 == b.axis0 && a.axis1 == b.axis1;
}

// Whether a body's run from `now` does what the run from `start` did: the
// same positions and groups (when each axis was last put at a position
// matters only against the loops that begin inside the run, so only whether
// the run itself puts it there), the same loops open around it.
bool sameStart(const TaskState &now, const TaskState &start)
{
    if (now.position != start.position)
        return false;
    for (std::size_t f = 0; f < now.groups.size(); ++f)
        for (std::size_t g = 0; g < now.groups[f].size(); ++g)
            if (!sameGroup(now.groups[f][g], start.groups[f][g]))
                return false;
    return true;
}

int Pass::bodyRunStarts(std::size_t level, int headRow)
{
    // A run from the state an earlier run of the same body started from
    // does what that run did (its findings given already, since every
    // finding is given once per row): left out, the state it ended with is
    // put back, each axis that run put at a position marked as put there
    // now. Only where nothing collects the later runs' starts, and for long
    // bodies, which nested loops run over and over.
    LoopRuns &runs = m_runs[level];
    int &tail = m_tailRow[level];
    if (tail < 0 && !m_bodies.empty()) {
        const auto known = m_bodies.find(headRow);
        if (known != m_bodies.end())
            tail = known->second.tailRow;
    }
    if (tail < 0 || tail - headRow < MinReusedBody)
        return headRow + 1;
    Body &body = m_bodies[headRow];
    body.tailRow = tail;
    WalkState now = walkState();
    now.collects = runs.collectLater;
    for (const BodyRun &run : body.runs) {
        // A run that collects the later runs' starts finds what one that
        // collected them found; one that does not, less.
        if ((now.collects && !run.start.collects) || !sameStart(m_state, run.start.state)
            || !sameOpenLoops(now, run.start)
            || (m_options.observer && !m_options.observer->sameAs(*run.start.observer, headRow, tail)))
            continue;
        // What this run would give the loops around it that collect the
        // later runs' starts: the arcs of the run on an axis it had not put
        // at a position, where that axis was not put at one since the
        // collecting loop's run began either.
        for (const LaterStart &arc : run.fromStart)
            for (std::size_t l = 0; l < Levels; ++l) {
                LoopRuns &around = m_runs[l];
                if (l == level || !around.collectLater)
                    continue;
                const bool shiftX = arc.shiftX && m_state.lastWritten[std::size_t(arc.axis0)] <= around.lastRunStamp;
                const bool shiftY = arc.shiftY && m_state.lastWritten[std::size_t(arc.axis1)] <= around.lastRunStamp;
                if (shiftX || shiftY)
                    around.later.push_back({arc.row, arc.axis0, arc.axis1, shiftX, shiftY, arc.start});
            }
        for (std::size_t a = 0; a < m_state.position.size(); ++a)
            if (run.end.state.lastWritten[a] > run.start.stamp)
                m_state.lastWritten[a] = ++m_stamp;
        m_state.position = run.end.state.position;
        m_state.groups = run.end.state.groups;
        m_assignments += run.end.assignments - run.start.assignments;
        if (m_options.observer)
            m_options.observer->restore(*run.end.observer);
        return tail;
    }
    Recording &r = m_recording[level];
    if (r.headRow < 0)
        ++m_recordings;
    r = {headRow, tail, std::move(now), {}};
    return headRow + 1;
}

void Pass::endRecordings(int row)
{
    for (std::size_t l = 0; l < Levels; ++l) {
        Recording &r = m_recording[l];
        if (r.headRow < 0 || r.tailRow != row)
            continue;
        WalkState end = walkState();
        const bool whole = !m_open[l].empty() && m_open[l].back().headRow == r.headRow && !m_open[l].back().broken
                           && sameOpenLoops(end, r.start) && !newCollectors(r.start.collecting)
                           && (!m_options.observer || m_options.observer->standsFor(*r.start.observer, r.headRow, row));
        if (whole) {
            std::vector<BodyRun> &runs = m_bodies[r.headRow].runs;
            if (runs.size() >= 2)
                runs.erase(runs.begin());
            runs.push_back({std::move(r.start), std::move(end), std::move(r.fromStart)});
        }
        r.headRow = -1;
        r.fromStart.clear();
        --m_recordings;
    }
}

void Pass::checkLaterRuns(const LoopRuns &runs)
{
    // From the third run on every run starts with the groups the second
    // started with, and does the same: each axis the second run put at a
    // position stands there again, one it only moved by amounts moves on.
    // So an absolute arc whose start came from where the second run began
    // starts, in each later run, as far on as the third run begins further;
    // every other finding of the later runs the second run gave already.
    Positions shift{};
    for (std::size_t a = 0; a < shift.size(); ++a)
        shift[a] = positions::offset(runs.lastRunStart[a], m_state.position[a]);
    for (const LaterStart &s : runs.later) {
        const ProgramRow &r = m_table.row(s.row);
        PlanePoint start = s.start;
        if (s.shiftX)
            start.x = positions::movedBy(start.x, shift[std::size_t(s.axis0)]);
        if (s.shiftY)
            start.y = positions::movedBy(start.y, shift[std::size_t(s.axis1)]);
        reportArc(s.row, arcFault(start, {r.Value, r.Value2}, r.Value3), start, r.Value3);
    }
}

void Pass::assignGroup(const ProgramRow &r)
{
    Group *g = m_state.group(interpFamilyOf(r.CmdID), r.ObjectID);
    if (!g)
        return;
    const bool usable = isAxis(r.Value) && isAxis(r.Value2) && r.Value != r.Value2;
    const Group assigned{usable ? Group::Usable : Group::Unusable, r.Value, r.Value2};
    if (assigned.state != g->state || assigned.axis0 != g->axis0 || assigned.axis1 != g->axis1)
        ++m_assignments;
    *g = assigned;
}

void Pass::groupSetting(int row, const ProgramRow &r)
{
    const Group *g = m_state.group(interpFamilyOf(r.CmdID), r.ObjectID);
    if ((!g || g->state == Group::Unassigned) && kindInfo(r.CmdID).object.offers(r.ObjectID))
        addOnce(row, ReportedGroup, FindingCode::GroupSettingNotAssigned);
}

bool Pass::followMove(int row, const ProgramRow &r)
{
    const int kind = r.CmdID;
    const InterpFamily family = interpFamilyOf(kind);
    if (!kindInfo(kind).object.offers(r.ObjectID))
        return true; // found already: outside its list
    const Group *g = m_state.group(family, r.ObjectID);
    if (!g || g->state == Group::Unassigned) {
        addOnce(row, ReportedGroup, FindingCode::GroupNotAssigned);
        return true;
    }
    if (g->state == Group::Unusable)
        return true; // its assignment carries the finding

    qint64 &px = m_state.position[std::size_t(g->axis0)];
    qint64 &py = m_state.position[std::size_t(g->axis1)];
    const PlanePoint start{px, py};
    const bool relative = kind == LineRel || kind == CircleCWRel || kind == CircleCCWRel;
    const PlanePoint end = relative
                               ? PlanePoint{positions::movedBy(px, r.Value), positions::movedBy(py, r.Value2)}
                               : PlanePoint{r.Value, r.Value2};
    m_motion = {g->axis0, g->axis1, start, end};
    const bool isArc = kind != LineRel && kind != LineAbs;
    // The check needs only to know whether an arc exists; its centre and
    // angles (a square root and two arc tangents) are for drawing.
    Arc arc;
    if (isArc && m_options.collectSegments)
        arc = arcThrough(start, end, r.Value3, kind == CircleCWRel || kind == CircleCWAbs);
    else if (isArc)
        arc.fault = arcFault(start, end, r.Value3);
    if (isArc) {
        reportArc(row, arc.fault, start, r.Value3);
        if (!relative) // a relative arc's chord is the same from every start
            noteLaterStart(row, *g, start);
    }
    // The controller is given the end point: later moves start there even
    // when no arc leads to it.
    if (relative) {
        px = end.x;
        py = end.y;
    } else {
        writeAxis(g->axis0, end.x);
        writeAxis(g->axis1, end.y);
    }
    if (m_options.collectSegments) {
        if (m_result.segments.size() >= m_options.segmentLimit)
            return false;
        m_result.segments.push_back(
            {row, m_task, family, r.ObjectID, g->axis0, g->axis1, start, end, isArc, arc});
    }
    return true;
}

void Pass::reportArc(int row, ArcFault fault, PlanePoint start, qint64 radius)
{
    switch (fault) {
    case ArcFault::None: break;
    case ArcFault::EndIsStart:
        addOnce(row, ReportedArcEnd, FindingCode::ArcEndIsStart, start.x, start.y);
        if (radius == 0) // a fresh dialog's arc: both are wrong
            addOnce(row, ReportedArcZero, FindingCode::ArcRadiusZero);
        break;
    case ArcFault::RadiusZero: addOnce(row, ReportedArcZero, FindingCode::ArcRadiusZero); break;
    case ArcFault::RadiusTooShort:
        addOnce(row, ReportedArcShort, FindingCode::ArcRadiusTooShort, start.x, start.y);
        break;
    }
}

void Pass::noteLaterStart(int row, const Group &g, PlanePoint start)
{
    for (int l = 0; m_recordings > 0 && l < int(Levels); ++l) {
        Recording &rec = m_recording[std::size_t(l)];
        if (rec.headRow < 0)
            continue;
        const bool fromX = m_state.lastWritten[std::size_t(g.axis0)] <= rec.start.stamp;
        const bool fromY = m_state.lastWritten[std::size_t(g.axis1)] <= rec.start.stamp;
        if (fromX || fromY)
            rec.fromStart.push_back({row, g.axis0, g.axis1, fromX, fromY, start});
    }
    for (LoopRuns &runs : m_runs) {
        if (!runs.collectLater)
            continue;
        const bool shiftX = m_state.lastWritten[std::size_t(g.axis0)] <= runs.lastRunStamp;
        const bool shiftY = m_state.lastWritten[std::size_t(g.axis1)] <= runs.lastRunStamp;
        if (shiftX || shiftY)
            runs.later.push_back({row, g.axis0, g.axis1, shiftX, shiftY, start});
    }
}

PassResult Pass::run()
{
    const int n = m_table.RecordCount();
    // Room for a finding a row, which the system gives only as it is
    // written: a long list grows without copying itself over and over.
    m_findings.reserve(std::size_t(n));
    if (n > 0 && m_table.row(0).CmdID != Task)
        startTask(0, false);
    qint64 steps = 0;
    int row = 0;
    while (row < n) {
        const ProgramRow &r = m_table.row(row);
        // A task start never repeats: the pass stops inside the task it counts in.
        if (r.CmdID != Task && ++steps > m_options.stepLimit) {
            stop(row);
            break;
        }
        if (firstVisit())
            checkLists(row, r);
        int next = row + 1;
        m_motion = RowMotion{};
        const bool oneAxis = (r.CmdID == Home || r.CmdID == P_Rel || r.CmdID == P_Abs) && isAxis(r.ObjectID);
        if (oneAxis)
            m_motion.start.x = m_state.position[std::size_t(r.ObjectID)];
        switch (r.CmdID) {
        case Task: startTask(row, true); break;
        case Home:
            if (isAxis(r.ObjectID))
                writeAxis(r.ObjectID, 0);
            break;
        case P_Rel:
            if (isAxis(r.ObjectID)) {
                qint64 &p = m_state.position[std::size_t(r.ObjectID)];
                p = positions::movedBy(p, r.Value);
            }
            break;
        case P_Abs:
            if (isAxis(r.ObjectID))
                writeAxis(r.ObjectID, r.Value);
            break;
        case Loop: next = loopHead(row, r); break;
        case EndLoop: next = loopTail(row, r); break;
        case LineID: case CircleID: assignGroup(r); break;
        case LineParams: case CircleParams: case LineStatus: case CircleStatus:
            groupSetting(row, r);
            break;
        case LineRel: case LineAbs: case CircleCWRel: case CircleCWAbs: case CircleCCWRel:
        case CircleCCWAbs:
            if (!followMove(row, r)) {
                stop(row);
                next = n;
            }
            break;
        default: break; // speeds, delays, waits, jumps, outputs: no position changes
        }
        if (m_options.observer) {
            if (oneAxis) {
                m_motion.axis0 = r.ObjectID;
                m_motion.end.x = m_state.position[std::size_t(r.ObjectID)];
            }
            m_options.observer->rowRun(row, r, m_motion);
        }
        row = next;
    }
    if (!m_result.stopped)
        closeTask();
    // A loop's later runs may add findings for its earlier rows.
    m_result.findings = m_findings.take();
    if (m_result.findings.size() < m_result.findings.capacity() / 2)
        m_result.findings.shrink_to_fit(); // the window keeps the list

    return std::move(m_result);
}

} // namespace

PathSegment withAxesInOrder(PathSegment s)
{
    if (s.axis0 <= s.axis1)
        return s;
    std::swap(s.axis0, s.axis1);
    std::swap(s.start.x, s.start.y);
    std::swap(s.end.x, s.end.y);
    // Mirrored in the diagonal: angles are measured from the other axis and
    // the arc turns the other way.
    std::swap(s.arc.centreX, s.arc.centreY);
    s.arc.startAngle = Pi / 2 - s.arc.startAngle;
    s.arc.sweep = -s.arc.sweep;
    return s;
}

PassResult followProgram(const ProgramTable &table, const PassOptions &options)
{
    return Pass(table, options).run();
}
