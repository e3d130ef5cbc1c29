/*
 * Keeps a linear list of steps and a cursor, m_done, which undo moves down and redo moves up. A
 * Change holds what the table lacks at the moment, and flipping it trades that with the table, so
 * one object serves both directions. Changes within a step are flipped last to first on undo and
 * first to last on redo, because each position fits only the table as it stood right then.
 * Recording cuts off the steps beyond the cursor.
 */
#include "core/editing/EditHistory.h"

#include <algorithm>
#include <utility>

using Change = EditHistory::Change;

Change Change::inserted(int at, int count)
{
    Change c(Kind::Inserted);
    c.m_at = at;
    c.m_count = count;
    return c;
}

Change Change::removed(int at, QList<ProgramRow> rows)
{
    Change c(Kind::Removed);
    c.m_at = at;
    c.m_rows = std::move(rows);
    return c;
}

Change Change::replaced(int at, ProgramRow oldRow)
{
    Change c(Kind::Replaced);
    c.m_at = at;
    c.m_rows.append(std::move(oldRow));
    return c;
}

Change Change::moved(int from, int to)
{
    Change c(Kind::Moved);
    c.m_at = from;
    c.m_count = to;
    return c;
}

Change Change::reset(RowStore oldRows, int oldCurrent)
{
    Change c(Kind::Reset);
    c.m_table.swap(oldRows);
    c.m_at = oldCurrent;
    return c;
}

Change Change::machine(Machine oldMachine)
{
    Change c(Kind::Machine);
    c.m_machine = std::make_unique<::Machine>(std::move(oldMachine));
    return c;
}

void Change::flip(ProgramTable &table)
{
    switch (m_kind) {
    case Kind::Inserted:
        m_rows = table.takeRows(m_at, m_count);
        m_kind = Kind::Removed;
        return;
    case Kind::Removed:
        // Counted before the rows are moved out, since the next flip needs the number to take them
        // back.
        m_count = int(m_rows.size());
        table.insertRows(m_at, std::exchange(m_rows, {}));
        m_kind = Kind::Inserted;
        return;
    case Kind::Replaced:
        m_rows.first() = table.exchangeRow(m_at, std::move(m_rows.first()));
        return;
    case Kind::Moved:
        // A row moved from 2 to 5 goes back from 5 to 2; the swap then leaves 5 and 2 stored, so
        // the next flip moves it from 2 to 5.
        table.moveRow(m_count, m_at);
        std::swap(m_at, m_count);
        return;
    case Kind::Reset: {
        // Read before the swap, so that the next flip can hand this row back along with these
        // rows.
        const int current = table.RecNo();
        table.swapRows(m_table, m_at);
        m_at = current;
        return;
    }
    case Kind::Machine:
        *m_machine = table.exchangeMachine(std::move(*m_machine));
        return;
    }
}

std::size_t Change::memoryBytes() const
{
    std::size_t bytes = sizeof(Change) + std::size_t(m_rows.capacity()) * sizeof(ProgramRow)
        + (m_machine ? sizeof(::Machine) : 0);
    for (const ProgramRow &r : m_rows)
        bytes += std::size_t(r.CmdCaption.capacity()) * sizeof(QChar);
    for (qsizetype i = 0; i < m_table.size(); ++i)
        bytes += sizeof(ProgramRow) + std::size_t(m_table.at(i).CmdCaption.capacity()) * sizeof(QChar);
    return bytes;
}

EditHistory::Step EditHistory::Step::of(Change change, RowSpans after, RowSpans before)
{
    Step step;
    step.changes.push_back(std::move(change));
    step.selectedAfter = std::move(after);
    step.selectedBefore = std::move(before);
    return step;
}

void EditHistory::record(Step step)
{
    // Saved with 3 steps done, then undone to 1: two new steps would bring m_done to 3 again and
    // pass for the saved state.
    if (m_clean != Unreachable && m_clean > m_done)
        m_clean = Unreachable; // the saved state was undone and is now erased
    m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_done), m_steps.end());
    m_steps.push_back(std::move(step));
    m_done = m_steps.size();
}

void EditHistory::clear()
{
    // Worked out before m_done becomes 0, as isClean compares the two.
    m_clean = isClean() ? 0 : Unreachable;
    m_steps.clear();
    m_done = 0;
}

void EditHistory::selectIn(ProgramTable &table, const RowSpans &rows)
{
    // Spans past the end (the rows of an undone paste at the end) fall back
    // to the last row.
    RowSpans fitting;
    const int size = table.RecordCount();
    // With 10 rows, a span of 5 from row 8 shrinks to 2, and one starting at 10 is dropped.
    for (const RowSpan &s : rows)
        if (s.first < size)
            fitting.push_back({s.first, std::min(s.count, size - s.first)});
    if (fitting.empty() && size > 0)
        fitting = spanOfRow(size - 1);
    table.select(fitting);
}

void EditHistory::undo(ProgramTable &table)
{
    if (!canUndo())
        return;
    // The cursor is one past the last done step, so undo decrements before indexing and redo
    // increments after.
    Step &step = m_steps[--m_done];
    for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c)
        c->flip(table);
    selectIn(table, step.selectedBefore);
}

void EditHistory::redo(ProgramTable &table)
{
    if (!canRedo())
        return;
    Step &step = m_steps[m_done++];
    for (Change &c : step.changes)
        c.flip(table);
    selectIn(table, step.selectedAfter);
}

std::size_t EditHistory::memoryBytes() const
{
    std::size_t bytes = std::size_t(m_steps.capacity()) * sizeof(Step);
    for (const Step &s : m_steps) {
        bytes += (s.selectedAfter.capacity() + s.selectedBefore.capacity()) * sizeof(RowSpan);
        for (const Change &c : s.changes)
            bytes += c.memoryBytes();
    }
    return bytes;
}
