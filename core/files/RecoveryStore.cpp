#include "core/files/RecoveryStore.h"

#include "core/files/IniFile.h"
#include "core/files/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>
#include <algorithm>

namespace recovery {

namespace {

const QLatin1String CopySuffix(".bvx");
const QLatin1String NoteSuffix(".ini");
const QLatin1String LockSuffix(".lock");
const QLatin1String AsideSuffix(".damaged");

QString noteSection() { return QStringLiteral("Recovery"); }
QString noteKey() { return QStringLiteral("File"); }

QString inFolder(const QString &folder, const QString &name, QLatin1String suffix)
{
    return QDir(folder).filePath(name + suffix);
}

// A lock that counts as held only while the editor that took it runs: Qt's
// lock files otherwise count as stale after 30 seconds, however alive
// their owner is.
std::unique_ptr<QLockFile> tryLock(const QString &folder, const QString &name)
{
    auto lock = std::make_unique<QLockFile>(inFolder(folder, name, LockSuffix));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

// A session's copy and the note beside it; its lock is the caller's.
void removeCopyAndNote(const QString &folder, const QString &name)
{
    QFile::remove(inFolder(folder, name, CopySuffix));
    QFile::remove(inFolder(folder, name, NoteSuffix));
}

} // namespace

Session::Session(const QString &folder) : m_folder(folder)
{
    if (!QDir().mkpath(folder))
        return;
    m_name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_lock = tryLock(folder, m_name);
}

Session::~Session() = default;

bool Session::isActive() const { return m_lock != nullptr; }

QString Session::copyPath() const { return inFolder(m_folder, m_name, CopySuffix); }

std::optional<QString> Session::write(const QString &belongsTo, const QList<QByteArray> &pieces)
{
    // The folder may have been removed meanwhile.
    if (!isActive() || (!QFileInfo(m_folder).isDir() && !QDir().mkpath(m_folder)))
        return QStringLiteral("无法在文件夹“%1”中建立恢复副本").arg(QDir::toNativeSeparators(m_folder));
    // The note first: a copy on disk is never without the right one, as the
    // file a session's copy belongs to changes only once its copy is gone.
    if (m_noted != belongsTo) {
        QString reason;
        if (!ini::writeFileSection(inFolder(m_folder, m_name, NoteSuffix), noteSection(),
                                   {{noteKey(), belongsTo}}, &reason))
            return reason;
        m_noted = belongsTo;
    }
    if (const auto failure = safesave::replaceFile(copyPath(), pieces))
        return failure->reason;
    return std::nullopt;
}

void Session::remove()
{
    if (!isActive())
        return;
    removeCopyAndNote(m_folder, m_name);
    m_noted.reset();
}

void Session::takeOver(const QString &name, std::unique_ptr<QLockFile> lock)
{
    m_lock = std::move(lock); // our own lock goes, and its file with it
    m_name = name;
}

Leftover::Leftover(QString folder, QString name, std::unique_ptr<QLockFile> lock)
    : m_folder(std::move(folder)), m_name(std::move(name)), m_lock(std::move(lock))
{
    m_belongsTo = ini::readFileSection(inFolder(m_folder, m_name, NoteSuffix), noteSection())
                      .value(noteKey().toLower());
    m_written = QFileInfo(copyPath()).lastModified();
}

Leftover::~Leftover() = default;
Leftover::Leftover(Leftover &&) noexcept = default;
Leftover &Leftover::operator=(Leftover &&) noexcept = default;

QString Leftover::copyPath() const { return inFolder(m_folder, m_name, CopySuffix); }

void Leftover::discard()
{
    removeCopyAndNote(m_folder, m_name);
    m_lock.reset();
}

std::optional<QString> Leftover::setAside()
{
    QString aside = copyPath() + AsideSuffix;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = copyPath() + QStringLiteral(".%1").arg(n) + AsideSuffix;
    if (!QFile::rename(copyPath(), aside))
        return std::nullopt;
    QFile::remove(inFolder(m_folder, m_name, NoteSuffix));
    m_lock.reset();
    return aside;
}

void Leftover::continueIn(Session &session)
{
    session.m_folder = m_folder;
    session.takeOver(m_name, std::move(m_lock));
    session.m_noted = m_belongsTo;
}

std::vector<Leftover> findLeftovers(const QString &folder)
{
    std::vector<Leftover> found;
    const QDir dir(folder);
    const QStringList copies = dir.entryList({QStringLiteral("*") + CopySuffix}, QDir::Files, QDir::Name);
    for (const QString &file : copies) {
        const QString name = file.chopped(CopySuffix.size());
        if (std::unique_ptr<QLockFile> lock = tryLock(folder, name))
            found.emplace_back(folder, name, std::move(lock));
    }
    // Editors that ended badly with nothing to keep leave a lock, and at
    // times a note, without a copy: both go once nobody holds the lock.
    for (const QString &file : dir.entryList({QStringLiteral("*") + LockSuffix}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(LockSuffix.size());
        if (copies.contains(name + CopySuffix))
            continue;
        if (std::unique_ptr<QLockFile> lock = tryLock(folder, name))
            QFile::remove(inFolder(folder, name, NoteSuffix));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Leftover &a, const Leftover &b) { return a.written() > b.written(); });
    return found;
}

} // namespace recovery
