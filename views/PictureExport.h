#pragma once

#include <QSize>
#include <QString>

#include <chrono>

#include <functional>

class QPainter;
class QWidget;

// A window's picture written as PNG or SVG (by the file's suffix), at the
// widget's size and resolution, so that the picture and its text measure
// what they do on screen. Drawn in memory, then put in place by the same
// safe replacement as a project's save: on failure any file already there
// is left as it was and `error` says why.
bool exportPicture(const QString &path, const QWidget &shown, const QString &title, const QString &description,
                   const std::function<void(QPainter &p, QSize size)> &paint, QString *error);
// The same for a picture whose drawing takes a while: HEAVY, which must read
// nothing of a widget (a copy of what it draws), runs on a thread of its own,
// its progress shown after PROGRESSAFTER and cancellable; LIGHT is drawn over
// it here. Cancelled: false with ERROR empty, nothing written.
bool exportPicture(const QString &path, const QWidget &shown, const QString &title, const QString &description,
                   const std::function<void(QPainter &p, QSize size)> &heavy,
                   const std::function<void(QPainter &p, QSize size)> &light, QString *error,
                   std::chrono::milliseconds progressAfter);

// Asks where (a save dialog starting in the home folder with `name` and the
// suffix), then writes there; a failure is shown in the error box (a write
// that was cancelled says nothing).
void askAndExport(QWidget *parent, const QString &caption, const QString &name, const QString &filter,
                  const QString &suffix, const std::function<bool(const QString &path, QString *error)> &write);
