/*
 * Names the calculator properties that are stored and converts check states to and from text.
 */
#include "core/files/CalcStore.h"

namespace calcstore {

QString Stored::key() const
{
    // A control rb_Circle with Property::Checked gives "rb_Circle.Checked".
    return QString::fromLatin1(control)
        + (property == Property::Checked ? QLatin1String(".Checked") : QLatin1String(".Text"));
}

const std::array<Stored, 5> &storedProperties()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<Stored, 5> table{{
        {"rb_Circle", Property::Checked},
        {"rb_Line", Property::Checked},
        {"edt_Div", Property::Text},
        {"edt_Pitch", Property::Text},
        {"edt_Calc", Property::Text},
    }};
    return table;
}

QString section() { return QStringLiteral("CalcFrm_Properties"); }

std::optional<bool> checkStateFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Empty or unknown text such as "1" lands here, which lets a caller tell it from a stored
    // False.
    return std::nullopt;
}

QString checkStateText(bool checked)
{
    return checked ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace calcstore
