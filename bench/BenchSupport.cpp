/*
 * Drains Qt's event queue, stops on failed steps and reads memory figures from Linux's process
 * status.
 */
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>

namespace bench {

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void require(bool ok, const char *what)
{
    if (!ok) {
        line(QStringLiteral("  went wrong: %1").arg(QLatin1String(what)));
        // Status 2, since the benchmarks return 1 for a missed goal.
        std::exit(2);
    }
}

qint64 procStatusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    // With key VmRSS, the line "VmRSS: 1234 kB" gives 1234.
    for (const QByteArray &l : status.readAll().split('\n'))
        if (l.startsWith(prefix))
            return l.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace bench
