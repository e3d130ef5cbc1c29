#pragma once

#include <QString>
#include <QStringList>

// Qt's own texts (the OK and Cancel of every message box, the file dialogs,
// the edits' context menus) in Chinese, like every text of ours, whatever
// the system's language is.

// Where Qt's Chinese translation is looked for, in this order: a folder
// `translations` beside the program (where Qt's deployment tool puts it on
// Windows), then Qt's own translations folder.
QStringList qtTranslationFolders();

// Loads the first of qtbase_zh_CN.qm or qt_zh_CN.qm (the deployment tool
// merges the catalogues into the latter) found in `folders` and installs it
// on the application. Returns the file installed, or an empty string when
// none was found: then Qt's texts stay as they are and nothing else changes.
// Installs once; later calls return the file installed first.
QString installQtTranslation(const QStringList &folders = qtTranslationFolders());
