#include "widgets/UiFont.h"

#include <QStringList>

QFont uiFont(int pointSize)
{
    QFont font(QStringLiteral("Tahoma"), pointSize);
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Sans Serif")});
    return font;
}
