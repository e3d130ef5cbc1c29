#pragma once

#include "core/table/ProgramTable.h"

#include <QString>
#include <utility>
#include <vector>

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
    mutable std::vector<std::pair<qint8, qint8>> m_axes; // per row, for interpolation rows
};
