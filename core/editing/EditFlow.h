#pragma once

#include "core/editing/EditHistory.h"
#include "core/editing/Prompts.h"
#include "core/record/CmdDialog.h"
#include "core/table/ProgramTable.h"

#include <QObject>
#include <functional>
#include <optional>

// Where a command from a dialog goes.
enum class EditMode {
    EditCurrent,  // into the current row
    InsertBefore, // before the current row (the only row of an empty table)
    Append,       // after the last row
};

// The one place that changes the program table: the path by which commands
// get into it, and every other action that changes it (delete, new project,
// open, paste, cut, move), each recorded as one step for undo. A row is
// written whole or not at all: everything the user can cancel or get wrong
// happens before the table is touched.
class EditFlow : public QObject
{
    Q_OBJECT

public:
    // The dialog of a kind code 0..28, or nullptr where there is none.
    using DialogLookup = std::function<CmdDialog *(int kind)>;

    EditFlow(ProgramTable &table, DialogLookup dialogs, Asker &asker);
    // Until a window gives its dialogs and its questions, no command is run
    // and every question is answered Cancel: nothing is removed that nobody
    // agreed to.
    explicit EditFlow(ProgramTable &table);

    // The window that shows the table gives its dialogs and its questions,
    // and takes them back (nullptr) when it goes.
    void setDialogs(DialogLookup dialogs) { m_dialogs = std::move(dialogs); }
    void setAsker(Asker *asker) { m_asker = asker; }

    // Run the dialog of AKind and write its command where `mode` says.
    // A failed conversion raises AppError before anything is written.
    void EditCmd(int AKind, EditMode mode);
    // The same with the established flags: into the current row (AEdit),
    // before the current row (AInsert) or after the last row.
    void EditCmd(int AKind, bool AEdit, bool AInsert);

    // The grid's double-click: edit the current row with the dialog of its kind.
    void EditCurrentRow();
    // "删除指令" (and, with the grid's own question, Ctrl+Delete): ask, then
    // delete the current row.
    void DeleteCurrentRow(Question question = Question::DeleteCmd);
    // The same for the selected rows: one row is the current row and is asked
    // for with `question`; several are asked for once, naming how many.
    void DeleteRows(const RowSpans &rows, Question question);
    // "新建工程": ask, then remove every row. False when the user cancelled.
    bool NewProject();
    // "打开工程", once the whole file proved sound: its rows, and the machine
    // it describes (none: unknown), replace the table's.
    void OpenProject(QList<ProgramRow> rows, Machine machine = {});
    // "机床设置": the machine the program runs on, as one step; an unchanged
    // description is no step.
    void ChangeMachine(Machine machine);

    // Rows from the clipboard, where EditCmd would put a new command: before
    // the current row (AInsert) or after the last. They end up selected.
    void PasteRows(QList<ProgramRow> rows, bool AInsert);
    // The selected rows removed without a question (they went to the clipboard).
    void CutRows(const RowSpans &rows);
    // The selected rows one place up (-1) or down (+1), still selected.
    bool canMoveRows(const RowSpans &rows, int delta) const;
    void MoveRows(const RowSpans &rows, int delta);

    void Undo();
    void Redo();
    // The table as it stands is where the history starts (the project the
    // editor was started with): nothing to undo or redo.
    void ForgetHistory();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    const EditHistory &history() const { return m_history; }
    // The table as it stands is what was last opened or saved (see
    // EditHistory::markClean); the window's title and the recovery copy
    // follow whether it still is.
    void markClean() { m_history.markClean(); }
    bool isClean() const { return m_history.isClean(); }
    // True while an action is changing the table. A view that follows the
    // table can wait for historyChanged, which comes once the action is done.
    bool isChanging() const { return m_openActions > 0; }

    // A row read back into a record, as an edit starts from it.
    static TRunCmd recordFromRow(const ProgramRow &row);

signals:
    // Once after every action that did, undid or redid a step, when the
    // table has told its listeners where the current row now is (the menu's
    // undo and redo follow it).
    void historyChanged();

private:
    // Open for each action: the table tells its listeners once at its end,
    // then historyChanged follows where a step was recorded or taken back.
    class Action
    {
    public:
        explicit Action(EditFlow &flow);
        ~Action();
        Action(const Action &) = delete;
        Action &operator=(const Action &) = delete;

    private:
        EditFlow &m_flow;
        std::optional<ProgramTable::Batch> m_batch;
    };

    void removeRows(const RowSpans &rows);
    void record(EditHistory::Step step);
    Asker &asker() const;

    ProgramTable &m_table;
    DialogLookup m_dialogs;
    Asker *m_asker = nullptr;
    EditHistory m_history;
    int m_openActions = 0;
    bool m_historyMoved = false; // in the open action
};
