#pragma once

#include <QWidget>

class ProgramTable;
class TableFollower;

// A window of its own beside the main window that shows what the whole
// program means: it works the program out again when the table has changed
// and it is shown (see TableFollower), and never writes the table.
class TViewWindowFrm : public QWidget
{
    Q_OBJECT

public:
    TableFollower *follower() const { return m_follower; }

protected:
    TViewWindowFrm(ProgramTable &table, QWidget *parent, const QString &name, const QString &title);

    // Work the program out again and show it.
    virtual void refresh() = 0;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    ProgramTable &m_table;
    TableFollower *m_follower = nullptr;
};
