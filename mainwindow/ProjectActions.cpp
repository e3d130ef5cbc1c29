#include "mainwindow/ProjectActions.h"

#include "core/editing/EditFlow.h"
#include "core/editing/Prompts.h"
#include "core/files/SafeSave.h"
#include "core/format/MachineFormat.h"
#include "core/format/ProjectFile.h"
#include "core/record/AppError.h"
#include "core/table/ProgramTable.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ProgressWait.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <new>
#include <optional>

namespace {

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

// Reading the bytes takes this share of an open's progress, the reader the rest.
constexpr double BytesShare = 0.2;

// Asked to stop while the file's bytes were being read.
struct OpenCancelled
{
};

QByteArray readProjectBytes(const QString &path, const ProjectFile::Progress &progress)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw AppError(QStringLiteral("文件不存在"));
    if (info.isDir())
        throw AppError(QStringLiteral("这是一个文件夹，不是工程文件"));
    if (!info.isFile()) // a device or pipe: reading it could block or never end
        throw AppError(QStringLiteral("这不是一个普通文件"));
    if (info.size() > ProjectFile::MaxBytes)
        throw AppError(QStringLiteral("文件太大（%1 字节），不是工程文件").arg(info.size()));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(withSystemReason(QStringLiteral("无法读取文件"), file.errorString()));
    // Read into a buffer with the room past its end that the reader needs,
    // so that it reads in place; one byte more tells that the file grew.
    const qint64 size = info.size();
    QByteArray bytes(size + ProjectFile::ReadPadding, Qt::Uninitialized);
    // In pieces, so that an open the user no longer waits for stops soon.
    constexpr qint64 Piece = 64 * 1024 * 1024;
    qint64 done = 0;
    while (done <= size) {
        const qint64 n = file.read(bytes.data() + done, qMin(Piece, size + 1 - done));
        if (n <= 0)
            break;
        done += n;
        if (progress && !progress(BytesShare * double(done) / double(qMax<qint64>(size, 1))))
            throw OpenCancelled{};
    }
    if (file.error() != QFileDevice::NoError)
        throw AppError(withSystemReason(QStringLiteral("读取文件时出错"), file.errorString()));
    if (done > size)
        throw AppError(QStringLiteral("文件在读取时被改动了"));
    bytes.truncate(done); // keeps the room past the end
    return bytes;
}

void writeProjectBytes(const QString &path, const QList<QByteArray> &pieces)
{
    // What is saved must open again.
    qint64 size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    if (size > ProjectFile::MaxBytes)
        throw AppError(QStringLiteral("工程太大（%1 字节），超过了能打开的 %2 字节，没有保存")
                           .arg(size).arg(ProjectFile::MaxBytes));
    if (QFileInfo(path).isDir())
        throw AppError(QStringLiteral("这是一个文件夹，不能保存为工程文件"));
    const QDir folder = QFileInfo(path).absoluteDir();
    if (!folder.exists())
        throw AppError(QStringLiteral("文件夹“%1”不存在").arg(shownName(folder.path())));
    const std::optional<safesave::Failure> failure = safesave::replaceFile(path, pieces);
    if (!failure)
        return;
    switch (failure->step) {
    case safesave::Failure::Create:
        throw AppError(withSystemReason(QStringLiteral("无法创建文件"), failure->reason));
    case safesave::Failure::Write:
        throw AppError(withSystemReason(QStringLiteral("写入文件时出错"), failure->reason));
    case safesave::Failure::Replace:
        break;
    }
    throw AppError(withSystemReason(QStringLiteral("无法完成保存"), failure->reason));
}

} // namespace

void warnAboutProjectFile(QWidget *owner, const QString &text)
{
    showMessageBox(owner, QMessageBox::Warning, questionCaption(), text, "ProjectFileBox");
}

std::optional<ProjectFile::Project> readProjectParts(QWidget *owner, const QString &path, QString *failure,
                                                 std::chrono::milliseconds progressAfter)
{
    // Read on a thread of its own, the table untouched there: the rows come
    // back whole, only once the whole file proved sound.
    std::optional<ProjectFile::Project> rows;
    failure->clear();
    try {
        const bool done = runWithProgress(
            owner, questionCaption(), QStringLiteral("正在打开工程文件…"),
            [&](const WorkProgress &progress) {
                try {
                    const QByteArray bytes = readProjectBytes(path, progress);
                    rows = ProjectFile::readProject(bytes, [&progress](double part) {
                        return progress(BytesShare + (1 - BytesShare) * part);
                    });
                } catch (const OpenCancelled &) {
                }
            },
            progressAfter);
        if (!done)
            rows.reset();
    } catch (const AppError &e) {
        *failure = e.message();
    } catch (const std::bad_alloc &) {
        // Whatever was read is freed by now, so the box can still be shown.
        *failure = QStringLiteral("文件太大，内存不足，无法打开");
    }
    return rows;
}

bool openProjectFile(QWidget *owner, EditFlow &flow, const QString &path, std::chrono::milliseconds progressAfter)
{
    QString failure;
    std::optional<ProjectFile::Project> rows = readProjectParts(owner, path, &failure, progressAfter);
    if (!failure.isEmpty()) {
        warnAboutProjectFile(owner, QStringLiteral("无法打开工程文件“%1”：\n%2。").arg(shownName(path), failure));
        return false;
    }
    if (!rows)
        return false; // cancelled: the table, its history and the file name as they were
    flow.OpenProject(std::move(rows->rows), std::move(rows->machine));
    return true;
}

bool saveProjectFile(QWidget *owner, const ProgramTable &table, const QString &path)
{
    const bool replacing = QFileInfo(path).isFile();
    try {
        writeProjectBytes(path, ProjectFile::writeTablePieces(table));
    } catch (const AppError &e) {
        QString text = QStringLiteral("无法保存工程文件“%1”：\n%2。").arg(shownName(path), e.message());
        if (replacing)
            text += QStringLiteral("\n原有的文件没有改动。");
        warnAboutProjectFile(owner, text);
        return false;
    }
    return true;
}

bool openProjectWithDialog(QWidget *owner, EditFlow &flow, QString *opened, std::chrono::milliseconds progressAfter)
{
    const QString path = askFileName(owner, kOpenDialog);
    if (path.isEmpty() || !openProjectFile(owner, flow, path, progressAfter))
        return false;
    if (opened)
        *opened = path;
    return true;
}

bool saveProjectWithDialog(QWidget *owner, const ProgramTable &table, QString *saved)
{
    const QString path = askFileName(owner, kSaveDialog);
    if (path.isEmpty() || !saveProjectFile(owner, table, path))
        return false;
    if (saved)
        *saved = path;
    return true;
}
