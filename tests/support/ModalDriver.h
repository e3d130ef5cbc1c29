#pragma once

// Drives modal dialogs and message boxes from a test: a modal run blocks in
// its own event loop, so the answer is scheduled before the run starts and
// acts on the next modal widget that appears.

#include <QApplication>
#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace testing {

// Calls `action` with the next widget that becomes the active modal widget
// (other than the one active now). Gives up silently after `timeoutMs`, so a
// test that expected a dialog fails on its own checks instead of hanging.
inline void onNextModal(std::function<void(QWidget *)> action, int timeoutMs = 5000)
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
};

// Records the next message box and answers it with `answer`.
inline void answerNextBox(QMessageBox::StandardButton answer, SeenBox *seen = nullptr)
{
    onNextModal([=](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box)
            return;
        if (seen) {
            seen->shown = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            seen->buttons = box->standardButtons();
            QAbstractButton *def = box->defaultButton();
            seen->defaultButton = def ? box->standardButton(def) : QMessageBox::NoButton;
        }
        if (QAbstractButton *b = box->button(answer))
            b->click();
        else
            box->reject();
    });
}

} // namespace testing
