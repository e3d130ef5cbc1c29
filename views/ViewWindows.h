#pragma once

#include "core/analysis/Timing.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;
class ProgramTable;
class TPathPreviewFrm;
class TProgramCheckFrm;
class TRunTimeFrm;
class TPlayerFrm;
class RowMarks;

// The program check (F7), the path preview (F8), the run time (F9) and the
// player (F10, with its breakpoints, Ctrl+F10): their actions,
// made here once, and their windows, made when first opened. The main
// window adds the actions so their keys work; the grid's context menu
// shows them as its last section (menuActions()).
class ViewWindows : public QObject
{
    Q_OBJECT

public:
    ViewWindows(ProgramTable &table, QWidget *mainWindow);
    ~ViewWindows() override; // closes and deletes the windows

    QAction *act_ProgramCheck = nullptr; // "程序检查", F7
    QAction *act_PathPreview = nullptr;  // "路径预览", F8
    QAction *act_RunTime = nullptr;      // "运行时间", F9
    QAction *act_Player = nullptr;       // "模拟运行", F10
    QAction *act_Breakpoint = nullptr;   // "设置/取消断点" on the current row, Ctrl+F10
    QList<QAction *> menuActions() const
    {
        return {act_ProgramCheck, act_PathPreview, act_RunTime, act_Player, act_Breakpoint};
    }

    // Show the window (made on first use), raised beside the main window.
    TProgramCheckFrm *openCheck();
    TPathPreviewFrm *openPreview();
    TRunTimeFrm *openRunTime();
    TPlayerFrm *openPlayer();

    TProgramCheckFrm *checkWindow() const; // nullptr until first opened
    TPathPreviewFrm *previewWindow() const;
    TRunTimeFrm *runTimeWindow() const;
    TPlayerFrm *playerWindow() const;
    // The player's breakpoints, by row.
    RowMarks &breakpoints() const { return *m_marks; }

    // The user's values of the timing model are kept in this settings file
    // (a section of its own), never in a project; read now, written when
    // the user changes them.
    void setSettingsFile(const QString &path);
    const TimingAssumptions &assumptions() const { return m_assumptions; }
    // Both windows take them; false with the reason if the file could not
    // be written (they hold for this run all the same).
    bool changeAssumptions(const TimingAssumptions &assumptions, QString *error);

private:
    template <class Window> Window *open(QPointer<Window> &window);
    void present(QWidget *window, bool first);

    ProgramTable &m_table;
    QWidget *m_main;
    QPointer<TProgramCheckFrm> m_check;
    QPointer<TPathPreviewFrm> m_preview;
    QPointer<TRunTimeFrm> m_runTime;
    QPointer<TPlayerFrm> m_player;
    RowMarks *m_marks = nullptr;
    QString m_settingsFile;
    TimingAssumptions m_assumptions;
};
