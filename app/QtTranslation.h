#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

// Qt's own texts (the OK and Cancel of every message box, the file dialogs,
// the edits' context menus) in Chinese, like every text of ours, whatever
// the system's language is.

// Where Qt's Chinese translation is looked for, in this order: a folder
// `translations` beside the program (where Qt's deployment tool puts it on
// Windows), then Qt's own translations folder.
QStringList qtTranslationFolders();

// The first of qtbase_zh_CN.qm, or qt_zh_CN.qm (into which the deployment
// tool merges Qt's catalogues), that loads from `folders` in their order;
// nullptr when none does.
std::unique_ptr<QTranslator> loadQtTranslation(const QStringList &folders);

// Installs the translation found in qtTranslationFolders() on the
// application, once. Where none is found Qt's texts stay as they are and
// nothing else changes. Returns the file installed, or an empty string.
QString installQtTranslation();
