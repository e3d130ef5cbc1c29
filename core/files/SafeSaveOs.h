#pragma once

#include <QString>

// The two calls of a safe save that Qt does not offer, one implementation
// per system in SafeSaveOs.cpp. Each returns an empty string on success and
// the system's reason otherwise.
namespace safesave::os {

// Pushes the file's written bytes through to the disk. FD is what
// QFile::handle() gives (on Windows a C runtime descriptor over the handle).
QString syncToDisk(int fd);

// Renames FROM over TO in one step, replacing TO when it exists.
QString renameOver(const QString &from, const QString &to);

} // namespace safesave::os
