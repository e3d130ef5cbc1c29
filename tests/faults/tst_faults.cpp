// Saves that fail at each step of writing, syncing, closing and renaming,
// and opens that fail to read, made to fail by the fault shim loaded into
// this test: the old file stays byte for byte, the user is told why, and the
// table is as it was.
#include "calc/Calc.h"
#include "core/editing/EditFlow.h"
#include "core/format/ProjectFile.h"
#include "core/table/ProgramTable.h"
#include "mainwindow/ProjectActions.h"
#include "support/CommandRows.h"
#include "support/FakeAsker.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>

using testing::answerNextBox;
using testing::contentsOf;
using testing::writeFile;
using testing::SeenBox;

namespace {

// The shim's faults, in its order.
enum Fault { NoFault, FullDisk, ShortWrite, FailSync, FailClose, FailRename, ReadOnlyFolder, ReadOnlyFile,
             Unreadable, FailRead, TargetIsFolder };
enum Target { Project, Settings };

using ArmFn = void (*)(int, const char *, long);

ArmFn armFunction() { return reinterpret_cast<ArmFn>(dlsym(RTLD_DEFAULT, "corvane_fault_arm")); }

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QList<ProgramRow> manyRows()
{
    QList<ProgramRow> rows;
    for (int i = 0; i < 2000; ++i)
        rows.append(testing::row(5, i % 8, QStringLiteral("[第%1轴][相对移动调整量=%2]").arg(i % 8).arg(i), i));
    return rows;
}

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
        const QString shown = QDir::toNativeSeparators(path);
        QVERIFY2(seen.text.startsWith(target == Project ? QStringLiteral("无法保存工程文件“%1”").arg(shown)
                                                         : QStringLiteral("计算器的设置无法保存到文件 %1").arg(shown)),
                 qPrintable(seen.text));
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

    // Without a fault the same steps replace the file.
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
