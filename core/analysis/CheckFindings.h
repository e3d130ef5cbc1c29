#pragma once

#include "core/analysis/ProgramWalk.h"
#include "core/analysis/Timing.h"

#include <QString>

struct Machine;
struct ProgramRow;

enum class Severity { Error, Hint };

// The check of the whole program: every finding, in row order, those of
// the walk and those only time reveals (on the model of docs/simulation.md,
// with the user's assumptions). One pass, each loop body run at most twice,
// so its cost is linear in the rows.
std::vector<Finding> checkProgram(const ProgramTable &table, const TimingAssumptions &assumptions = {});

Severity severityOf(FindingCode code);
QString severityText(Severity s); // "错误" or "提示"

// The sentence of a finding, naming the values of its row.
QString findingText(const Finding &f, const ProgramRow &row);
// The same naming the axes of the machine the project describes, in their
// units; the findings of that machine need it (MachineFindings.cpp).
QString findingText(const Finding &f, const ProgramRow &row, const Machine &machine);

// A group as both windows name it: "第2组圆弧插补".
QString groupName(InterpFamily family, qint64 number);

// What the check and the preview cannot know, as both windows say it.
QString notFollowedNotice();

// A task as the windows name it: "任务2（第5行起）", or "第一个任务开始之前"
// for the rows before the first task start.
QString taskName(const std::vector<TaskSpan> &tasks, int task);

// Where a pass cut short by one of `options`' limits stopped, for the
// preview: "循环展开到100000段为止，停在任务2（第5行起）的第37行，之后的移动没有画出。"
QString stoppedNotice(const PassResult &result, const PassOptions &options);
