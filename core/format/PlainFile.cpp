#include "core/format/PlainFile.h"

#include "core/format/JsonText.h"
#include "core/table/ParallelParts.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace ProjectFile::plainfile {

namespace {

// Not the plain layout, or not sound: the reader reads the file itself.
struct NotPlain
{
};

struct Stopped
{
};

constexpr int RowsPerTick = 4096; // a power of two

// Eight bytes at once: which hold a quote, a backslash or a control
// character. The lowest byte marked is the first such byte; bytes above a
// marked one may be marked falsely.
inline quint64 stopBytes(quint64 v)
{
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 Highs = 0x8080808080808080ULL;
    auto zeroByte = [](quint64 x) { return (x - Ones) & ~x & Highs; };
    return zeroByte(v ^ (Ones * '"')) | zeroByte(v ^ (Ones * '\\')) | ((v - Ones * 0x20) & ~v & Highs);
}

// What the parts of a large rows array share: whether any part gave up,
// so that the others stop soon.
struct Shared
{
    std::atomic<bool> giveUp{false};
    bool cancelled = false; // asked by the first part, which tells the progress
};

class Scanner
{
public:
    Scanner(const char *begin, const char *end, const Progress &progress, double from, double to, Shared &shared)
        : m_begin(begin), m_end(end), m_p(begin), m_progress(progress), m_from(from), m_to(to), m_shared(shared),
          m_tellFrom(begin), m_tellTo(end) {}

    QList<ProgramRow> file()
    {
        QList<ProgramRow> out;
        bool format = false, version = false, columns = false, rows = false;
        expect('{');
        do {
            const std::string_view key = string(false);
            expect(':');
            if (key == "\"format\"") {
                once(format);
                formatValue();
            } else if (key == "\"version\"") {
                once(version);
                versionValue();
            } else if (key == "\"columns\"") {
                once(columns);
                columnsValue();
            } else if (key == "\"rows\"") {
                once(rows);
                out = rowsValue();
            } else {
                throw NotPlain{}; // a later version's key
            }
        } while (next(',', '}'));
        space();
        if (m_p != m_end || !(format && version && columns && rows))
            throw NotPlain{};
        return out;
    }

private:
    static void once(bool &seen)
    {
        if (seen)
            throw NotPlain{}; // given twice: the reader knows which counts
        seen = true;
    }

    void space()
    {
        while (m_p < m_end && jsontext::isSpace(*m_p))
            ++m_p;
    }

    void expect(char c)
    {
        space();
        if (m_p == m_end || *m_p != c)
            throw NotPlain{};
        ++m_p;
    }

    // After a value: MORE (true) or LAST (false), nothing else.
    bool next(char more, char last)
    {
        space();
        if (m_p != m_end) {
            if (*m_p == more) {
                ++m_p;
                return true;
            }
            if (*m_p == last) {
                ++m_p;
                return false;
            }
        }
        throw NotPlain{};
    }

    // A string literal, quotes included; with ESCAPES its escapes are
    // checked, else it may hold none. The bytes beyond the end are the
    // reader's padding, so eight may be read at once.
    std::string_view string(bool escapes)
    {
        space();
        if (m_p == m_end || *m_p != '"')
            throw NotPlain{};
        const char *const open = m_p++;
        bool escaped = false;
        for (;;) {
            const quint64 stop = stopBytes(qFromLittleEndian<quint64>(m_p));
            if (stop == 0) {
                m_p += 8;
                if (m_p >= m_end)
                    throw NotPlain{}; // never ends
                continue;
            }
            m_p += qCountTrailingZeroBits(stop) / 8;
            if (m_p >= m_end)
                throw NotPlain{};
            if (*m_p == '"')
                break;
            if (*m_p != '\\')
                throw NotPlain{}; // a raw control character
            escaped = true;
            m_p += 2;
            if (m_p >= m_end)
                throw NotPlain{};
        }
        ++m_p;
        const std::string_view literal(open, std::size_t(m_p - open));
        if (escaped && (!escapes || !jsontext::isValidString(literal)))
            throw NotPlain{};
        m_escaped = escaped;
        return literal;
    }

