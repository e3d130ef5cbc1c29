/*
 * Sorts the moves found by a pass over a program into planes, one for each task and pair of axes,
 * and picks the plane to show. workOutPlanes runs the whole chain on its own copy of the rows:
 * table, pass, planes, choice and the scene of the chosen plane. Planes are referred to by their
 * index in the vector, while the key identifies the same plane from one pass to the next.
 */
#include "views/PathPlanes.h"

#include "core/analysis/CheckFindings.h"
#include "core/table/ProgramTable.h"
#include "views/PathScene.h"

#include <algorithm>

namespace {

// Segments already oriented: axis0 < axis1.
quint64 keyOf(int task, int axis0, int axis1)
{
    // Each axis has four bits, so axis numbers must stay within 0 to 15 or keys would run into
    // each other. Task 2 on axes 0 and 1 gives 2 * 256 + 0 * 16 + 1 = 513.
    return (quint64(quint32(task)) << 8) | (quint64(axis0) << 4) | quint64(axis1);
}

} // namespace

quint64 planeKey(const PathPlane &plane)
{
    return keyOf(plane.task, plane.axisX, plane.axisY);
}

PathPlanes sortIntoPlanes(PassResult pass, const PassOptions &options)
{
    PathPlanes out;
    // The notice is made while the pass is still complete; its tasks and segments are moved out
    // below.
    if (pass.stopped)
        out.stoppedNotice = stoppedNotice(pass, options);
    out.tasks = std::move(pass.tasks);
    const std::vector<PathSegment> segments = std::move(pass.segments);
    for (const PathSegment &raw : segments) {
        // Moves on axes 1 and 0 thus land in the same plane as those on 0 and 1.
        const PathSegment s = withAxesInOrder(raw);
        const quint64 key = keyOf(s.task, s.axis0, s.axis1);
        auto it = out.planeOfKey.find(key);
        if (it == out.planeOfKey.end()) {
            // The size before the push is the index the new plane will have, so this must come
            // first.
            it = out.planeOfKey.insert(key, int(out.planes.size()));
            out.planes.push_back({s.task, s.axis0, s.axis1, {}, {}, {}});
            if (out.planes.size() == 1) // most programs draw in one plane
                out.planes.back().segments.reserve(segments.size());
        }
        // Taken only after a possible push_back, which may move the planes in memory.
        PathPlane &plane = out.planes[std::size_t(*it)];
        const std::pair<InterpFamily, int> group(s.family, s.group);
        if (std::find(plane.groups.begin(), plane.groups.end(), group) == plane.groups.end())
            plane.groups.push_back(group);
        plane.segments.push_back(s);
        // If a row has moves in several planes, the last one replaces those before it.
        out.planeOfRow.insert(s.row, *it);
    }
    return out;
}

int planeToShow(const PathPlanes &planes, std::optional<quint64> shownKey, int currentRow, bool *same)
{
    // An index of -1 stands for no key or a key that this pass no longer has.
    const int kept = shownKey ? planes.planeOfKey.value(*shownKey, -1) : -1;
    *same = kept >= 0;
    if (kept >= 0)
        return kept;
    return planes.planeOfRow.value(currentRow, planes.planes.empty() ? -1 : 0);
}

const std::shared_ptr<const PathScene> &sceneOf(PathPlane &plane)
{
    // The segments are handed over to the scene here, so from then on they are to be read from it
    // and not from the plane.
    if (!plane.scene) // drawn from now on; shown again, the same picture
        plane.scene = std::make_shared<const PathScene>(std::move(plane.segments));
    return plane.scene;
}

std::vector<PassRow> passRows(const ProgramTable &table)
{
    std::vector<PassRow> rows;
    rows.reserve(std::size_t(table.RecordCount()));
    // Keeps the table's order, so row numbers found in the pass also hold for the original table.
    for (int i = 0; i < table.RecordCount(); ++i) {
        const ProgramRow &r = table.row(i);
        rows.push_back({r.CmdID, r.ObjectID, r.Value, r.Value2, r.Value3});
    }
    return rows;
}

ProgramTable tableOf(std::vector<PassRow> rows)
{
    QList<ProgramRow> full;
    full.reserve(qsizetype(rows.size()));
    for (const PassRow &r : rows) {
        ProgramRow row;
        row.CmdID = r.CmdID;
        row.ObjectID = r.ObjectID;
        row.Value = r.Value;
        row.Value2 = r.Value2;
        row.Value3 = r.Value3;
        full.append(std::move(row));
    }
    rows = {};
    ProgramTable table;
    table.replaceAll(std::move(full));
    return table;
}

std::optional<PathPlanes> workOutPlanes(std::vector<PassRow> rows, const PassOptions &options,
                                        std::optional<quint64> shownKey, int currentRow,
                                        const std::atomic<bool> &cancelled)
{
    ProgramTable copy = tableOf(std::move(rows)); // this work's own, which nothing else reads or changes
    PassResult pass = followProgram(copy, options);
    // Cancelling is noticed only between the steps; one that is under way runs to its end.
    if (cancelled.load())
        return std::nullopt;
    PathPlanes planes = sortIntoPlanes(std::move(pass), options);
    if (cancelled.load())
        return std::nullopt;
    bool same = false;
    const int shown = planeToShow(planes, shownKey, currentRow, &same);
    // Made here so that the caller's own sceneOf finds it ready.
    if (shown >= 0)
        sceneOf(planes.planes[std::size_t(shown)]);
    return planes;
}
