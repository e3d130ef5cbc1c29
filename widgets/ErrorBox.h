#pragma once

#include "core/record/AppError.h"

#include <QString>
#include <exception>

// The application's title: the program file's name up to its first full
// stop, every letter after the first in lower case ("Corvane3").
QString applicationTitle();

// The application's default error handler: a critical message box with one
// OK button, captioned with the application's title, showing the text with
// a closing full stop.
void showErrorBox(const QString &text);

// Every event handler that can raise runs through here, so no exception ever
// reaches Qt's event loop and whatever raised has written nothing after it.
template <class F>
void guarded(F &&handler)
{
    try {
        handler();
    } catch (const AppError &e) {
        showErrorBox(e.message());
    } catch (const std::exception &e) {
        showErrorBox(QString::fromLocal8Bit(e.what()));
    }
}
