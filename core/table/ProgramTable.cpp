/*
 * Holds the edited program and tells its listeners of changes to it. A row opened by Append,
 * Insert or Edit is built up in m_buffer and reaches m_rows only through Post, while the bulk
 * operations work on m_rows directly. Row changes are told at once, and the current row follows
 * last. Inside an open Batch the news of the current row and of the selection waits for
 * closeBatch.
 */
#include "core/table/ProgramTable.h"

#include "core/table/Gb18030.h"
#include "core/table/ParallelParts.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Must follow the order of Column: columnName indexes it by the enum, and columnByName turns the
// index back into one.
const std::array<const char *, ColumnCount> kColumnNames = {
    "CmdID", "ObjectID", "CmdCaption", "CmdColor", "Value", "Value2", "Value3"};

// No character takes more than 4 bytes, so short captions (nearly all) fit
// without counting.
bool fitsUncounted(const QString &text)
{
    return text.size() * 4 <= ProgramTable::CaptionBytes;
}

} // namespace

QString columnName(Column c) { return QString::fromLatin1(kColumnNames[std::size_t(c)]); }

std::optional<Column> columnByName(QStringView name)
{
    for (std::size_t i = 0; i < kColumnNames.size(); ++i)
        if (name == QLatin1String(kColumnNames[i]))
            return Column(i);
    return std::nullopt;
}

QString ProgramTable::fitCaption(const QString &text)
{
    if (fitsUncounted(text))
        return text;

    // Count whole code points (a surrogate pair is one character) until the
    // next one would not fit.
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        char32_t cp = text[end].unicode();
        qsizetype next = end + 1;
        if (text[end].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[end], text[next]);
            ++next;
        }
        const int bytes = gb18030Length(cp);
        // With 99 bytes used, a two-byte character would make 101, so the caption ends before it,
        // even if a one-byte character follows.
        if (used + bytes > CaptionBytes)
            break;
        used += bytes;
        end = next;
    }
    return text.left(end);
}

ProgramTable::Batch::Batch(ProgramTable &table) : m_table(table)
{
    ++m_table.m_openBatches;
}

ProgramTable::Batch::~Batch()
{
    m_table.closeBatch();
}

void ProgramTable::closeBatch()
{
    if (--m_openBatches > 0)
        return;
    // Each note is cleared before the listeners are called, so a batch they open and close does
    // not tell it again. The current row goes first, as rowsSelected promises.
    if (std::exchange(m_currentUntold, false))
        notify([&](TableListener &l) { l.currentChanged(m_current); });
    const RowSpans selected = std::exchange(m_selectionUntold, {});
    // Told only while its first row is still the current one.
    if (!selected.empty() && selected.front().first == m_current)
        notify([&](TableListener &l) { l.rowsSelected(selected); });
}

// Tells even when the number stays the same, since after an insert or a removal another row may
// stand at it. The caller sees to the range.
void ProgramTable::moveCurrent(int index)
{
    m_current = index;
    tellCurrent();
}

void ProgramTable::tellCurrent()
{
    if (m_openBatches > 0)
        m_currentUntold = true;
    else
        notify([&](TableListener &l) { l.currentChanged(m_current); });
}

void ProgramTable::setCurrent(int index)
{
    if (index < 0 || index >= m_rows.size() || index == m_current)
        return;
    moveCurrent(index);
}

void ProgramTable::Append()
{
    m_mode = Mode::Appending;
    m_buffer = ProgramRow{};
}

// The place is chosen in Post, from the row that is current then.
void ProgramTable::Insert()
{
    m_mode = Mode::Inserting;
    m_buffer = ProgramRow{};
}

void ProgramTable::Edit()
{
    if (m_rows.isEmpty())
        return;
    m_mode = Mode::Editing;
    m_buffer = m_rows.at(m_current);
}

void ProgramTable::setInt(Column c, qint32 value)
{
    if (!isOpen())
        return;
    switch (c) {
    case Column::CmdID: m_buffer.CmdID = value; break;
    case Column::ObjectID: m_buffer.ObjectID = value; break;
    case Column::CmdColor: m_buffer.CmdColor = value; break;
    case Column::Value: m_buffer.Value = value; break;
    case Column::Value2: m_buffer.Value2 = value; break;
    case Column::Value3: m_buffer.Value3 = value; break;
    case Column::CmdCaption: break; // a text column: see setCaption
    }
}

void ProgramTable::setCaption(const QString &text)
{
    if (isOpen())
        m_buffer.CmdCaption = fitCaption(text);
}

