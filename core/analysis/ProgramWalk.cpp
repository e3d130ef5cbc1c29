#include "core/analysis/ProgramWalk.h"

#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"

#include <algorithm>
#include <array>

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

struct Frame
{
    int headRow;
    int level;
    qint64 runsWanted; // the head's count (1 for a loop whose structure is wrong)
    qint64 runsToRun;  // no more than the pass's cap
    qint64 runsDone = 1; // including the one running now
    bool broken = false; // a finding on its structure: its body runs once
    bool repeating = false; // running its body again: its rows were seen before
    // Where the axes stood when the last run began, and the count of
    // absolute writes to an axis then (see Pass::writeAxis).
    std::array<qint64, offers::Axes.size()> lastRunStart{};
    qint64 lastRunStamp = 0;
};

// Bits of `reported`: which findings of a row that depend on the state
// reached (and so may first show on a later run of a loop) were given.
enum : quint8 { ReportedGroup = 1, ReportedArcEnd = 2, ReportedArcZero = 4, ReportedArcShort = 8 };

class Pass
{
public:
    Pass(const ProgramTable &table, const PassOptions &options)
        : m_table(table), m_options(options), m_reported(std::size_t(table.RecordCount()), 0)
    {
    }

    PassResult run();

private:
    bool firstVisit() const { return m_repeating == 0; }
    void addFinding(int row, FindingCode code, int other = -1, qint64 x = 0, qint64 y = 0)
    {
        m_result.findings.push_back({row, code, other, x, y});
    }
    void addOnce(int row, quint8 bit, FindingCode code, qint64 x = 0, qint64 y = 0)
    {
        quint8 &seen = m_reported[std::size_t(row)];
        if (seen & bit)
            return;
        seen |= bit;
        addFinding(row, code, -1, x, y);
    }

    void startTask(int row, bool fromStartCommand);
    void closeTask();
    void checkLists(int row, const ProgramRow &r);
    void checkField(int row, const Offer &offer, qint64 value, int field)
    {
        if (offer.limits() && !offer.offers(value))
            addFinding(row, outsideFinding(offer.holds), -1, offer.holds == Holds::Axes ? field : 0);
    }
    void loopHead(int row, const ProgramRow &r);
    // The row to go on with after a loop tail.
    int loopTail(int row, const ProgramRow &r);
    void assignGroup(const ProgramRow &r);
    void groupSetting(int row, const ProgramRow &r);
    // False when the segment limit stops the pass.
    bool followMove(int row, const ProgramRow &r);
    void dropFrame(std::size_t i)
    {
        if (m_frames[i].repeating)
            --m_repeating;
        m_frames.erase(m_frames.begin() + std::ptrdiff_t(i));
    }

    // An axis put at a position (not moved by an amount).
    void writeAxis(int axis, qint64 value)
    {
        m_state.position[std::size_t(axis)] = value;
        m_state.lastWritten[std::size_t(axis)] = ++m_stamp;
    }
    void finishLoop(const Frame &f);

