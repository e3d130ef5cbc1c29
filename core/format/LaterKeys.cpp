#include "core/format/LaterKeys.h"

#include "core/format/JsonText.h"

#include <cstring>
#include <vector>

namespace ProjectFile::laterkeys {

namespace {

// The reader's own limit: the top-level object is the first level.
constexpr int MaxDepth = 1024;

// Below this a file's index is small whatever it holds.
constexpr std::size_t SmallFile = 1024 * 1024;

struct Stopped
{
};

// Walks JSON values over [p, end), checking each as the reader would; any
// doubt ends the walk (nullptr), and the reader then reads the whole file.
class Skimmer
{
public:
    Skimmer(const char *begin, const char *end, const Progress &progress, double share)
        : m_begin(begin), m_end(end), m_progress(progress), m_share(share) {}

    const char *space(const char *p) const
    {
        while (p < m_end && jsontext::isSpace(*p))
            ++p;
        return p;
    }

    // A string literal at P (its opening quote): past its end, or nullptr.
    const char *string(const char *p) const
    {
        const char *q = p + 1;
        while (q < m_end && *q != '"') {
            if (static_cast<unsigned char>(*q) < 0x20)
                return nullptr;
            q += (*q == '\\') ? 2 : 1;
        }
        if (q >= m_end)
            return nullptr;
        const std::string_view literal(p, std::size_t(q + 1 - p));
        if (jsontext::firstNonUtf8(literal) >= 0 || !jsontext::isValidString(literal))
            return nullptr;
        return q + 1;
    }

    // A number the reader surely takes: no exponent, and short enough for
    // a double. Others are left to the reader.
    const char *number(const char *p) const
    {
        // Most are plain integers: their digits, and no more to judge.
        const char *q = p + (*p == '-' ? 1 : 0);
        if (q < m_end && *q == '0') {
            ++q;
        } else {
            while (q < m_end && *q >= '0' && *q <= '9')
                ++q;
        }
        if (q > p + (*p == '-' ? 1 : 0) && q - p <= 300
            && (q == m_end || (std::strchr(".eE+-0123456789", *q) == nullptr || *q == '\0')))
            return q;
        q = p;
        while (q < m_end && (std::strchr("-+.eE0123456789", *q) != nullptr && *q != '\0'))
            ++q;
        const std::string_view text(p, std::size_t(q - p));
        if (q - p > 300 || text.find_first_of("eE") != std::string_view::npos || !jsontext::isNumber(text))
            return nullptr;
        return q;
    }

    const char *literal(const char *p) const
    {
        for (const char *word : {"true", "false", "null"}) {
            const std::size_t n = std::strlen(word);
            if (std::size_t(m_end - p) >= n && std::memcmp(p, word, n) == 0)
                return p + n;
        }
        return nullptr;
    }

    // One whole value at P standing at level DEPTH: past its end, or nullptr.
    const char *value(const char *p, int depth)
    {
        std::vector<char> open; // the containers around the walk
        for (;;) {
            // A value is expected at P.
            p = space(p);
            if (p >= m_end)
                return nullptr;
            if (*p == '[' || *p == '{') {
                if (depth + int(open.size()) > MaxDepth)
                    return nullptr;
                open.push_back(*p);
                p = space(p + 1);
                if (p < m_end && *p == (open.back() == '[' ? ']' : '}')) {
                    open.pop_back();
                    ++p;
                } else {
                    if (open.back() == '{' && !(p = key(p)))
                        return nullptr;
                    continue;
                }
            } else if (*p == '"') {
                p = string(p);
            } else if (*p == '-' || (*p >= '0' && *p <= '9')) {
                p = number(p);
            } else {
                p = literal(p);
            }
            if (!p)
                return nullptr;
            // After a value: a comma, or the end of containers.
            for (;;) {
                if (open.empty())
                    return p;
                if ((++m_steps & 0xFFFFF) == 0)
                    tell(p);
                p = space(p);
                if (p >= m_end)
                    return nullptr;
                if (*p == ',') {
                    ++p;
                    if (open.back() == '{' && !(p = key(space(p))))
                        return nullptr;
                    break;
                }
                if (*p != (open.back() == '[' ? ']' : '}'))
                    return nullptr;
                open.pop_back();
                ++p;
            }
        }
    }

