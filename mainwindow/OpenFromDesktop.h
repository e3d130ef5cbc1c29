#pragma once

#include <QStringList>
#include <functional>

class QWidget;

// Opens the project at a path as 打开工程 does once its dialog has given the
// name (TMainFrm::openProject).
using OpenProject = std::function<void(const QString &path)>;

// Project files that come from the desktop rather than from 打开工程's dialog:
// one file dropped on the main window, or the file a file manager names on
// the command line. Both open through the main window's open path, so they
// replace the table, or show the open's message and leave it as it was,
// exactly as 打开工程 does.

// Lets the window take a drag of exactly one local file. The drop is
// accepted as a copy (the file stays where it is) and the file opens once
// the drop is over, so the program it came from never waits on a message.
void acceptProjectDrops(QWidget &window, OpenProject open);

// The program's arguments after its own name: one file opens as soon as the
// event loop runs, over the shown editor; none changes nothing; more than
// one opens none and says why.
void openStartupFiles(QWidget &window, const OpenProject &open, const QStringList &arguments);
