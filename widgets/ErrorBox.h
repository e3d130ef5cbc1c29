#pragma once

#include "core/record/AppError.h"

#include <QString>
#include <exception>
#include <new>

// The application's title: the program file's name up to its first full
// stop, every letter after the first in lower case ("Corvane3").
QString applicationTitle();

// The application's default error handler: a critical message box with one
// OK button, captioned with the application's title, showing the text with
// a closing full stop.
void showErrorBox(const QString &text);

// The error box for an action that ran out of memory. What the action had
// made is freed by the time it is shown, so the box itself finds room.
void showOutOfMemoryBox();

// Every event handler that can raise runs through here, so no exception ever
// reaches Qt's event loop and whatever raised has written nothing after it.
template <class F>
void guarded(F &&handler)
{
    try {
        handler();
    } catch (const AppError &e) {
        showErrorBox(e.message());
    } catch (const std::bad_alloc &) {
        showOutOfMemoryBox();
    } catch (const std::exception &e) {
        showErrorBox(QString::fromLocal8Bit(e.what()));
    }
}
