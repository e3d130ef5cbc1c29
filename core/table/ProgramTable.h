#pragma once

#include "core/pulses/Machine.h"
#include "core/table/ProgramRow.h"
#include "core/table/RowSpans.h"
#include "core/table/RowStore.h"

#include <QList>
#include <vector>

// Told about every change, one run of rows at a time, so a view can follow
// without rebuilding itself. Rows appear only when they are posted.
class TableListener
{
public:
    virtual ~TableListener() = default;
    virtual void beforeInsert(int /*first*/, int /*count*/) {}
    virtual void afterInsert(int /*first*/, int /*count*/) {}
    virtual void beforeRemove(int /*first*/, int /*count*/) {}
    virtual void afterRemove(int /*first*/, int /*count*/) {}
    virtual void rowChanged(int /*row*/) {}
    // Row `from` moves to stand at `to`.
    virtual void beforeMove(int /*from*/, int /*to*/) {}
    virtual void afterMove(int /*from*/, int /*to*/) {}
    virtual void beforeReset() {}
    virtual void afterReset() {}
    virtual void currentChanged(int /*row*/) {}
    // The editing flow selects these rows (after an undo, a paste, a move);
    // the first of them is current already.
    virtual void rowsSelected(const RowSpans & /*rows*/) {}
    // The description of the machine the program runs on changed.
    virtual void machineChanged() {}
};

// The program being edited: rows in program order and a current row, with
// the operations of an in-memory dataset (append / insert / edit, column
// writes, post) and of the editing actions (runs of rows inserted, taken,
// moved, the whole table replaced). No keys, no sorting.
class ProgramTable
{
public:
    // While one is open, the listeners hear where the current row is, and
    // what is selected, once: when the last one closes. The editing flow
    // opens one for each step, so that an undo that puts back several runs
    // of rows moves the grid's current row once, not once per run.
    class Batch
    {
    public:
        explicit Batch(ProgramTable &table);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ProgramTable &m_table;
    };

    // The caption column holds at most this many bytes of GB18030.
    static constexpr int CaptionBytes = 100;
    // The longest prefix of whole characters whose GB18030 form fits the column.
    static QString fitCaption(const QString &text);

    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    // Index of the current row counted from 0; -1 when the table is empty.
    int RecNo() const { return m_current; }
    const ProgramRow &row(int index) const { return m_rows.at(index); }
    const ProgramRow &currentRow() const { return m_rows.at(m_current); }
    QList<ProgramRow> rows() const { return m_rows.toList(); } // a copy, first to last

    void setCurrent(int index); // the user picks a row in the grid

    // Open a row, write its columns, then Post.
    void Append(); // after the last row
    void Insert(); // before the current row (the only row of an empty table)
    void Edit();   // the current row in place; no-op on an empty table
    void setInt(Column c, qint32 value); // integer columns
    void setCaption(const QString &text); // cut to the column by fitCaption
    void Post();
    bool isOpen() const { return m_mode != Mode::Browse; }

    // Replace every row at once (opening a project; none for a new one); the
    // first row becomes current. The old rows are handed back.
    RowStore replaceAll(QList<ProgramRow> rows);

    // Several rows at once, for the editing actions and their undo. The
    // listeners hear of each run of rows once.
    // New rows before row `at` (at == RecordCount(): after the last), their
    // captions cut to the column; the first of them becomes current.
    void insertRows(int at, QList<ProgramRow> rows);
    // Rows [at, at + count) removed and handed over; the row that followed
    // them becomes current, else the new last row. Rows that are not all
    // there are not taken.
    QList<ProgramRow> takeRows(int at, int count);
    // Row `at` replaced by `row` (its caption cut), the old row handed back.
    ProgramRow exchangeRow(int at, ProgramRow row);
    // Row `from` taken out and put back so that it stands at `to`; the
    // current row stays on the row it was on.
    void moveRow(int from, int to);
    // The whole table exchanged with `rows` at once, in constant time;
    // `current` (clamped to the new rows) becomes current.
    void swapRows(RowStore &rows, int current);
    // Select these rows: the first becomes current, then the listeners hear
    // of the whole selection.
    void select(const RowSpans &rows);

    // The machine the program runs on, kept with its rows (empty: unknown).
    const Machine &machine() const { return m_machine; }
    // The machine replaced, the old one handed back.
    Machine exchangeMachine(Machine machine);

    void addListener(TableListener *l);
    void removeListener(TableListener *l);

private:
    enum class Mode { Browse, Appending, Inserting, Editing };

    void moveCurrent(int index);
    void tellCurrent();
    void closeBatch();
    template <class F> void notify(F f) { for (TableListener *l : m_listeners) f(*l); }

    RowStore m_rows;
    Machine m_machine;
    int m_current = -1;
    Mode m_mode = Mode::Browse;
    int m_openBatches = 0;
    bool m_currentUntold = false; // the current row moved in an open batch
    RowSpans m_selectionUntold;   // selected in an open batch
    ProgramRow m_buffer;
    std::vector<TableListener *> m_listeners;
};
