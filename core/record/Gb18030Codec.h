#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// GB18030 in both directions, by the same (2005) edition as the caption
// column's lengths. Our own, so that a file in it reads and writes alike on
// every platform: Qt has a converter for it only where ICU is built in,
// which its Windows builds are not, and the system's Chinese code page
// (936, GBK) lacks every character GB18030 writes in four bytes.
namespace gb18030 {

QByteArray encode(QStringView text); // an unpaired surrogate becomes '?'
QString decode(QByteArrayView bytes); // a malformed sequence becomes U+FFFD

} // namespace gb18030
