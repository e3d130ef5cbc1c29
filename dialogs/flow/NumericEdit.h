#pragma once

#include <QLineEdit>

// The whole-number edit of the loop count: from the keyboard it takes only
// digits, a sign at its start and parentheses; the text is right-aligned.
// It shows its number with the locale's grouping separator every three
// digits, negatives in parentheses. Gaining the focus reads the text and
// shows it again in that form; losing it reads the text, brings the number
// into the range and shows the result. setText() puts a text in as written:
// it stays so until the next focus change.
class TNumericEdit : public QLineEdit
{
    Q_OBJECT

public:
    TNumericEdit(int minimum, int maximum, int initialValue, QWidget *parent = nullptr);

    // What leaving the field does: read, clamp, show in the display form.
    void normalise();

    // The text with the display's grouping separators left out, for the
    // integer conversion.
    QString textWithoutGrouping() const;

    // Reading a text as a number: only its digits count; a leading minus
    // sign or parentheses around the whole text make it negative; no digits
    // is 0. Saturates far beyond any range instead of overflowing.
    static qint64 readNumber(const QString &text);
    // The display form: grouped every three digits, negatives in parentheses.
    static QString displayText(qint64 value);
    // The grouping separator of the user's locale (empty where it has none).
    static QString groupSeparator();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool acceptsTyped(const QString &typed) const;

    int m_minimum;
    int m_maximum;
};
