#include "core/format/JsonText.h"

#include <cstring>

namespace jsontext {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The escape at P (just past the backslash) with END the end of the body:
// its length in bytes after the backslash and the UTF-16 unit it stands
// for; 0 when it is not one of RFC 8259's escapes.
int escape(const char *p, const char *end, char16_t &unit)
{
    if (p == end)
        return 0;
    switch (*p) {
    case '"': unit = u'"'; return 1;
    case '\\': unit = u'\\'; return 1;
    case '/': unit = u'/'; return 1;
    case 'b': unit = u'\b'; return 1;
    case 'f': unit = u'\f'; return 1;
    case 'n': unit = u'\n'; return 1;
    case 'r': unit = u'\r'; return 1;
    case 't': unit = u'\t'; return 1;
    case 'u': {
        if (end - p < 5)
            return 0;
        unsigned v = 0;
        for (int i = 1; i <= 4; ++i) {
            const int h = hexValue(p[i]);
            if (h < 0)
                return 0;
            v = v * 16 + unsigned(h);
        }
        unit = char16_t(v);
        return 5;
    }
    default: return 0;
    }
}

// Appends the UTF-8 bytes P..P+N to OUT. QString::fromUtf8 takes a U+FEFF at
// the start of its input for a byte-order mark and drops it; inside a JSON
// string it is a character of the caption, so leading ones are kept here.
void appendUtf8(QString &out, const char *p, qsizetype n)
{
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    while (n >= 3 && std::memcmp(p, Bom, 3) == 0) {
        out.append(QChar(0xFEFF));
        p += 3;
        n -= 3;
    }
    if (n > 0)
        out.append(QString::fromUtf8(p, n));
}

// Decodes or only checks; OUT is null for a check.
bool walkString(std::string_view literal, QString *out)
{
    if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"')
        return false;
    const char *p = literal.data() + 1;
    const char *const end = literal.data() + literal.size() - 1;
    while (p != end) {
        const void *found = std::memchr(p, '\\', size_t(end - p));
        const char *backslash = found ? static_cast<const char *>(found) : end;
        if (out && backslash != p)
            appendUtf8(*out, p, backslash - p);
        if (backslash == end)
            return true;
        char16_t unit = 0;
        const int length = escape(backslash + 1, end, unit);
        if (length == 0)
            return false;
        if (out)
            out->append(QChar(unit));
        p = backslash + 1 + length;
    }
    return true;
}

} // namespace

// Written by hand: a whole QJsonDocument per caption made saving a large
// program many times slower than writing its bytes.
char *putString(char *p, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    auto escapeUnit = [&p](char16_t u) {
        *p++ = '\\';
        *p++ = 'u';
        *p++ = hex[(u >> 12) & 0xF];
        *p++ = hex[(u >> 8) & 0xF];
        *p++ = hex[(u >> 4) & 0xF];
        *p++ = hex[u & 0xF];
    };
    *p++ = '"';
    const char16_t *src = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = src + text.size();
    while (src != end) {
        const char16_t u = *src++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *p++ = char(u);
                continue;
            }
            switch (u) {
            case '"': *p++ = '\\'; *p++ = '"'; break;
            case '\\': *p++ = '\\'; *p++ = '\\'; break;
            case 0x08: *p++ = '\\'; *p++ = 'b'; break;
            case 0x0C: *p++ = '\\'; *p++ = 'f'; break;
            case 0x0A: *p++ = '\\'; *p++ = 'n'; break;
            case 0x0D: *p++ = '\\'; *p++ = 'r'; break;
            case 0x09: *p++ = '\\'; *p++ = 't'; break;
            default: escapeUnit(u); break;
            }
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (u == 0xFEFF) {
            // Escaped, so that no reader takes it for a byte-order mark.
            escapeUnit(u);
        } else if (!QChar::isSurrogate(u)) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && src != end && QChar::isLowSurrogate(*src)) {
            const char32_t cp = QChar::surrogateToUcs4(u, *src++);
            *p++ = char(0xF0 | (cp >> 18));
            *p++ = char(0x80 | ((cp >> 12) & 0x3F));
            *p++ = char(0x80 | ((cp >> 6) & 0x3F));
            *p++ = char(0x80 | (cp & 0x3F));
        } else {
            escapeUnit(u);
        }
    }
    *p++ = '"';
    return p;
}

QByteArray encodeString(const QString &text)
{
    QByteArray out(maxEncodedSize(text.size()), Qt::Uninitialized);
    out.truncate(putString(out.data(), text) - out.constData());
    return out;
}

bool isNumber(std::string_view t)
{
    std::size_t i = 0;
    const std::size_t n = t.size();
    if (i < n && t[i] == '-')
        ++i;
    if (i == n)
        return false;
    if (t[i] == '0') {
        ++i;
    } else if (t[i] >= '1' && t[i] <= '9') {
        while (i < n && isDigit(t[i]))
            ++i;
    } else {
        return false;
    }
    if (i < n && t[i] == '.') {
        ++i;
        if (i == n || !isDigit(t[i]))
            return false;
        while (i < n && isDigit(t[i]))
            ++i;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (i == n || !isDigit(t[i]))
            return false;
        while (i < n && isDigit(t[i]))
            ++i;
    }
    return i == n;
}

