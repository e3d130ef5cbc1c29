#include "editor/ProjectActions.h"

#include "editor/EditFlow.h"
#include "editor/ProgramTable.h"
#include "editor/ProjectFile.h"
#include "editor/Prompts.h"
#include "model/AppError.h"
#include "model/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <new>
#include <optional>

namespace {

// About 600,000 rows, far beyond any real program. Reading a file takes
// about 19 times its size in memory, so the cap also keeps an open within
// reach of an ordinary machine.
constexpr qint64 MaxProjectBytes = 64LL * 1024 * 1024;

// The two file dialogs differ only here.
struct DialogKind
{
    const char *objectName;
    QFileDialog::AcceptMode acceptMode;
};
const DialogKind kOpenDialog{"dlgOpen1", QFileDialog::AcceptOpen};
const DialogKind kSaveDialog{"dlgSave1", QFileDialog::AcceptSave};

// The file name the user picked, or an empty string on Cancel. The window
// title stays the system's own; the name field starts empty. The save dialog
// asks before replacing a file (Qt's own confirmation); the open dialog does
// not insist that the file exists, so a mistyped name gets our message.
QString askFileName(QWidget *owner, const DialogKind &kind)
{
    QFileDialog dialog(owner);
    dialog.setObjectName(QLatin1String(kind.objectName));
    dialog.setAcceptMode(kind.acceptMode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Bralvix Project (*.bvx)"));
    // The file type list names the type only, without the pattern.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(QStringLiteral("bvx"));
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.value(0);
}

QString shownName(const QString &path) { return QDir::toNativeSeparators(path); }

// The system's reason, after our words for what failed.
QString withSystemReason(const QString &what, const QString &systemText)
{
    return systemText.isEmpty() ? what : QStringLiteral("%1（%2）").arg(what, systemText);
}

QByteArray readProjectBytes(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError(QStringLiteral("文件不存在"));
    if (info.isDir())
        throw AppError(QStringLiteral("这是一个文件夹，不是工程文件"));
    if (!info.isFile()) // a device or pipe: reading it could block or never end
        throw AppError(QStringLiteral("这不是一个普通文件"));
    if (info.size() > MaxProjectBytes)
        throw AppError(QStringLiteral("文件太大（%1 字节），不是工程文件").arg(info.size()));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(withSystemReason(QStringLiteral("无法读取文件"), file.errorString()));
    // Ask for the size the file measured, and one byte more to notice that it
    // grew meanwhile: asking for the cap itself would reserve that much memory
    // on every open.
    QByteArray bytes = file.read(qMin(info.size(), MaxProjectBytes) + 1);
    if (bytes.size() > info.size() && bytes.size() <= MaxProjectBytes)
        bytes += file.read(MaxProjectBytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        throw AppError(withSystemReason(QStringLiteral("读取文件时出错"), file.errorString()));
    if (bytes.size() > MaxProjectBytes)
        throw AppError(QStringLiteral("文件太大，不是工程文件"));
    return bytes;
}

void writeProjectBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes a temporary file beside the target and renames it over
    // the target only when everything was written, so a failure part-way
    // leaves the old file as it was.
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("这是一个文件夹，不能保存为工程文件"));
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists())
        throw AppError(QStringLiteral("文件夹“%1”不存在").arg(shownName(folder.path())));
    QSaveFile file(path);
    // Unbuffered, and the rest written again after a short write, so that a
    // full disk reports the system's own reason rather than a lost one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AppError(withSystemReason(QStringLiteral("无法创建文件"), file.errorString()));
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw AppError(withSystemReason(QStringLiteral("写入文件时出错"), reason));
        }
        done += n;
    }
    if (!file.commit())
        throw AppError(withSystemReason(QStringLiteral("写入文件时出错"), file.errorString()));
}

} // namespace

void warnAboutProjectFile(QWidget *owner, const QString &text)
{
    showMessageBox(owner, QMessageBox::Warning, questionCaption(), text, "ProjectFileBox");
}

bool openProjectFile(QWidget *owner, EditFlow &flow, const QString &path)
{
    QList<ProgramRow> rows;
    std::optional<QString> failure;
    try {
        rows = ProjectFile::read(readProjectBytes(path));
    } catch (const AppError &e) {
        failure = e.message();
    } catch (const std::bad_alloc &) {
        // Whatever was read is freed by now, so the box can still be shown.
        failure = QStringLiteral("文件太大，内存不足，无法打开");
    }
    if (failure) {
        warnAboutProjectFile(owner, QStringLiteral("无法打开工程文件“%1”：\n%2。").arg(shownName(path), *failure));
        return false;
    }
    flow.OpenProject(std::move(rows)); // only once the whole file proved sound
    return true;
}

bool saveProjectFile(QWidget *owner, const ProgramTable &table, const QString &path)
{
    const bool replacing = QFileInfo(path).isFile();
    try {
        writeProjectBytes(path, ProjectFile::writeTable(table));
    } catch (const AppError &e) {
        QString text = QStringLiteral("无法保存工程文件“%1”：\n%2。").arg(shownName(path), e.message());
        if (replacing)
            text += QStringLiteral("\n原有的文件没有改动。");
        warnAboutProjectFile(owner, text);
        return false;
    }
    return true;
}

bool openProjectWithDialog(QWidget *owner, EditFlow &flow)
{
    const QString path = askFileName(owner, kOpenDialog);
    return !path.isEmpty() && openProjectFile(owner, flow, path);
}

bool saveProjectWithDialog(QWidget *owner, const ProgramTable &table)
{
    const QString path = askFileName(owner, kSaveDialog);
    return !path.isEmpty() && saveProjectFile(owner, table, path);
}
