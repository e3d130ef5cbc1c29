// Renders the application's SVG icon into the bitmaps that installers and
// Windows need:
//   corvane_render_icon <icon.svg> <out.png> <size>
//   corvane_render_icon <icon.svg> <out.ico> <size> [<size>...]
// An .ico gets one PNG-compressed image per size, which every Windows
// since Vista reads and the resource compilers embed as they are.
#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <vector>

namespace {

QImage render(QSvgRenderer &renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the drawing is laid over
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a target rectangle the drawing is stretched over the whole image, so an SVG that is
    // not square would come out distorted.
    renderer.render(&painter);
    // Painting has to end before the image is handed out.
    painter.end();
    return image;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void appendLE16(QByteArray &out, quint16 v)
{
    char b[2];
    // The low byte comes first on any host: 0x0102 is stored as 02 01.
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void appendLE32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The two lists run in parallel: sizes[i] is the side of the image in pngs[i].
QByteArray icoBytes(const std::vector<QByteArray> &pngs, const std::vector<int> &sizes)
{
    QByteArray out;
    appendLE16(out, 0);  // reserved
    appendLE16(out, 1);  // type: icon
    appendLE16(out, quint16(pngs.size()));
    // The images follow the 6-byte header and one 16-byte entry each. With two images the first
    // starts at 6 + 32 = 38 and the second at 38 plus the length of the first.
    quint32 offset = quint32(6 + 16 * pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) {
        const int side = sizes[i] >= 256 ? 0 : sizes[i];  // 0 stands for 256
        out.append(char(side));
        out.append(char(side));
        out.append(char(0));  // no palette
        out.append(char(0));  // reserved
        appendLE16(out, 1);   // colour planes
        appendLE16(out, 32);  // bits per pixel
        appendLE32(out, quint32(pngs[i].size()));
        appendLE32(out, offset);
        offset += quint32(pngs[i].size());
    }
    // The order has to be that of the entries, because their offsets were added up in it.
    for (const QByteArray &png : pngs)
        out.append(png);
    return out;
}

// Returns the exit code, so that main() can report and leave in one statement.
int fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "corvane_render_icon: %s: %s\n", what, detail);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return fail("usage", "corvane_render_icon <icon.svg> <out.png|out.ico> <size>...");

    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid())
        return fail("cannot read", argv[1]);

    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QByteArray(argv[i]).toInt(&ok);
        // An entry has one byte per side with 0 for 256, so nothing larger can be expressed. Text
        // such as "16px" fails the conversion.
        if (!ok || size < 1 || size > 256)
            return fail("size must be 1 to 256", argv[i]);
        sizes.push_back(size);
    }

    const QString outName = QString::fromLocal8Bit(argv[2]);
    // Any other ending, or none, means PNG.
    const bool ico = outName.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive);
    if (!ico && sizes.size() != 1)
        return fail("a PNG takes exactly one size", argv[2]);

    std::vector<QByteArray> pngs;
    for (int size : sizes)
        pngs.push_back(pngBytes(render(renderer, size)));

    const QByteArray bytes = ico ? icoBytes(pngs, sizes) : pngs.front();
    QSaveFile out(outName);
    // QSaveFile replaces the target only in commit(), so a failure on the way leaves an existing
    // file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail("cannot write", argv[2]);
    return 0;
}
