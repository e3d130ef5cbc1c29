#include "dialogs/motion/AxisFrm.h"

#include <QComboBox>

namespace {
constexpr int AxisCount = 8;
}

TAxisFrm::TAxisFrm(int kind, const Frame &frame, QWidget *parent)
    : TCmdFrm(kind, frame, parent)
{
    cbb_Motor = addObjectList();
}

void TAxisFrm::FormCreate()
{
    fillList(cbb_Motor, AxisCount, QStringLiteral("轴"), 0);
}

void TAxisFrm::setAxis(quint16 object)
{
    selectIndex(cbb_Motor, object);
}

quint16 TAxisFrm::axis() const
{
    return objectOf(cbb_Motor);
}

QString TAxisFrm::axisPiece() const
{
    return bracket(selectedText(cbb_Motor));
}
