#pragma once

#include <QList>
#include <QObject>
#include <QString>

class EditFlow;
class QAction;
class QWidget;
class TProgramGrid;

// The main window's entries for the machine the project describes: the
// window 机床设置 (F6), and the grid's optional column that restates each
// row's values in the axes' units, remembered in the settings file (a
// section of its own). Both sit in one section of the grid's context menu.
class MachineActions : public QObject
{
    Q_OBJECT

public:
    MachineActions(TProgramGrid &grid, EditFlow &flow, QWidget *mainWindow);

    QAction *act_Machine = nullptr;    // "机床设置…", F6
    QAction *act_UnitColumn = nullptr; // "显示单位换算列", checkable
    QList<QAction *> menuActions() const { return {act_Machine, act_UnitColumn}; }

    // Opens the window; OK changes the machine as one step of the flow.
    void openMachine();

    // Where the column's state is kept: read now, written when switched.
    void setSettingsFile(const QString &path);
    static QString settingsSection(); // "Grid_Properties"
    static QString unitColumnKey();   // "UnitColumn.Visible"

private:
    void showUnitColumn(bool shown);

    TProgramGrid &m_grid;
    EditFlow &m_flow;
    QWidget *m_main;
    QString m_settingsFile;
};
