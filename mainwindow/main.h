#pragma once

#include "core/editing/ProgramDocument.h"
#include "core/record/Kinds.h"
#include "mainwindow/MessageAsker.h"
#include "mainwindow/ProjectActions.h"

#include <QMainWindow>
#include <array>
#include <chrono>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolButton;
class TCmdFrm;
class DocumentStatus;
class RecentFiles;
class RecoveryCopies;
class GridEditing;
class ListingPrint;
class MachineActions;
class TProgramGrid;
class ViewWindows;

// The main window: the system and motion toolbars, the insert check box,
// the program grid over the document's `Mem_Main` and the status bar. It
// shows the document it is handed, which outlives it; every change to the
// table goes through the document's editing flow.
class TMainFrm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainFrm(ProgramDocument &document, QWidget *parent = nullptr);
    ~TMainFrm() override;

    // The dialog of each kind, as start-up made it.
    void setDialog(int kind, TCmdFrm *dialog);
    TCmdFrm *dialogOf(int kind) const;

    // Run the dialog of AKind and write its command (see EditFlow). Raises
    // AppError on a rejected number; the click handlers route that to the
    // error box.
    void EditCmd(int AKind, bool AEdit, bool AInsert);
    void EditCmd(int AKind, EditMode mode);

    // Opens the project at PATH as 打开工程 does once its dialog has given
    // the name: for a file dropped on the window or named at start-up.
    // False when it was not opened (the open said why).
    bool openProject(const QString &path);
    // The program's arguments after its own name (see OpenFromDesktop.h).
    void openStartupFiles(const QStringList &arguments);
    // The user's settings file, which keeps the recent files.
    void setSettingsFile(const QString &path);
    // Recovery copies in FOLDER from now on; the ones that editors which did
    // not end cleanly left there are offered first.
    void startRecovery(const QString &folder);
    RecoveryCopies *recovery() const { return m_recovery; } // none until started
    RecentFiles *recentFiles() const { return m_recent; }
    DocumentStatus *documentStatus() const { return m_status; }
    // For tests: how long an open or a paste runs before it shows its progress.
    void setProgressAfter(std::chrono::milliseconds after);

    // The toolbar button of a kind.
    QToolButton *kindButton(int kind) const { return m_kindButtons.at(std::size_t(kind)); }

    ProgramDocument &document() const { return m_document; }
    // Every change to the document's table goes through here.
    EditFlow &flow() const { return m_document.flow(); }
    // The grid's editing actions and the first sections of its context menu.
    GridEditing *gridEditing() const { return m_gridEditing; }
    // 打印…, 打印预览… and 导出PDF… of the program listing.
    ListingPrint *listingPrint() const { return m_listingPrint; }

    QFrame *tlb_System = nullptr;
    QToolButton *btn_New = nullptr;
    QToolButton *btn_Open = nullptr;
    QToolButton *btn_Save = nullptr;
    QFrame *tlb_Motion = nullptr;
    QToolButton *btn_DeleteCmd = nullptr;
    QFrame *tlb_Conditon = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QCheckBox *chk_Insert = nullptr;
    TProgramGrid *grd_Main = nullptr;
    QStatusBar *rzbar_Main = nullptr;
    QLabel *msg_Main = nullptr;
    QLabel *RzVersionInfoStatus1 = nullptr;
    QLabel *RzVersionInfoStatus2 = nullptr;

    // The program check (F7) and the path preview (F8).
    ViewWindows *views() const { return m_views; }
    // 机床设置 (F6) and the grid's unit column.
    MachineActions *machineActions() const { return m_machineActions; }

    // The panes' texts, from the program's version information.
    static QString companyName();
    static QString versionPaneText(); // "版本 " and the version the build defines

protected:
    void closeEvent(QCloseEvent *event) override; // FormClose
    void showEvent(QShowEvent *event) override;

private:
    void buildSystemToolbar();
    void buildMotionToolbar();
    void buildConditionBar();
    void buildStatusBar();
    void kindButtonClick(int kind);
    void btn_NewClick();
    void btn_OpenClick();
    void btn_SaveClick();
    void btn_DeleteCmdClick();
    void grd_MainDblClick();
    bool openFile(const QString &path);
    // Opened or saved (empty: a new project): the table is what that file holds.
    void fileTaken(const QString &path);

    ProgramDocument &m_document;
    MessageAsker m_asker;
    std::chrono::milliseconds m_openProgressAfter = OpenProgressAfter;
    GridEditing *m_gridEditing = nullptr;
    ListingPrint *m_listingPrint = nullptr;
    std::array<TCmdFrm *, KindCount> m_dialogs{};
    std::array<QToolButton *, KindCount> m_kindButtons{};
    bool m_centred = false;
    ViewWindows *m_views = nullptr;
    MachineActions *m_machineActions = nullptr;
    DocumentStatus *m_status = nullptr;
    RecentFiles *m_recent = nullptr;
    RecoveryCopies *m_recovery = nullptr;
};

