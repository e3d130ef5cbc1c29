#pragma once

#include "core/analysis/RowUnits.h"
#include "core/analysis/Timing.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class ProgramTable;

// How the times read, the same in the 运行时间 window and in its CSV file.

// Seconds with milliseconds, "2.250"; "永不" for a time that never comes;
// empty for a row the pass did not reach.
QString secondsText(double t);
// A task as every window names it: "任务2（第13行起）" (both counted from 1).
QString taskTitle(int number, int firstRow);
// "梯形", "三角形", "匀速" (homing), "调速"; empty where nothing moves.
QString profileText(MotionShape shape);
// What a row's time rests on: "归零时间、起点位置" …; empty for nothing.
QString assumedText(quint8 assumptions);

// Where the times stop following the loops run by run, for the window:
// "循环只逐次计算前2次，之后各次按第2次推算：最早的一处是任务1（第1行起）第3行的循环。";
// empty when no loop runs more often than that.
QString loopsLeftOutNotice(const TimingResult &timing);

// The columns of a row's times, as the window's list and the CSV show them.
enum class TimeColumn { Row, Command, Start, End, Duration, Profile, Peak, Assumed };
constexpr int TimeColumnCount = 8;
QString timeColumnTitle(TimeColumn c);
// With the axes of the groups (groupAxesOfRows), a peak speed on axes the
// project's machine gives a scale is also shown in their unit per second.
QString timeCell(const ProgramTable &table, const TimingResult &timing, int row, TimeColumn c,
                 const GroupAxes *groupAxes = nullptr);

// The rows of a task as CSV: UTF-8 with a byte-order mark, so that a
// spreadsheet reads the Chinese, a title line, one line per row (with its
// description), CRLF line ends.
QByteArray taskTimesCsv(const ProgramTable &table, const TimingResult &timing, int task);
// The same, telling `going` now and then how far it got (0 to 1); nothing
// once `going` says to stop.
std::optional<QByteArray> taskTimesCsv(const ProgramTable &table, const TimingResult &timing, int task,
                                       const std::function<bool(double done)> &going);