    // A whole number within 32 bits in plain digits, as an integer column
    // takes it; any other number is the reader's to judge.
    qint32 integer()
    {
        space();
        const bool negative = m_p < m_end && *m_p == '-';
        if (negative)
            ++m_p;
        const char *const digits = m_p;
        qint64 value = 0;
        while (m_p < m_end && unsigned(*m_p - '0') < 10 && m_p - digits < 11)
            value = value * 10 + (*m_p++ - '0');
        const std::ptrdiff_t count = m_p - digits;
        if (count == 0 || count > 10 || (count > 1 && *digits == '0'))
            throw NotPlain{};
        if (m_p < m_end && (*m_p == '.' || *m_p == 'e' || *m_p == 'E' || unsigned(*m_p - '0') < 10))
            throw NotPlain{};
        if (negative)
            value = -value;
        if (value < -2147483648LL || value > 2147483647LL)
            throw NotPlain{};
        return qint32(value);
    }

    void formatValue()
    {
        if (string(false) != "\"bvx\"")
            throw NotPlain{};
    }

    void versionValue()
    {
        if (integer() != Version)
            throw NotPlain{};
    }

    void columnsValue()
    {
        static const char *const names[ColumnCount] = {"\"CmdID\"", "\"ObjectID\"", "\"CmdCaption\"", "\"CmdColor\"",
                                                       "\"Value\"", "\"Value2\"", "\"Value3\""};
        expect('[');
        for (int i = 0; i < ColumnCount; ++i) {
            if (string(false) != names[i])
                throw NotPlain{};
            expect(i + 1 < ColumnCount ? ',' : ']');
        }
    }

    // ---- the rows ----

    // A large array is read in parts side by side, each from a row that
    // starts a line: a line break stands outside every string (a raw one
    // inside a string is a fault), and in the rows array only a row starts
    // with "[". A part that does not end just where the next begins, or
    // holds more or fewer rows than line breaks (the editor writes a row a
    // line), gives the array back to one pass from its start.
    static constexpr qsizetype BytesPerPart = 4 << 20;

    QList<ProgramRow> rowsValue()
    {
        expect('[');
        space();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return {};
        }
        const char *const first = m_p;
        std::optional<QList<ProgramRow>> rows;
        try {
            rows = rowsInParts(first);
        } catch (const NotPlain &) {
            if (m_shared.cancelled)
                throw Stopped{};
            m_shared.giveUp = false;
        }
        if (!rows) {
            m_p = first;
            rows = rowsInOnePass();
        }
        // Where the lines did not count the rows, the list is cut to them.
        if (rows->capacity() - rows->size() > 8 + rows->size() / 64)
            rows->squeeze();
        return std::move(*rows);
    }

    // Where each part begins: FIRST, then a row at the start of a line
    // about every BytesPerPart. One part where the array is small.
    std::vector<const char *> partStarts(const char *first) const
    {
        std::vector<const char *> starts{first};
        const qsizetype parts = std::clamp(qsizetype((m_end - first) / BytesPerPart), qsizetype(1), processorCount());
        for (qsizetype k = 1; k < parts; ++k) {
            const char *c = std::max(first + (m_end - first) * k / parts, starts.back() + 1);
            for (;;) {
                c = static_cast<const char *>(std::memchr(c, '\n', std::size_t(m_end - c)));
                if (!c)
                    return starts;
                while (c < m_end && jsontext::isSpace(*c))
                    ++c;
                if (c < m_end && *c == '[')
                    break;
            }
            starts.push_back(c);
        }
        return starts;
    }

    std::optional<QList<ProgramRow>> rowsInParts(const char *first)
    {
        if (m_end - first < 2 * BytesPerPart)
            return std::nullopt; // one part: read in one pass
        const std::vector<const char *> starts = partStarts(first);
        const std::size_t parts = starts.size();
        if (parts < 2)
            return std::nullopt;
        std::vector<qsizetype> at{0}; // the first row of each part
        for (std::size_t k = 0; k + 1 < parts; ++k)
            at.push_back(at.back() + std::count(starts[k], starts[k + 1], '\n'));
        const qsizetype lastLines = std::count(starts.back(), m_end, '\n') + 1;
        if (at.back() + lastLines > qsizetype((m_end - first) / qsizetype(sizeof(ProgramRow))))
            return std::nullopt; // far more line breaks than rows could fill
        QList<ProgramRow> rows;
        rows.reserve(at.back() + lastLines);
        rows.resize(at.back());
        ProgramRow *const places = rows.data();
        QList<ProgramRow> lastRows;
        const char *arrayEnd = nullptr;
        inParts(qsizetype(parts), 1, [&](qsizetype part, qsizetype, qsizetype) {
            const std::size_t k = std::size_t(part);
            Scanner s(m_begin, m_end, k == 0 ? m_progress : Progress(), m_from, m_to, m_shared);
            s.m_p = starts[k];
            s.m_tellFrom = starts[k];
            s.m_tellTo = k + 1 < parts ? starts[k + 1] : m_end;
            try {
                if (k + 1 < parts) {
                    s.rowsUpTo(starts[k + 1], places + at[k], at[k + 1] - at[k]);
                } else {
                    lastRows.reserve(lastLines);
                    s.rowsToTheEnd(lastRows);
                    arrayEnd = s.m_p;
                }
            } catch (...) {
                m_shared.giveUp = true;
                throw;
            }
        });
        rows.append(std::move(lastRows));
        m_p = arrayEnd;
        return rows;
    }

