/*
 * Draws a widget's picture into memory as SVG or PNG and then puts the bytes in place of the file.
 * Both exportPicture() overloads go through drawPicture() and putInPlace() and differ in who runs
 * the heavy painting: the calling thread, or runWithProgress(), whose false means that the user
 * gave up. askAndExport() settles the path and calls the writer it is given. A false result with
 * an empty error stands for cancelling, one with a text for failure.
 */
#include "views/PictureExport.h"

#include "core/editing/Prompts.h"
#include "core/files/SafeSave.h"
#include "widgets/ProgressWait.h"
#include "widgets/ErrorBox.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

namespace {

using Paint = std::function<void(QPainter &p, QSize size)>;

// Draws into PICTURE by the file's suffix; HEAVY is drawn by DRAW (which may
// run it elsewhere) and returns false when that was given up.
bool drawPicture(QBuffer &picture, const QString &path, const QWidget &shown, const QString &title,
                 const QString &description, const std::function<bool(const Paint &, QPainter &, QSize)> &draw,
                 const Paint &heavy, const Paint &light, bool *givenUp)
{
    const QSize size = shown.size();
    const int dpi = shown.logicalDpiX();
    picture.open(QIODevice::WriteOnly);
    const auto both = [&](QPainter &p) {
        if (!draw(heavy, p, size)) {
            *givenUp = true;
            return;
        }
        // An empty function means that there is nothing to draw on top.
        if (light)
            light(p, size);
    };
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&picture);
        svg.setResolution(dpi);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        svg.setDescription(description);
        QPainter p(&svg);
        both(p);
        // The SVG text is completed when the painter ends, so the buffer is whole only after this
        // call.
        return p.end() && !*givenUp;
    }
    const qreal ratio = shown.devicePixelRatioF();
    // A widget of 800 by 600 at ratio 1.5 gives 1200 by 900 pixels. They start out undefined, so
    // the painting has to cover them all.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // 96 dots per inch give 96 / 0.0254 = 3779.5, rounded to 3780.
    const int dotsPerMetre = qRound(dpi / 0.0254); // the text's size in pixels
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter p(&image);
    both(p);
    p.end();
    return !*givenUp && image.save(&picture, "PNG");
}

bool putInPlace(const QString &path, const QBuffer &picture, bool drawn, QString *error)
{
    // If the drawing failed, replaceFile() is not called and a file already there stays untouched.
    const std::optional<safesave::Failure> failure =
        drawn ? safesave::replaceFile(path, picture.data())
              : safesave::Failure{safesave::Failure::Write, QStringLiteral("无法生成图片")};
    if (failure && error)
        *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), failure->reason);
    return !failure;
}

} // namespace

bool exportPicture(const QString &path, const QWidget &shown, const QString &title, const QString &description,
                   const std::function<void(QPainter &p, QSize size)> &paint, QString *error)
{
    QBuffer picture;
    bool givenUp = false;
    const auto here = [](const Paint &heavy, QPainter &p, QSize size) {
        heavy(p, size);
        return true;
    };
    const bool drawn = drawPicture(picture, path, shown, title, description, here, paint, Paint(), &givenUp);
    return putInPlace(path, picture, drawn, error);
}

bool exportPicture(const QString &path, const QWidget &shown, const QString &title, const QString &description,
                   const std::function<void(QPainter &p, QSize size)> &heavy,
                   const std::function<void(QPainter &p, QSize size)> &light, QString *error,
                   std::chrono::milliseconds progressAfter)
{
    QBuffer picture;
    bool givenUp = false;
    // The painter goes to the worker and comes back: one thread at a time.
    const auto elsewhere = [&shown, progressAfter](const Paint &paint, QPainter &p, QSize size) {
        // The lambda refers to the painter and function of this call, so the work must be over
        // when runWithProgress() returns.
        return runWithProgress(
            shown.window(), questionCaption(), QStringLiteral("正在导出图片…"),
            [&](const WorkProgress &) { paint(p, size); }, progressAfter);
    };
    const bool drawn = drawPicture(picture, path, shown, title, description, elsewhere, heavy, light, &givenUp);
    // Checked before putInPlace(), which would report giving up as a failed drawing.
    if (givenUp) {
        if (error)
            error->clear();
        return false;
    }
    return putInPlace(path, picture, drawn, error);
}

void askAndExport(QWidget *parent, const QString &caption, const QString &name, const QString &filter,
                  const QString &suffix, const std::function<bool(const QString &path, QString *error)> &write)
{
    QString path = QFileDialog::getSaveFileName(parent, caption, QDir::home().filePath(name + suffix), filter);
    if (path.isEmpty())
        return;
    // For pictures the suffix decides the format, so it must be there: with ".svg", "plot" becomes
    // "plot.svg" and "PLOT.SVG" stays as it is.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    QString error;
    if (!write(path, &error) && !error.isEmpty()) // empty: the user cancelled
        showErrorBox(error);
}
