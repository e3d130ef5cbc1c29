#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QTimer>
#include <functional>

// Ends a start-up benchmark program once its main window has been shown
// and painted: on the first paint of a top-level main window it leaves the
// event loop at the loop's next turn. `report` runs just before, to print
// what the runner checks (for instance how many forms exist).
class ShownProbe : public QObject
{
public:
    explicit ShownProbe(std::function<void(QMainWindow *)> report = {})
        : m_report(std::move(report))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint) {
            auto *window = qobject_cast<QMainWindow *>(watched);
            if (window && window->isWindow() && window->isVisible()) {
                m_done = true;
                QTimer::singleShot(0, window, [this, window] {
                    if (m_report)
                        m_report(window);
                    // exit(), not quit(): quit() would first ask every window
                    // to close, and the editor asks before it closes.
                    QCoreApplication::exit(0);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QMainWindow *)> m_report;
    bool m_done = false;
};
