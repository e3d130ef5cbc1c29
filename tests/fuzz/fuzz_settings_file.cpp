// Any bytes as the calculator's settings file: reading never fails, and
// after the calculator writes its keys, reading gives back what it wrote,
// and writing the same again changes nothing. Bytes that are no text stay
// as they are.
#include "core/files/IniFile.h"

#include "FuzzCheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString section = QStringLiteral("CalcFrm_Properties");
    (void)ini::readSection(bytes, section);

    const ini::Entries entries{{QStringLiteral("rb_Circle.Checked"), QStringLiteral("False")},
                               {QStringLiteral("rb_Line.Checked"), QStringLiteral("True")},
                               {QStringLiteral("edt_Div.Text"), QStringLiteral("16")},
                               {QStringLiteral("edt_Pitch.Text"), QStringLiteral("螺距 5")},
                               {QStringLiteral("edt_Calc.Text"), QStringLiteral(" -1,5 毫米")}};
    if (!ini::isKnownText(bytes)) {
        fuzzCheck(ini::readSection(bytes, section).isEmpty(), "bytes that are no text gave values");
        fuzzCheck(ini::updateSection(bytes, section, entries) == bytes, "bytes that are no text were changed");
        return 0;
    }
    const QByteArray once = ini::updateSection(bytes, section, entries);
    const QHash<QString, QString> read = ini::readSection(once, section);
    for (const auto &entry : entries)
        fuzzCheck(read.value(entry.first.toLower()) == entry.second, "a written value does not read back");
    fuzzCheck(ini::updateSection(once, section, entries) == once, "writing the same values again changed the file");
    return 0;
}
