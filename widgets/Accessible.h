#pragma once

#include <QString>

class QWidget;

// What assistive tools (screen readers) are told about the program's windows
// and controls. A Qt built without accessibility has nothing to tell: these
// then do nothing.

// The name a screen reader says for CONTROL, where its own text does not
// name it (a list, a drawing, a drop-down list whose entry changes).
void setSpokenName(QWidget *control, const QString &name);

// Windows of the class CLASSNAME (as moc names it) and of the classes
// derived from it are windows to assistive tools: the window role with
// their title as their name, not an anonymous pane. For windows that are no
// QDialog (a dialog is told as one already). Call before the first window
// of the class is made.
void speakAsWindow(const char *className);
