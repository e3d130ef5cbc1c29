#pragma once

#include "core/editing/EditFlow.h"
#include "core/table/ProgramTable.h"

#include <QString>

// The program being edited, whole and without a window: its table, the
// editing flow every change goes through with its history, and the project
// file it was last opened from or saved to. The main window is handed one
// and shows it; it outlives the window.
class ProgramDocument
{
public:
    ProgramDocument() = default;
    ProgramDocument(const ProgramDocument &) = delete;
    ProgramDocument &operator=(const ProgramDocument &) = delete;

    // The program table the grid shows. Read it freely; change it only
    // through flow().
    ProgramTable &Mem_Main() { return m_table; }
    const ProgramTable &Mem_Main() const { return m_table; }

    EditFlow &flow() { return m_flow; }
    const EditFlow &flow() const { return m_flow; }
    const EditHistory &history() const { return m_flow.history(); }

    // Empty until a project is opened or saved, and again after 新建工程.
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }

private:
    ProgramTable m_table;
    EditFlow m_flow{m_table};
    QString m_fileName;
};
