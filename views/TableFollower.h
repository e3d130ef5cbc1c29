#pragma once

#include "core/table/ProgramTable.h"

#include <QObject>
#include <QTimer>

// Lets a window that shows what the whole program means follow the table.
// Every change only marks the window's picture stale and restarts a short
// timer, so an edit costs the same with the window open as without it; the
// window works the program out again once the changes pause, and only
// while it is shown (a hidden window catches up when it is shown again).
// A batch of changes, such as opening a project, gives one refresh.
class TableFollower : public QObject, public TableListener
{
    Q_OBJECT

public:
    // Quiet time after the last change before the refresh.
    static constexpr int PauseMs = 200;

    TableFollower(ProgramTable &table, QObject *parent);
    ~TableFollower() override;

    // Also while the window works its new picture out in the background.
    bool isStale() const { return m_stale || m_working; }
    // The window says when its refresh goes on in the background, and when
    // it is done.
    void setWorking(bool working) { m_working = working; }

    // Shown windows refresh; hidden ones wait.
    void setActive(bool active);
    // Refresh now if stale (also when hidden: a test or an export asks).
    void refreshNow();

signals:
    void refreshDue();           // work the program out again
    void currentRowChanged(int row);

private:
    void changed();
    void afterInsert(int, int) override { changed(); }
    void afterRemove(int, int) override { changed(); }
    void afterMove(int, int) override { changed(); }
    void rowChanged(int) override { changed(); }
    void afterReset() override { changed(); }
    void machineChanged() override { changed(); }
    void currentChanged(int row) override { emit currentRowChanged(row); }

    ProgramTable &m_table;
    QTimer m_timer;
    bool m_stale = true;
    bool m_active = false;
    bool m_working = false;
};
