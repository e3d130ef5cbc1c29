#pragma once

#include "core/table/ProgramTable.h"

#include <QObject>

#include <vector>

// The rows the user marked as breakpoints of the player. Not part of the
// program: never saved, and the marks go along with their rows as rows are
// inserted, taken or moved; a whole new table (an open) has none. Kept as
// the marked rows in order, so that a million rows with a few marks cost
// what the marks cost.
class RowMarks : public QObject, public TableListener
{
    Q_OBJECT

public:
    explicit RowMarks(ProgramTable &table, QObject *parent = nullptr);
    ~RowMarks() override;

    bool isMarked(int row) const;
    void setMarked(int row, bool marked);
    void toggle(int row) { setMarked(row, !isMarked(row)); }
    void clear();
    bool isEmpty() const { return m_rows.empty(); }
    int count() const { return int(m_rows.size()); }
    // The marked rows, first to last.
    const std::vector<int> &rows() const { return m_rows; }

signals:
    void changed();

private:
    void afterInsert(int first, int count) override;
    void afterRemove(int first, int count) override;
    void afterMove(int from, int to) override;
    void afterReset() override;

    ProgramTable &m_table;
    std::vector<int> m_rows; // in order
};
