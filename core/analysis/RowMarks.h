#pragma once

#include "core/table/ProgramTable.h"

#include <QObject>

#include <vector>

// The rows the user marked as breakpoints of the player. Not part of the
// program: never saved, and the marks go along with their rows as rows are
// inserted, taken or moved; a whole new table (an open) has none.
class RowMarks : public QObject, public TableListener
{
    Q_OBJECT

public:
    explicit RowMarks(ProgramTable &table, QObject *parent = nullptr);
    ~RowMarks() override;

    bool isMarked(int row) const { return row >= 0 && std::size_t(row) < m_marks.size() && m_marks[std::size_t(row)]; }
    void setMarked(int row, bool marked);
    void toggle(int row) { setMarked(row, !isMarked(row)); }
    void clear();
    bool isEmpty() const { return m_count == 0; }
    int count() const { return m_count; }
    // A flag per table row.
    const std::vector<bool> &flags() const { return m_marks; }
    // The marked rows, first to last.
    std::vector<int> rows() const;

signals:
    void changed();

private:
    void afterInsert(int first, int count) override;
    void afterRemove(int first, int count) override;
    void afterMove(int from, int to) override;
    void afterReset() override;

    ProgramTable &m_table;
    std::vector<bool> m_marks; // as many as the table has rows
    int m_count = 0;
};
