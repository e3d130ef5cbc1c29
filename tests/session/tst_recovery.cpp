// Recovery after a crash, with the real program: an editor that is killed
// after its edits (a process of its own, SIGKILL) leaves a copy that the next
// start offers back, row for row, as an unsaved change of its file; a
// running editor's copy is never offered to another; a copy that cannot be
// read is set aside, never deleted; several copies are offered newest first.
#include "app/Startup.h"
#include "core/editing/Prompts.h"
#include "core/files/IniFile.h"
#include "core/format/MachineFormat.h"
#include "core/format/ProjectFile.h"
#include "core/record/Kinds.h"
#include "mainwindow/main.h"
#include "mainwindow/ProjectActions.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/Recovery.h"
#include "support/CommandRows.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "support/ToolbarCommands.h"
#include "widgets/CmdFrm.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <memory>

using testing::answerNextBox;
using testing::contentsOf;
using testing::onNextModal;
using testing::row;
using testing::writeFile;
using namespace std::chrono_literals;

namespace {

QList<ProgramRow> threeDelays()
{
    return {row(Delay, 0, "[延时=1ms]", 1), row(Delay, 0, "[延时=2ms]", 2), row(Delay, 0, "[延时=3ms]", 3)};
}

// What the killed editor did to three delays: the first deleted, a delay of
// 1500 added at the end.
QList<ProgramRow> afterTheEdits()
{
    return {row(Delay, 0, "[延时=2ms]", 2), row(Delay, 0, "[延时=3ms]", 3), row(Delay, 0, "[延时=1500ms]", 1500)};
}

// The recovery's message boxes, as they come: each is recorded and answered
// with the button of the next text in ANSWERS ("" closes it as Esc does).
// Boxes beyond the answers are recorded and closed; other boxes (the exit
// question) are left to the answers that wait for them.
struct Boxes
{
    struct Seen
    {
        QString name;
        QString text;
        QStringList buttons;
    };
    std::shared_ptr<QList<Seen>> seen = std::make_shared<QList<Seen>>();
    std::shared_ptr<bool> active = std::make_shared<bool>(true);

    explicit Boxes(QStringList answers)
    {
        auto left = std::make_shared<QStringList>(std::move(answers));
        for (int i = 0; i < 8; ++i) {
            answerNextMessageBox([seen = seen, active = active, left](QMessageBox &box) {
                if (!*active || !box.objectName().startsWith(QStringLiteral("Recovery")))
                    return false;
                Seen s{box.objectName(), box.text(), {}};
                for (QAbstractButton *b : box.buttons())
                    s.buttons << b->text();
                seen->append(s);
                const QString answer = left->isEmpty() ? QString() : left->takeFirst();
                for (QAbstractButton *b : box.buttons())
                    if (!answer.isEmpty() && b->text() == answer) {
                        b->click();
                        return true;
                    }
                box.reject();
                return true;
            });
        }
    }
    ~Boxes() { *active = false; }
    QStringList names() const
    {
        QStringList n;
        for (const Seen &s : *seen)
            n << s.name;
        return n;
    }
};

// The program as start-up makes it, its settings in a scratch folder and
// its recovery copies in FOLDER.
struct Editor
{
    QTemporaryDir scratch;
    StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
    TMainFrm &main = *forms.main;
    ProgramTable &table = main.document().Mem_Main();

    explicit Editor(const QString &folder)
    {
        main.show();
        main.startRecovery(folder);
        main.recovery()->setDelays(20ms, 500ms);
    }

    // A click on the delay button, VALUE typed, OK.
    void addDelay(const QString &value) { testing::addDelayFromToolbar(main, value); }
    void deleteCurrent()
    {
        answerNextBox(QMessageBox::Ok);
        main.btn_DeleteCmd->click();
    }
    // The exit question answered OK: the clean end.
    void leave()
    {
        answerNextBox(QMessageBox::Ok);
        main.close();
    }
};

QStringList copiesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QList<ProgramRow> rowsOf(const QString &path) { return ProjectFile::read(contentsOf(path)); }

// The editor the test kills: this program run with "--editor FOLDER FILE".
int runEditorToKill(int argc, char **argv)
{
    QApplication app(argc, argv);
    initialiseApplication();
    Editor editor{QString::fromLocal8Bit(argv[2])};
    editor.main.openProject(QString::fromLocal8Bit(argv[3]));
    editor.deleteCurrent();
    editor.addDelay(QStringLiteral("1500"));
    // Said once the copy holds the edits, not an earlier state.
    QObject::connect(editor.main.recovery(), &RecoveryCopies::written, [&editor](bool ok) {
        if (ok && rowsOf(editor.main.recovery()->copyPath()) == editor.table.rows()) {
            std::fputs("written\n", stdout);
            std::fflush(stdout);
        }
    });
    return app.exec();
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;

    // A file of three delays in the scratch folder.
    QString threeDelaysFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("三行.bvx"));
        writeFile(path, ProjectFile::write(threeDelays()));
        return path;
    }
    // A copy left in the recovery folder, as an editor leaves one.
    void leaveCopy(const QString &name, const QList<ProgramRow> &rows, const QString &belongsTo,
                   const QDateTime &written)
    {
        const QString copy = QDir(m_folder).filePath(name + QStringLiteral(".bvx"));
        writeFile(copy, ProjectFile::write(rows));
        if (!belongsTo.isEmpty())
            writeFile(QDir(m_folder).filePath(name + QStringLiteral(".ini")),
                      "[Recovery]\nFile=" + belongsTo.toUtf8() + "\n");
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    }

