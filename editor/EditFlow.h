#pragma once

#include "editor/Prompts.h"
#include "editor/ProgramTable.h"
#include "model/CmdDialog.h"

#include <functional>

// The one place that changes the program table: the path by which commands
// get into it, and every other action that changes it (delete, new project,
// open). A row is written whole or not at all: everything the user can
// cancel or get wrong happens before the table is touched.
class EditFlow
{
public:
    // The dialog of a kind code 0..28, or nullptr where there is none.
    using DialogLookup = std::function<CmdDialog *(int kind)>;

    EditFlow(ProgramTable &table, DialogLookup dialogs, Asker &asker)
        : m_table(table), m_dialogs(std::move(dialogs)), m_asker(asker) {}

    // Run the dialog of AKind and write its command: into the current row
    // (AEdit), before the current row (AInsert) or after the last row.
    // A failed conversion raises AppError before anything is written.
    void EditCmd(int AKind, bool AEdit, bool AInsert);

    // The grid's double-click: edit the current row with the dialog of its kind.
    void EditCurrentRow();
    // "删除指令" (and, with the grid's own question, Ctrl+Delete): ask, then
    // delete the current row.
    void DeleteCurrentRow(Question question = Question::DeleteCmd);
    // "新建工程": ask, then remove every row.
    void NewProject();
    // "打开工程", once the whole file proved sound: its rows replace the table's.
    void OpenProject(QList<ProgramRow> rows);

    // A row read back into a record, as an edit starts from it.
    static TRunCmd recordFromRow(const ProgramRow &row);

private:
    ProgramTable &m_table;
    DialogLookup m_dialogs;
    Asker &m_asker;
};
