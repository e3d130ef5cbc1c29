#include "editor/ProgramTable.h"

#include <QStringEncoder>
#include <algorithm>
#include <array>

namespace {

const std::array<const char *, ColumnCount> kColumnNames = {
    "CmdID", "ObjectID", "CmdCaption", "CmdColor", "Value", "Value2", "Value3"};

// Bytes of one code point in GB18030 when no converter for it is available:
// never less than the real length, so a cut never overflows the column.
int gb18030UpperBound(char32_t cp)
{
    if (cp < 0x80)
        return 1;
    const bool surelyTwoBytes = (cp >= 0x4E00 && cp <= 0x9FA5)  // CJK unified ideographs
        || (cp >= 0xFF01 && cp <= 0xFF5E)                         // full-width forms
        || (cp >= 0x3000 && cp <= 0x3003);                        // ideographic space and stops
    return surelyTwoBytes ? 2 : 4;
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
    // Most captions are far shorter than the column: an upper bound of 4
    // bytes per UTF-16 unit settles them without encoding anything.
    if (text.size() * 4 <= CaptionBytes)
        return text;
    // Longer ones are mostly ASCII and common ideographs, whose lengths the
    // bound gives exactly: when even the bound fits, no converter is needed
    // (making one per caption slowed opening a large program).
    int bound = 0;
    for (qsizetype i = 0; i < text.size() && bound <= CaptionBytes; ++i)
        bound += text[i].isSurrogate() ? 4 : gb18030UpperBound(text[i].unicode());
    if (bound <= CaptionBytes)
        return text;

    QStringEncoder encoder("GB18030");
    const bool exact = encoder.isValid();
    if (exact) {
        const QByteArray whole = encoder.encode(text);
        if (whole.size() <= CaptionBytes && !encoder.hasError())
            return text;
    }

    // Walk whole code points (a surrogate pair is one character) until the next
    // one would not fit.
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        qsizetype next = end + 1;
        if (text[end].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate())
            ++next;
        const QStringView ch = QStringView(text).mid(end, next - end);
        int bytes = 0;
        if (exact) {
            QStringEncoder one("GB18030");
            const QByteArray encoded = one.encode(ch);
            bytes = int(encoded.size());
        } else {
            bytes = gb18030UpperBound(ch.toUcs4().value(0));
        }
        if (used + bytes > CaptionBytes)
            break;
        used += bytes;
        end = next;
    }
    return text.left(end);
}

void ProgramTable::moveCurrent(int index)
{
    m_current = index;
    m_pastEnd = false;
    notify([&](TableListener &l) { l.currentChanged(m_current); });
}

void ProgramTable::First()
{
    if (!m_rows.isEmpty())
        moveCurrent(0);
    m_pastEnd = false;
}

void ProgramTable::Next()
{
    if (m_rows.isEmpty())
        return;
    if (m_current + 1 < m_rows.size())
        moveCurrent(m_current + 1);
    else
        m_pastEnd = true;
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
        const int at = (m_mode == Mode::Appending || m_rows.isEmpty()) ? int(m_rows.size())
                                                                        : m_current;
        m_mode = Mode::Browse;
        notify([&](TableListener &l) { l.beforeInsert(at); });
        m_rows.insert(at, std::move(m_buffer));
        notify([&](TableListener &l) { l.afterInsert(at); });
        moveCurrent(at);
        return;
    }
    }
}

void ProgramTable::Cancel()
{
    m_mode = Mode::Browse;
    m_buffer = ProgramRow{};
}

void ProgramTable::Delete()
{
    if (m_rows.isEmpty())
        return;
    const int at = m_current;
    notify([&](TableListener &l) { l.beforeRemove(at); });
    m_rows.removeAt(at);
    notify([&](TableListener &l) { l.afterRemove(at); });
    moveCurrent(m_rows.isEmpty() ? -1 : qMin(at, int(m_rows.size()) - 1));
}

void ProgramTable::Clear()
{
    replaceAll({});
}

void ProgramTable::replaceAll(QList<ProgramRow> rows)
{
    for (ProgramRow &r : rows)
        r.CmdCaption = fitCaption(r.CmdCaption);
    notify([](TableListener &l) { l.beforeReset(); });
    m_rows = std::move(rows);
    m_mode = Mode::Browse;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_pastEnd = false;
    notify([](TableListener &l) { l.afterReset(); });
    notify([&](TableListener &l) { l.currentChanged(m_current); });
}

void ProgramTable::addListener(TableListener *l)
{
    m_listeners.push_back(l);
}

void ProgramTable::removeListener(TableListener *l)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}
