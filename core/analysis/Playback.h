#pragma once

#include "core/analysis/Timing.h"

#include <QtGlobal>

#include <array>
#include <vector>

class ProgramTable;

// Where the machine stands at any moment of one pass of the program: each
// axis's position and speed, each output's level, what each task does. The
// times are the model's (timeProgram), played run by run: every run of a
// loop in its own time. Built once after a change; each question about a
// time is a search over the times, never a pass over the rows, so seeking
// costs what playing costs.

struct AxisState
{
    double position = 0; // pulses
    double speed = 0;    // pulses/s, signed
    int row = -1;        // the row whose motion moves the axis now (-1: none)
};

// What a task is doing at a time.
enum class TaskActivity : quint8 {
    Runs,          // at `row`, which takes no time
    Delays,        // 延时 until `until`
    WaitsForStop,  // 等待停止 of axis `object`
    WaitsForSwitch, // a limit or the zero switch of axis `object` (an assumed time)
    WaitsForInput, // input `object` (an assumed time)
    WaitsForGroup, // the move of group `object` (直线状态, 圆弧状态)
    Moves,         // its last row has run; motions it started still run until `until`
    Ended,         // its pass is over
};

struct TaskState
{
    TaskActivity activity = TaskActivity::Ended;
    int row = -1;      // the row it runs or waits at; for Moves and Ended its last row run
    qint32 object = 0; // the axis, input or group waited for
    double until = 0;  // when a wait or a delay ends (infinite: never)
};

// The two kinds of output channels.
enum class OutputKind : quint8 { Optic, OpenCollector };

class Playback
{
public:
    // How many rows a pass may run at most (every run of a loop counts);
    // beyond it the playing stops, as the path preview stops drawing.
    static constexpr qint64 DefaultStepLimit = 2'000'000;

    Playback() = default;
    static Playback build(const ProgramTable &table, const TimingAssumptions &assumptions = {},
                          qint64 stepLimit = DefaultStepLimit);

    // One pass: from 0 to the last time anything happens in a pass (a task
    // that waits for ever, or an axis in speed mode, does not count beyond it).
    double duration() const { return m_duration; }
    int taskCount() const { return int(m_tasks.size()); }
    bool stopped() const { return m_stopped; } // the step limit cut the pass short
    int stoppedRow() const { return m_stoppedRow; }
    qint64 stepCount() const { return qint64(m_steps.size()); }
    // The row each task starts at, and when its pass is over (infinite: waits for ever).
    int taskFirstRow(int task) const { return m_taskFirstRows[std::size_t(task)]; }
    double taskPassTime(int task) const { return m_tasks[std::size_t(task)].passTime; }
    // One past the task's last table row.
    int taskEndRow(int task) const;
    // The task a table row belongs to (-1: an empty program).
    int taskOfRow(int row) const;
    // The channels the pass sets, first to last.
    std::vector<int> usedChannels(OutputKind kind) const;

    AxisState axis(int axis, double t) const;
    bool axisMoves(int axis) const; // in the pass at all
    // 0 low, 1 high, -1 not set yet in the pass.
    int outputLevel(OutputKind kind, int channel, double t) const;
    TaskState task(int task, double t) const;

    // The start of the task's next row (strictly after t) and of its
    // previous one (strictly before t); -1 where there is none.
    double nextRowStart(int task, double t) const;
    double previousRowStart(int task, double t) const;
    // The first time in (from, to] one of the `marked` table rows starts,
    // and that row; {-1, -1} for none. Rows of no time that start at `from`
    // itself do not count, so playing on from a breakpoint passes it. A
    // loop's head or tail, which never runs by itself, starts when the next
    // row of its task that runs does.
    struct Start
    {
        double time = -1;
        int row = -1;
    };
    Start firstMarkedStart(const std::vector<int> &marked, double from, double to) const;
    // When a row first starts (-1: it never does).
    double firstStartOf(int row) const;

    // Every time an axis starts or stops a motion, or a speed ramp bends, in
    // order: where a path between two of them is a straight line unless an
    // arc runs there. For drawing and sampling.
    std::vector<double> axisEventTimes(int axis) const;

    // The way the machine goes in the plane of two axes (x across, y up)
    // over one pass, in time order: an interpolated arc of the two as an
    // arc, every other motion as straight lines (bent ones cut into short
    // lines), whoever drives the axes. At most `limit` segments; `ends`
    // gets each one's end time; `stopped` says whether the limit cut it short.
    std::vector<PathSegment> pathOf(int axisX, int axisY, std::size_t limit, std::vector<double> &ends,
                                    bool *stopped = nullptr) const;

private:
    struct Step
    {
        double start;
        double end;
        int row;
        int task;
        qint32 object;
        quint8 kind;
    };
    // One motion of one or two axes: a profile along a path (a straight
    // line, or an arc), or a speed change with its speed mode after it.
    struct Motion
    {
        enum Kind : quint8 { Profiled, Even, Speed };
        Kind kind = Profiled;
        bool arc = false;
        int step = 0;
        double begin = 0;
        double seconds = 0; // the profile's, or the ramp's
        double length = 0;  // along the path
        double a = 0, d = 0, peak = 0;
        std::array<qint8, 2> axes{{-1, -1}}; // its axes: that of the path's x, then y
        std::array<double, 2> delta{}; // per axis of the motion
        // An arc: centre, radius, start angle, sweep. A speed change:
        // speeds v0, v1, the knot t1 (the turn through 0, or the ramp's end),
        // the ramp's end t2, relative to begin.
        std::array<double, 5> extra{};
    };
    struct Piece // a motion as one axis sees it
    {
        double begin;
        double end; // infinite: runs for ever (a speed mode never stopped)
        int motion;
        int slot; // which of the motion's axes
    };
    struct AxisPieces
    {
        std::vector<Piece> byBegin;  // finite ones
        std::vector<double> maxEnd;  // the latest end among byBegin[0..i]
        std::vector<double> ends;    // finite ends, in order
        std::vector<double> doneSum; // the way of the pieces ending at ends[0..i)
        std::vector<Piece> open;     // those that never end
    };
    struct Level
    {
        double time;
        int level;
    };

    // How far along its path, and how fast, a motion is after `tau` seconds.
    void along(const Motion &m, double tau, double &way, double &speed) const;
    // The axis's way and speed by a piece at time t.
    void pieceAt(const Piece &p, double t, double &way, double &speed) const;
    std::size_t lastStepAtOrBefore(int task, double t) const;
    // The motions moving the axis at t.
    void movingAt(int axis, double t, std::vector<int> &motions) const;

    friend class PlaybackBuilder;
    std::vector<Step> m_steps; // in the order the tasks run them
    std::vector<TaskTiming> m_tasks; // rows: step indices
    std::vector<int> m_taskFirstRows; // table rows, for taskOfRow
    std::vector<int> m_taskEndRows;
    std::vector<Motion> m_motions;
    std::array<AxisPieces, offers::Axes.size()> m_axes;
    std::array<std::vector<std::vector<Level>>, 2> m_levels; // per kind, per channel
    std::vector<int> m_rowStepsBegin; // per table row + 1: its steps in m_rowSteps
    std::vector<int> m_rowSteps;
    double m_duration = 0;
    bool m_stopped = false;
    int m_stoppedRow = -1;
};
