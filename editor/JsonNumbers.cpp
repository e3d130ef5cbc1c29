#include "editor/JsonNumbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cstring>
#include <vector>

namespace JsonNumbers {

namespace {

enum class TopKey { Other, Rows, Version };

struct Frame
{
    bool isObject;
    qsizetype count; // values begun so far, for an array
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNumberChar(char c)
{
    return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// Index just past the string whose opening quote is at I; ESCAPED is set
// when it holds a backslash escape.
qsizetype skipString(const char *p, qsizetype i, qsizetype n, bool &escaped)
{
    for (++i; i < n;) {
        // Most strings hold no escape: jump to the next quote at once.
        const void *quote = std::memchr(p + i, '"', size_t(n - i));
        const qsizetype q = quote ? static_cast<const char *>(quote) - p : n;
        const void *backslash = std::memchr(p + i, '\\', size_t(q - i));
        if (!backslash)
            return quote ? q + 1 : n;
        escaped = true;
        i = static_cast<const char *>(backslash) - p + 2; // past the escaped character
    }
    return n;
}

// Which top-level key the string literal RAW (quotes included) names. A key
// may be written with escapes ("\u0072ows"), and the parser reads that as
// "rows": such a key is decoded by the parser itself.
TopKey keyOf(QByteArrayView raw, bool escaped)
{
    QByteArray name;
    if (escaped) {
        const QByteArray wrapped = "[" + raw.toByteArray() + "]";
        name = QJsonDocument::fromJson(wrapped).array().at(0).toString().toUtf8();
    } else if (raw.size() >= 2) {
        name = raw.sliced(1, raw.size() - 2).toByteArray();
    }
    if (name == "rows")
        return TopKey::Rows;
    if (name == "version")
        return TopKey::Version;
    return TopKey::Other;
}

} // namespace

bool isIntegerText(QByteArrayView text)
{
    qsizetype i = (!text.isEmpty() && text.front() == '-') ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (!isDigit(text.at(i)))
            return false;
    return true;
}

Findings scan(const QByteArray &json)
{
    Findings found;
    std::vector<Frame> stack; // the containers the scan stands in, outermost first
    TopKey key = TopKey::Other; // the top-level key whose value is being scanned
    bool expectKey = false;

    // The index of a value that begins here within its array, or -1 in an
    // object or at the top.
    auto beginValue = [&]() -> qsizetype {
        if (stack.empty() || stack.back().isObject)
            return -1;
        return stack.back().count++;
    };
    auto inRowCell = [&] {
        return key == TopKey::Rows && stack.size() == 3 && !stack[1].isObject && !stack[2].isObject;
    };

    const char *p = json.constData();
    const qsizetype n = json.size();
    for (qsizetype i = 0; i < n;) {
        const char c = p[i];
        if (c == '{' || c == '[') {
            beginValue();
            stack.push_back({c == '{', 0});
            expectKey = c == '{';
            ++i;
        } else if (c == '}' || c == ']') {
            if (!stack.empty())
                stack.pop_back();
            expectKey = false;
            ++i;
        } else if (c == ',') {
            expectKey = !stack.empty() && stack.back().isObject;
            ++i;
        } else if (c == ':') {
            expectKey = false;
            ++i;
        } else if (c == '"') {
            bool escaped = false;
            const qsizetype end = skipString(p, i, n, escaped);
            if (expectKey) {
                if (stack.size() == 1) {
                    // A key given again replaces what its earlier value left.
                    key = keyOf(QByteArrayView(p + i, end - i), escaped);
                    if (key == TopKey::Rows)
                        found.firstNonInteger.reset();
                    else if (key == TopKey::Version)
                        found.versionText.clear();
                }
                expectKey = false;
            } else {
                beginValue();
            }
            i = end;
        } else if (c == '-' || isDigit(c)) {
            qsizetype end = i + 1;
            while (end < n && isNumberChar(p[end]))
                ++end;
            const QByteArrayView text(p + i, end - i);
            const qsizetype index = beginValue();
            if (key == TopKey::Version && stack.size() == 1) {
                found.versionText = text.toByteArray();
            } else if (inRowCell() && !found.firstNonInteger && !isIntegerText(text)) {
                found.firstNonInteger =
                    WrittenNumber{stack[1].count - 1, int(index), text.toByteArray()};
            }
            i = end;
        } else if (c >= 'a' && c <= 'z') { // true, false, null
            beginValue();
            while (i < n && p[i] >= 'a' && p[i] <= 'z')
                ++i;
        } else {
            ++i; // white space, a byte order mark
        }
    }
    return found;
}

} // namespace JsonNumbers
