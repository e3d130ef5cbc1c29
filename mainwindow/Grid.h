#pragma once

#include "core/table/RowSpans.h"

#include <QList>
#include <QPointer>
#include <QTableView>

class GridModel;
class ProgramTable;
class QAction;
class QMenu;
class TFindFrm;

// The program grid `grd_Main`: the six shown columns of the program table,
// row numbers in the indicator column, alternate rows pale green, whole-row
// selection, no editing in place. Its current row and the table's current
// row follow each other; several rows can be selected (Shift, Ctrl, Ctrl+A),
// and while the table has rows the current row is always highlighted, among
// the selection. It changes no row itself: a double-click (on a row or its
// number) asks the main window for an edit. Enter, Ctrl+Delete and Ctrl+F
// are among the shortcuts of its editing actions (GridEditing).
class TProgramGrid : public QTableView
{
    Q_OBJECT

public:
    TProgramGrid(ProgramTable &table, QWidget *parent);

    GridModel *gridModel() const { return m_model; }
    TFindFrm *findDialog(); // made on first use, kept for its text

    // Ctrl+F.
    void openFind();

    // The selected rows as runs, the current row always among them; none
    // only when the table is empty.
    RowSpans selectedRows() const;

    // The context menu (right button or the menu key) shows these sections
    // in the order they were added, a line between two sections. The
    // actions are added to the grid too, so their shortcuts act as their
    // shortcut context says (Qt::WidgetShortcut: while the grid has the
    // focus; Qt::WindowShortcut: while its window is active); the menu
    // shows each one's shortcut. Owners update the actions'
    // enabled state on aboutToShowMenu().
    void addMenuSection(const QList<QAction *> &actions);
    // The menu as it would show now.
    QMenu *buildContextMenu(QWidget *parent);

signals:
    // A double-click on a row or its number: the main window edits the
    // current row.
    void editRequested();
    // The context menu is about to be built.
    void aboutToShowMenu();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    void showTableCurrent(int row);
    void showTableSelection(const RowSpans &rows);
    void viewCurrentChanged(const QModelIndex &current);
    void keepCurrentSelected();
    void indicatorDoubleClicked(int row);
    QModelIndex rowIndex(int row) const;

    GridModel *m_model = nullptr;
    QPointer<TFindFrm> m_find;
    bool m_followingView = false;  // the table moves because the view did
    bool m_pressSwallowed = false; // a press that changed nothing: so do its move and release
    QList<QList<QPointer<QAction>>> m_menuSections; // what addMenuSection gave, in order
};