void ProgramTable::Post()
{
    switch (m_mode) {
    case Mode::Browse:
        return;
    case Mode::Editing:
        m_rows[m_current] = std::move(m_buffer);
        m_mode = Mode::Browse;
        notify([&](TableListener &l) { l.rowChanged(m_current); });
        return;
    case Mode::Appending:
    case Mode::Inserting: {
        // Read before m_mode is reset. With 5 rows and row 2 current, Append gives 5 and Insert 2;
        // in an empty table m_current is -1, so Insert takes the size, 0.
        const int at = (m_mode == Mode::Appending || m_rows.isEmpty()) ? int(m_rows.size())
                                                                        : m_current;
        m_mode = Mode::Browse;
        notify([&](TableListener &l) { l.beforeInsert(at, 1); });
        m_rows.insert(at, std::move(m_buffer));
        notify([&](TableListener &l) { l.afterInsert(at, 1); });
        moveCurrent(at);
        return;
    }
    }
}

RowStore ProgramTable::replaceAll(QList<ProgramRow> rows)
{
    // A caption that fits is not even copied, and the long ones of a large
    // program are counted in parts side by side: on a million rows the
    // counting would otherwise cost more than the rest of the replace.
    ProgramRow *const all = rows.data();
    // The parts write to separate rows through a pointer taken beforehand, as data() may detach
    // the list. Given two processors, 120,000 rows make two parts of 60,000; fewer than 100,000
    // stay on this thread.
    inParts(rows.size(), 50000, [all](qsizetype, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            if (!fitsUncounted(all[i].CmdCaption))
                all[i].CmdCaption = fitCaption(all[i].CmdCaption);
    });
    RowStore store;
    store.assign(std::move(rows));
    swapRows(store, 0);
    return store;
}

void ProgramTable::swapRows(RowStore &rows, int current)
{
    notify([](TableListener &l) { l.beforeReset(); });
    m_rows.swap(rows);
    // An open row is dropped: its place belonged to the old rows.
    m_mode = Mode::Browse;
    // Set before afterReset, so listeners reading RecNo() there get the new position: 9 asked of 4
    // rows gives 3.
    m_current = m_rows.isEmpty() ? -1 : qBound(0, current, int(m_rows.size()) - 1);
    notify([](TableListener &l) { l.afterReset(); });
    tellCurrent();
}

void ProgramTable::insertRows(int at, QList<ProgramRow> rows)
{
    if (rows.isEmpty())
        return;
    const int count = int(rows.size());
    notify([&](TableListener &l) { l.beforeInsert(at, count); });
    for (int i = 0; i < count; ++i) {
        ProgramRow &r = rows[i];
        r.CmdCaption = fitCaption(r.CmdCaption);
        m_rows.insert(at + i, std::move(r));
    }
    notify([&](TableListener &l) { l.afterInsert(at, count); });
    moveCurrent(at);
}

QList<ProgramRow> ProgramTable::takeRows(int at, int count)
{
    QList<ProgramRow> taken;
    if (count <= 0 || at < 0 || at + count > m_rows.size())
        return taken; // nothing there to take: the table stays as it is
    taken.reserve(count);
    notify([&](TableListener &l) { l.beforeRemove(at, count); });
    // The index stays `at`, because each removal brings the following row to that position.
    for (int i = 0; i < count; ++i)
        taken.append(m_rows.take(at));
    notify([&](TableListener &l) { l.afterRemove(at, count); });
    // Of 5 rows, taking rows 1 and 2 leaves old row 3 current at 1; taking 3 and 4 leaves row 2
    // current.
    moveCurrent(m_rows.isEmpty() ? -1 : qMin(at, int(m_rows.size()) - 1));
    return taken;
}

ProgramRow ProgramTable::exchangeRow(int at, ProgramRow row)
{
    row.CmdCaption = fitCaption(row.CmdCaption);
    std::swap(m_rows[at], row);
    notify([&](TableListener &l) { l.rowChanged(at); });
    return row;
}

void ProgramTable::moveRow(int from, int to)
{
    if (from == to)
        return;
    // Rows between the two places shift by one: moving 1 to 4 takes a current 3 to 2, and moving 4
    // to 1 takes a current 2 to 3.
    int current = m_current;
    if (current == from)
        current = to;
    else if (from < current && current <= to)
        --current;
    else if (to <= current && current < from)
        ++current;
    notify([&](TableListener &l) { l.beforeMove(from, to); });
    ProgramRow row = m_rows.take(from);
    // `to` counts without the row taken out: B of A B C D moved to 3 gives A C D B.
    m_rows.insert(to, std::move(row));
    notify([&](TableListener &l) { l.afterMove(from, to); });
    moveCurrent(current);
}

void ProgramTable::select(const RowSpans &rows)
{
    if (rows.empty())
        return;
    moveCurrent(rows.front().first);
    // A later selection in the same batch replaces this one.
    if (m_openBatches > 0)
        m_selectionUntold = rows;
    else
        notify([&](TableListener &l) { l.rowsSelected(rows); });
}

void ProgramTable::addListener(TableListener *l)
{
    // The pointer is not owned: remove it before the listener is destroyed, and never while notify
    // is walking the list.
    m_listeners.push_back(l);
}

void ProgramTable::removeListener(TableListener *l)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

Machine ProgramTable::exchangeMachine(Machine machine)
{
    std::swap(m_machine, machine);
    notify([](TableListener &l) { l.machineChanged(); });
    return machine;
}
