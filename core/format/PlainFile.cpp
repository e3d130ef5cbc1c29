#include "core/format/PlainFile.h"

#include "core/format/JsonText.h"

#include <QtEndian>
#include <simdjson.h>

#include <algorithm>
#include <cstring>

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

class Scanner
{
public:
    Scanner(std::string_view json, const Progress &progress, double from, double to)
        : m_begin(json.data()), m_end(json.data() + json.size()), m_p(m_begin), m_progress(progress),
          m_from(from), m_to(to) {}

    PlainRows file()
    {
        PlainRows out;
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
                rowsValue(out);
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

    void rowsValue(PlainRows &out)
    {
        expect('[');
        space();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return;
        }
        // The editor writes a row a line: the line breaks still to come
        // count its rows, within a list no larger than the bytes left.
        const qsizetype lines = std::count(m_p, m_end, '\n');
        const qsizetype room = std::min(lines + 1, qsizetype((m_end - m_p) / qsizetype(sizeof(ProgramRow))));
        out.rows.reserve(room);
        out.captions.reserve(std::size_t(room));
        qsizetype count = 0;
        do {
            if ((++count & (RowsPerTick - 1)) == 0)
                tick();
            row(out);
        } while (next(',', ']'));
        // Where the lines did not count the rows, the list is cut to them.
        if (out.rows.capacity() - out.rows.size() > 8 + out.rows.size() / 64) {
            out.rows.squeeze();
            out.captions.shrink_to_fit();
        }
    }

    void row(PlainRows &out)
    {
        expect('[');
        ProgramRow r;
        r.CmdID = integer();
        expect(',');
        r.ObjectID = integer();
        expect(',');
        const std::string_view caption = string(true);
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
        out.rows.append(std::move(r));
        out.captions.push_back({quint32(caption.data() - m_begin), quint32(caption.size())});
    }

    void tick()
    {
        if (m_progress && !m_progress(m_from + (m_to - m_from) * double(m_p - m_begin) / double(m_end - m_begin)))
            throw Stopped{};
    }

    const char *const m_begin;
    const char *const m_end;
    const char *m_p;
    const Progress &m_progress;
    const double m_from, m_to;
};

} // namespace

std::optional<PlainRows> read(std::string_view json, const Progress &progress, double from, double to,
                              bool &cancelled)
{
    cancelled = false;
    // Every byte outside a string is one of the layout's own, so the text
    // is sound UTF-8 where the whole file is.
    if (!simdjson::validate_utf8(json.data(), json.size()))
        return std::nullopt;
    try {
        return Scanner(json, progress, from, to).file();
    } catch (const NotPlain &) {
    } catch (const Stopped &) {
        cancelled = true;
    }
    return std::nullopt;
}

} // namespace ProjectFile::plainfile
