#pragma once

#include "core/analysis/ProgramWalk.h"

#include <QHash>
#include <atomic>
#include <memory>
#include <optional>

class PathScene;
class ProgramTable;

// The moves of one task on one pair of axes, whatever groups made them.
struct PathPlane
{
    int task;
    int axisX; // the lower-numbered axis
    int axisY;
    std::vector<std::pair<InterpFamily, int>> groups; // in the order they first move
    std::vector<PathSegment> segments;               // oriented by withAxesInOrder
    std::shared_ptr<const PathScene> scene;          // made of them when first shown
};

// What the path preview shows of a program: its pass, the moves sorted
// into planes, and the plane of each row that moves.
struct PathPlanes
{
    std::vector<TaskSpan> tasks;
    QString stoppedNotice; // where unrolling stopped, or empty
    std::vector<PathPlane> planes;
    QHash<int, int> planeOfRow;
    QHash<quint64, int> planeOfKey;
};

// Which task and axes a plane is of: its key, the same in every pass.
quint64 planeKey(const PathPlane &plane);

PathPlanes sortIntoPlanes(PassResult pass, const PassOptions &options);

// The plane to show: the one of `shownKey` while it is still there (then
// `same` is set), else that of `currentRow`, else the first; -1 for none.
int planeToShow(const PathPlanes &planes, std::optional<quint64> shownKey, int currentRow, bool *same);

// The scene of a plane, made once.
const std::shared_ptr<const PathScene> &sceneOf(PathPlane &plane);

// What the pass reads of a row: its command and numbers. It never reads a
// caption, so a copy of the program for it leaves them out: copying a
// million rows' captions would keep the editor busy for some 50 ms.
struct PassRow
{
    qint32 CmdID;
    qint32 ObjectID;
    qint32 Value;
    qint32 Value2;
    qint32 Value3;
};
std::vector<PassRow> passRows(const ProgramTable &table);
// A table of such rows again (without captions), for work on another thread.
ProgramTable tableOf(std::vector<PassRow> rows);

// The whole of it worked out from such a copy, on any thread; the plane
// that will likely be shown has its scene made too. Nothing when
// `cancelled` was set on the way.
std::optional<PathPlanes> workOutPlanes(std::vector<PassRow> rows, const PassOptions &options,
                                        std::optional<quint64> shownKey, int currentRow,
                                        const std::atomic<bool> &cancelled);
