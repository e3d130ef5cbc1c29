#pragma once

#include <QPushButton>

class QLineEdit;

// A "计算" button placed beside a numeric edit of a command dialog. A click
// runs the calculator for that edit; it never closes the dialog.
QPushButton *makeCalcButton(const char *name, QLineEdit *target, QWidget *parent);

// The calculate-button procedure for the target edit: show the calculator
// (CalcFrm()) over the edit's dialog, and on OK write the pulse count into
// the edit. Raises AppError on a bad input, an arithmetic error or a count
// beyond the 32-bit range, before the edit is touched (the caller routes it
// to the error box). Without a calculator it does nothing.
void runCalculateButton(QLineEdit *target);
