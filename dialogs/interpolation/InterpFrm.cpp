#include "dialogs/interpolation/InterpFrm.h"

#include "core/record/Kinds.h"

QString TInterpFrm::groupItemSuffix() const
{
    return groupSuffix(interpFamilyOf(kind()));
}

QString TInterpFrm::axisLabel(int axis)
{
    return QStringLiteral("插补轴") + QString::number(axis);
}
