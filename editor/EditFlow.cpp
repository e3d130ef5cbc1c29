#include "editor/EditFlow.h"

#include "model/Kinds.h"

TRunCmd EditFlow::recordFromRow(const ProgramRow &row)
{
    TRunCmd cmd;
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

    if (AEdit)
        m_table.Edit();
    else if (AInsert)
        m_table.Insert();
    else
        m_table.Append();
    m_table.setInt(Column::CmdID, qint32(cmd.CmdID));
    m_table.setInt(Column::ObjectID, qint32(cmd.CmdObject));
    m_table.setInt(Column::Value, cmd.CmdValue);
    m_table.setInt(Column::Value2, cmd.CmdValue2);
    m_table.setInt(Column::Value3, cmd.CmdValue3);
    m_table.setCaption(cmd.CmdCaption);
    m_table.Post();
}

void EditFlow::EditCurrentRow()
{
    if (m_table.IsEmpty())
        return;
    EditCmd(m_table.currentRow().CmdID, true, false);
}

void EditFlow::DeleteCurrentRow(Question question)
{
    if (m_table.IsEmpty())
        return;
    if (!m_asker.confirm(question))
        return;
    m_table.Delete();
}

void EditFlow::NewProject()
{
    if (!m_asker.confirm(Question::NewProject))
        return;
    m_table.Clear();
}

void EditFlow::OpenProject(QList<ProgramRow> rows)
{
    m_table.replaceAll(std::move(rows));
}
