#pragma once

#include <QString>

// Where the calculator's settings file is read from and written to. A copy
// of the program in a folder it may write to (a portable copy, a build
// folder) keeps the file beside the program. An installed copy, whose folder
// it may not write to, keeps the same file in the user's configuration
// folder instead; until that file exists, a readable file beside the program
// gives the first values, and is never written.
struct SettingsFiles
{
    QString readFrom;
    QString writeTo;
    bool inUserConfig = false; // its folder is made when missing
};

// BESIDE_PROGRAM is the file beside the program, IN_USER_CONFIG the one in
// the user's configuration folder.
SettingsFiles chooseSettingsFiles(const QString &besideProgram, const QString &inUserConfig);

// The file of the running program in the user's configuration folder: the
// same name as beside the program.
QString userSettingsFile(const QString &besideProgram);
