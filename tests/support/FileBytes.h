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

// The line end a new text file gets on this platform; a file that has line
// ends keeps its own.
inline QByteArray platformLineEnd()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("\r\n");
#else
    return QByteArrayLiteral("\n");
#endif
}

// `text`, written with LF, with `eol` for every line end.
inline QByteArray withLineEnds(QByteArray text, const QByteArray &eol)
{
    return text.replace('\n', eol);
}

} // namespace testing
