#include "views/PictureExport.h"

#include "core/files/SafeSave.h"
#include "widgets/ErrorBox.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

bool exportPicture(const QString &path, const QWidget &shown, const QString &title, const QString &description,
                   const std::function<void(QPainter &p, QSize size)> &paint, QString *error)
{
    const QSize size = shown.size();
    const int dpi = shown.logicalDpiX();
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    bool drawn;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&picture);
        svg.setResolution(dpi);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(title);
        svg.setDescription(description);
        QPainter p(&svg);
        paint(p, size);
        drawn = p.end();
    } else {
        const qreal ratio = shown.devicePixelRatioF();
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        const int dotsPerMetre = qRound(dpi / 0.0254); // the text's size in pixels
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        QPainter p(&image);
        paint(p, size);
        p.end();
        drawn = image.save(&picture, "PNG");
    }
    const std::optional<safesave::Failure> failure =
        drawn ? safesave::replaceFile(path, picture.data())
              : safesave::Failure{safesave::Failure::Write, QStringLiteral("无法生成图片")};
    if (failure && error)
        *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), failure->reason);
    return !failure;
}

void askAndExport(QWidget *parent, const QString &caption, const QString &name, const QString &filter,
                  const QString &suffix, const std::function<bool(const QString &path, QString *error)> &write)
{
    QString path = QFileDialog::getSaveFileName(parent, caption, QDir::home().filePath(name + suffix), filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    QString error;
    if (!write(path, &error))
        showErrorBox(error);
}
