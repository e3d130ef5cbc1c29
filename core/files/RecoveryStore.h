#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// The recovery copies of the editors that run on this account, in one
// folder of the user's own data (never beside a project file). Each running
// editor is a session with a name of its own: NAME.bvx is its copy of the
// program, NAME.ini notes which project file the copy belongs to, and
// NAME.lock is held for as long as the editor runs. A copy whose lock no
// running editor holds was left by an editor that did not end cleanly.
// Files only: what the bytes mean is the project format's business.
namespace recovery {

// The session of one running editor. Its lock is taken when it is made;
// its files are written and removed by one thread at a time.
class Session
{
public:
    explicit Session(const QString &folder);
    ~Session(); // lets go of the lock; the copy stays (see remove())
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // False when the folder cannot be made or the lock cannot be taken:
    // then nothing is written and write() says why.
    bool isActive() const;
    QString copyPath() const;

    // Writes the copy through the safe save, after noting BELONGSTO (the
    // project file's path; empty: never saved) when it changed. The reason
    // in the system's words on failure, nothing on success.
    std::optional<QString> write(const QString &belongsTo, const QList<QByteArray> &pieces);
    // The copy and its note gone: the table is saved, another file opened,
    // or the editor ends cleanly.
    void remove();

private:
    friend class Leftover;
    void takeOver(const QString &name, std::unique_ptr<QLockFile> lock);

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    std::optional<QString> m_noted; // what the note on disk says, once known
};

// A copy left behind by an editor that is no longer running, locked by
// this editor while it decides. Letting go of it (destroying it) leaves
// its files for a later start.
class Leftover
{
public:
    Leftover(QString folder, QString name, std::unique_ptr<QLockFile> lock);
    ~Leftover();
    Leftover(Leftover &&) noexcept;
    Leftover &operator=(Leftover &&) noexcept;

    QString copyPath() const;
    QString belongsTo() const { return m_belongsTo; } // empty: never saved
    QDateTime written() const { return m_written; }

    // Delete the copy and its note (放弃).
    void discard();
    // The copy could not be read: renamed beside itself to a name that no
    // later start offers again. The new path, or nothing when even that
    // failed (the copy then stays as it was).
    std::optional<QString> setAside();
    // The session goes on in this copy's name (恢复): its next write
    // replaces this copy, so the restored program is never without one.
    void continueIn(Session &session);

private:
    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QString m_belongsTo;
    QDateTime m_written;
};

// The copies in FOLDER that no running editor holds, newest first, each
// now locked by this editor.
std::vector<Leftover> findLeftovers(const QString &folder);

} // namespace recovery
