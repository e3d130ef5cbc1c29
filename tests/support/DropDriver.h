#pragma once

// Drops from a test: what a user's drag does when it enters a widget and is
// let go there, sent as the events Qt sends.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace testing {

struct Dropped
{
    bool entered = false;
    Qt::DropAction enterAction = Qt::IgnoreAction;
    bool dropped = false;
    Qt::DropAction dropAction = Qt::IgnoreAction;
};

// A drag that enters `under` and is dropped there: Qt hands it up to the
// widget that takes drops, and the drop to the one that took the drag.
inline Dropped dropOn(QWidget *under, const QMimeData &mime, Qt::DropActions offered)
{
    const QPoint at(20, 20);
    Dropped out;
    QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(under, &enter);
    out.entered = enter.isAccepted();
    out.enterAction = enter.dropAction();
    if (!out.entered)
        return out;
    QDropEvent drop(at, offered, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(under, &drop);
    out.dropped = drop.isAccepted();
    out.dropAction = drop.dropAction();
    return out;
}

} // namespace testing
