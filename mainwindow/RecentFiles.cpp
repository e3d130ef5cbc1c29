#include "mainwindow/RecentFiles.h"

#include "core/files/IniFile.h"
#include "widgets/ErrorBox.h"
#include "widgets/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QStyleOptionMenuItem>
#include <QToolButton>

namespace {

QString section() { return QStringLiteral("MainFrm_RecentFiles"); }
QString key(int i) { return QStringLiteral("File%1").arg(i + 1); }

constexpr Qt::CaseSensitivity FileNameCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

const char *const MissingProperty = "corvaneMissing";

// A menu whose entries for files that are gone are drawn greyed out, yet
// can still be chosen, so that choosing one takes it off the list.
class RecentMenu : public QMenu
{
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override
    {
        QMenu::initStyleOption(option, action);
        if (!action->property(MissingProperty).toBool())
            return;
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            option->palette.setColor(QPalette::Active, role, option->palette.color(QPalette::Disabled, role));
        option->palette.setColor(QPalette::Inactive, QPalette::Text,
                                 option->palette.color(QPalette::Disabled, QPalette::Text));
    }
};

} // namespace

RecentFiles::RecentFiles(QToolButton *openButton, std::function<bool(const QString &)> open)
    : QObject(openButton), m_open(std::move(open))
{
    menu_Open = new QMenu(openButton->text(), openButton);
    menu_Open->setObjectName(QStringLiteral("menu_Open"));
    QAction *openOne = menu_Open->addAction(QStringLiteral("打开工程…"));
    openOne->setObjectName(QStringLiteral("act_Open"));
    connect(openOne, &QAction::triggered, openButton, &QToolButton::click);
    menu_Recent = new RecentMenu(QStringLiteral("最近打开"), menu_Open);
    menu_Recent->setObjectName(QStringLiteral("menu_Recent"));
    menu_Recent->setToolTipsVisible(true);
    menu_Open->addMenu(menu_Recent);
    connect(menu_Recent, &QMenu::aboutToShow, this, &RecentFiles::fillMenu);
    fillMenu();
    // The button keeps its size and caption: a click opens as it always
    // did; held down, or clicked with the right button, it shows the menu
    // (the small arrow in its corner says it has one).
    openButton->setMenu(menu_Open);
    openButton->setPopupMode(QToolButton::DelayedPopup);
    openButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(openButton, &QToolButton::customContextMenuRequested, openButton, &QToolButton::showMenu);
}

void RecentFiles::setSettingsFile(const QString &path)
{
    m_settingsFile = path;
    const QHash<QString, QString> stored = ini::readFileSection(path, section());
    m_files.clear();
    for (int i = 0; i < MaxFiles; ++i) {
        const QString file = stored.value(key(i).toLower()).trimmed();
        if (!file.isEmpty() && !m_files.contains(file, FileNameCase))
            m_files.append(file);
    }
    fillMenu();
}

void RecentFiles::add(const QString &path)
{
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_files.removeIf([&](const QString &f) { return f.compare(file, FileNameCase) == 0; });
    m_files.prepend(file);
    while (m_files.size() > MaxFiles)
        m_files.removeLast();
    changed();
}

void RecentFiles::remove(const QString &path)
{
    m_files.removeAll(path);
    changed();
}

void RecentFiles::clear()
{
    m_files.clear();
    changed();
}

void RecentFiles::fillMenu()
{
    menu_Recent->clear();
    for (int i = 0; i < m_files.size(); ++i) {
        const QString file = m_files[i];
        QAction *a = menu_Recent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(file).fileName()));
        a->setObjectName(QStringLiteral("act_Recent%1").arg(i + 1));
        a->setToolTip(QDir::toNativeSeparators(file));
        a->setProperty(MissingProperty, !QFileInfo(file).isFile());
        connect(a, &QAction::triggered, this, [this, file] { choose(file); });
    }
    if (m_files.isEmpty())
        menu_Recent->addAction(QStringLiteral("（无）"))->setEnabled(false);
    menu_Recent->addSeparator();
    QAction *clearAll = menu_Recent->addAction(QStringLiteral("清空列表"));
    clearAll->setObjectName(QStringLiteral("act_ClearRecent"));
    clearAll->setEnabled(!m_files.isEmpty());
    connect(clearAll, &QAction::triggered, this, &RecentFiles::clear);
}

void RecentFiles::choose(const QString &path)
{
    // A file that is gone gets the open's own message, then leaves the list.
    if (!m_open(path) && !QFileInfo::exists(path))
        remove(path);
}

void RecentFiles::changed()
{
    // The menu is filled as it opens: an entry may be what changed the list.
    m_changed = true;
}

void RecentFiles::keep()
{
    if (!m_changed || m_settingsFile.isEmpty())
        return;
    ini::Entries entries;
    for (int i = 0; i < MaxFiles; ++i)
        entries.append({key(i), m_files.value(i)});
    QDir().mkpath(QFileInfo(m_settingsFile).absolutePath());
    QString reason;
    if (ini::writeFileSection(m_settingsFile, section(), entries, &reason)) {
        m_changed = false;
        return;
    }
    showMessageBox(nullptr, QMessageBox::Warning, applicationTitle(),
                   QStringLiteral("最近打开的文件列表无法保存到文件 %1：%2")
                       .arg(QDir::toNativeSeparators(m_settingsFile), reason),
                   "SettingsWriteBox");
}
