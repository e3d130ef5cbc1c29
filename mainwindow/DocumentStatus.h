#pragma once

#include "core/table/ProgramTable.h"

#include <QObject>

class ProgramDocument;
class QLabel;
class QMainWindow;
class QStatusBar;

// What the main window says about the program it holds: the title names
// the project file ("Corvane3 - NAME.bvx", just "Corvane3" with none) and
// carries Qt's modified mark while the table differs from what was last
// opened or saved; the status bar shows how many rows there are, which one
// is current and the file's full path.
class DocumentStatus : public QObject, private TableListener
{
    Q_OBJECT

public:
    DocumentStatus(QMainWindow &window, ProgramDocument &document, QStatusBar *bar);
    ~DocumentStatus() override;

    // After the document's file name changed, or the table became clean.
    void refresh();

    QLabel *lbl_RowCount = nullptr;
    QLabel *lbl_CurrentRow = nullptr;
    QLabel *lbl_FilePath = nullptr;

private:
    void afterInsert(int, int) override { showRows(); }
    void afterRemove(int, int) override { showRows(); }
    void afterReset() override { showRows(); }
    void currentChanged(int) override { showRows(); }
    void showRows();

    QMainWindow &m_window;
    ProgramDocument &m_document;
};
