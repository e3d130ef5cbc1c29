#pragma once

// What the fault tests of every system share: the program they save and
// the warning's first words, which name the file that could not be saved.

#include "support/CommandRows.h"

#include <QDir>
#include <QList>
#include <QString>

namespace testing {

enum SaveTarget { Project, Settings };

// More rows than one write of the save takes, so a write can fail midway.
inline QList<ProgramRow> manyRows()
{
    QList<ProgramRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows.append(row(5, i % 8, QStringLiteral("[第%1轴][相对移动调整量=%2]").arg(i % 8).arg(i), i));
    return rows;
}

inline QString warningStart(SaveTarget target, const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    return target == Project ? QStringLiteral("无法保存工程文件“%1”").arg(shown)
                             : QStringLiteral("计算器的设置无法保存到文件 %1").arg(shown);
}

} // namespace testing