    const ProgramTable &m_table;
    const PassOptions &m_options;
    qint64 m_stamp = 0;
    PassResult m_result;
    std::vector<quint8> m_reported;
    std::vector<Frame> m_frames;
    int m_repeating = 0;
    int m_task = -1;
    TaskState m_state;
    RowMotion m_motion; // what the current row moved, for the observer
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
    // be in the next task), so every frame left here is seen once.
    for (const Frame &f : m_frames)
        addFinding(f.headRow, FindingCode::LoopHeadNotClosed);
    m_frames.clear();
    m_repeating = 0;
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

void Pass::loopHead(int row, const ProgramRow &r)
{
    const KindInfo &info = kindInfo(Loop);
    if (!info.object.offers(r.ObjectID))
        return; // no level: not a loop
    bool broken = !info.value.offers(r.Value);
    for (Frame &f : m_frames) {
        if (f.level != r.ObjectID)
            continue;
        if (firstVisit())
            addFinding(row, FindingCode::LoopLevelReopened, f.headRow);
        f.broken = true;
        broken = true;
    }
    Frame f{row, r.ObjectID, broken ? 1 : qint64(r.Value), 1};
    f.runsToRun = std::max<qint64>(1, std::min(f.runsWanted, m_options.repeatCap));
    f.broken = broken;
    m_frames.push_back(f);
}

void Pass::finishLoop(const Frame &f)
{
    // Runs left out by the cap: from the second run on every run does the
    // same, so an axis the last run only moved by amounts moves by as much
    // again in each run left out, and one it put at a position stays there.
    const qint64 skipped = f.runsWanted - f.runsDone;
    if (skipped <= 0 || f.runsDone < 2)
        return;
    for (std::size_t a = 0; a < m_state.position.size(); ++a)
        if (m_state.lastWritten[a] <= f.lastRunStamp)
            m_state.position[a] += skipped * (m_state.position[a] - f.lastRunStart[a]);
}

int Pass::loopTail(int row, const ProgramRow &r)
{
    if (!kindInfo(EndLoop).object.offers(r.ObjectID))
        return row + 1;
    std::size_t i = m_frames.size();
    while (i > 0 && m_frames[i - 1].level != r.ObjectID)
        --i;
    if (i == 0) {
        if (firstVisit())
            addFinding(row, FindingCode::LoopTailWithoutHead);
        return row + 1;
    }
    --i;
    if (i + 1 != m_frames.size()) {
        // Closes a loop that a later, still open loop began inside: they cross.
        if (firstVisit())
            addFinding(row, FindingCode::LoopsCross, m_frames.back().headRow);
        m_frames.back().broken = true;
        dropFrame(i);
        return row + 1;
    }
    Frame &f = m_frames.back();
    if (f.broken || f.runsDone >= f.runsToRun) {
        finishLoop(f);
        if (m_options.observer)
            m_options.observer->loopEnded(f.headRow, std::max<qint64>(0, f.runsWanted - f.runsDone));
        dropFrame(i);
        return row + 1;
    }
    ++f.runsDone;
    f.lastRunStart = m_state.position;
    f.lastRunStamp = m_stamp;
    if (!f.repeating) {
        f.repeating = true;
        ++m_repeating;
    }
    if (m_options.observer)
        m_options.observer->loopRepeats(f.headRow);
    return f.headRow + 1;
}

void Pass::assignGroup(const ProgramRow &r)
{
    Group *g = m_state.group(interpFamilyOf(r.CmdID), r.ObjectID);
    if (!g)
        return;
    const bool usable = isAxis(r.Value) && isAxis(r.Value2) && r.Value != r.Value2;
    g->state = usable ? Group::Usable : Group::Unusable;
    g->axis0 = r.Value;
    g->axis1 = r.Value2;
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
    const PlanePoint end = relative ? PlanePoint{px + r.Value, py + r.Value2}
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
    switch (arc.fault) {
    case ArcFault::None: break;
    case ArcFault::EndIsStart:
        addOnce(row, ReportedArcEnd, FindingCode::ArcEndIsStart, px, py);
        if (r.Value3 == 0) // a fresh dialog's arc: both are wrong
            addOnce(row, ReportedArcZero, FindingCode::ArcRadiusZero);
        break;
    case ArcFault::RadiusZero: addOnce(row, ReportedArcZero, FindingCode::ArcRadiusZero); break;
    case ArcFault::RadiusTooShort:
        addOnce(row, ReportedArcShort, FindingCode::ArcRadiusTooShort, px, py);
        break;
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

PassResult Pass::run()
{
    const int n = m_table.RecordCount();
    if (n > 0 && m_table.row(0).CmdID != Task)
        startTask(0, false);
    qint64 steps = 0;
    int row = 0;
    while (row < n) {
        if (++steps > m_options.stepLimit) {
            m_result.stopped = true;
            break;
        }
        const ProgramRow &r = m_table.row(row);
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
            if (isAxis(r.ObjectID))
                m_state.position[std::size_t(r.ObjectID)] += r.Value;
            break;
        case P_Abs:
            if (isAxis(r.ObjectID))
                writeAxis(r.ObjectID, r.Value);
            break;
        case Loop: loopHead(row, r); break;
        case EndLoop: next = loopTail(row, r); break;
        case LineID: case CircleID: assignGroup(r); break;
        case LineParams: case CircleParams: case LineStatus: case CircleStatus:
            groupSetting(row, r);
            break;
        case LineRel: case LineAbs: case CircleCWRel: case CircleCWAbs: case CircleCCWRel:
        case CircleCCWAbs:
            if (!followMove(row, r)) {
                m_result.stopped = true;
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
    // Heads left open are found at their task's end, and a loop's later
    // runs may add arc findings: put everything in row order.
    const auto byRow = [](const Finding &a, const Finding &b) { return a.row < b.row; };
    if (!std::is_sorted(m_result.findings.begin(), m_result.findings.end(), byRow))
        std::stable_sort(m_result.findings.begin(), m_result.findings.end(), byRow);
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
