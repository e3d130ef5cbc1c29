#pragma once

#include "core/record/Kinds.h"
#include "tests/support/CommandRows.h"

#include <QList>

namespace bench {

// Tasks of 24 rows that set up two groups and run nested loops of line
// and arc moves, each waited for: every rule of the check and of the
// timing is exercised, and nothing is wrong but that the tasks, all
// starting at 0, drive the same axes at the same time.
inline QList<ProgramRow> soundProgram(int n)
{
    using testing::fileRow;
    const QList<ProgramRow> task = {
        fileRow(Task, 0), fileRow(Params, 0, 100, 100, 1000), fileRow(LineID, 0, 0, 1),
        fileRow(CircleID, 1, 2, 3), fileRow(LineParams, 0, 10, 10, 100),
        fileRow(CircleParams, 1, 10, 10, 100), fileRow(Loop, 0, 3), fileRow(LineRel, 0, 100, 50),
        fileRow(CircleCCWRel, 1, 500, 500, 500), fileRow(LineStatus, 0), fileRow(CircleStatus, 1),
        fileRow(Loop, 1, 2), fileRow(P_Rel, 0, 10), fileRow(Axis_Status, 0, 0), fileRow(LineAbs, 0, 0, 0),
        fileRow(CircleCCWRel, 1, 500, 500, 500), fileRow(CircleStatus, 1),
        fileRow(CircleCWAbs, 1, 0, 0, -800), fileRow(LineStatus, 0), fileRow(CircleStatus, 1),
        fileRow(EndLoop, 1), fileRow(EndLoop, 0), fileRow(Jump, 0, 3), fileRow(Delay, 0, 10)};
    QList<ProgramRow> rows;
    rows.reserve(n);
    while (rows.size() < n)
        rows.append(task.at(rows.size() % task.size()));
    return rows;
}

} // namespace bench
