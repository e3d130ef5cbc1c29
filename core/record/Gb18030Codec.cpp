/*
 * Converts between UTF-16 text and GB18030 bytes, using one, two or four bytes per character. The
 * constant two-byte table serves decode directly; build derives from it the reverse map for encode
 * and the list of BMP code points that need four bytes. Both directions share these tables through
 * tables(), and characters beyond the BMP are reached by arithmetic alone. Neither direction
 * reports an error: what cannot be converted is replaced.
 */
#include "core/record/Gb18030Codec.h"

#include "core/record/Gb18030Table.h"

#include <vector>

namespace gb18030 {
namespace {

// Four-byte sequences count from 81 30 81 30 upwards, ten by 126 by ten by
// 126 values; the BMP takes the first 39420 in code point order of the code
// points the two-byte half leaves out, the other planes start at 189000.
constexpr int kBmpFourByteCount = 39420;
constexpr int kPlanesStart = 189000;

// How a BMP code point is written: a two-byte code (lead << 8 | trail) or,
// with this flag, its index among the four-byte sequences.
constexpr quint32 kFourByte = 0x80000000u;

struct Tables
{
    // Indexed by code point. Entries for ASCII and surrogates stay 0, and encode handles those
    // characters before it looks here.
    std::vector<quint32> fromBmp = std::vector<quint32>(0x10000, 0);
    std::vector<char16_t> fourByteBmp; // index -> code point
};

Tables build()
{
    Tables t;
    std::vector<bool> twoByte(0x10000, false);
    for (int i = 0; i < kGb18030TwoByteCount; ++i) {
        const int lead = 0x81 + i / 190;
        const int offset = i % 190;
        // Trail 7F is skipped: offset 62 gives 7E and offset 63 gives 80. decode undoes this by
        // taking one off trails above 7F.
        const int trail = 0x40 + offset + (offset >= 0x3F ? 1 : 0);
        const char16_t cp = kGb18030TwoByte[i];
        twoByte[cp] = true;
        t.fromBmp[cp] = quint32(lead << 8 | trail);
    }
    // The four-byte order is the 2000 edition's, in which U+1E3F had four
    // bytes and U+E7C7 two; 2005 swapped them, so U+E7C7 took the four
    // bytes of U+1E3F.
    for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        // U+1E3F must pass although it has a two-byte code, because its turn in the order is where
        // U+E7C7 gets its index. U+E7C7 is skipped at its own turn, or it would be listed twice
        // and shift every later index.
        if ((twoByte[cp] && cp != 0x1E3F) || cp == 0xE7C7)
            continue;
        const char16_t written = cp == 0x1E3F ? char16_t(0xE7C7) : char16_t(cp);
        t.fromBmp[written] = kFourByte | quint32(t.fourByteBmp.size());
        t.fourByteBmp.push_back(written);
    }
    return t;
}

const Tables &tables()
{
    // Built on the first call and only read afterwards; the language makes this initialisation
    // happen once even with several threads.
    static const Tables t = build();
    return t;
}

void appendFourBytes(QByteArray &out, int index)
{
    // The index is split into mixed-radix digits, with 12600 = 10 * 126 * 10 and 1260 = 126 * 10.
    // Index 189000 gives 15, 0, 0, 0, hence 90 30 81 30, which is U+10000.
    out.append(char(0x81 + index / 12600));
    out.append(char(0x30 + index / 1260 % 10));
    out.append(char(0x81 + index / 10 % 126));
    out.append(char(0x30 + index % 10));
}

bool between(uchar b, int low, int high) { return b >= low && b <= high; }

} // namespace

QByteArray encode(QStringView text)
{
    const Tables &t = tables();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1]);
            appendFourBytes(out, kPlanesStart + int(cp - 0x10000));
            // The low surrogate has been written as part of the pair, so it must not be visited
            // again.
            ++i;
        } else if (c.isSurrogate()) {
            out.append('?');
        } else {
            const quint32 code = t.fromBmp[c.unicode()];
            if (code & kFourByte) {
                appendFourBytes(out, int(code & ~kFourByte));
            } else {
                out.append(char(code >> 8));
                out.append(char(code & 0xFF));
            }
        }
    }
    return out;
}

QString decode(QByteArrayView bytes)
{
    const Tables &t = tables();
    const auto at = [&bytes](qsizetype i) { return uchar(bytes[i]); };
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar lead = at(i);
        if (lead < 0x80) {
            out.append(QChar(char16_t(lead)));
            ++i;
            continue;
        }
        const qsizetype left = bytes.size() - i;
        if (between(lead, 0x81, 0xFE) && left >= 2) {
            const uchar trail = at(i + 1);
            if (between(trail, 0x40, 0x7E) || between(trail, 0x80, 0xFE)) {
                const int offset = trail - 0x40 - (trail > 0x7F ? 1 : 0);
                out.append(QChar(kGb18030TwoByte[(lead - 0x81) * 190 + offset]));
                i += 2;
                continue;
            }
            if (between(trail, 0x30, 0x39) && left >= 4 && between(at(i + 2), 0x81, 0xFE)
                && between(at(i + 3), 0x30, 0x39)) {
                const int index = (lead - 0x81) * 12600 + (trail - 0x30) * 1260
                                  + (at(i + 2) - 0x81) * 10 + (at(i + 3) - 0x30);
                // The vector is read without a size check, so build has to supply 39420 entries:
                // the 63360 BMP code points from U+0080 without surrogates, less the 23940
                // two-byte ones.
                if (index < kBmpFourByteCount) {
                    out.append(QChar(t.fourByteBmp[size_t(index)]));
                } else if (index >= kPlanesStart && index - kPlanesStart < 0x100000) {
                    const char32_t cp = char32_t(0x10000 + index - kPlanesStart);
                    out.append(QChar(QChar::highSurrogate(cp)));
                    out.append(QChar(QChar::lowSurrogate(cp)));
                } else {
                    // Well formed but assigned to nothing: the four bytes together become one
                    // U+FFFD.
                    out.append(QChar(QChar::ReplacementCharacter));
                }
                i += 4;
                continue;
            }
        }
        // Only the lead byte is given up and the next one is read afresh, so 81 20 yields U+FFFD
        // and a space.
        out.append(QChar(QChar::ReplacementCharacter));
        ++i;
    }
    return out;
}

} // namespace gb18030
