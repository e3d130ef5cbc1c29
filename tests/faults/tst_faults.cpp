// Saves that fail at each step of writing, syncing, closing and renaming,
// and opens that fail to read, made to fail by the fault shim loaded into
// this test: the old file stays byte for byte, the user is told why, and the
// table is as it was.
#include "app/Startup.h"
#include "calc/Calc.h"
#include "core/analysis/RowMarks.h"
#include "core/editing/EditFlow.h"
#include "core/files/IniFile.h"
#include "core/files/RecoveryStore.h"
#include "core/files/SafeSave.h"
#include "core/files/SafeSaveOs.h"
#include "core/format/ProjectFile.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "mainwindow/MachineActions.h"
#include "mainwindow/main.h"
#include "mainwindow/PrintListing.h"
#include "mainwindow/ProjectActions.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/Recovery.h"
#include "support/FakeAsker.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "views/PathPreviewFrm.h"
#include "views/PlayerFrm.h"
#include "views/RunTimeFrm.h"
#include "views/TableFollower.h"
#include "SaveFaultCase.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::answerNextBox;
using testing::manyRows;
using testing::Project;
using testing::Settings;
using testing::warningStart;
using testing::contentsOf;
using testing::writeFile;
using testing::SeenBox;

namespace {

// The shim's faults, in its order.
enum Fault { NoFault, FullDisk, ShortWrite, FailSync, FailClose, FailRename, ReadOnlyFolder, ReadOnlyFile,
             Unreadable, FailRead, TargetIsFolder };
using Target = testing::SaveTarget;

using ArmFn = void (*)(int, const char *, long);

ArmFn armFunction() { return reinterpret_cast<ArmFn>(dlsym(RTLD_DEFAULT, "corvane_fault_arm")); }

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A copy of the program with its settings file beside it, and the same
// file's place in the user's configuration folder, not made yet.
struct InstalledCopy
{
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("program"));
    QString beside = program + QStringLiteral("/Corvane3.ini");
    QString inUser = dir.filePath(QStringLiteral("config/Corvane3/Corvane3.ini"));
    QByteArray seed{"[CalcFrm_Properties]\nedt_Div.Text=16\nedt_Calc.Text=7\n"};

    InstalledCopy()
    {
        QDir().mkpath(program);
        writeFile(beside, seed);
    }
};

QString fileName(Target target) { return target == Project ? QStringLiteral("prog.bvx") : QStringLiteral("Corvane3.ini"); }

// Saves to PATH as the user does: the project with the save action, the
// settings as the calculator goes (with "9" typed into its value). A
// warning, if any, is answered and given in SEEN.
bool saveAsUser(Target target, const QString &path, SeenBox *seen = nullptr)
{
    if (seen)
        answerNextBox(QMessageBox::Ok, seen);
    if (target == Settings) {
        auto *calc = new TCalcFrm(nullptr, path);
        calc->edt_Calc->setText(QStringLiteral("9"));
        delete calc;
        return !seen || !seen->shown;
    }
    ProgramTable table;
    table.replaceAll(manyRows().mid(0, 3));
    return saveProjectFile(nullptr, table, path);
}

// What the save wrote into the file at PATH.
bool holdsTheSave(Target target, const QString &path)
{
    const QByteArray bytes = contentsOf(path);
    if (target == Project)
        return bytes == ProjectFile::write(manyRows().mid(0, 3));
    return ini::readSection(bytes, QStringLiteral("CalcFrm_Properties")).value(QStringLiteral("edt_calc.text"))
        == QStringLiteral("9");
}

