#pragma once

// A file's bytes as a test sets them up and checks them afterwards.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtTest>

namespace testing {

inline QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace testing
