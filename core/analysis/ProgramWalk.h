#pragma once

#include "core/analysis/ArcGeometry.h"
#include "core/record/Kinds.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

class ProgramTable;
struct ProgramRow;

// What a finding is about. Its level and sentence come from CheckFindings.
enum class FindingCode : quint8 {
    KindUnknown,
    AxisOutOfList,     // x: 0 the command's axis, 1 interpolation axis 0, 2 interpolation axis 1
    ChannelOutOfList,
    GroupOutOfList,
    LoopLevelOutOfList,
    StateOutOfList,
    LoopCountOutOfRange,
    LoopTailWithoutHead,
    LoopHeadNotClosed,
    LoopsCross,        // otherRow: the head of the open loop it crosses
    LoopLevelReopened, // otherRow: the head that opened the level
    GroupNotAssigned,  // a move: its path cannot be followed
    GroupSettingNotAssigned, // a parameter command or a wait
    GroupAxesEqual,
    ArcEndIsStart,     // x, y: the start point
    ArcRadiusZero,
    ArcRadiusTooShort, // x, y: the start point
    // Found on the program in time (core/analysis/Timing); a time y in
    // microseconds, -1 for one that never comes.
    MotionWhileMoving, // x: the axis, y: when its motion by otherRow ends
    MixedWhileMoving,  // the same, one of them a single-axis and the other an interpolated move
    AxisSharedByTasks, // x: the axis, y: when both drive it; otherRow: the other task's row
    MotionNeverEnds,   // x: MissingRates bits; otherRow: the parameter row (-1: none)
    WaitsForever,      // x: the axis (-1: the row's group), y: 1 in speed mode; otherRow: its row
    TaskEndsMoving,    // x: the axis, y: when it stops; otherRow: the row of its motion
    // Found on the machine the project describes (core/analysis/MachineFindings).
    TravelExceeded,    // x: the axis, y: the position reached; otherRow: the loop head whose last run reaches it (-1: this run)
    GroupScalesDiffer, // x, y: interpolation axis 0 and 1
};

// One finding on one row (counted from 0). The sentence is built from the
// row's own values when it is shown, so a finding stays small.
struct Finding
{
    int row = 0;
    FindingCode code = FindingCode::KindUnknown;
    int otherRow = -1;
    qint64 x = 0;
    qint64 y = 0;
};

// A time as a finding holds it: microseconds, -1 for one that never comes.
inline qint64 findingMicros(double seconds)
{
    return std::isfinite(seconds) ? qint64(std::llround(seconds * 1e6)) : -1;
}

// One interpolated move as the pass follows it.
struct PathSegment
{
    int row = 0;
    int task = 0;
    InterpFamily family = InterpFamily::Linear;
    int group = 0;
    int axis0 = 0;
    int axis1 = 0;
    PlanePoint start;
    PlanePoint end;
    bool isArc = false;
    Arc arc; // for arcs; arc.fault says whether such an arc exists
};

// The same move seen with the lower-numbered axis across and the other
// upward, so that every group moving the same two axes draws in one plane:
// a group on axes 3 and 1 is mirrored into the plane of axes 1 and 3.
PathSegment withAxesInOrder(PathSegment s);

// A task: the rows from its start command (or from the first row, for the
// rows before the first start command) up to the next start command.
struct TaskSpan
{
    int firstRow = 0;
    bool fromStartCommand = true; // false: the rows before the first task start
};

// What a row moved as the pass followed it: the axes (-1: none) and where
// they stood before and after. A single-axis row fills axis0 and x only.
struct RowMotion
{
    int axis0 = -1;
    int axis1 = -1;
    PlanePoint start;
    PlanePoint end;
};

// Told of every step of the pass in the order the pass takes them, so that
// a model of the program in time goes along with the walk's tasks,
// positions, groups and loops instead of following them again.
class PassObserver
{
public:
    virtual ~PassObserver() = default;
    virtual void taskStarted(int /*task*/, int /*firstRow*/) {}
    // After the row has run, once per run of its loops.
    virtual void rowRun(int /*row*/, const ProgramRow & /*r*/, const RowMotion & /*motion*/) {}
    // The loop opened at headRow runs its body again.
    virtual void loopRepeats(int /*headRow*/) {}
    // The loop's last run ended; runsLeftOut further runs (left out by the
    // cap) are taken to do what the last one did.
    virtual void loopEnded(int /*headRow*/, qint64 /*runsLeftOut*/) {}

    // What the observer keeps that a run of a loop body changes. A long body
    // whose run starts from the state an earlier run of it started from does
    // what that run did: the pass leaves it out and puts back the state that
    // run ended with (see docs/program-check.md), if the observer can too.
    class Saved
    {
    public:
        virtual ~Saved() = default;
    };
    // Nothing: the observer cannot have a run left out.
    virtual std::unique_ptr<Saved> save() const { return nullptr; }
    // Whether the state now is the one saved at the start of an earlier run
    // of the body after headRow up to tailRow, so that this run does the same.
    virtual bool sameAs(const Saved & /*start*/, int /*headRow*/, int /*tailRow*/) const { return false; }
    // Whether the run from `start` to now can stand for later runs of the body.
    virtual bool standsFor(const Saved & /*start*/, int /*headRow*/, int /*tailRow*/) const { return false; }
    // The state a left-out run ends with: as saved at the end of that earlier run.
    virtual void restore(const Saved & /*end*/) {}
};

// How often the check, and the timing that goes with it, runs a loop body.
constexpr qint64 CheckedRuns = 2;

struct PassOptions
{
    // How often a loop body runs at most: the head's count, or fewer. The
    // check runs each body twice at most (with what the second run shows of
    // the later ones, enough to meet every state they start from, see
    // docs/program-check.md); after the last run the axes stand where all
    // the head's runs would leave them.
    qint64 repeatCap = std::numeric_limits<qint64>::max();
    bool collectSegments = false;
    std::size_t segmentLimit = std::numeric_limits<std::size_t>::max();
    qint64 stepLimit = std::numeric_limits<qint64>::max(); // rows run, loops unrolled
    PassObserver *observer = nullptr;
};

struct PassResult
{
    std::vector<Finding> findings; // by row
    std::vector<PathSegment> segments; // in the order they run
    std::vector<TaskSpan> tasks;
    bool stopped = false; // a limit ended the pass before the last row
    int stoppedRow = -1;  // then: the row it did not run (in the last of `tasks`)
};

// One pass over the program: tasks, the axis positions of each task,
// its interpolation groups, loops repeated by their count, and every
// finding the rows give on the way. Jumps and waits are not followed.
PassResult followProgram(const ProgramTable &table, const PassOptions &options = {});
