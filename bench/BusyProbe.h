#pragma once

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QObject>
#include <algorithm>

namespace bench {

// Follows the event loop: how long it went at most without waiting for
// input, which is how long a click or a key would have waited.
class BusyProbe
{
public:
    BusyProbe()
    {
        QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, &m_context, [this] { endSpan(); });
        QObject::connect(d, &QAbstractEventDispatcher::awake, &m_context, [this] {
            if (!m_span.isValid())
                m_span.start();
        });
    }
    void start()
    {
        m_longest = 0;
        m_span.start();
    }
    double finish()
    {
        endSpan();
        return m_longest;
    }

private:
    void endSpan()
    {
        if (m_span.isValid())
            m_longest = std::max(m_longest, double(m_span.nsecsElapsed()) / 1e6);
        m_span.invalidate();
    }
    QObject m_context;
    QElapsedTimer m_span;
    double m_longest = 0;
};

} // namespace bench
