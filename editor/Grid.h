#pragma once

#include <QPointer>
#include <QTableView>

class GridModel;
class ProgramTable;
class TFindFrm;

// The program grid `grd_Main`: the six shown columns of the program table,
// row numbers in the indicator column, alternate rows pale green, whole-row
// selection, no editing in place. Its current row and the table's current
// row follow each other. It changes no row itself: Ctrl+Delete asks the
// editing flow for a delete, as a double-click asks it for an edit. Ctrl+F
// opens its find dialog.
class TProgramGrid : public QTableView
{
    Q_OBJECT

public:
    TProgramGrid(ProgramTable &table, QWidget *parent);

    GridModel *gridModel() const { return m_model; }
    TFindFrm *findDialog(); // made on first use, kept for its text

    // Ctrl+F.
    void openFind();

signals:
    // A double-click: the main window edits the current row.
    void rowDoubleClicked();
    // Ctrl+Delete: the main window deletes the current row after the grid's
    // own question.
    void deleteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showTableCurrent(int row);
    void viewCurrentChanged(const QModelIndex &current);

    GridModel *m_model = nullptr;
    QPointer<TFindFrm> m_find;
};
