#pragma once

#include <QString>

class QDialog;
class QGroupBox;
class QPushButton;
class QWidget;

// Pieces that the program's windows share.

// Moves a window so that its frame stands in the middle of the primary
// screen's work area: the main window, the command dialogs and the
// calculator are centred on the desktop, not on the window that opened them.
void centreOnDesktop(QWidget *window);

// The bar at the bottom of the command dialogs and the calculator: the group
// box `grp_Var` holding `Btn_OK` "确定" (the default button: Enter presses
// it) and `btn_NO` "取消" (Esc presses it, and it closes the dialog with
// Cancel), side by side with their stock pictures. The caller connects OK.
struct OkCancelBar
{
    QGroupBox *grp_Var;
    QPushButton *Btn_OK;
    QPushButton *btn_NO;
};
OkCancelBar makeOkCancelBar(QDialog *dialog);

// TEXT as a tooltip shows it as written. A tooltip reads its text as markup
// when it looks like some, and a row's description comes from the file.
QString plainToolTip(const QString &text);
