/*
 * Starts a job on its own thread and blocks quietly for a short grace period, so that a quick job
 * never opens a window. For a slower one, a local event loop runs while a timer polls the job's
 * future. The two threads share just two atomics: the progress figure goes one way, the stop
 * request the other. Widgets are touched by the calling thread alone.
 */
#include "widgets/ProgressWait.h"

#include "widgets/UiFont.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <future>
#include <system_error>

namespace {

constexpr int Steps = 1000; // of the bar

// The window stays up until the work has stopped: a cancel only asks for it.
class TProgressFrm : public QProgressDialog
{
public:
    TProgressFrm(QWidget *owner, const QString &caption, const QString &text)
        : QProgressDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("ProgressFrm"));
        setFont(uiFont(8));
        setWindowTitle(caption);
        setLabelText(text);
        auto *cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setObjectName(QStringLiteral("btn_NO"));
        setCancelButton(cancel);
        setRange(0, 0); // a busy bar until the work tells how far it got
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        setWindowModality(Qt::ApplicationModal);
        // QProgressDialog connects this signal to its own cancel(), which would hide the window
        // while the work still runs.
        disconnect(this, &QProgressDialog::canceled, this, &QProgressDialog::cancel);
        connect(this, &QProgressDialog::canceled, cancel, [cancel] { cancel->setEnabled(false); });
    }

protected:
    void reject() override { emit canceled(); }
    void closeEvent(QCloseEvent *e) override
    {
        e->ignore();
        emit canceled();
    }
};

} // namespace

bool runWithProgress(QWidget *owner, const QString &caption, const QString &text,
                     const std::function<void(const WorkProgress &)> &work,
                     std::chrono::milliseconds showAfter)
{
    std::atomic<bool> stop{false};
    std::atomic<int> reached{0};
    const WorkProgress progress = [&stop, &reached](double done) {
        // Cut down to whole steps: 0.4567 gives 456, and 1.7 is clamped to 1000.
        reached.store(int(std::clamp(done, 0.0, 1.0) * Steps));
        return !stop.load();
    };
    // Declared after what the thread refers to, so it is destroyed first; its destructor waits for
    // the thread.
    std::future<void> done;
    try {
        done = std::async(std::launch::async, [&work, &progress] { work(progress); });
    } catch (const std::system_error &) {
        // An exception raised here goes straight to the caller.
        work(progress); // no thread to spare: the work runs here, without a window
        return true;
    }
    if (done.wait_for(showAfter) == std::future_status::ready) {
        done.get();
        return true;
    }

    TProgressFrm frm(owner, caption, text);
    bool cancelled = false;
    QObject::connect(&frm, &QProgressDialog::canceled, &frm, [&cancelled, &stop] {
        cancelled = true;
        stop.store(true);
    });
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(30);
    auto follow = [&] {
        const int at = reached.load();
        // Anything under one step, such as 0.0004, also counts as nothing told yet and leaves the
        // bar busy.
        if (at == 0)
            return;
        if (frm.maximum() != Steps)
            frm.setRange(0, Steps);
        frm.setValue(at);
    };
    QObject::connect(&poll, &QTimer::timeout, &frm, [&] {
        // A zero wait only asks, so painting goes on.
        if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
        else
            follow();
    });
    // The work may have reported during the grace period, so the bar opens at that figure.
    follow();
    frm.show();
    poll.start();
    loop.exec();
    poll.stop();
    frm.hide();
    if (cancelled) {
        try {
            done.get();
        } catch (...) {
            // the user no longer waits for this work, nor for why it failed
        }
        return false;
    }
    done.get();
    return true;
}
