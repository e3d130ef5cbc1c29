#pragma once

#include "core/analysis/MotionProfile.h"
#include "core/analysis/ProgramWalk.h"
#include "core/record/Kinds.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

class ProgramTable;

// What the model cannot know of the machine and takes as given. A user may
// know better (how long an input takes to come, how long homing takes), so
// these belong with the user's settings, not with the program.
struct TimingAssumptions
{
    // Seconds a homing takes, per axis. Below 0 (the default): worked out
    // from the position the model knows, at the homing speed; none from a
    // position it does not know.
    std::array<double, offers::Axes.size()> homingSeconds;
    // Seconds until a wait for a limit or the zero switch is met, per axis.
    std::array<double, offers::Axes.size()> switchWaitSeconds;
    // Seconds until an input wait is met, per input channel.
    std::array<double, offers::IoChannels.size()> inputWaitSeconds;

    TimingAssumptions()
    {
        homingSeconds.fill(-1);
        switchWaitSeconds.fill(0);
        inputWaitSeconds.fill(0);
    }
};

// What a row's time rests on beyond the rules (bits of RowTiming::assumptions).
enum TimingAssumption : quint8 {
    AssumedHoming = 1,        // how long homing takes
    AssumedStartPosition = 2, // an absolute move on an axis whose position the task does not know: from 0
    AssumedSwitch = 4,        // when a limit or the zero switch is reached
    AssumedInput = 8,         // when an input reaches its level
    AssumedJump = 16,         // a jump not followed: the next row runs
    AssumedQueued = 32,       // started while its axis still moved: runs after that motion
    AssumedNoPath = 64,       // the axes or the path are not known: no time
};

// One row's times in seconds on the program's clock: every task starts at 0.
// A row inside a loop shows its first run.
struct RowTiming
{
    static constexpr double Never = std::numeric_limits<double>::infinity();

    // When the row runs; Never after a wait that never ends; NaN for a row
    // the pass did not reach.
    double start = std::numeric_limits<double>::quiet_NaN();
    // When what it starts is over: a move's or a speed change's motion, a
    // delay, a wait. The start for every other row. Never: it does not end.
    double end = std::numeric_limits<double>::quiet_NaN();
    // How long its motion runs; a move that waited for its axis starts at
    // end - motion.
    double motion = 0;
    float peak = 0; // pulses/s
    MotionShape shape = MotionShape::None;
    quint8 assumptions = 0; // TimingAssumption bits
    qint8 axis0 = -1; // the axes its motion drives, -1 for none
    qint8 axis1 = -1;

    bool reached() const { return std::isfinite(start); }
    bool ends() const { return std::isfinite(end); }
};

struct TaskTiming
{
    int firstRow = 0;
    int endRow = 0; // one past its last row
    // One pass: until its last row has run and every motion it started has
    // ended (a speed mode that never stops aside). Never: it waits for ever.
    double passTime = 0;
    int foreverRow = -1;  // the wait that never ends
    bool repeats = false; // ends in an unconditional jump: passTime is its cycle time
};

struct TimingResult
{
    std::vector<RowTiming> rows; // one per table row
    std::vector<TaskTiming> tasks;
    double programTime = 0; // the longest task
    std::vector<Finding> findings; // what only time reveals, by row
    // The first head (in row order) of a loop whose runs after the
    // CheckedRuns-th were left out and taken to do what the last one did;
    // -1 for none.
    int firstLoopLeftOut = -1;
};

// Why a motion never ends (bits of a MotionNeverEnds finding's x).
enum MissingRates : quint8 {
    NoRatesSet = 1,  // no parameter command for its axis or group earlier in the task
    AccelerationNotAbove0 = 2,
    DecelerationNotAbove0 = 4,
    SpeedNotAbove0 = 8,
};

// The findings the model gives (the rest come from the walk).
constexpr bool isTimeFinding(FindingCode code)
{
    return code >= FindingCode::MotionWhileMoving && code <= FindingCode::TaskEndsMoving;
}

// The program in time: one pass with the check's walk (its tasks, positions,
// groups, and loops run at most CheckedRuns times, the runs left out taken
// to do what the last one did), every task on one clock from 0. The rules
// and assumptions are in docs/simulation.md. The walk's own result goes to
// `walk` if given, so the check needs one pass for both.
TimingResult timeProgram(const ProgramTable &table, const TimingAssumptions &assumptions = {},
                         PassResult *walk = nullptr);
// The same into `into`, whose memory is used again (a window that times the
// program after each change keeps its result: a fresh one of tens of
// megabytes each time costs the system's page faults).
void timeProgram(const ProgramTable &table, const TimingAssumptions &assumptions, TimingResult &into,
                 PassResult *walk = nullptr);
// Only the findings of the same pass, for the check: no row's times kept.
std::vector<Finding> timingFindings(const ProgramTable &table, const TimingAssumptions &assumptions = {},
                                    PassResult *walk = nullptr);
