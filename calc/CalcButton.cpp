#include "calc/CalcButton.h"

#include "calc/Calc.h"
#include "calc/CalcGlyph.h"
#include "core/pulses/PulseMath.h"
#include "core/record/IntConv.h"
#include "widgets/ErrorBox.h"

#include <QLineEdit>

QPushButton *makeCalcButton(const char *name, QLineEdit *target, QWidget *parent)
{
    auto *button = new QPushButton(calcGlyph(), QStringLiteral("计算"), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter on the focused button calculates, as a click does; anywhere else
    // in the dialog Enter stays with the dialog's OK button.
    button->setAutoDefault(true);
    button->setDefault(false);
    QObject::connect(button, &QPushButton::clicked, button,
                     [target] { guarded([&] { runCalculateButton(target); }); });
    return button;
}

void runCalculateButton(QLineEdit *target)
{
    TCalcFrm *calc = CalcFrm();
    if (!calc || !target)
        return; // no calculator in this program: nothing to fill
    if (!calc->ShowModal(target->window()))
        return;
    // Everything that can fail comes before the edit is written.
    const qint32 count = countForEdit(pulseCount(calc->inputs()));
    target->setText(IntToStr(count));
}
