#pragma once

#include "core/table/ProgramRow.h"

#include <QList>
#include <vector>

// The rows of a program in order, kept with a gap where the last insert or
// delete happened: the next one at the same place (a user inserting command
// after command before the current row, or deleting row after row) moves no
// other row, so editing costs the same in a program of 100,000 rows as in
// one of ten. Moving the gap to another place moves only the rows between.
class RowStore
{
public:
    qsizetype size() const { return qsizetype(m_slots.size() - gapSize()); }
    bool isEmpty() const { return size() == 0; }

    const ProgramRow &at(qsizetype i) const { return m_slots[slot(i)]; }
    ProgramRow &operator[](qsizetype i) { return m_slots[slot(i)]; }

    void insert(qsizetype i, ProgramRow row);
    ProgramRow take(qsizetype i); // removed, and handed over
    void swap(RowStore &other) noexcept;

    void assign(QList<ProgramRow> rows);
    QList<ProgramRow> toList() const;

private:
    std::size_t gapSize() const { return m_gapEnd - m_gapStart; }
    std::size_t slot(qsizetype i) const
    {
        const std::size_t u = std::size_t(i);
        return u < m_gapStart ? u : u + gapSize();
    }
    void moveGapTo(std::size_t i);
    void grow();

    QList<ProgramRow> m_slots; // a list, so that a whole program is taken over without a copy
    std::size_t m_gapStart = 0; // the gap is the slots [m_gapStart, m_gapEnd)
    std::size_t m_gapEnd = 0;
};
