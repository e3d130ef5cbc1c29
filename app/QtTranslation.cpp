/*
 * Tries each folder and catalogue in turn until one loads, then hands the translator to the
 * application, which keeps it for later calls.
 */
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

QStringList qtTranslationFolders()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

std::unique_ptr<QTranslator> loadQtTranslation(const QStringList &folders)
{
    for (const QString &folder : folders) {
        // The folder outranks the catalogue: qt_zh_CN.qm in the first folder wins over
        // qtbase_zh_CN.qm in the second.
        for (const char *catalogue : {"qtbase_zh_CN.qm", "qt_zh_CN.qm"}) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(QDir(folder).filePath(QLatin1String(catalogue))))
                return translator;
        }
    }
    return nullptr;
}

QString installQtTranslation()
{
    static QPointer<QTranslator> installed; // gone with the application it was installed on
    if (!installed) {
        std::unique_ptr<QTranslator> found = loadQtTranslation(qtTranslationFolders());
        if (!found || !QCoreApplication::installTranslator(found.get()))
            return QString();
        // The application deletes the translator from here on; a failed install above leaves that
        // to the unique_ptr.
        found->setParent(QCoreApplication::instance());
        installed = found.release();
    }
    return installed->filePath();
}
