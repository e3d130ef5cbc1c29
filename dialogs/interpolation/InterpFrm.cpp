#include "dialogs/interpolation/InterpFrm.h"

QString TInterpFrm::groupSuffix(Family family)
{
    return family == Family::Line ? QStringLiteral("组直线插补") : QStringLiteral("组圆弧插补");
}

QString TInterpFrm::axisLabel(int axis)
{
    return QStringLiteral("插补轴") + QString::number(axis);
}
