/*
 * Ties a window's recalculation to its visibility: showing it switches the follower on, hiding it
 * switches it off, and the follower's refreshDue signal runs the derived class's refresh().
 */
#include "views/ViewWindowFrm.h"

#include "views/TableFollower.h"
#include "widgets/Accessible.h"
#include "widgets/UiFont.h"

TViewWindowFrm::TViewWindowFrm(ProgramTable &table, QWidget *parent, const QString &name,
                                 const QString &title)
    : QWidget(parent, Qt::Window), m_table(table), m_follower(new TableFollower(table, this))
{
    speakAsWindow("TViewWindowFrm"); // a window with its title, not a pane of the main window
    setObjectName(name);
    setWindowTitle(title);
    setFont(uiFont(9));
    // refresh() is pure virtual here, so the signal must not arrive while this constructor is
    // still running.
    connect(m_follower, &TableFollower::refreshDue, this, [this] { refresh(); });
}

void TViewWindowFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_follower->setActive(true);
}

void TViewWindowFrm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_follower->setActive(false);
}
