/*
 * Carries out the user's edits on the program table and records them as steps that can be undone
 * and redone. An edit runs inside an Action, checks or asks first, changes the table, then passes
 * record() the changes with the selection before and after. Actions may nest; only when the
 * outermost one ends is historyChanged emitted, and at most once. Rows are edited through a dialog
 * looked up by command kind, and nothing is written until it has been accepted.
 */
#include "core/editing/EditFlow.h"

#include "core/record/Kinds.h"

#include <utility>

using Change = EditHistory::Change;
using Step = EditHistory::Step;

namespace {

// Nobody to ask: nothing is removed.
class NoAsker : public Asker
{
public:
    bool confirm(Question) override { return false; }
};

} // namespace

EditFlow::Action::Action(EditFlow &flow) : m_flow(flow)
{
    // DeleteCurrentRow opens one action and removeRows another inside it: the count goes 1, 2, 1,
    // 0, and the signal waits for 0.
    ++m_flow.m_openActions;
    m_batch.emplace(m_flow.m_table);
}

EditFlow::Action::~Action()
{
    // Ended by hand, because as a member the batch would outlive this body and close only after
    // historyChanged had gone out.
    m_batch.reset(); // the table's listeners hear of the current row
    if (--m_flow.m_openActions > 0)
        return;
    // The flag is cleared before the signal, so an edit made by a listener sets it afresh and is
    // announced in its turn.
    if (std::exchange(m_flow.m_historyMoved, false))
        emit m_flow.historyChanged();
}

EditFlow::EditFlow(ProgramTable &table, DialogLookup dialogs, Asker &asker)
    : m_table(table), m_dialogs(std::move(dialogs)), m_asker(&asker)
{
}

EditFlow::EditFlow(ProgramTable &table) : m_table(table) {}

// Without an asker, confirm is answered no, so DeleteCurrentRow and NewProject leave the table as
// it is.
Asker &EditFlow::asker() const
{
    static NoAsker nobody;
    return m_asker ? *m_asker : nobody;
}

TRunCmd EditFlow::recordFromRow(const ProgramRow &row)
{
    TRunCmd cmd;
    // Only the low 16 bits fit the record: 65537 becomes 1, and -1 becomes 65535.
    cmd.CmdID = quint16(quint32(row.CmdID) & 0xFFFF);
    cmd.CmdObject = quint16(quint32(row.ObjectID) & 0xFFFF);
    cmd.CmdValue = row.Value;
    cmd.CmdValue2 = row.Value2;
    cmd.CmdValue3 = row.Value3;
    // The caption is not read: GetName builds it again.
    return cmd;
}

void EditFlow::EditCmd(int AKind, bool AEdit, bool AInsert)
{
    // AEdit wins when both flags are set.
    EditCmd(AKind, AEdit ? EditMode::EditCurrent : AInsert ? EditMode::InsertBefore : EditMode::Append);
}

