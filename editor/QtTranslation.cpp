/*
 * Finds a Qt translation catalogue on disk, installs it on the running application and keeps its
 * path as a property of the application object, where later calls look first.
 */
#include "editor/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const char *const kInstalledFile = "corvaneQtTranslation";

} // namespace

QStringList qtTranslationFolders()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString installQtTranslation(const QStringList &folders)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return QString();
    const QString installed = app->property(kInstalledFile).toString();
    if (!installed.isEmpty())
        return installed;

    // Folders count before names: qt_zh_CN in the first folder wins over qtbase_zh_CN in the
    // second.
    for (const QString &folder : folders) {
        for (const char *catalogue : {"qtbase_zh_CN", "qt_zh_CN"}) {
            const QString file = QDir(folder).filePath(QLatin1String(catalogue) + QStringLiteral(".qm"));
            // The application owns the translator once installed; one that fails is deleted below.
            auto *translator = new QTranslator(app);
            if (translator->load(file) && QCoreApplication::installTranslator(translator)) {
                app->setProperty(kInstalledFile, file);
                return file;
            }
            delete translator;
        }
    }
    return QString();
}
