#pragma once

#include <QMessageBox>
#include <functional>

// Every message box of the program is made and shown here: the error box,
// the questions, the warnings and notices. Each is modal over `owner` (no
// owner: over the application) and carries the given object name. Their
// texts are plain text, never markup.

// A box with one OK button: an error, a warning or a notice.
void showMessageBox(QWidget *owner, QMessageBox::Icon icon, const QString &caption,
                    const QString &text, const char *objectName);

// A question with OK and Cancel and the question icon. True only when the
// user pressed OK; Esc and the close box are Cancel.
bool askOkCancel(QWidget *owner, const QString &caption, const QString &text, bool okIsDefault);

// A question whose buttons are named by BUTTONS, left to right: the index
// of the one pressed. Esc and the close box press ESCAPEBUTTON.
int askWithButtons(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text,
                   const QStringList &buttons, int defaultButton, int escapeButton, const char *objectName);

// For tests: `answer` gets the next box shown here as soon as the box is up,
// to read it and close it, so no test has to wait and look for it. It
// returns false when it no longer wants a box; the box then goes to the next
// answer waiting, or stays up for the user.
void answerNextMessageBox(std::function<bool(QMessageBox &box)> answer);
