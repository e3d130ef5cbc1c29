#include "calc/CalcButton.h"

#include "model/ErrorBox.h"

#include <QLineEdit>

QPushButton *makeCalcButton(const char *name, QLineEdit *target, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("计算"), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, button,
                     [target] { guarded([&] { runCalculateButton(target); }); });
    return button;
}

void runCalculateButton(QLineEdit * /*target*/)
{
    // The calculator is not built yet.
}
