#pragma once

#include <QString>
#include <exception>

// The one error type the program raises. It carries the text that the
// application's error box shows (the box adds the closing full stop).
class AppError : public std::exception
{
public:
    explicit AppError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// What a message quotes of a text the program did not write (a typed text,
// a settings value, a file's content): at most LENGTH characters, a longer
// one cut with "…" (never inside a character), so that a message stays
// readable and quick to show whatever it quotes.
constexpr qsizetype QuotedLength = 64;
inline QString quotedPart(const QString &text, qsizetype length = QuotedLength)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QStringLiteral("\u2026");
}
