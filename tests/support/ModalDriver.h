#pragma once

// Drives modal dialogs and message boxes from a test: a modal run blocks in
// its own event loop, so the answer is scheduled before the run starts and
// acts on the next modal widget that appears. The program's own message
// boxes take the answer the moment they are up (widgets/MessageBoxes.h).

#include <QApplication>
#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "widgets/MessageBoxes.h"

namespace testing {

// Calls `action` with the next widget that becomes the active modal widget
// (other than the one active now). Gives up silently after `timeoutMs` (and
// calls `gaveUp`, if given), so a test that expected a dialog fails on its
// own checks instead of hanging.
inline void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000,
                        std::function<void()> gaveUp = {})
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=]() mutable {
        *waited += 5;
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (gaveUp)
                gaveUp();
        }
    });
    timer->start();
}

// What a message box showed.
struct SeenBox
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::TextFormat format = Qt::AutoText; // how the text is shown: markup or plain
};

// Records the next message box and answers it with `answer`. The next modal
// widget decides, as for onNextModal: a message box is answered, anything
// else ends the wait. A box of the program's own is answered as soon as it
// is up; Qt's own boxes (the file dialog's question before replacing a
// file) when the next look finds them.
inline void answerNextBox(QMessageBox::StandardButton answer, SeenBox *seen = nullptr)
{
    auto waiting = std::make_shared<bool>(true);
    auto respond = [=](QMessageBox *box) {
        if (!*waiting)
            return false;
        *waiting = false;
        if (seen) {
            seen->shown = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->format = box->textFormat();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            QAbstractButton *def = box->defaultButton();
            seen->defaultButton = def ? box->standardButton(def) : QMessageBox::NoButton;
        }
        if (QAbstractButton *b = box->button(answer))
            b->click();
        else
            box->reject();
        return true;
    };
    answerNextMessageBox([=](QMessageBox &box) { return respond(&box); });
    onNextModal(
        [=](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                respond(box);
            else
                *waiting = false;
        },
        5000, [=] { *waiting = false; });
}

} // namespace testing
