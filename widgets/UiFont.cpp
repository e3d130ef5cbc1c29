#include "widgets/UiFont.h"

#include <QFontDatabase>
#include <algorithm>

namespace {

// The faces the windows are drawn in, first to last: Tahoma for the Latin
// letters and digits, then the faces that write Chinese on Windows, then
// those of other desktops.
QStringList preferredFamilies()
{
    return {QStringLiteral("Tahoma"), QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Source Han Sans SC"), QStringLiteral("Droid Sans Fallback")};
}

QStringList installedFamilies()
{
#ifdef Q_OS_WIN
    // Windows has Tahoma, Microsoft YaHei and SimSun of its own.
    return preferredFamilies().mid(0, 3);
#else
    const QStringList installed = QFontDatabase::families();
    QStringList chosen;
    for (const QString &family : preferredFamilies())
        if (installed.contains(family, Qt::CaseInsensitive))
            chosen << family;
    // No face we know writes Chinese here: the first installed one that does.
    const bool writesChinese = std::any_of(chosen.cbegin(), chosen.cend(), [](const QString &f) {
        return f.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) != 0;
    });
    if (!writesChinese) {
        const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        if (!chinese.isEmpty())
            chosen << chinese.first();
    }
    return chosen;
#endif
}

} // namespace

const QStringList &uiFontFamilies()
{
    static const QStringList families = installedFamilies();
    return families;
}

QFont uiFont(int pointSize)
{
    QFont font;
    font.setPointSize(pointSize);
    const QStringList &families = uiFontFamilies();
    if (!families.isEmpty()) // else the system's own face
        font.setFamilies(families);
    return font;
}
