#pragma once

#include "core/table/ProgramTable.h"

#include <QList>
#include <cstddef>
#include <memory>
#include <vector>

// Undo and redo of the editing flow's actions. A step holds only what its
// action changed: the rows it removed (moved out of the table, not copied),
// the old text of a row it rewrote, the positions of rows it inserted or
// moved, or the whole table an open or a new project replaced (moved into
// the step). Undo and redo cost time in proportion to the rows a step holds,
// not to the table. There is no fixed depth.
class EditHistory
{
public:
    // One change already made to the table. flip() takes it back and turns
    // the change into the one that does it again, so undo and redo are the
    // same operation run in opposite orders.
    class Change
    {
    public:
        static Change inserted(int at, int count);                 // rows now at [at, at + count)
        static Change removed(int at, QList<ProgramRow> rows);     // rows that stood at `at`
        static Change replaced(int at, ProgramRow oldRow);         // row `at` was oldRow
        static Change moved(int from, int to);                     // the row now at `to` stood at `from`
        static Change reset(RowStore oldRows, int oldCurrent);     // the table was oldRows
        static Change machine(Machine oldMachine);                 // the machine was oldMachine

        // Moved, never copied: a change may hold a whole table.
        Change(Change &&) noexcept = default;
        Change &operator=(Change &&) noexcept = default;
        Change(const Change &) = delete;
        Change &operator=(const Change &) = delete;

        void flip(ProgramTable &table);
        std::size_t memoryBytes() const;

    private:
        enum class Kind { Inserted, Removed, Replaced, Moved, Reset, Machine };
        explicit Change(Kind kind) : m_kind(kind) {}

        Kind m_kind;
        int m_at = 0;    // Inserted, Removed, Replaced; Moved: from; Reset: the current row
        int m_count = 0; // Inserted; Moved: to
        QList<ProgramRow> m_rows; // Removed: the rows; Replaced: the one row
        RowStore m_table;         // Reset
        std::unique_ptr<::Machine> m_machine; // Machine: kept apart, as few steps hold one
    };

    struct Step
    {
        std::vector<Change> changes; // in the order they were made
        RowSpans selectedAfter;      // selected when the step is done or redone
        RowSpans selectedBefore;     // selected when it is undone

        // A step of one change.
        static Step of(Change change, RowSpans after, RowSpans before);
    };

    // An action that has just changed the table; anything undone before it
    // can no longer be redone.
    void record(Step step);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // Take back the last step (or do the next undone one again) and select
    // the rows it touched, the first of them current.
    void undo(ProgramTable &table);
    void redo(ProgramTable &table);

    // Every step forgotten: the table as it stands is where undo stops
    // (and clean, if it was).
    void clear();
    // The point the table was last opened or saved at. The table is clean
    // while undo and redo stand there; a step recorded after undoing past it
    // leaves it where no undo or redo can reach, so the table stays changed
    // until the next save.
    void markClean() { m_clean = m_done; }
    bool isClean() const { return m_clean == m_done; }

    std::size_t stepCount() const { return m_steps.size(); }
    std::size_t doneCount() const { return m_done; } // steps that undo can take back
    // What the steps hold, in bytes, roughly: their rows and bookkeeping.
    std::size_t memoryBytes() const;

private:
    static void selectIn(ProgramTable &table, const RowSpans &rows);

    std::vector<Step> m_steps;
    std::size_t m_done = 0; // steps [0, m_done) are done, the rest undone
    std::size_t m_clean = 0; // m_done when last marked clean; Unreachable once erased
    static constexpr std::size_t Unreachable = std::size_t(-1);
};