    // Rows from here up to NEXT, where the next part begins: exactly COUNT.
    void rowsUpTo(const char *next, ProgramRow *places, qsizetype count)
    {
        qsizetype n = 0;
        for (;;) {
            if (n == count)
                throw NotPlain{};
            places[n] = row();
            if ((++n & (RowsPerTick - 1)) == 0)
                tick();
            if (!this->next(',', ']'))
                throw NotPlain{}; // the array ended before the next part
            space();
            if (m_p == next)
                break;
            if (m_p > next)
                throw NotPlain{};
        }
        if (n != count)
            throw NotPlain{};
    }

    // Rows up to the end of the array, past its "]".
    void rowsToTheEnd(QList<ProgramRow> &rows)
    {
        qsizetype n = 0;
        do {
            rows.append(row());
            if ((++n & (RowsPerTick - 1)) == 0)
                tick();
        } while (next(',', ']'));
    }

    QList<ProgramRow> rowsInOnePass()
    {
        // The editor writes a row a line: the line breaks still to come
        // count its rows, within a list no larger than the bytes left.
        const qsizetype lines = std::count(m_p, m_end, '\n');
        QList<ProgramRow> rows;
        rows.reserve(std::min(lines + 1, qsizetype((m_end - m_p) / qsizetype(sizeof(ProgramRow)))));
        m_tellFrom = m_p;
        rowsToTheEnd(rows);
        return rows;
    }

    ProgramRow row()
    {
        expect('[');
        ProgramRow r;
        r.CmdID = integer();
        expect(',');
        r.ObjectID = integer();
        expect(',');
        // The bytes of a caption are checked as UTF-8 here, as the parser
        // checks a whole file: no other byte of the layout is above ASCII.
        const std::string_view literal = string(true);
        std::optional<QString> caption = m_escaped
            ? (jsontext::firstNonUtf8(literal) < 0 ? jsontext::decodeString(literal) : std::nullopt)
            : jsontext::decodeUtf8(literal.substr(1, literal.size() - 2));
        if (!caption)
            throw NotPlain{};
        r.CmdCaption = std::move(*caption);
        expect(',');
        space();
        if (m_p < m_end && *m_p == 'n') {
            if (m_end - m_p < 4 || std::memcmp(m_p, "null", 4) != 0)
                throw NotPlain{};
            m_p += 4;
        } else {
            r.CmdColor = integer();
        }
        expect(',');
        r.Value = integer();
        expect(',');
        r.Value2 = integer();
        expect(',');
        r.Value3 = integer();
        expect(']');
        return r;
    }

    void tick()
    {
        if (m_shared.giveUp.load(std::memory_order_relaxed))
            throw NotPlain{};
        if (!m_progress)
            return;
        const double through = double(m_p - m_tellFrom) / double(std::max<std::ptrdiff_t>(m_tellTo - m_tellFrom, 1));
        if (!m_progress(m_from + (m_to - m_from) * std::min(through, 1.0))) {
            m_shared.cancelled = true;
            throw Stopped{};
        }
    }

    const char *const m_begin;
    const char *const m_end;
    const char *m_p;
    const Progress &m_progress;
    const double m_from, m_to;
    Shared &m_shared;
    const char *m_tellFrom; // the stretch whose progress this scan tells
    const char *m_tellTo;
    bool m_escaped = false; // whether the last string read held an escape
};

} // namespace

std::optional<QList<ProgramRow>> read(std::string_view json, const Progress &progress, double from, double to,
                                      bool &cancelled)
{
    cancelled = false;
    Shared shared;
    try {
        return Scanner(json.data(), json.data() + json.size(), progress, from, to, shared).file();
    } catch (const NotPlain &) {
    } catch (const Stopped &) {
    }
    cancelled = shared.cancelled;
    return std::nullopt;
}

} // namespace ProjectFile::plainfile
