#pragma once

#include <QString>
#include <array>
#include <optional>

// What the calculator keeps in its settings file: five properties of its
// controls, each stored under "<control>.<property>" in the section named
// after the form, read and written in this order. The step angle is not
// among them: every run starts with the form's default.
namespace calcstore {

enum class Property { Checked, Text };

struct Stored
{
    const char *control;
    Property property;
    QString key() const;
};

const std::array<Stored, 5> &storedProperties();

QString section(); // "CalcFrm_Properties"

// "True" or "False" (any case, blanks around ignored); nothing otherwise.
std::optional<bool> checkStateFromText(const QString &text);
QString checkStateText(bool checked);

} // namespace calcstore
