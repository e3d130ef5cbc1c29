/*
 * Makes each tool window when it is first opened, and brings that same window forward on later
 * calls while it exists. The windows work on one program table and share one set of timing
 * assumptions: a new window is given the current set, and an edit in the run time window goes
 * through changeAssumptions() to the open windows and the settings file. The player's time is
 * passed on to the path preview in the same way. Changes are saved only once setSettingsFile() has
 * named a file.
 */
#include "views/ViewWindows.h"

#include "core/analysis/RowMarks.h"
#include "core/analysis/TimingSettings.h"
#include "core/files/IniFile.h"
#include "views/PathPreviewFrm.h"
#include "views/PlayerFrm.h"
#include "views/ProgramCheckFrm.h"
#include "views/RunTimeFrm.h"
#include "widgets/ErrorBox.h"

#include <QDir>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

ViewWindows::ViewWindows(ProgramTable &table, QWidget *mainWindow)
    : QObject(mainWindow), m_table(table), m_main(mainWindow)
{
    act_ProgramCheck = new QAction(TProgramCheckFrm::title(), this);
    act_ProgramCheck->setObjectName(QStringLiteral("act_ProgramCheck"));
    act_ProgramCheck->setShortcut(QKeySequence(Qt::Key_F7));
    act_PathPreview = new QAction(TPathPreviewFrm::title(), this);
    act_PathPreview->setObjectName(QStringLiteral("act_PathPreview"));
    act_PathPreview->setShortcut(QKeySequence(Qt::Key_F8));
    act_RunTime = new QAction(TRunTimeFrm::title(), this);
    act_RunTime->setObjectName(QStringLiteral("act_RunTime"));
    act_RunTime->setShortcut(QKeySequence(Qt::Key_F9));
    act_Player = new QAction(TPlayerFrm::title(), this);
    act_Player->setObjectName(QStringLiteral("act_Player"));
    act_Player->setShortcut(QKeySequence(Qt::Key_F10));
    act_Breakpoint = new QAction(QStringLiteral("设置/取消断点"), this);
    act_Breakpoint->setObjectName(QStringLiteral("act_Breakpoint"));
    act_Breakpoint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F10));
    m_marks = new RowMarks(table, this);
    // The same action objects are added to the main window here and to each tool window when it is
    // made. With the window context a key works in whichever of these windows is active.
    for (QAction *a : menuActions()) {
        a->setShortcutContext(Qt::WindowShortcut);
        a->setShortcutVisibleInContextMenu(true);
        mainWindow->addAction(a);
    }
    connect(act_ProgramCheck, &QAction::triggered, this, [this] { openCheck(); });
    connect(act_PathPreview, &QAction::triggered, this, [this] { openPreview(); });
    connect(act_RunTime, &QAction::triggered, this, [this] { openRunTime(); });
    connect(act_Player, &QAction::triggered, this, [this] { openPlayer(); });
    connect(act_Breakpoint, &QAction::triggered, this, [this] { m_marks->toggle(m_table.RecNo()); });
}

ViewWindows::~ViewWindows()
{
    // The windows listen to the table, which goes with the main window.
    delete m_check;
    // A QPointer reads null for a window that was never opened or is already gone, and deleting
    // null does nothing.
    delete m_preview;
    delete m_runTime;
    delete m_player;
}

TProgramCheckFrm *ViewWindows::checkWindow() const { return m_check; }
TPathPreviewFrm *ViewWindows::previewWindow() const { return m_preview; }
TRunTimeFrm *ViewWindows::runTimeWindow() const { return m_runTime; }
TPlayerFrm *ViewWindows::playerWindow() const { return m_player; }

// Takes the member pointer by reference, so the new window is stored where the signal handlers and
// the assumption updates look for it.
template <class Window> Window *ViewWindows::open(QPointer<Window> &window)
{
    const bool first = !window;
    if (first) {
        window = new Window(m_table, m_main);
        window->addActions(menuActions()); // F7 to F10 work there too
    }
    present(window, first);
    return window;
}

TProgramCheckFrm *ViewWindows::openCheck()
{
    // Read before open(), which fills the pointer; afterwards a new window could not be told from
    // an old one.
    const bool first = !m_check;
    TProgramCheckFrm *w = open(m_check);
    if (first)
        w->setAssumptions(m_assumptions);
    return w;
}

TPathPreviewFrm *ViewWindows::openPreview()
{
    const bool first = !m_preview;
    TPathPreviewFrm *w = open(m_preview);
    if (first) {
        w->setAssumptions(m_assumptions);
        // timeChanged reaches only a preview that exists at that moment, so one opened later has
        // to fetch the player's present time itself.
        if (m_player) // the machine where the player has it
            w->setPlayerTime(m_player->time());
    }
    return w;
}

