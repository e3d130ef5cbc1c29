#include "core/analysis/RowMarks.h"

#include <algorithm>

RowMarks::RowMarks(ProgramTable &table, QObject *parent)
    : QObject(parent), m_table(table), m_marks(std::size_t(table.RecordCount()), false)
{
    m_table.addListener(this);
}

RowMarks::~RowMarks() { m_table.removeListener(this); }

void RowMarks::setMarked(int row, bool marked)
{
    if (row < 0 || row >= m_table.RecordCount() || isMarked(row) == marked)
        return;
    m_marks.resize(std::size_t(m_table.RecordCount()), false);
    m_marks[std::size_t(row)] = marked;
    m_count += marked ? 1 : -1;
    emit changed();
}

void RowMarks::clear()
{
    if (m_count == 0)
        return;
    std::fill(m_marks.begin(), m_marks.end(), false);
    m_count = 0;
    emit changed();
}

std::vector<int> RowMarks::rows() const
{
    std::vector<int> out;
    for (std::size_t i = 0; i < m_marks.size() && int(out.size()) < m_count; ++i)
        if (m_marks[i])
            out.push_back(int(i));
    return out;
}

void RowMarks::afterInsert(int first, int count)
{
    m_marks.insert(m_marks.begin() + std::min<std::ptrdiff_t>(first, std::ptrdiff_t(m_marks.size())),
                   std::size_t(count), false);
    if (m_count > 0)
        emit changed();
}

void RowMarks::afterRemove(int first, int count)
{
    const auto from = m_marks.begin() + std::min<std::ptrdiff_t>(first, std::ptrdiff_t(m_marks.size()));
    const auto to = m_marks.begin() + std::min<std::ptrdiff_t>(first + count, std::ptrdiff_t(m_marks.size()));
    const int gone = int(std::count(from, to, true));
    m_marks.erase(from, to);
    m_count -= gone;
    if (m_count > 0 || gone > 0)
        emit changed();
}

void RowMarks::afterMove(int from, int to)
{
    if (from < 0 || to < 0 || std::size_t(from) >= m_marks.size() || std::size_t(to) >= m_marks.size())
        return;
    const bool mark = m_marks[std::size_t(from)];
    m_marks.erase(m_marks.begin() + from);
    m_marks.insert(m_marks.begin() + to, mark);
    if (m_count > 0)
        emit changed();
}

void RowMarks::afterReset()
{
    const bool had = m_count > 0;
    m_marks.assign(std::size_t(m_table.RecordCount()), false);
    m_count = 0;
    if (had)
        emit changed();
}
