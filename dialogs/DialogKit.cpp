/*
 * Makes a labelled edit and its calculator button as a pair. The edit comes first because the
 * button is made for it and then placed beside it.
 */
#include "dialogs/DialogKit.h"

#include "calc/CalcButton.h"

#include <QGroupBox>
#include <QLineEdit>

QLineEdit *TCalcEditFrm::addCalcEdit(const char *labelName, const QString &labelText,
                                     const char *editName, const char *buttonName,
                                     QPushButton *&button)
{
    QLineEdit *edit = addEdit(labelName, labelText, editName, QStringLiteral("0"));
    button = makeCalcButton(buttonName, edit, grp_Input);
    placeBeside(edit, button);
    return edit;
}