private slots:
    void initTestCase() { initialiseApplication(); }
    void init()
    {
        m_folder = m_dir.filePath(QStringLiteral("recovery-%1").arg(QTest::currentTestFunction()));
        QDir(m_folder).removeRecursively();
    }

    // Killed after its edits: while it runs, another editor leaves its copy
    // alone; once it is gone, the next start offers the copy and 恢复 brings
    // back its rows as an unsaved change of its file; the clean end of that
    // editor removes the copy.
    void killedEditorsEditsComeBack()
    {
        const QString file = threeDelaysFile();
        QProcess killed;
        killed.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Its scratch folders inside ours: killed, it cannot remove them.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), m_dir.path());
        environment.insert(QStringLiteral("TMP"), m_dir.path());
        environment.insert(QStringLiteral("TEMP"), m_dir.path());
        killed.setProcessEnvironment(environment);
        killed.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--editor"), m_folder, file});
        QVERIFY(killed.waitForStarted());
        QByteArray said;
        for (int i = 0; i < 300 && !said.contains("written"); ++i) {
            killed.waitForReadyRead(100);
            said += killed.readAllStandardOutput();
        }
        QVERIFY2(said.contains("written"), said.constData());
        const QStringList left = copiesIn(m_folder);
        QCOMPARE(left.filter(QStringLiteral(".bvx")).size(), 1);

        {   // A second editor while the first one runs: nothing offered.
            Boxes boxes({});
            Editor second(m_folder);
            QCOMPARE(boxes.names(), QStringList());
            QCOMPARE(second.table.RecordCount(), 0);
            second.leave();
        }
        QCOMPARE(copiesIn(m_folder).filter(QStringLiteral(".bvx")), left.filter(QStringLiteral(".bvx")));

        killed.kill();
        QVERIFY(killed.waitForFinished());
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);

        Boxes boxes({QStringLiteral("恢复")});
        Editor next(m_folder);
        QCOMPARE(boxes.names(), QStringList{"RecoveryBox"});
        const Boxes::Seen offer = boxes.seen->first();
        QVERIFY2(offer.text.contains(QStringLiteral("工程文件：") + QDir::toNativeSeparators(file)), qPrintable(offer.text));
        QVERIFY2(offer.text.contains(QStringLiteral("行数：3")), qPrintable(offer.text));
        QVERIFY2(offer.text.contains(QStringLiteral("写入时间：") + QDate::currentDate().toString(Qt::ISODate)),
                 qPrintable(offer.text));
        QCOMPARE(offer.buttons, (QStringList{"恢复", "放弃", "以后再说"}));

        QCOMPARE(next.table.rows(), afterTheEdits());
        QCOMPARE(next.main.document().fileName(), file);
        QCOMPARE(next.main.windowTitle(), QStringLiteral("Corvane3 - 三行.bvx[*]"));
        QVERIFY(next.main.isWindowModified());
        next.leave();
        QCOMPARE(copiesIn(m_folder).filter(QStringLiteral(".bvx")), QStringList());

        Boxes none({});
        Editor after(m_folder);
        QCOMPARE(none.names(), QStringList());
    }

    // A copy that does not read as a project: named in a warning, kept
    // under a new name with its bytes, and not offered again.
    void damagedCopyIsSetAside()
    {
        QDir().mkpath(m_folder);
        const QByteArray damaged = "{\"format\": \"bvx\", \"version\": 1, \"rows\": [[7, 0,";
        writeFile(QDir(m_folder).filePath(QStringLiteral("left.bvx")), damaged);
        writeFile(QDir(m_folder).filePath(QStringLiteral("left.ini")), "[Recovery]\nFile=/work/自动门.bvx\n");
        // What an editor killed with nothing to keep leaves: its lock, taken
        // by a process that is gone, and a note.
        QProcess gone;
        gone.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--leave-lock"), QDir(m_folder).filePath(QStringLiteral("gone.lock"))});
        QVERIFY(gone.waitForFinished());
        QCOMPARE(gone.exitCode(), 0);
        QVERIFY(QFile::exists(QDir(m_folder).filePath(QStringLiteral("gone.lock"))));
        writeFile(QDir(m_folder).filePath(QStringLiteral("gone.ini")), "[Recovery]\nFile=/work/a.bvx\n");
        {
            Boxes boxes({});
            Editor editor(m_folder);
            QCOMPARE(boxes.names(), QStringList{"RecoveryDamagedBox"});
            const QString text = boxes.seen->first().text;
            const QString aside = QDir(m_folder).filePath(QStringLiteral("left.bvx.damaged"));
            QVERIFY2(text.contains(QDir::toNativeSeparators(QDir(m_folder).filePath(QStringLiteral("left.bvx")))),
                     qPrintable(text));
            QVERIFY2(text.contains(QDir::toNativeSeparators(aside)), qPrintable(text));
            QVERIFY2(text.contains(QDir::toNativeSeparators(QStringLiteral("/work/自动门.bvx"))), qPrintable(text));
            QCOMPARE(contentsOf(aside), damaged);
            QCOMPARE(editor.table.RecordCount(), 0);
            editor.leave();
        }
        QCOMPARE(copiesIn(m_folder), QStringList{"left.bvx.damaged"});
        Boxes boxes({});
        Editor again(m_folder);
        QCOMPARE(boxes.names(), QStringList());
    }

    // Several copies: offered newest first, one box each; 以后再说 keeps a
    // copy for the next start, 放弃 deletes it.
    void severalCopiesNewestFirst()
    {
        QDir().mkpath(m_folder);
        const QDateTime now = QDateTime::currentDateTime();
        const QList<ProgramRow> older = {row(Task, 0, "任务开始")};
        const QList<ProgramRow> newer = threeDelays().mid(0, 2);
        leaveCopy(QStringLiteral("older"), older, QString(), now.addSecs(-3600));
        leaveCopy(QStringLiteral("newer"), newer, QStringLiteral("/work/b.bvx"), now.addSecs(-60));
        {
            Boxes boxes({QStringLiteral("以后再说"), QStringLiteral("放弃")});
            Editor editor(m_folder);
            QCOMPARE(boxes.names(), (QStringList{"RecoveryBox", "RecoveryBox"}));
            QVERIFY(boxes.seen->at(0).text.contains(QStringLiteral("行数：2")));
            QVERIFY(boxes.seen->at(0).text.contains(QDir::toNativeSeparators(QStringLiteral("/work/b.bvx"))));
            QVERIFY(boxes.seen->at(1).text.contains(QStringLiteral("行数：1")));
            QVERIFY(boxes.seen->at(1).text.contains(QStringLiteral("从未保存")));
            QCOMPARE(editor.table.RecordCount(), 0);
            editor.leave();
        }
        QCOMPARE(copiesIn(m_folder).filter(QStringLiteral(".bvx")), QStringList{"newer.bvx"});

        Boxes boxes({QStringLiteral("恢复")});
        Editor editor(m_folder);
        QCOMPARE(boxes.names(), QStringList{"RecoveryBox"});
        QCOMPARE(editor.table.rows(), newer);
        QCOMPARE(editor.main.document().fileName(), QStringLiteral("/work/b.bvx"));
        QVERIFY(editor.main.isWindowModified());
        // The restored program goes on in the same copy: it is never without one.
        editor.addDelay(QStringLiteral("9"));
        QSignalSpy written(editor.main.recovery(), &RecoveryCopies::written);
        QVERIFY(written.wait(5000));
        QCOMPARE(copiesIn(m_folder).filter(QStringLiteral(".bvx")), QStringList{"newer.bvx"});
        QCOMPARE(rowsOf(QDir(m_folder).filePath(QStringLiteral("newer.bvx"))), editor.table.rows());
    }

    // A change of the machine alone is an unsaved change like any other:
    // the copy keeps the machine with the rows, and 恢复 brings both back.
    void machineGoesWithTheCopy()
    {
        Machine machine;
        machine.axes[0].name = QStringLiteral("丝杠");
        machine.axes[0].scaled = true;
        machine.axes[0].pitch = 5;
        const QString file = threeDelaysFile();
        QString copy;
        {
            Editor editor(m_folder);
            copy = editor.main.recovery()->copyPath();
            editor.main.openProject(file);
            QSignalSpy written(editor.main.recovery(), &RecoveryCopies::written);
            editor.main.flow().ChangeMachine(machine);
            QVERIFY(editor.main.isWindowModified());
            QVERIFY(written.wait(5000));
            const ProjectFile::Project kept = ProjectFile::readProject(contentsOf(copy));
            QCOMPARE(kept.rows, threeDelays());
            QVERIFY(kept.machine == machine);
            QFile::copy(copy, QDir(m_folder).filePath(QStringLiteral("left.bvx")));
            editor.leave();
        }
        QVERIFY(!QFile::exists(copy));

        Boxes boxes({QStringLiteral("恢复")});
        Editor editor(m_folder);
        QCOMPARE(boxes.names(), QStringList{"RecoveryBox"});
        QCOMPARE(editor.table.rows(), threeDelays());
        QVERIFY(editor.table.machine() == machine);
    }

    // The copy follows the table: written after a change, gone once undo
    // brings back what was opened, and once the table is saved; a save
    // clears the title's mark.
    void copyFollowsSavedState()
    {
        const QString file = threeDelaysFile();
        Editor editor(m_folder);
        const QString copy = editor.main.recovery()->copyPath();
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(m_folder).absoluteFilePath()); // never beside the file
        editor.main.openProject(file);
        QSignalSpy written(editor.main.recovery(), &RecoveryCopies::written);
        QVERIFY(!written.wait(300)); // as opened: nothing to keep
        QVERIFY(!QFile::exists(copy));

        editor.addDelay(QStringLiteral("40"));
        QVERIFY(written.wait(5000));
        QCOMPARE(written.last().first().toBool(), true);
        QCOMPARE(rowsOf(copy), editor.table.rows());
        QCOMPARE(ini::readFileSection(QFileInfo(copy).path() + QLatin1Char('/') + QFileInfo(copy).completeBaseName()
                                          + QStringLiteral(".ini"),
                                      QStringLiteral("Recovery"))
                     .value(QStringLiteral("file")),
                 file);
        QCOMPARE(contentsOf(file), ProjectFile::write(threeDelays())); // the user's file untouched

        editor.main.flow().Undo();
        QTRY_VERIFY(!QFile::exists(copy));
        QVERIFY(!editor.main.isWindowModified());
        editor.main.flow().Redo();
        QVERIFY(written.wait(5000));
        QVERIFY(QFile::exists(copy));

        const QString saved = m_dir.filePath(QStringLiteral("saved.bvx"));
        onNextModal([saved](QWidget *w) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                dialog->selectFile(saved);
                static_cast<QDialog *>(dialog)->accept();
            }
        });
        editor.main.btn_Save->click();
        QCOMPARE(rowsOf(saved), editor.table.rows());
        QTRY_VERIFY(!QFile::exists(copy));
        QCOMPARE(editor.main.windowTitle(), QStringLiteral("Corvane3 - saved.bvx[*]"));
        QVERIFY(!editor.main.isWindowModified());
    }

    // Changes that never pause for the quiet delay are still written once
    // the longest delay has passed: the quiet delay here is longer than all
    // the changes take, and starts again with each of them.
    void changesThatGoOnAreWrittenAnyway()
    {
        Editor editor(m_folder);
        editor.main.recovery()->setDelays(std::chrono::hours(1), 300ms);
        QSignalSpy written(editor.main.recovery(), &RecoveryCopies::written);
        for (int i = 0; i < 200 && written.isEmpty(); ++i) {
            editor.main.flow().PasteRows({row(Delay, 0, "[延时=5ms]", 5)}, false);
            QTest::qWait(50);
        }
        QCOMPARE(written.size(), 1);
        const QList<ProgramRow> copied = rowsOf(editor.main.recovery()->copyPath());
        QVERIFY(!copied.isEmpty());
        QCOMPARE(copied, editor.table.rows().mid(0, copied.size())); // as the table stood then
    }
};

// The lock an editor leaves when it is killed: taken, never let go.
int leaveLock(int argc, char **argv)
{
    QApplication app(argc, argv);
    initialiseApplication();
    QLockFile lock(QString::fromLocal8Bit(argv[2]));
    lock.setStaleLockTime(0);
    const bool taken = lock.tryLock(0);
    std::_Exit(taken ? 0 : 1); // no destructor: the lock's file stays
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--leave-lock") == 0)
        return leaveLock(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--editor") == 0)
        return runEditorToKill(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recovery.moc"
