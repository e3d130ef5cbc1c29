/*
 * Shows the program table in a window whose follower signals when to refresh, switched on by
 * showing and off by hiding.
 */
#include "editor/ProgramViewFrm.h"

#include "editor/TableFollower.h"
#include "model/UiFont.h"

// Qt::Window makes this a separate top-level window even when it has a parent.
TProgramViewFrm::TProgramViewFrm(ProgramTable &table, QWidget *parent, const QString &name,
                                 const QString &title)
    : QWidget(parent, Qt::Window), m_table(table), m_follower(new TableFollower(table, this))
{
    setObjectName(name);
    setWindowTitle(title);
    setFont(uiFont(9));
    connect(m_follower, &TableFollower::refreshDue, this, [this] { refresh(); });
}

void TProgramViewFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_follower->setActive(true);
}

void TProgramViewFrm::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_follower->setActive(false);
}
