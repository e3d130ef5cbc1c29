#include "dialogs/motion/Params.h"

#include "core/record/Kinds.h"

TParamsFrm::TParamsFrm(QWidget *parent)
    : TSpeedParamsFrm(Params, QStringLiteral("轴"),
                      {QStringLiteral("最大移动速度在位置模式下有效，速度模"), QStringLiteral("式下无效")},
                      parent)
{
}
