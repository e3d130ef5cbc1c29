#include "core/table/RowStore.h"

#include <algorithm>
#include <iterator>

void RowStore::moveGapTo(std::size_t i)
{
    if (i < m_gapStart) {
        // Rows [i, gapStart) move behind the gap.
        std::move_backward(m_slots.begin() + std::ptrdiff_t(i),
                           m_slots.begin() + std::ptrdiff_t(m_gapStart),
                           m_slots.begin() + std::ptrdiff_t(m_gapEnd));
        m_gapEnd -= m_gapStart - i;
        m_gapStart = i;
    } else if (i > m_gapStart) {
        // Rows after the gap, up to logical i, move in front of it.
        const std::size_t count = i - m_gapStart;
        std::move(m_slots.begin() + std::ptrdiff_t(m_gapEnd),
                  m_slots.begin() + std::ptrdiff_t(m_gapEnd + count),
                  m_slots.begin() + std::ptrdiff_t(m_gapStart));
        m_gapStart += count;
        m_gapEnd += count;
    }
}

void RowStore::grow()
{
    // Double the room, keeping the rows after the gap at the end.
    const std::size_t oldSize = m_slots.size();
    const std::size_t tail = oldSize - m_gapEnd;
    const std::size_t newSize = std::max<std::size_t>(16, oldSize * 2);
    m_slots.resize(newSize);
    std::move_backward(m_slots.begin() + std::ptrdiff_t(m_gapEnd),
                       m_slots.begin() + std::ptrdiff_t(oldSize),
                       m_slots.end());
    m_gapEnd = newSize - tail;
}

void RowStore::insert(qsizetype i, ProgramRow row)
{
    moveGapTo(std::size_t(i));
    if (gapSize() == 0)
        grow();
    m_slots[m_gapStart++] = std::move(row);
}

ProgramRow RowStore::take(qsizetype i)
{
    moveGapTo(std::size_t(i));
    ProgramRow row = std::move(m_slots[m_gapEnd]);
    m_slots[m_gapEnd++] = ProgramRow{}; // the slot lets go of what the move left
    return row;
}

void RowStore::swap(RowStore &other) noexcept
{
    m_slots.swap(other.m_slots);
    std::swap(m_gapStart, other.m_gapStart);
    std::swap(m_gapEnd, other.m_gapEnd);
}

void RowStore::assign(QList<ProgramRow> rows)
{
    m_slots = std::move(rows);
    m_gapStart = m_gapEnd = std::size_t(m_slots.size());
}

QList<ProgramRow> RowStore::toList() const
{
    QList<ProgramRow> out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        out.append(at(i));
    return out;
}