IntegerCell readIntegerCell(std::string_view t, std::int32_t &value)
{
    std::size_t i = (!t.empty() && t.front() == '-') ? 1 : 0;
    const std::size_t first = i;
    std::int64_t v = 0;
    while (i < t.size() && isDigit(t[i]) && i - first < 11)
        v = v * 10 + (t[i++] - '0');
    const std::size_t digits = i - first;
    if (i == t.size() && digits > 0 && digits <= 10 && (digits == 1 || t[first] != '0')) {
        if (first)
            v = -v;
        if (v >= -2147483648LL && v <= 2147483647LL) {
            value = std::int32_t(v);
            return IntegerCell::Int32;
        }
        return IntegerCell::OtherNumber;
    }
    return isNumber(t) ? IntegerCell::OtherNumber : IntegerCell::NotANumber;
}

std::optional<std::string> withShortExponent(std::string_view number)
{
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    if (mantissa.find_first_of("123456789") == std::string_view::npos)
        return std::string("0");
    if (e == std::string_view::npos)
        return std::string(number);
    std::size_t digits = e + 1;
    const bool negative = digits < number.size() && number[digits] == '-';
    if (digits < number.size() && (number[digits] == '+' || number[digits] == '-'))
        ++digits;
    std::string_view exponent = number.substr(digits);
    while (exponent.size() > 1 && exponent.front() == '0')
        exponent.remove_prefix(1);
    // 18 digits and more: beyond what a file of at most 1 GiB of digits
    // could bring back into a double's range either way.
    if (exponent.size() >= 18)
        return negative ? std::string(number.substr(0, e)) + "e-999999999" : std::optional<std::string>();
    return std::string(mantissa) + (negative ? "e-" : "e") + std::string(exponent);
}

// Sound UTF-8 as text, in a block of exactly its length: one pass counts
// the UTF-16 units, one writes them. A decoder that sizes its block by the
// bytes gives a caption of Chinese three times the room it takes, and a
// million captions then hold a hundred megabytes for nothing.
std::optional<QString> decodeUtf8(std::string_view bytes)
{
    const auto *const first = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const last = first + bytes.size();
    qsizetype units = 0;
    for (const unsigned char *s = first; s != last; ++s)
        units += ((*s & 0xC0) != 0x80) + (*s >= 0xF0);
    if (bytes.empty())
        return QString(); // no text, as no piece appended would make it
    if (units == 0)
        return std::nullopt; // nothing but continuation bytes
    QString text(units, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(text.data());
    char16_t *const oEnd = o + units;
    auto tail = [](const unsigned char *s, int n) {
        for (int i = 1; i <= n; ++i)
            if ((s[i] & 0xC0) != 0x80)
                return false;
        return true;
    };
    const unsigned char *s = first;
    while (s != last) {
        const unsigned c = *s;
        const std::ptrdiff_t left = last - s;
        if (o == oEnd)
            return std::nullopt;
        if (c < 0x80) {
            *o++ = char16_t(c);
            s += 1;
        } else if (c >= 0xC2 && c < 0xE0 && left >= 2 && tail(s, 1)) {
            *o++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (c >= 0xE0 && c < 0xF0 && left >= 3 && tail(s, 2)) {
            const unsigned u = ((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
                return std::nullopt; // overlong, or a surrogate written as UTF-8
            *o++ = char16_t(u);
            s += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && left >= 4 && tail(s, 3) && oEnd - o >= 2) {
            const char32_t cp = char32_t(((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F));
            if (cp < 0x10000 || cp > 0x10FFFF)
                return std::nullopt;
            *o++ = QChar::highSurrogate(cp);
            *o++ = QChar::lowSurrogate(cp);
            s += 4;
        } else {
            return std::nullopt;
        }
    }
    if (o != oEnd)
        return std::nullopt;
    return text;
}

std::optional<QString> decodeString(std::string_view literal)
{
    if (literal.size() >= 2 && literal.front() == '"' && literal.back() == '"') {
        const std::string_view body = literal.substr(1, literal.size() - 2);
        if (!std::memchr(body.data(), '\\', body.size())) {
            if (std::optional<QString> text = decodeUtf8(body))
                return text;
        }
    }
    QString text;
    if (!walkString(literal, &text))
        return std::nullopt;
    return text;
}

bool isValidString(std::string_view literal) { return walkString(literal, nullptr); }

std::string_view trimmedEnd(std::string_view t)
{
    while (!t.empty() && isSpace(t.back()))
        t.remove_suffix(1);
    return t;
}

std::int64_t firstNonUtf8(std::string_view bytes)
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    auto cont = [&](std::size_t k) { return i + k < n && (s[i + k] & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF && cont(1)) {
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
            const unsigned char c1 = s[i + 1];
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F)) // overlong, surrogate
                return std::int64_t(i);
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
            const unsigned char c1 = s[i + 1];
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F)) // overlong, past U+10FFFF
                return std::int64_t(i);
            i += 4;
        } else {
            return std::int64_t(i);
        }
    }
    return -1;
}

std::int64_t firstStringFault(std::string_view bytes)
{
    std::int64_t opening = -1; // the quote of the string being read
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (opening < 0) {
            if (c == '"')
                opening = std::int64_t(i);
        } else if (c == '\\') {
            ++i;
        } else if (c == '"') {
            opening = -1;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            return std::int64_t(i);
        }
    }
    return opening;
}

} // namespace jsontext
