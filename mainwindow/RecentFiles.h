#pragma once

#include <QMenu>
#include <QObject>
#include <QStringList>
#include <functional>

class QToolButton;

// 最近打开: the last eight project files opened or saved, newest first, in
// a menu under the open button (held down, or its right button). A file that is gone shows greyed out and,
// when chosen, gets the open's message and leaves the list. The list is
// kept in the user's settings file in a section of its own, written back
// as the calculator's settings are, when the editor ends; the file's other
// lines stay as they are.
class RecentFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxFiles = 8;

    // OPEN opens a file as the window does and says whether it did.
    RecentFiles(QToolButton *openButton, std::function<bool(const QString &)> open);

    // The list as the settings file keeps it (nothing is written here).
    void setSettingsFile(const QString &path);
    // A file opened or saved goes to the top.
    void add(const QString &path);
    void clear();
    // Writes the list back when it changed; a failure is shown in a warning.
    void keep();
    const QStringList &files() const { return m_files; }

    QMenu *menu_Open = nullptr;
    QMenu *menu_Recent = nullptr;

private:
    void fillMenu();
    void choose(const QString &path);
    void remove(const QString &path);
    void changed();

    std::function<bool(const QString &)> m_open;
    QString m_settingsFile;
    QStringList m_files;
    bool m_changed = false;
};