void EditFlow::EditCmd(int AKind, EditMode mode)
{
    const Action action(*this);
    const bool AEdit = mode == EditMode::EditCurrent;
    if (AEdit && m_table.IsEmpty())
        return;
    TRunCmd cmd = AEdit ? recordFromRow(m_table.currentRow()) : TRunCmd{};

    if (!isKind(AKind))
        return;
    CmdDialog *dialog = m_dialogs ? m_dialogs(AKind) : nullptr;
    if (!dialog)
        return;

    if (AEdit)
        dialog->SetCmd(cmd);
    if (!dialog->ShowModal())
        return;
    dialog->GetCmd(cmd); // may raise: nothing has been written yet
    cmd.CmdCaption = dialog->GetName();

    // Undone, a new row leaves the user where they stood before it came.
    const int currentBefore = m_table.RecNo();
    std::optional<ProgramRow> before;
    if (AEdit) {
        // Copied before the fields change: it is what undo puts back and what the comparison after
        // Post needs.
        before = m_table.currentRow();
        m_table.Edit();
    } else if (mode == EditMode::InsertBefore) {
        m_table.Insert();
    } else {
        m_table.Append();
    }
    m_table.setInt(Column::CmdID, qint32(cmd.CmdID));
    m_table.setInt(Column::ObjectID, qint32(cmd.CmdObject));
    m_table.setInt(Column::Value, cmd.CmdValue);
    m_table.setInt(Column::Value2, cmd.CmdValue2);
    m_table.setInt(Column::Value3, cmd.CmdValue3);
    m_table.setCaption(cmd.CmdCaption);
    m_table.Post();

    // For a new row this is where it landed, which may differ from currentBefore.
    const int at = m_table.RecNo();
    if (before) {
        if (*before != m_table.currentRow()) // an unchanged row is no step to undo
            record(Step::of(Change::replaced(at, std::move(*before)), spanOfRow(at), spanOfRow(at)));
    } else {
        record(Step::of(Change::inserted(at, 1), spanOfRow(at), spanOfRow(currentBefore)));
    }
}

void EditFlow::EditCurrentRow()
{
    // Checked here too, since currentRow() is read before EditCmd makes its own check.
    if (m_table.IsEmpty())
        return;
    EditCmd(m_table.currentRow().CmdID, EditMode::EditCurrent);
}

void EditFlow::DeleteCurrentRow(Question question)
{
    const Action action(*this);
    if (m_table.IsEmpty())
        return;
    if (!asker().confirm(question))
        return;
    removeRows(spanOfRow(m_table.RecNo()));
}

void EditFlow::DeleteRows(const RowSpans &rows, Question question)
{
    const int count = rowCount(rows);
    // With one row or none in the selection, it is the current row that goes, after the single-row
    // question.
    if (count <= 1) {
        DeleteCurrentRow(question);
        return;
    }
    if (!asker().confirmDeleteRows(count))
        return;
    removeRows(rows);
}

void EditFlow::CutRows(const RowSpans &rows)
{
    // Asks nothing, unlike the deletions; removeRows opens the action itself.
    removeRows(rows);
}

void EditFlow::removeRows(const RowSpans &rows)
{
    const Action action(*this);
    if (rows.empty())
        return;
    // With runs of one row at 2 and two rows at 5, rows 5 and 6 go first. The other way round, the
    // second run would already have slid to 4.
    Step step;
    // From the last run to the first, so that each run still stands where
    // the selection said; undone in the opposite order, each run returns to
    // its place.
    for (auto s = rows.rbegin(); s != rows.rend(); ++s)
        step.changes.push_back(Change::removed(s->first, m_table.takeRows(s->first, s->count)));
    // Read after the removals, so it names the row the table has made current since.
    step.selectedAfter = spanOfRow(m_table.RecNo());
    step.selectedBefore = rows;
    record(std::move(step));
}

bool EditFlow::NewProject()
{
    const Action action(*this);
    if (!asker().confirm(Question::NewProject))
        return false;
    // True when the machine is already empty and so needs no change.
    const bool machineKept = m_table.machine().isEmpty();
    if (m_table.IsEmpty() && machineKept)
        return true; // nothing to remove, nothing to undo
    const int current = m_table.RecNo();
    Step step = Step::of(Change::reset(m_table.replaceAll({}), current), {}, spanOfRow(current));
    // Added to the same step as the rows, so that one undo brings back both.
    if (!machineKept) // a new project describes no machine yet
        step.changes.push_back(Change::machine(m_table.exchangeMachine({})));
    record(std::move(step));
    return true;
}