QStringList hiddenAndOther(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

    ArmFn m_arm = nullptr;

private slots:
    void initTestCase()
    {
        m_arm = armFunction();
        if (!m_arm)
            QSKIP("the fault shim is not loaded (LD_PRELOAD)");
    }
    void cleanup() { m_arm(NoFault, "", 0); }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("reason");
        QTest::addColumn<QString>("folderName");
        const QString work = QStringLiteral("work");
        const struct
        {
            const char *name;
            Fault fault;
            QString project;
            QString system;
        } faults[] = {
            {"full disk", FullDisk, QStringLiteral("写入文件时出错"), systemText(ENOSPC)},
            {"write short after 40 bytes", ShortWrite, QStringLiteral("写入文件时出错"), systemText(ENOSPC)},
            {"fsync fails", FailSync, QStringLiteral("写入文件时出错"), systemText(EIO)},
            {"close fails", FailClose, QStringLiteral("写入文件时出错"), systemText(EDQUOT)},
            {"rename fails", FailRename, QStringLiteral("无法完成保存"), systemText(EXDEV)},
            {"read-only folder", ReadOnlyFolder, QStringLiteral("无法创建文件"), systemText(EACCES)},
            {"read-only file", ReadOnlyFile, QStringLiteral("无法创建文件"), QStringLiteral("原有的文件是只读的")},
            {"target is a folder", TargetIsFolder, QStringLiteral("这是一个文件夹"), systemText(EISDIR)},
        };
        for (const auto &f : faults) {
            QTest::addRow("project: %s", f.name)
                << int(Project) << int(f.fault)
                << (f.fault == TargetIsFolder ? QStringList{f.project} : QStringList{f.project, f.system}) << work;
            QTest::addRow("settings: %s", f.name)
                << int(Settings) << int(f.fault)
                << QStringList{f.fault == TargetIsFolder ? QStringLiteral("这是一个文件夹") : f.system} << work;
        }
        // A folder's name is legal with markup in it; the message shows it as written.
        for (const char *markup : {"<font size=7 color=red>", "<img src=/dev/null>"}) {
            QTest::addRow("project: read-only folder named %s", markup)
                << int(Project) << int(ReadOnlyFolder) << QStringList{systemText(EACCES)} << QString::fromLatin1(markup);
            QTest::addRow("settings: read-only folder named %s", markup)
                << int(Settings) << int(ReadOnlyFolder) << QStringList{systemText(EACCES)} << QString::fromLatin1(markup);
        }
        // Only the settings are read before they are written, to keep the
        // file's other lines: one that cannot be read is left alone.
        QTest::addRow("settings: unreadable file") << int(Settings) << int(Unreadable)
                                                   << QStringList{systemText(EACCES)} << work;
        QTest::addRow("settings: read fails") << int(Settings) << int(FailRead) << QStringList{systemText(EIO)}
                                              << work;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(int, target);
        QFETCH(int, fault);
        QFETCH(QStringList, reason);
        QFETCH(QString, folderName);
        QTemporaryDir dir;
        const QString folder = dir.filePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + (target == Project ? QStringLiteral("/prog.bvx") : QStringLiteral("/Corvane3.ini"));
        const QByteArray oldBytes = target == Project
            ? ProjectFile::write(manyRows().mid(0, 3))
            : QByteArray("; kept by hand\n[Other]\nk=v\n[CalcFrm_Properties]\nedt_Calc.Text=12\n");
        if (fault == TargetIsFolder) {
            QVERIFY(QDir().mkpath(path));
            writeFile(path + QStringLiteral("/inside"), oldBytes);
        } else {
            writeFile(path, oldBytes);
        }

        ProgramTable table;
        table.replaceAll(manyRows());
        table.setCurrent(7);
        TCalcFrm *calc = target == Settings ? new TCalcFrm(nullptr, path) : nullptr;
        if (calc)
            calc->edt_Calc->setText(QString(200, QLatin1Char('9'))); // more than a short write lets through

        if (fault != TargetIsFolder)
            m_arm(fault, qPrintable(fault == ReadOnlyFile || fault == Unreadable ? path : folder), 40);
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        bool saved = false;
        if (calc)
            delete calc; // writes the settings; returns once the warning is answered
        else
            saved = saveProjectFile(nullptr, table, path);
        m_arm(NoFault, "", 0);

        QVERIFY(!saved);
        QVERIFY(seen.shown);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.format, Qt::PlainText);
        QVERIFY2(seen.text.startsWith(warningStart(Target(target), path)), qPrintable(seen.text));
        for (const QString &part : reason)
            QVERIFY2(seen.text.contains(part), qPrintable(seen.text + QStringLiteral(" / ") + part));
        QCOMPARE(table.rows(), manyRows());
        QCOMPARE(table.RecNo(), 7);
        if (fault == TargetIsFolder) {
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(contentsOf(path + QStringLiteral("/inside")), oldBytes);
        } else {
            QCOMPARE(contentsOf(path), oldBytes);
            // No temporary file is left behind either.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
        }
    }

    // An open whose file cannot be opened or read says why and leaves the
    // table as it was.
    void failedOpenKeepsTheTable_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QStringList>("reason");
        QTest::addColumn<QString>("folderName");
        QTest::newRow("unreadable file") << int(Unreadable)
                                         << QStringList{QStringLiteral("无法读取文件"), systemText(EACCES)} << QString();
        QTest::newRow("read fails") << int(FailRead)
                                    << QStringList{QStringLiteral("读取文件时出错"), systemText(EIO)} << QString();
        QTest::newRow("missing file in a folder named <img src=/dev/null>")
            << int(NoFault) << QStringList{QStringLiteral("文件不存在")} << QStringLiteral("<img src=/dev/null>");
    }
    void failedOpenKeepsTheTable()
    {
        QFETCH(int, fault);
        QFETCH(QStringList, reason);
        QFETCH(QString, folderName);
        QTemporaryDir dir;
        const QString path = dir.filePath(folderName.isEmpty() ? QStringLiteral("prog.bvx") : folderName + QStringLiteral("/prog.bvx"));
        if (folderName.isEmpty())
            writeFile(path, ProjectFile::write(manyRows()));
        else
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QList<ProgramRow> before = manyRows().mid(0, 3);
        ProgramTable table;
        table.replaceAll(before);
        table.setCurrent(1);
        testing::FakeAsker yes;
        EditFlow flow(table, {}, yes);

        m_arm(fault, qPrintable(path), 0);
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        const bool opened = openProjectFile(nullptr, flow, path);
        m_arm(NoFault, "", 0);

        QVERIFY(!opened);
        QVERIFY(seen.shown);
        QCOMPARE(seen.format, Qt::PlainText);
        QVERIFY2(seen.text.startsWith(QStringLiteral("无法打开工程文件“%1”").arg(QDir::toNativeSeparators(path))),
                 qPrintable(seen.text));
        for (const QString &part : reason)
            QVERIFY2(seen.text.contains(part), qPrintable(seen.text + QStringLiteral(" / ") + part));
        QCOMPARE(table.rows(), before);
        QCOMPARE(table.RecNo(), 1);
    }

    // An installed copy, whose folder cannot be written: the settings go to
    // the user's folder, seeded once from the file beside the program,
    // which is never written.
    void readOnlyProgramFolderKeepsSettingsInTheUserFolder()
    {
        const InstalledCopy copy;
        const QString &beside = copy.beside, &inUser = copy.inUser;
        m_arm(ReadOnlyFolder, qPrintable(copy.program), 0);
        const SettingsFiles first = chooseSettingsFiles(beside, inUser);
        QCOMPARE(first.readFrom, beside);
        QCOMPARE(first.writeTo, inUser);
        {
            TCalcFrm calc(nullptr, first);
            QCOMPARE(calc.edt_Div->text(), QStringLiteral("16"));
            calc.edt_Calc->setText(QStringLiteral("9"));
        } // saved without a warning: none is answered here
        const SettingsFiles second = chooseSettingsFiles(beside, inUser);
        m_arm(NoFault, "", 0);
        QCOMPARE(second.readFrom, inUser);
        {
            TCalcFrm calc(nullptr, second);
            QCOMPARE(calc.edt_Div->text(), QStringLiteral("16"));
            QCOMPARE(calc.edt_Calc->text(), QStringLiteral("9"));
        }
        QCOMPARE(contentsOf(beside), copy.seed);

        // Where the folder can be written, the file beside the program is used.
        const SettingsFiles portable = chooseSettingsFiles(beside, inUser);
        QCOMPARE(portable.readFrom, beside);
        QCOMPARE(portable.writeTo, beside);
    }

    // Where neither folder can be written, the exit warns, naming the file
    // in the user's folder, and the file beside the program stays.
    void neitherFolderWritableWarnsAtExit()
    {
        const InstalledCopy copy;
        m_arm(ReadOnlyFolder, qPrintable(copy.dir.path()), 0);
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        {
            TCalcFrm calc(nullptr, chooseSettingsFiles(copy.beside, copy.inUser));
            QCOMPARE(calc.edt_Calc->text(), QStringLiteral("7"));
            calc.edt_Calc->setText(QStringLiteral("9"));
        } // the warning is answered as the calculator goes
        m_arm(NoFault, "", 0);

        QVERIFY(seen.shown);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QVERIFY2(seen.text.startsWith(QStringLiteral("计算器的设置无法保存到文件 %1")
                                          .arg(QDir::toNativeSeparators(copy.inUser))),
                 qPrintable(seen.text));
        QCOMPARE(contentsOf(copy.beside), copy.seed);
        QVERIFY(!QFileInfo::exists(copy.inUser));
    }

    // A save keeps what the file was: a link stays a link and the file it
    // names gets the new bytes (in its own folder, on its own file system;
    // a dangling link's file is made); a file keeps its mode and owner.
    void saveKeepsWhatTheFileWas_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("kind");
        for (const Target target : {Project, Settings}) {
            const char *t = target == Project ? "project" : "settings";
            for (const char *kind : {"link in the same folder", "link to another file system", "dangling link",
                                     "mode 2754", "root saves a user's 0440 file"})
                QTest::addRow("%s: %s", t, kind) << int(target) << QString::fromLatin1(kind);
        }
    }
    void saveKeepsWhatTheFileWas()
    {
        QFETCH(int, target);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName(Target(target)));
        const QByteArray oldBytes("[Other]\nk=v\n");
        std::unique_ptr<QTemporaryDir> elsewhere;
        QString file = path; // what the link names
        if (kind.contains(QLatin1String("link"))) {
            if (kind.contains(QLatin1String("file system"))) {
                elsewhere = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/corvane-XXXXXX"));
                if (!elsewhere->isValid() || QStorageInfo(elsewhere->path()).device() == QStorageInfo(dir.path()).device())
                    QSKIP("no second file system to link to");
                file = elsewhere->filePath(QStringLiteral("target"));
            } else {
                QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("real"))));
                file = dir.filePath(QStringLiteral("real/target"));
            }
            if (!kind.startsWith(QLatin1String("dangling")))
                writeFile(file, oldBytes);
            // Relative where it can be, as a user's link often is.
            QVERIFY(QFile::link(elsewhere ? file : QStringLiteral("real/target"), path));
        } else {
            writeFile(path, oldBytes);
        }
        struct stat before{};
        if (kind.startsWith(QLatin1String("mode"))) {
            QCOMPARE(::chmod(qPrintable(path), 02754), 0);
        } else if (kind.startsWith(QLatin1String("root"))) {
            if (::geteuid() != 0)
                QSKIP("only root may give a file to another user");
            QCOMPARE(::chown(qPrintable(path), 65534, 65534), 0);
            QCOMPARE(::chmod(qPrintable(path), 0440), 0);
        }
        QCOMPARE(::stat(qPrintable(file), &before), kind.startsWith(QLatin1String("dangling")) ? -1 : 0);

        QVERIFY(saveAsUser(Target(target), path));

        QVERIFY(holdsTheSave(Target(target), file));
        if (file != path) {
            QVERIFY(QFileInfo(path).isSymbolicLink());
            QCOMPARE(QFileInfo(path).symLinkTarget(), file);
            QCOMPARE(hiddenAndOther(QFileInfo(file).path()), QStringList{QStringLiteral("target")});
        } else {
            struct stat after{};
            QCOMPARE(::stat(qPrintable(path), &after), 0);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_uid, before.st_uid);
            QCOMPARE(after.st_gid, before.st_gid);
        }
        QVERIFY(hiddenAndOther(dir.path()).contains(fileName(Target(target))));
        QCOMPARE(hiddenAndOther(dir.path()).size(), 1);
    }

    // A settings file that is no settings file (a pipe would make the start
    // wait for ever, a device never end) is not read: the calculator starts
    // with its defaults, and the exit leaves the file alone and says why.
    void unusableSettingsFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("这不是普通文件（可能是管道或设备），不是设置文件");
        QTest::newRow("a pipe") << QStringLiteral("fifo") << notRegular;
        QTest::newRow("a link to /dev/zero") << QStringLiteral("/dev/zero") << notRegular;
        QTest::newRow("a link to /dev/null") << QStringLiteral("/dev/null") << notRegular;
        QTest::newRow("larger than 1 MiB") << QStringLiteral("large") << QStringLiteral("文件大于 1 MiB，不是设置文件");
        QTest::newRow("NUL bytes, no UTF-16") << QStringLiteral("nul")
                                              << QStringLiteral("文件中有空字节，不是能识别的文本，未改动");
    }
    void unusableSettingsFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Corvane3.ini"));
        QByteArray bytes("[CalcFrm_Properties]\nedt_Div.Text=16\nedt_Calc.Text=7\n");
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(qPrintable(path), 0600), 0);
        else if (kind.startsWith(QLatin1Char('/')))
            QVERIFY(QFile::link(kind, path));
        else
            writeFile(path, bytes += kind == QLatin1String("large") ? QByteArray(ini::MaxFileSize, ';')
                                                                     : QByteArray("\0\0\0x", 4));

        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        {
            TCalcFrm calc(nullptr, path);
            QCOMPARE(calc.edt_Div->text(), QStringLiteral("8"));
            QCOMPARE(calc.edt_Calc->text(), QStringLiteral("1"));
        }
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("计算器的设置无法保存到文件 %1：%2").arg(QDir::toNativeSeparators(path), reason));
        if (kind == QLatin1String("fifo")) {
            struct stat st{};
            QVERIFY(::lstat(qPrintable(path), &st) == 0 && S_ISFIFO(st.st_mode));
        } else if (kind.startsWith(QLatin1Char('/'))) {
            QCOMPARE(QFileInfo(path).symLinkTarget(), kind);
            QVERIFY(QFileInfo(kind).exists() && !QFileInfo(kind).isFile());
        } else {
            QCOMPARE(contentsOf(path), bytes);
        }
        QCOMPARE(hiddenAndOther(dir.path()).size(), 1);
    }

    // A project saved through a link to a device replaces neither.
    void saveRefusesToReplaceADevice()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prog.bvx"));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        SeenBox seen;
        QVERIFY(!saveAsUser(Project, path, &seen));
        QVERIFY2(seen.text.contains(QStringLiteral("原有的不是普通文件")), qPrintable(seen.text));
        QVERIFY(QFileInfo(path).isSymbolicLink());
        struct stat st{};
        QVERIFY(::stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode));
    }

    // Links that go round are no file to save to; the link stays.
    void circularLinksAreRefused()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("prog.bvx")), b = dir.filePath(QStringLiteral("b"));
        QVERIFY(QFile::link(b, a) && QFile::link(a, b));
        SeenBox seen;
        QVERIFY(!saveAsUser(Project, a, &seen));
        QVERIFY2(seen.text.contains(QStringLiteral("符号链接一层指向一层")), qPrintable(seen.text));
        QVERIFY(QFileInfo(a).isSymbolicLink() && QFileInfo(b).isSymbolicLink());
    }

    // The temporary files that stopped saves left beside a file are removed
    // by its next save: those of its own name that are old enough and that
    // no running save marks. Nothing else is touched.
    void saveRemovesStrayTemporaryFiles_data()
    {
        QTest::addColumn<int>("target");
        QTest::newRow("project") << int(Project);
        QTest::newRow("settings") << int(Settings);
    }
    void saveRemovesStrayTemporaryFiles()
    {
        QFETCH(int, target);
        QTemporaryDir dir;
        const QString name = fileName(Target(target));
        const QString path = dir.filePath(name);
        writeFile(path, "[Other]\nk=v\n");
        const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-safesave::MinStrayAgeSeconds - 5);
        auto plant = [&](const QString &stray, bool aged) {
            writeFile(dir.filePath(stray), QByteArray(4096, 'x'));
            if (aged) {
                QFile f(dir.filePath(stray));
                QVERIFY(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
            }
        };
        const QString dot = QLatin1Char('.') + name + QLatin1Char('.');
        plant(dot + QStringLiteral("1k9z3q.tmp"), true);  // a killed save's
        plant(dot + QStringLiteral("0.tmp"), true);       // another
        plant(dot + QStringLiteral("a2b3.tmp"), false);   // just made
        plant(dot + QStringLiteral("held.tmp"), true);    // a running save's
        plant(dot + QStringLiteral("Upper.tmp"), true);   // not of our making
        plant(dot + QStringLiteral("a.b.tmp"), true);
        plant(dot + QStringLiteral("tmp"), true);
        plant(QStringLiteral(".other.bvx.1k9z3q.tmp"), true);
        const safesave::os::SaveMark running(dir.filePath(dot + QStringLiteral("held.tmp")));

        QVERIFY(saveAsUser(Target(target), path));

        QVERIFY(holdsTheSave(Target(target), path));
        QStringList left = {name, dot + QStringLiteral("a2b3.tmp"), dot + QStringLiteral("held.tmp"),
                            dot + QStringLiteral("Upper.tmp"), dot + QStringLiteral("a.b.tmp"),
                            dot + QStringLiteral("tmp"), QStringLiteral(".other.bvx.1k9z3q.tmp")};
        left.sort();
        QCOMPARE(hiddenAndOther(dir.path()), left);
    }

    // Without a fault the same steps replace the file.
    // A recovery copy that cannot be written: the status bar says so once,
    // however many writes fail after it, the last good copy stays as it was,
    // and the message goes once a write works again.
    void failedRecoveryWriteSaysSoOnce_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("error");
        QTest::addColumn<long>("after");
        QTest::newRow("full disk") << int(FullDisk) << ENOSPC << 0L;
        QTest::newRow("folder not writable") << int(ReadOnlyFolder) << EACCES << 0L;
        QTest::newRow("write short after 40 bytes") << int(ShortWrite) << ENOSPC << 40L;
        QTest::newRow("fsync fails") << int(FailSync) << EIO << 0L;
        QTest::newRow("rename fails") << int(FailRename) << EXDEV << 0L;
    }
    void failedRecoveryWriteSaysSoOnce()
    {
        QFETCH(int, fault);
        QFETCH(int, error);
        QFETCH(long, after);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        StartedForms forms = createForms(dir.filePath(QStringLiteral("calc.ini")));
        TMainFrm &main = *forms.main;
        main.startRecovery(folder);
        RecoveryCopies *copies = main.recovery();
        copies->setDelays(std::chrono::minutes(1), std::chrono::minutes(1)); // written when told here
        QSignalSpy written(copies, &RecoveryCopies::written);
        QSignalSpy said(main.rzbar_Main, &QStatusBar::messageChanged);
        enum Outcome { NoWrite, Failed, Written };
        const auto writeAfterAnEdit = [&](int i) {
            main.flow().PasteRows({manyRows().at(i)}, false);
            copies->writeSoon();
            if (!written.wait(5000) || written.size() != i + 1)
                return NoWrite;
            return written.last().first().toBool() ? Written : Failed;
        };
        QCOMPARE(writeAfterAnEdit(0), Written);
        const QByteArray good = contentsOf(copies->copyPath());
        QVERIFY(!good.isEmpty());

        m_arm(fault, qPrintable(folder), after);
        QCOMPARE(writeAfterAnEdit(1), Failed);
        QCOMPARE(said.size(), 1);
        const QString message = main.rzbar_Main->currentMessage();
        QVERIFY2(message.startsWith(QStringLiteral("未能写入恢复副本（")) && message.contains(systemText(error)),
                 qPrintable(message));
        QCOMPARE(writeAfterAnEdit(2), Failed);
        QCOMPARE(said.size(), 1);
        QCOMPARE(main.rzbar_Main->currentMessage(), message);
        QStatusTipEvent hover{QString()}; // a menu entry passed over clears the bar's message
        QApplication::sendEvent(&main, &hover);
        QCOMPARE(main.rzbar_Main->currentMessage(), message);
        m_arm(NoFault, "", 0);
        QCOMPARE(contentsOf(copies->copyPath()), good);

        QCOMPARE(writeAfterAnEdit(3), Written);
        QCOMPARE(main.rzbar_Main->currentMessage(), QString());
        QCOMPARE(said.last().first().toString(), QString());
        QCOMPARE(ProjectFile::read(contentsOf(copies->copyPath())), main.document().Mem_Main().rows());
        const QStringList left = hiddenAndOther(folder);
        QCOMPARE(left.size(), 3); // the copy, its note and its lock; no stray temporary file
    }

    // A PDF export that fails on the way to the disk says why and leaves
    // the file it would have replaced as it was, with nothing beside it.
    void failedPdfExportKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("error");
        QTest::newRow("full disk") << int(FullDisk) << ENOSPC;
        QTest::newRow("write short") << int(ShortWrite) << ENOSPC;
        QTest::newRow("fsync fails") << int(FailSync) << EIO;
        QTest::newRow("rename fails") << int(FailRename) << EXDEV;
        QTest::newRow("folder not writable") << int(ReadOnlyFolder) << EACCES;
    }
    void failedPdfExportKeepsTheOldFile()
    {
        QFETCH(int, fault);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("export"));
        QVERIFY(QDir().mkpath(folder));
        const QString pdf = folder + QStringLiteral("/清单.pdf");
        writeFile(pdf, "the old file");
        StartedForms forms = createForms(dir.filePath(QStringLiteral("calc.ini")));
        TMainFrm &main = *forms.main;
        main.flow().PasteRows(manyRows().mid(0, 40), false);

        m_arm(fault, qPrintable(folder), 40);
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        const bool exported = main.listingPrint()->exportPdfTo(pdf);
        m_arm(NoFault, "", 0);

        QVERIFY(!exported);
        QVERIFY(seen.shown);
        QVERIFY2(seen.text.startsWith(QStringLiteral("无法写入文件“%1”：").arg(QDir::toNativeSeparators(pdf)))
                     && seen.text.contains(systemText(error)),
                 qPrintable(seen.text));
        QCOMPARE(contentsOf(pdf), QByteArray("the old file"));
        QCOMPARE(hiddenAndOther(folder), QStringList{QFileInfo(pdf).fileName()});
    }

    // The main window's own lines in the settings file, the recent files
    // and the unit column, written as the calculator's are: a failed write
    // says why and leaves the file as it was.
    void failedWindowSettingsKeepTheOldFile_data()
    {
        QTest::addColumn<bool>("recent");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("error");
        for (const bool recent : {true, false}) {
            const char *what = recent ? "recent files" : "unit column";
            QTest::addRow("%s: full disk", what) << recent << int(FullDisk) << ENOSPC;
            QTest::addRow("%s: fsync fails", what) << recent << int(FailSync) << EIO;
            QTest::addRow("%s: folder not writable", what) << recent << int(ReadOnlyFolder) << EACCES;
        }
    }
    void failedWindowSettingsKeepTheOldFile()
    {
        QFETCH(bool, recent);
        QFETCH(int, fault);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("settings"));
        QVERIFY(QDir().mkpath(folder));
        const QString ini = folder + QStringLiteral("/Corvane3.ini");
        const QByteArray oldBytes("; kept by hand\n[Other]\nk=v\n");
        writeFile(ini, oldBytes);
        StartedForms forms = createForms(ini);
        TMainFrm &main = *forms.main;

        m_arm(fault, qPrintable(folder), 40);
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        if (recent) {
            main.recentFiles()->add(dir.filePath(QStringLiteral("prog.bvx")));
            main.recentFiles()->keep();
        } else {
            main.machineActions()->act_UnitColumn->toggle();
        }
        m_arm(NoFault, "", 0);

        QVERIFY(seen.shown);
        const QString shown = QDir::toNativeSeparators(ini);
        QVERIFY2(seen.text.startsWith(recent ? QStringLiteral("最近打开的文件列表无法保存到文件 %1：").arg(shown)
                                             : QStringLiteral("无法保存设置到文件“%1”：").arg(shown))
                     && seen.text.contains(systemText(error)),
                 qPrintable(seen.text));
        QCOMPARE(contentsOf(ini), oldBytes);
        QCOMPARE(hiddenAndOther(folder), QStringList{QFileInfo(ini).fileName()});
    }

    // The files of a recovery session beside its copy: a lock that cannot
    // be made leaves the session writing nothing, and a note that cannot be
    // rewritten leaves the old copy with the old note that belongs to it.
    void recoveryLockAndNoteFailuresKeepWhatIsThere_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("error");
        QTest::addColumn<long>("after");
        QTest::newRow("full disk") << int(FullDisk) << ENOSPC << 0L;
        QTest::newRow("write short after 4 bytes") << int(ShortWrite) << ENOSPC << 4L;
        QTest::newRow("fsync fails") << int(FailSync) << EIO << 0L;
        QTest::newRow("rename fails") << int(FailRename) << EXDEV << 0L;
    }
    void recoveryLockAndNoteFailuresKeepWhatIsThere()
    {
        QFETCH(int, fault);
        QFETCH(int, error);
        QFETCH(long, after);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("recovery"));
        const QString first = dir.filePath(QStringLiteral("first.bvx"));
        const QByteArray good = ProjectFile::write(manyRows().mid(0, 3));

        {
            QVERIFY(QDir().mkpath(folder));
            m_arm(ReadOnlyFolder, qPrintable(folder), 0);
            recovery::Session locked(folder);
            const std::optional<QString> refused = locked.write(first, {good});
            m_arm(NoFault, "", 0);
            QVERIFY(!locked.isActive());
            QVERIFY(refused && refused->contains(QDir::toNativeSeparators(folder)));
            QCOMPARE(hiddenAndOther(folder), QStringList());
        }

        {
            recovery::Session session(folder);
            QVERIFY(session.isActive());
            const std::optional<QString> written = session.write(first, {good});
            QVERIFY2(!written, qPrintable(written.value_or(QString())));
            const QStringList files = hiddenAndOther(folder);
            QCOMPARE(files.size(), 3); // the copy, its note and its lock

            m_arm(fault, qPrintable(folder), after);
            const std::optional<QString> failed
                = session.write(dir.filePath(QStringLiteral("second.bvx")), {QByteArray("newer")});
            m_arm(NoFault, "", 0);
            QVERIFY2(failed && failed->contains(systemText(error)), qPrintable(failed.value_or(QString())));
            QCOMPARE(contentsOf(session.copyPath()), good);
            QCOMPARE(hiddenAndOther(folder), files);
        } // lets go of its lock and leaves its copy, as an editor that did not end cleanly
        // The next start finds the copy with the note it was written under.
        const std::vector<recovery::Leftover> left = recovery::findLeftovers(folder);
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left.front().belongsTo(), first);
    }

    // An export whose write fails says why, and the file it would have
    // replaced stays byte for byte, with no temporary file beside it.
    void failedExportKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("fault");
        const struct
        {
            const char *name;
            Fault fault;
        } faults[] = {{"full disk", FullDisk}, {"write short after 40 bytes", ShortWrite},
                      {"fsync fails", FailSync}, {"rename fails", FailRename}};
        for (const char *what : {"player.csv", "player.png", "player.svg", "runtime.csv", "preview.png"})
            for (const auto &f : faults)
                QTest::addRow("%s: %s", what, f.name) << QString::fromLatin1(what) << int(f.fault);
    }
    void failedExportKeepsTheOldFile()
    {
        QFETCH(QString, what);
        QFETCH(int, fault);
        ProgramTable table;
        testing::appendCommands(table, {testing::record(Task), testing::record(Params, 0, 20000, 20000, 5000),
                                        testing::record(P_Rel, 0, 10000), testing::record(Axis_Status, 0, 0),
                                        testing::record(Delay, 0, 500)});
        RowMarks marks(table);
        TPlayerFrm player(table, marks, nullptr);
        TRunTimeFrm runTime(table, nullptr);
        TPathPreviewFrm preview(table, nullptr);
        for (QWidget *w : std::initializer_list<QWidget *>{&player, &runTime, &preview})
            w->show();
        player.follower()->refreshNow();
        runTime.follower()->refreshNow();
        preview.follower()->refreshNow();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导出-") + what);
        const QByteArray oldBytes("earlier export, long enough to tell a short write from it\r\n");
        writeFile(path, oldBytes);
        QString error;
        m_arm(fault, qPrintable(dir.path()), 40);
        bool written = true;
        if (what == QLatin1String("player.csv"))
            written = player.exportSamples(path, &error);
        else if (what.startsWith(QLatin1String("player.")))
            written = player.exportPlot(path, &error);
        else if (what == QLatin1String("runtime.csv"))
            written = runTime.exportCsv(path, &error);
        else
            written = preview.exportPicture(path, &error);
        m_arm(NoFault, "", 0);

        QVERIFY(!written);
        QVERIFY2(error.startsWith(QStringLiteral("无法写入文件“%1”：").arg(QDir::toNativeSeparators(path))),
                 qPrintable(error));
        QCOMPARE(contentsOf(path), oldBytes);
        QCOMPARE(hiddenAndOther(dir.path()), QStringList{QFileInfo(path).fileName()});
    }

    void soundSaveReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prog.bvx"));
        writeFile(path, "old");
        ProgramTable table;
        table.replaceAll(manyRows());
        QVERIFY(saveProjectFile(nullptr, table, path));
        QCOMPARE(contentsOf(path), ProjectFile::write(manyRows()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prog.bvx")});
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
