/*
 * Gathers the table's change notices into one stale flag, which refreshNow() turns into a single
 * refreshDue whether the timer, setActive() or an outside caller runs it.
 */
#include "views/TableFollower.h"

TableFollower::TableFollower(ProgramTable &table, QObject *parent)
    : QObject(parent), m_table(table)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(PauseMs);
    connect(&m_timer, &QTimer::timeout, this, &TableFollower::refreshNow);
    m_table.addListener(this);
}

TableFollower::~TableFollower()
{
    m_table.removeListener(this);
}

void TableFollower::changed()
{
    m_stale = true;
    if (m_active)
        m_timer.start();
}

void TableFollower::setActive(bool active)
{
    m_active = active;
    if (!active)
        m_timer.stop();
    else if (m_stale)
        refreshNow();
}

void TableFollower::refreshNow()
{
    m_timer.stop();
    if (!m_stale)
        return;
    // Cleared before the signal, so a change made while the receivers run marks the picture stale
    // again.
    m_stale = false;
    emit refreshDue();
}