    // A key and its colon at P: past the colon, or nullptr.
    const char *key(const char *p) const
    {
        if (p >= m_end || *p != '"' || !(p = string(p)))
            return nullptr;
        p = space(p);
        return p < m_end && *p == ':' ? p + 1 : nullptr;
    }

    void tell(const char *p) const
    {
        if (m_progress && !m_progress(m_share * double(p - m_begin) / double(m_end - m_begin)))
            throw Stopped{};
    }

private:
    const char *m_begin;
    const char *m_end;
    const Progress &m_progress;
    double m_share;
    quint64 m_steps = 0;
};

bool isKnownKey(const QString &name)
{
    return name == QLatin1String("format") || name == QLatin1String("version") || name == QLatin1String("columns")
        || name == QLatin1String("rows") || name == QLatin1String("machine");
}

} // namespace

bool denseEnoughToSkim(std::string_view json)
{
    if (json.size() < SmallFile)
        return false;
    // 256 windows spread over the file: every separator stands beside a
    // value, and the index takes four bytes for each.
    constexpr std::size_t Windows = 256, Window = 4096;
    std::size_t separators = 0;
    for (std::size_t w = 0; w < Windows; ++w) {
        const std::size_t from = (json.size() - Window) / (Windows - 1) * w;
        for (std::size_t i = from; i < from + Window; ++i)
            separators += std::strchr(",:[]{}", json[i]) != nullptr && json[i] != '\0';
    }
    // The editor's own rows come to about 0.9 here; beyond 2 the file and
    // its index would take more than three times the file.
    const double indexPerByte = 4.0 * 2.0 * double(separators) / double(Windows * Window);
    return indexPerByte > 2.0;
}

std::optional<QByteArray> withoutLaterKeys(std::string_view json, const Progress &progress, double share,
                                           bool &cancelled)
{
    cancelled = false;
    const char *const begin = json.data();
    const char *const end = begin + json.size();
    Skimmer skim(begin, end, progress, share);
    struct Member
    {
        const char *from, *to; // the key to the end of its value
    };
    std::vector<Member> kept;
    std::size_t keptBytes = 0;
    try {
        const char *p = skim.space(begin);
        if (p >= end || *p != '{')
            return std::nullopt;
        p = skim.space(p + 1);
        if (p < end && *p == '}')
            return std::nullopt;
        for (;;) {
            const char *keyAt = p;
            const char *colon = skim.key(p);
            if (!colon)
                return std::nullopt;
            const char *keyEnd = skim.string(keyAt);
            const std::optional<QString> name =
                jsontext::decodeString(std::string_view(keyAt, std::size_t(keyEnd - keyAt)));
            const char *valueEnd = skim.value(colon, 2);
            if (!name || !valueEnd)
                return std::nullopt;
            if (isKnownKey(*name)) {
                kept.push_back({keyAt, valueEnd});
                keptBytes += std::size_t(valueEnd - keyAt) + 1;
            }
            p = skim.space(valueEnd);
            if (p < end && *p == ',') {
                p = skim.space(p + 1);
                continue;
            }
            if (p < end && *p == '}')
                break;
            return std::nullopt;
        }
        if (skim.space(p + 1) != end)
            return std::nullopt;
    } catch (const Stopped &) {
        cancelled = true;
        return std::nullopt;
    }
    if (keptBytes > json.size() / 2)
        return std::nullopt; // too little left out to be worth the copy
    QByteArray out;
    out.reserve(qsizetype(keptBytes) + 2 + ReadPadding);
    out.append('{');
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(kept[i].from, kept[i].to - kept[i].from);
    }
    out.append('}');
    return out;
}

} // namespace ProjectFile::laterkeys
