#include "dialogs/interpolation/InterpFrm.h"

#include "calc/CalcButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

QString TInterpFrm::groupSuffix(Family family)
{
    return family == Family::Line ? QStringLiteral("组直线插补") : QStringLiteral("组圆弧插补");
}

QLineEdit *TInterpFrm::addCalcEdit(const char *labelName, const QString &labelText,
                                   const char *editName, const char *buttonName,
                                   QPushButton *&button)
{
    QLineEdit *edit = addEdit(labelName, labelText, editName, QStringLiteral("0"));
    button = makeCalcButton(buttonName, edit, grp_Input);
    placeBeside(edit, button);
    return edit;
}

QString TInterpFrm::axisLabel(int axis)
{
    return QStringLiteral("插补轴") + QString::number(axis);
}