TRunTimeFrm *ViewWindows::openRunTime()
{
    const bool first = !m_runTime;
    TRunTimeFrm *w = open(m_runTime);
    if (first) {
        w->setAssumptions(m_assumptions);
        // The edit comes back to this window too, through changeAssumptions(). The error box means
        // only that saving failed; the new values stay in force.
        connect(w, &TRunTimeFrm::assumptionsEdited, this, [this](const TimingAssumptions &a) {
            QString error;
            if (!changeAssumptions(a, &error))
                showErrorBox(error);
        });
    }
    return w;
}

TPlayerFrm *ViewWindows::openPlayer()
{
    // The player's constructor also takes the breakpoints, so it cannot be made by open(), which
    // passes just the table and the parent.
    const bool first = !m_player;
    if (first) {
        m_player = new TPlayerFrm(m_table, *m_marks, m_main);
        m_player->addActions(menuActions());
        m_player->setAssumptions(m_assumptions);
        // The path preview by time marks the machine at the player's time.
        connect(m_player, &TPlayerFrm::timeChanged, this, [this](double t) {
            if (m_preview)
                m_preview->setPlayerTime(t);
        });
    }
    present(m_player, first);
    return m_player;
}

// Loads the values and hands them to the windows already open, without writing the file. Windows
// opened later take them from m_assumptions.
void ViewWindows::setSettingsFile(const QString &path)
{
    m_settingsFile = path;
    m_assumptions = timingSettingsFrom(ini::readFileSection(path, timingSettingsSection()));
    if (m_check)
        m_check->setAssumptions(m_assumptions);
    if (m_runTime)
        m_runTime->setAssumptions(m_assumptions);
    if (m_player)
        m_player->setAssumptions(m_assumptions);
    if (m_preview)
        m_preview->setAssumptions(m_assumptions);
}

// The values reach m_assumptions and the open windows before the file is tried, so a false result
// does not undo them. With no settings file set there is nothing to write, and the result is true.
bool ViewWindows::changeAssumptions(const TimingAssumptions &assumptions, QString *error)
{
    m_assumptions = assumptions;
    if (m_check)
        m_check->setAssumptions(m_assumptions);
    if (m_runTime)
        m_runTime->setAssumptions(m_assumptions);
    if (m_player)
        m_player->setAssumptions(m_assumptions);
    if (m_preview)
        m_preview->setAssumptions(m_assumptions);
    if (m_settingsFile.isEmpty())
        return true;
    QString reason;
    if (ini::writeFileSection(m_settingsFile, timingSettingsSection(), timingSettingsEntries(assumptions), &reason))
        return true;
    if (error)
        *error = QStringLiteral("无法保存设置到文件“%1”：%2").arg(QDir::toNativeSeparators(m_settingsFile), reason);
    return false;
}

void ViewWindows::present(QWidget *window, bool first)
{
    if (first) {
        // Beside the main window, where the screen has room: the check to
        // its right and the preview to its left by preference, so that the
        // two do not lie on top of each other.
        const QRect main = m_main->frameGeometry();
        const QScreen *screen = m_main->screen() ? m_main->screen() : QGuiApplication::primaryScreen();
        // Without a screen this stays an invalid rectangle; both sides then count as fitting and
        // the clamp below is skipped.
        const QRect room = screen ? screen->availableGeometry() : QRect();
        const QPoint right(main.right() + 8, main.top());
        const QPoint left(main.left() - window->frameGeometry().width() - 8, main.top());
        const bool rightFits = !room.isValid() || right.x() + window->width() <= room.right();
        const bool leftFits = !room.isValid() || left.x() >= room.left();
        const bool preferRight = window != m_preview.data();
        // The other side is used only if the preferred one is too narrow and the other is not.
        // Example: screen 0 to 1919, main window from 100 to 1099, preview 600 wide. Left would
        // start at 100 - 600 - 8 = -508 and does not fit; right starts at 1107 and ends within the
        // screen, so the preview goes right.
        QPoint at = preferRight ? (rightFits || !leftFits ? right : left)
                                : (leftFits || !rightFits ? left : right);
        // If neither side fits, the window is pushed back onto the screen over the main window.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow: a 1200 wide window on a screen from 0 to 1023 gives -177, raised to 0.
        if (room.isValid())
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - window->width())));
        window->move(at);
    }
    // A window opened before is not moved, so it stays where the user put it.
    window->show();
    window->raise();
    window->activateWindow();
}
