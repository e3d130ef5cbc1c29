// Saves that Windows itself refuses, on a real Windows file system (or
// Wine's): a read-only file, a file another program holds open without
// letting it be deleted or replaced, a folder where the file should be, a
// folder named in Chinese, and a full disk where one is at hand. The old
// file stays byte for byte, the user is told why, the table is as it was,
// and no temporary file is left beside the target.
#include "calc/Calc.h"
#include "core/format/ProjectFile.h"
#include "core/table/ProgramTable.h"
#include "mainwindow/ProjectActions.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "SaveFaultCase.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

using testing::answerNextBox;
using testing::manyRows;
using testing::Project;
using testing::Settings;
using testing::warningStart;
using testing::contentsOf;
using testing::SeenBox;
using testing::writeFile;

namespace {

enum Fault { ReadOnlyFile, HeldOpen, TargetIsFolder, FullDisk };
using Target = testing::SaveTarget;

QString systemText(DWORD error) { return qt_error_string(int(error)); }

std::wstring native(const QString &path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The file open in "another program": reading and writing shared, deleting
// and renaming over it not, as an editor or a virus scanner may hold it.
struct HeldFile
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    explicit HeldFile(const QString &path)
        : handle(CreateFileW(native(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldFile()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;
};

// A folder on a small disk, when the test's runner has one (under Wine, a
// drive on a small file system); the test fills it to the last byte.
QString smallDiskFolder() { return qEnvironmentVariable("CORVANE_SMALL_DISK_FOLDER"); }

void fillTheDisk(QFile &filler)
{
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    for (qint64 size = 1 << 16; size > 0; size /= 4) {
        const QByteArray block(size, 'x');
        while (filler.write(block) == size) {
        }
    }
}

} // namespace

class TestWindowsFaults : public QObject
{
    Q_OBJECT

private slots:
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("reason");
        QTest::addColumn<QString>("folderName");
        const QString work = QStringLiteral("work");
        const QString chinese = QStringLiteral("运动控制 工程");
        const struct
        {
            const char *name;
            Fault fault;
            QString project;
            QString settings;
        } faults[] = {
            {"read-only file", ReadOnlyFile, QStringLiteral("无法创建文件"), QStringLiteral("原有的文件是只读的")},
            {"held open without delete sharing", HeldOpen, QStringLiteral("无法完成保存"),
             systemText(ERROR_SHARING_VIOLATION)},
            {"target is a folder", TargetIsFolder, QStringLiteral("这是一个文件夹"), QStringLiteral("这是一个文件夹")},
            {"full disk", FullDisk, QStringLiteral("写入文件时出错"), systemText(ERROR_DISK_FULL)},
        };
        for (const auto &f : faults) {
            const QStringList projectReason = f.fault == ReadOnlyFile || f.fault == TargetIsFolder
                ? QStringList{f.project}
                : QStringList{f.project, f.settings};
            for (const QString &folder : {work, chinese}) {
                const char *where = folder == work ? "" : ", folder named in Chinese";
                QTest::addRow("project: %s%s", f.name, where) << int(Project) << int(f.fault) << projectReason << folder;
                QTest::addRow("settings: %s%s", f.name, where)
                    << int(Settings) << int(f.fault) << QStringList{f.settings} << folder;
            }
        }
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(int, target);
        QFETCH(int, fault);
        QFETCH(QStringList, reason);
        QFETCH(QString, folderName);
        if (fault == FullDisk && smallDiskFolder().isEmpty())
            QSKIP("no small disk to fill at hand (CORVANE_SMALL_DISK_FOLDER)");
        QTemporaryDir scratch(fault == FullDisk ? smallDiskFolder() + QStringLiteral("/XXXXXX") : QString());
        QVERIFY(scratch.isValid());
        const QString folder = scratch.filePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + (target == Project ? QStringLiteral("/prog.bvx") : QStringLiteral("/Corvane3.ini"));
        const QByteArray oldBytes = target == Project
            ? ProjectFile::write(manyRows().mid(0, 3))
            : QByteArray("; kept by hand\r\n[Other]\r\nk=v\r\n[CalcFrm_Properties]\r\nedt_Calc.Text=12\r\n");
        if (fault == TargetIsFolder) {
            QVERIFY(QDir().mkpath(path));
            writeFile(path + QStringLiteral("/inside"), oldBytes);
        } else {
            writeFile(path, oldBytes);
        }
        if (fault == ReadOnlyFile)
            QVERIFY(SetFileAttributesW(native(path).c_str(), FILE_ATTRIBUTE_READONLY));
        std::unique_ptr<HeldFile> held;
        if (fault == HeldOpen) {
            held = std::make_unique<HeldFile>(path);
            QVERIFY(held->handle != INVALID_HANDLE_VALUE);
        }

        QFile filler(folder + QStringLiteral("/filler"));
        if (fault == FullDisk)
            fillTheDisk(filler);

        ProgramTable table;
        table.replaceAll(manyRows());
        table.setCurrent(7);
        TCalcFrm *calc = target == Settings ? new TCalcFrm(nullptr, path) : nullptr;
        if (calc)
            calc->edt_Calc->setText(QString(200, QLatin1Char('9')));
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        bool saved = false;
        if (calc)
            delete calc; // writes the settings; returns once the warning is answered
        else
            saved = saveProjectFile(nullptr, table, path);
        held.reset();
        filler.remove();
        if (fault == ReadOnlyFile)
            SetFileAttributesW(native(path).c_str(), FILE_ATTRIBUTE_NORMAL);

        QVERIFY(!saved);
        QVERIFY(seen.shown);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QVERIFY2(seen.text.startsWith(warningStart(Target(target), path)), qPrintable(seen.text));
        for (const QString &part : reason)
            QVERIFY2(seen.text.contains(part), qPrintable(seen.text + QStringLiteral(" / ") + part));
        QCOMPARE(table.rows(), manyRows());
        QCOMPARE(table.RecNo(), 7);
        if (fault == TargetIsFolder) {
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(contentsOf(path + QStringLiteral("/inside")), oldBytes);
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        } else {
            QCOMPARE(contentsOf(path), oldBytes);
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList{QFileInfo(path).fileName()});
        }
    }

    // The same folders take a save when nothing is in the way: the Chinese
    // name reaches the system whole.
    void saveInAFolderNamedInChinese()
    {
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("运动控制 工程"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/程序一.bvx");
        ProgramTable table;
        table.replaceAll(manyRows());
        QVERIFY(saveProjectFile(nullptr, table, path));
        QCOMPARE(contentsOf(path), ProjectFile::write(manyRows()));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"程序一.bvx"});
    }
};

QTEST_MAIN(TestWindowsFaults)
#include "tst_windowsfaults.moc"
