#pragma once

#include <QList>

class QAbstractButton;
class QCheckBox;
class QWidget;

// What the keyboard reaches in the main window.
struct KeyboardParts
{
    QAbstractButton *newButton;  // 新建工程
    QAbstractButton *openButton; // 打开工程
    QAbstractButton *saveButton; // 保存工程
    QCheckBox *insert;           // 插入命令
    QList<QWidget *> toolbars;   // in Tab order
    QWidget *grid;
};

// The main window from the keyboard:
// - Ctrl+N, Ctrl+O and Ctrl+S press 新建工程, 打开工程 and 保存工程, so they run
//   the buttons' own handlers; each button's tooltip names its key. Ctrl+I
//   checks and unchecks 插入命令.
// - Tab goes from the toolbar buttons to 插入命令 and on to the grid. Inside a
//   toolbar the arrow keys move between its buttons, and Space, Enter or
//   Return press the one with the focus.
// - The grid keeps Tab for moving between its cells; Ctrl+Tab and
//   Ctrl+Shift+Tab leave it, as in every Qt widget that uses Tab itself.
void installKeyboard(QWidget &window, const KeyboardParts &parts);
