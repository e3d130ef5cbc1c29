#pragma once

#include "core/table/ProgramTable.h"

#include <QString>
#include <utility>
#include <vector>

// For each row that names an interpolation group (parameters, moves, arcs),
// the two axes its group was last assigned in its task (interpolation axis 0
// and 1); -1, -1 for every other row and where no assignment holds. One
// pass over the table.
using GroupAxes = std::vector<std::pair<qint8, qint8>>;
GroupAxes groupAxesOfRows(const ProgramTable &table);

// A group's values in its axes' unit only mean one thing where both axes
// have the same scale and unit.
bool sameScale(const Machine &m, qint64 a, qint64 b);

// Each row's values restated in the units of the axes they belong to, for
// the grid's optional column: "6400 脉冲 = 5.000 mm". A single-axis row
// names its axis; an interpolation row's values belong to the axes its group
// was last assigned in its task (found once per change of the table, in one
// pass, only when asked). Empty where no axis involved has a scale.
class RowUnits : public TableListener
{
public:
    explicit RowUnits(ProgramTable &table);
    ~RowUnits() override;
    RowUnits(const RowUnits &) = delete;
    RowUnits &operator=(const RowUnits &) = delete;

    QString text(int row) const;

    // The two axes (interpolation axis 0 and 1) of the group an
    // interpolation row names, as the rows above it in its task assign it;
    // -1, -1 where none does.
    std::pair<int, int> groupAxes(int row) const;

private:
    void stale() { m_axesKnown = false; }
    void afterInsert(int, int) override { stale(); }
    void afterRemove(int, int) override { stale(); }
    void rowChanged(int) override { stale(); }
    void afterMove(int, int) override { stale(); }
    void afterReset() override { stale(); }

    ProgramTable &m_table;
    mutable bool m_axesKnown = false;
    mutable GroupAxes m_axes;
};