void EditFlow::OpenProject(QList<ProgramRow> rows, Machine machine)
{
    const Action action(*this);
    const int current = m_table.RecNo();
    // No question is asked here, so a caller that wants one must ask it first. The old rows move
    // into the step instead of being copied.
    RowStore old = m_table.replaceAll(std::move(rows));
    Step step = Step::of(Change::reset(std::move(old), current), spanOfRow(m_table.RecNo()), spanOfRow(current));
    if (machine != m_table.machine())
        step.changes.push_back(Change::machine(m_table.exchangeMachine(std::move(machine))));
    record(std::move(step));
}

void EditFlow::ChangeMachine(Machine machine)
{
    const Action action(*this);
    // An equal machine makes no step, so undo never appears to do nothing.
    if (machine == m_table.machine())
        return;
    const RowSpans here = m_table.IsEmpty() ? RowSpans{} : spanOfRow(m_table.RecNo());
    record(Step::of(Change::machine(m_table.exchangeMachine(std::move(machine))), here, here));
}

void EditFlow::PasteRows(QList<ProgramRow> rows, bool AInsert)
{
    const Action action(*this);
    if (rows.isEmpty())
        return;
    // Taken before the rows are moved into the table, when the list can no longer be relied on for
    // its size.
    const int count = int(rows.size());
    const int currentBefore = m_table.RecNo();
    // An empty table has no row to insert before; the rows then go in at 0, its record count.
    const int at = AInsert && !m_table.IsEmpty() ? currentBefore : m_table.RecordCount();
    m_table.insertRows(at, std::move(rows));
    const RowSpans pasted{RowSpan{at, count}};
    record(Step::of(Change::inserted(at, count), pasted, spanOfRow(currentBefore)));
    m_table.select(pasted);
}

bool EditFlow::canMoveRows(const RowSpans &rows, int delta) const
{
    if (rows.empty() || (delta != -1 && delta != 1))
        return false;
    // Relies on runs sorted from top to bottom: the first one limits a move up, the last one a
    // move down. In a table of 10 rows, a selection reaching row 9 cannot go down.
    return delta < 0 ? rows.front().first > 0 : rows.back().end() < m_table.RecordCount();
}

void EditFlow::MoveRows(const RowSpans &rows, int delta)
{
    const Action action(*this);
    if (!canMoveRows(rows, delta))
        return;
    // Each run moves by taking the row beside it round to its other end.
    // Runs never touch, so moving one leaves the others where they stand.
    Step step;
    RowSpans moved = rows;
    // For rows 3 to 5 moving up, row 2 is taken to 5 and the run becomes 2 to 4; moving down, row
    // 6 is taken to 3.
    auto moveRun = [&](RowSpan &s) {
        const int from = delta < 0 ? s.first - 1 : s.end();
        const int to = delta < 0 ? s.end() - 1 : s.first;
        m_table.moveRow(from, to);
        step.changes.push_back(Change::moved(from, to));
        s.first += delta;
    };
    // The run in front goes first, so runs one row apart never touch on the way.
    if (delta < 0)
        for (RowSpan &s : moved)
            moveRun(s);
    else
        for (auto s = moved.rbegin(); s != moved.rend(); ++s)
            moveRun(*s);
    step.selectedAfter = moved;
    step.selectedBefore = rows;
    record(std::move(step));
    m_table.select(moved);
}

void EditFlow::record(Step step)
{
    m_history.record(std::move(step));
    // Only sets a flag; the signal comes from the end of an Action. Called outside one, the news
    // would wait until the next action closed.
    m_historyMoved = true;
}

void EditFlow::Undo()
{
    // Tested before the action opens, so an undo with nothing to do starts no batch on the table.
    if (!canUndo())
        return;
    const Action action(*this);
    m_history.undo(m_table);
    m_historyMoved = true;
}

void EditFlow::Redo()
{
    if (!canRedo())
        return;
    const Action action(*this);
    m_history.redo(m_table);
    m_historyMoved = true;
}

void EditFlow::ForgetHistory()
{
    const Action action(*this);
    m_history.clear();
    // Set even if the history was already empty, so listeners are always told.
    m_historyMoved = true;
}
