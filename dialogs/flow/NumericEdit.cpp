#include "dialogs/flow/NumericEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>

namespace {
// Anything beyond this is far outside every range the field is given.
constexpr qint64 Saturated = qint64(1) << 40;

// Focus that comes and goes with the whole window (another application,
// a context menu) is no focus change inside the dialog.
bool withinTheDialog(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}
} // namespace

TNumericEdit::TNumericEdit(int minimum, int maximum, int initialValue, QWidget *parent)
    : QLineEdit(parent), m_minimum(minimum), m_maximum(maximum)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed text is filtered key by key; an input method would bypass that.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setText(displayText(initialValue));
}

QString TNumericEdit::groupSeparator()
{
    return QLocale().groupSeparator();
}

qint64 TNumericEdit::readNumber(const QString &text)
{
    qint64 value = 0;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = std::min(value * 10 + (c.unicode() - '0'), Saturated);
    }
    const bool negative = text.startsWith(QLatin1Char('-'))
        || (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')));
    return negative ? -value : value;
}

QString TNumericEdit::displayText(qint64 value)
{
    // Built by hand rather than through QLocale::toString so that the digits
    // stay 0-9 (the integer conversion reads nothing else) and the grouping
    // is every three digits whatever the locale's own grouping rule.
    const QString digits = QString::number(value < 0 ? -value : value);
    const QString separator = groupSeparator();
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits.at(i);
    }
    return value < 0 ? QLatin1Char('(') + grouped + QLatin1Char(')') : grouped;
}

void TNumericEdit::normalise()
{
    const qint64 value = std::clamp<qint64>(readNumber(text()), m_minimum, m_maximum);
    setText(displayText(value));
}

QString TNumericEdit::textWithoutGrouping() const
{
    QString plain = text();
    const QString separator = groupSeparator();
    if (!separator.isEmpty())
        plain.remove(separator);
    return plain;
}

bool TNumericEdit::acceptsTyped(const QString &typed) const
{
    for (QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == QLatin1Char('(') || c == QLatin1Char(')'))
            continue;
        // A sign only where it starts the text.
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && at == 0 && typed.size() == 1)
            continue;
        return false;
    }
    return true;
}

void TNumericEdit::keyPressEvent(QKeyEvent *event)
{
    // Keys that type something printable are filtered; editing keys,
    // navigation, shortcuts and Enter go on as in any edit.
    const QString typed = event->text();
    const bool printable = !typed.isEmpty()
        && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        && !acceptsTyped(typed)) {
        event->accept(); // swallowed, as the field takes no such key
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TNumericEdit::focusInEvent(QFocusEvent *event)
{
    if (withinTheDialog(event))
        setText(displayText(readNumber(text())));
    QLineEdit::focusInEvent(event);
}

void TNumericEdit::focusOutEvent(QFocusEvent *event)
{
    if (withinTheDialog(event))
        normalise();
    QLineEdit::focusOutEvent(event);
}
