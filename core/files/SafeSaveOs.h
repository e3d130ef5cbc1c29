#pragma once

#include <QString>

// The calls of a safe save that Qt does not offer, one implementation per
// system in SafeSaveOs.cpp. Those returning a string give an empty one on
// success and the system's reason otherwise.
namespace safesave::os {

// Pushes the file's written bytes through to the disk. FD is what
// QFile::handle() gives (on Windows a C runtime descriptor over the handle).
QString syncToDisk(int fd);

// Renames FROM over TO in one step, replacing TO when it exists.
QString renameOver(const QString &from, const QString &to);

// Gives the new file NEW_PATH, open as FD, what the file at OLD_PATH is
// beyond its bytes: its mode bits and, where the process may, its owner and
// group; on Windows its attributes (hidden, system, archive, not indexed).
// What the system refuses is left as the new file has it.
void takeOverMetadata(const QString &oldPath, const QString &newPath, int fd);

// PATH with its last part spelt as the file system stores it: on Windows,
// where names compare without regard to case, the existing file's own
// spelling, so that a save keeps it; elsewhere PATH itself.
QString storedName(const QString &path);

// Marks a save's temporary file as in use for as long as the object lives,
// so that another save's clean-up (removeUnheld) leaves it alone. The mark
// does not stop the file from being renamed.
class SaveMark
{
public:
    explicit SaveMark(const QString &path);
    ~SaveMark();
    SaveMark(const SaveMark &) = delete;
    SaveMark &operator=(const SaveMark &) = delete;

private:
    qintptr m_handle;
};

// Removes the file at PATH unless a running save marks it; true when removed.
bool removeUnheld(const QString &path);

} // namespace safesave::os
