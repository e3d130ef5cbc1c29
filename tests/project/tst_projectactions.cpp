/*
 * Runs the open and save actions on real files, through the message boxes and file dialogs that a
 * user would meet. Opening goes through openInto or clickOpenInto, which wrap the table in a
 * short-lived EditFlow, while saving takes the table directly. The actions block while a box or
 * dialog is up, so answerNextBox or onNextModal must be armed before the call that shows it. Tests
 * of failure fill the table first, then check that rows and current row are unchanged and that the
 * message names the cause.
 */
#include "core/editing/EditFlow.h"
#include "core/format/ProjectFile.h"
#include "core/table/ProgramTable.h"
#include "dialogs/flow/Delay.h"
#include "dialogs/flow/Task.h"
#include "mainwindow/ProjectActions.h"
#include "support/FakeAsker.h"
#include "support/FileBytes.h"
#include "support/MemoryLimit.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using testing::answerNextBox;
using testing::contentsOf;
using testing::writeFile;
using testing::onNextModal;
using testing::SeenBox;

namespace {

// Gives the path and not the bytes, since the actions under test open the file themselves.
QString fixture(const QString &name) { return QStringLiteral(PROJECT_FIXTURES "/") + name; }

// Leaves ObjectID, the colour and the further values at their defaults; a test that needs them
// sets them afterwards.
ProgramRow row(qint32 id, const QString &caption, qint32 value)
{
    ProgramRow r;
    r.CmdID = id;
    r.CmdCaption = caption;
    r.Value = value;
    return r;
}

// Two rows with the second current: what a refused open or save must leave.
void fillSample(ProgramTable &table)
{
    // The current row is 1 because a successful open makes row 0 current, so a refused open that
    // still moved it would be noticed.
    table.replaceAll({row(0, "任务开始", 0), row(7, "[延时=1000ms]", 1000)});
    table.setCurrent(1);
}

// The ways in which failedSaveKeepsTheOldFile makes a save fail. They pass through the test data
// as int, hence the casts there.
enum SaveFailure { TargetIsFolder, FolderMissing, FolderReadOnly, FileSizeLimit };

// Open into a bare table, through an editing flow of its own as the main
// window's open goes through its flow.
bool openInto(ProgramTable &table, const QString &path)
{
    // Declared before the flow so that it outlives it. The flow ends with this call and its
    // history with it, so the callers can check the table but not undo the open.
    testing::FakeAsker yes;
    EditFlow flow(table, {}, yes);
    return openProjectFile(nullptr, flow, path);
}

bool clickOpenInto(ProgramTable &table)
{
    // Same arrangement as in openInto, but the path comes from the file dialog, which the caller
    // must have prepared to answer.
    testing::FakeAsker yes;
    EditFlow flow(table, {}, yes);
    return openProjectWithDialog(nullptr, flow);
}

} // namespace

// The entries of a file dialog's file type list, as the user reads them.
static QString shownFileTypes(const QFileDialog *dialog)
{
    // The list is found by the object name that Qt's own file dialog gives it. A native dialog has
    // no such child, and the marker text returned then makes the caller's comparison fail
    // readably.
    const auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (!types)
        return QStringLiteral("<no file type list>");
    QStringList entries;
    for (int i = 0; i < types->count(); ++i)
        entries << types->itemText(i);
    return entries.join(QLatin1Char('|'));
}

class TestProjectActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_scratch; // files made for a test rather than kept as fixtures

private slots:
    // What the user opens is what was saved, through the files on disk.
    void saveThenOpenGivesTheSameRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("prog.bvx");
        ProgramTable saved;
        // The rows hold the hard cases: both ends of the 32-bit range, and a caption with quotes,
        // a backslash and a line feed that must survive JSON escaping. The minimum is written as
        // -2147483647 - 1 because the literal 2147483648 does not fit an int.
        QList<ProgramRow> rows{row(0, "任务开始", 0), row(5, "[第2轴][相对移动调整量=500]", 500),
                               row(-2147483647 - 1, "a \"q\" \\ \n b", 2147483647)};
        rows[1].ObjectID = 2;
        rows[2].CmdColor = -2147483647 - 1;
        saved.replaceAll(rows);
        QVERIFY(saveProjectFile(nullptr, saved, path));

        ProgramTable opened;
        QVERIFY(openInto(opened, path));
        QCOMPARE(opened.rows(), rows);
        QCOMPARE(opened.RecNo(), 0);

        // An empty table saved and opened again is empty.
        QVERIFY(saveProjectFile(nullptr, ProgramTable(), path));
        // The table still holds the three rows from before, so it ends up empty only if the open
        // really replaces them.
        QVERIFY(openInto(opened, path));
        QVERIFY(opened.IsEmpty());
        // With no rows there is no current one, which RecNo reports as -1.
        QCOMPARE(opened.RecNo(), -1);
    }

    // Open replaces the rows, in the file's order; the first becomes current.
    // Captions show as stored, also those no dialog would write; a caption
    // longer than the column is cut by the column's rule.
    void openReplacesTheRows()
    {
        ProgramTable table;
        fillSample(table);
        table.replaceAll(table.rows() + table.rows()); // four rows before the open
        // Row 3 does not exist in the file of three rows, so a current row that was merely kept
        // would point past the end.
        table.setCurrent(3);
        QVERIFY(openInto(table, fixture("three_rows.bvx")));
        QCOMPARE(table.RecordCount(), 3);
        QCOMPARE(table.RecNo(), 0);
        QCOMPARE(table.row(1).CmdCaption, QStringLiteral("延时（手工写的描述）"));
        // These numbers need more than 16 bits: cut to 16, 65539 would become 3 and the object
        // number 70000 would become 4464.
        QCOMPARE(table.row(2).CmdID, 65539);
        QCOMPARE(table.row(2).ObjectID, 70000);
        QCOMPARE(table.row(2).CmdColor, std::optional<qint32>(5));
        QCOMPARE(table.row(2).Value3, -3);

        QTemporaryDir dir;
        // One character of two bytes, 80 times over, so that the cut is visible and falls between
        // characters.
        const QString longCaption = QString(80, QChar(0x8F74)); // 160 bytes of GB18030
        writeFile(dir.filePath("long.bvx"),
                  ProjectFile::write({row(0, longCaption, 0)}));
        QVERIFY(openInto(table, dir.filePath("long.bvx")));
        // The first 50 characters remain, which is 100 bytes at two bytes each.
        QCOMPARE(table.row(0).CmdCaption, QString(50, QChar(0x8F74)));
    }

    // An opened row is an ordinary row: a double-click edits it through the
    // dialog of its kind, loaded with its values.
    void openedRowEditsThroughItsDialog()
    {
        ProgramTable table;
        QVERIFY(openInto(table, fixture("three_rows.bvx")));
        // The dialogs and the asker are declared before the flow, which reaches them by reference
        // and pointer, so they outlive it.
        TTaskFrm task;
        TDelayFrm delay;
        testing::FakeAsker asker;
        // Hands the flow the dialog for a kind, and null for kinds without one here. The casts
        // give the branches of the conditional one common pointer type.
        EditFlow flow(table, [&](int kind) -> CmdDialog * {
            return kind == 0 ? static_cast<CmdDialog *>(&task)
                : kind == 7  ? static_cast<CmdDialog *>(&delay)
                             : nullptr;
        }, asker);
        table.setCurrent(1);
        QString shown;
        // Must be set before EditCurrentRow, which returns only when the dialog closes. The old
        // text is read before it is overwritten, and compared after the call, since a failed check
        // in here would leave only the lambda.
        onNextModal([&](QWidget *w) {
            shown = w == &delay ? delay.edt_Value->text() : QStringLiteral("<other dialog>");
            delay.edt_Value->setText("300");
            delay.Btn_OK->click();
        });
        flow.EditCurrentRow();
        QCOMPARE(shown, QStringLiteral("250"));
        QCOMPARE(table.row(1).Value, 300);
        // Accepting the dialog writes the caption anew from the value, so the caption written by
        // hand in the file is gone.
        QCOMPARE(table.row(1).CmdCaption, QStringLiteral("[延时=300ms]"));
        QCOMPARE(table.RecordCount(), 3);
    }

    void refusedFileLeavesTheTable_data()
    {
        QTest::addColumn<QString>("path");
        // A list of fragments that must all appear in the message, which leaves the wording
        // between them free.
        QTest::addColumn<QStringList>("reason");
        const QString folder = QStringLiteral(PROJECT_FIXTURES);
        QTest::newRow("missing") << fixture("no_such_file.bvx") << QStringList{"文件不存在"};
        QTest::newRow("folder") << folder << QStringList{"这是一个文件夹"};
        QTest::newRow("empty") << fixture("empty.bvx") << QStringList{"文件是空的"};
        QTest::newRow("only white space") << fixture("blank.bvx") << QStringList{"文件是空的"};
        QTest::newRow("not JSON") << fixture("not_json.bvx")
                                  << QStringList{"不是有效的 JSON", "文件第1行", "无效的值"};
        QTest::newRow("cut off") << fixture("truncated.bvx")
                                 << QStringList{"不是有效的 JSON", "文件第5行", "字符串没有结束"};
        QTest::newRow("top level not an object")
            << fixture("top_array.bvx") << QStringList{"最外层应为 JSON 对象"};
        QTest::newRow("no format") << fixture("no_format.bvx")
                                   << QStringList{"不是 Bralvix 工程文件", "缺少 \"format\""};
        QTest::newRow("other format") << fixture("other_format.bvx")
                                      << QStringList{"不是 Bralvix 工程文件", "文本“csv”"};
        QTest::newRow("unknown version")
            << fixture("version2.bvx") << QStringList{"版本 2 不受支持", "只能读取版本 1"};
        QTest::newRow("other columns")
            << fixture("columns_reordered.bvx")
            << QStringList{"\"columns\" 应依次为 CmdID, ObjectID, CmdCaption, CmdColor, Value, "
                           "Value2, Value3"};
        QTest::newRow("no rows") << fixture("no_rows.bvx") << QStringList{"缺少行列表 \"rows\""};
        QTest::newRow("row of six")
            << fixture("row_six_columns.bvx")
            << QStringList{"第2行应为含 7 列的数组", "含 6 项的数组"};
        QTest::newRow("row as object")
            << fixture("row_object.bvx") << QStringList{"第1行应为含 7 列的数组", "一个对象"};
        QTest::newRow("fraction")
            << fixture("fractional.bvx")
            << QStringList{"第3行的 Value 应为 -2147483648 到 2147483647 之间的整数", "文件中是 1.5"};
        // The value is one more than the 32-bit maximum, and the next case is one less than the
        // minimum.
        QTest::newRow("above 32 bits")
            << fixture("too_large.bvx") << QStringList{"第1行的 CmdID", "文件中是 2147483648"};
        QTest::newRow("below 32 bits")
            << fixture("too_small.bvx") << QStringList{"第2行的 ObjectID", "文件中是 -2147483649"};
        QTest::newRow("exponent")
            << fixture("exponent.bvx") << QStringList{"第1行的 Value3", "文件中是 1e10"};
        // Numbers the parser would take for whole ones: judged as written.
        QTest::newRow("fraction that reads as 1")
            << fixture("fraction_hidden.bvx")
            << QStringList{"第3行的 Value 应为 -2147483648 到 2147483647 之间的整数，"
                           "文件中是 1.0000000000000001"};
        // Doubles just below 2147483648 lie about 0.00000024 apart, so this value rounds to
        // 2147483647 exactly. Only the text of the number shows that it is a fraction.
        QTest::newRow("fraction that reads as the maximum")
            << fixture("fraction_near_max.bvx")
            << QStringList{"第1行的 CmdID 应为", "文件中是 2147483647.0000001"};
        // The colour may be null, but a number there follows the same rule as in the other
        // columns: 1.0 is not taken for 1.
        QTest::newRow("CmdColor 1.0")
            << fixture("color_fraction.bvx")
            << QStringList{"第1行的 CmdColor 应为 null 或 -2147483648 到 2147483647 之间的整数，"
                           "文件中是 1.0"};
        QTest::newRow("whole number with an exponent")
            << fixture("whole_exponent.bvx") << QStringList{"第2行的 Value2", "文件中是 1e3"};
        QTest::newRow("version 1.0")
            << fixture("version_fraction.bvx") << QStringList{"版本 1.0 不受支持", "只能读取版本 1"};
        QTest::newRow("number as text")
            << fixture("number_as_text.bvx") << QStringList{"第1行的 Value2", "文件中是 文本“5”"};
        QTest::newRow("CmdColor text")
            << fixture("color_text.bvx")
            << QStringList{"第1行的 CmdColor 应为 null 或 -2147483648 到 2147483647 之间的整数"};
        QTest::newRow("caption a number")
            << fixture("caption_number.bvx")
            << QStringList{"第1行的 CmdCaption 应为文本", "文件中是 42"};
        // The fault lies in the bytes, so it is reported with a line of the file and not with a
        // row and column of the table.
        QTest::newRow("caption in GBK, not UTF-8")
            << fixture("caption_gbk_bytes.bvx") << QStringList{"不是 UTF-8", "文件第4行"};

        // The size cap, with a file that takes no disk space: one byte over
        // is refused before reading.
        QVERIFY(m_scratch.isValid());
        // Kept in the member folder because the test runs after this function has returned; a
        // local temporary folder would have deleted the file by then.
        const QString overCap = m_scratch.filePath(QStringLiteral("over.bvx"));
        {
            // The inner block closes the file before a test opens it. Growing it with resize
            // writes no content.
            QFile big(overCap);
            QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(ProjectFile::MaxBytes + 1));
        }
        QTest::newRow("one byte over the cap")
            << overCap << QStringList{QStringLiteral("文件太大（%1 字节），不是工程文件").arg(ProjectFile::MaxBytes + 1)};
        // Invalid JSON that Qt's parser let through, refused with its line.
        QTest::newRow("number starting with a point")
            << fixture("point_number.bvx") << QStringList{"不是有效的 JSON", "文件第4行", "无效的"};
        QTest::newRow("raw control character in a caption")
            << fixture("raw_control.bvx")
            << QStringList{"不是有效的 JSON", "文件第4行", "未转义的控制字符"};
        QTest::newRow("unknown escape")
            << fixture("unknown_escape.bvx") << QStringList{"不是有效的 JSON", "文件第4行", "无效的转义序列"};
    }
    void refusedFileLeavesTheTable()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, reason);
        ProgramTable table;
        fillSample(table);
        // The copy to compare with is taken before the open, which may change the table.
        const QList<ProgramRow> before = table.rows();

        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        QVERIFY(!openInto(table, path));

        QCOMPARE(table.rows(), before);
        QCOMPARE(table.RecNo(), 1);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("提示"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        // The message shows the path with the platform's separators, so the expected text converts
        // it in the same way.
        QVERIFY2(seen.text.startsWith(QStringLiteral("无法打开工程文件“%1”").arg(QDir::toNativeSeparators(path))),
                 qPrintable(seen.text));
        for (const QString &part : reason)
            QVERIFY2(seen.text.contains(part), qPrintable(seen.text + " / " + part));
    }

    // A file that memory cannot hold while it is read is refused like any
    // other, naming the file, rather than with a bare "std::bad_alloc".
    void fileBeyondMemoryIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.bvx");
        {
            // About 65 MB, written a row at a time so that making it leaves
            // little memory behind; its rows take more than twice that.
            const QByteArray one = ProjectFile::write({row(5, QString(100, QLatin1Char('x')), 1)});
            // Finds the one row in the written text by its line break and indent. What lies before
            // rowAt is the head of the file, and the line taken from there gets a comma so that it
            // can be repeated.
            const qsizetype rowAt = one.indexOf("\n  [") + 1;
            const qsizetype rowEnd = one.indexOf('\n', rowAt);
            const QByteArray line = one.mid(rowAt, rowEnd - rowAt) + ",\n";
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(one.left(rowAt));
            // Writes 499999 copies with a comma. The original row follows without one, together
            // with the end of the file, which makes 500000 rows in valid JSON.
            for (int i = 1; i < 500000; ++i)
                file.write(line);
            file.write(one.mid(rowAt));
        }
        ProgramTable table;
        fillSample(table);
        const QList<ProgramRow> before = table.rows();

        // 32 MB more than the process has now: enough for the message box,
        // far from enough for reading the file and its rows.
        SeenBox seen;
        // Starts as true so that a run that never reaches the assignment fails the check below.
        bool opened = true;
        const testing::MemoryLimit limit = testing::runWithMemoryLimit(32 * 1024 * 1024, [&] {
            // Armed inside the limited run, as the box has to appear while memory is still short.
            answerNextBox(QMessageBox::Ok, &seen);
            opened = openInto(table, path);
        });
        // Where no limit can be set, the open would prove nothing about short memory, so the case
        // is skipped.
        if (!limit.unavailable.isEmpty())
            QSKIP(qPrintable(limit.unavailable));
        QVERIFY2(limit.ranWithin, "the open let an exception through");

        QVERIFY(!opened);
        QCOMPARE(table.rows(), before);
        QCOMPARE(table.RecNo(), 1);
        QVERIFY(seen.shown);
        QCOMPARE(seen.icon, QMessageBox::Warning);
        // Compared whole, unlike the refusals above, so no library text may be mixed into the
        // message.
        QCOMPARE(seen.text, QStringLiteral("无法打开工程文件“%1”：\n文件太大，内存不足，无法打开。")
                                .arg(QDir::toNativeSeparators(path)));
    }

    // A file that cannot be read. Root reads it regardless of its permission
    // bits; the case only runs where the bits take effect.
    void unreadableFileIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("locked.bvx");
        writeFile(path, contentsOf(fixture("three_rows.bvx")));
        // An empty set of permissions takes away every bit, reading by the owner included.
        QFile::setPermissions(path, QFileDevice::Permissions());
        QFile probe(path);
        // Tries the file itself instead of asking for the user's identity, so the case is skipped
        // wherever the bits have no effect.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("permission bits do not stop this user from reading");
        ProgramTable table;
        fillSample(table);
        SeenBox seen;
        answerNextBox(QMessageBox::Ok, &seen);
        QVERIFY(!openInto(table, path));
        QCOMPARE(table.RecordCount(), 2);
        QVERIFY2(seen.text.contains(QStringLiteral("无法读取文件")), qPrintable(seen.text));
    }

    // A save that cannot be written says why, keeps the table, and leaves
    // whatever was at the target as it was.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("target is a folder") << int(TargetIsFolder) << QStringLiteral("这是一个文件夹");
        // The placeholder stays open here because the temporary folder is made only when the test
        // runs; the test fills in the path.
        QTest::newRow("folder missing") << int(FolderMissing) << QStringLiteral("文件夹“%1”不存在");
        QTest::newRow("read-only folder") << int(FolderReadOnly) << QStringLiteral("无法创建文件");
        QTest::newRow("write fails part-way") << int(FileSizeLimit) << QStringLiteral("写入文件时出错");
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(int, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (failure == FolderMissing)
            reason = reason.arg(QDir::toNativeSeparators(dir.filePath("gone")));
        const QByteArray oldBytes = contentsOf(fixture("three_rows.bvx"));
        QString path = dir.filePath("prog.bvx");
        QString folder = dir.path();
        if (failure == TargetIsFolder) {
            // Puts a folder where the file should go, with a file inside it, so that a save that
            // removed or emptied the folder would be noticed.
            QVERIFY(QDir(dir.path()).mkdir("prog.bvx"));
            folder = path;
            path = folder;
            writeFile(folder + "/inside.bvx", oldBytes);
        } else if (failure == FolderMissing) {
            // This folder is never created; the last part of the test checks that the save did not
            // create it either.
            folder = dir.filePath("gone");
            path = folder + "/prog.bvx";
        } else {
            writeFile(path, oldBytes);
        }

        ProgramTable table;
        QList<ProgramRow> many;
        // Enough rows to pass the 4096 bytes allowed in the size limit case: even two bytes a row
        // would make 6000.
        for (int i = 0; i < 3000; ++i)
            many.append(row(5, QStringLiteral("[第%1轴][相对移动调整量=%2]").arg(i % 8).arg(i), i));
        table.replaceAll(many);
        table.setCurrent(7);

        SeenBox seen;
        bool saved = true;
        if (failure == FolderReadOnly) {
            // Without the write bit no new file can be made in the folder, though the old one can
            // still be read for the comparison at the end.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QFile probe(folder + "/probe");
            // Opening for writing creates the probe file, which succeeds for a user such as root
            // whom the bits do not stop. The probe is then removed and the save is not tried.
            const bool stillWritable = probe.open(QIODevice::WriteOnly);
            if (stillWritable)
                probe.remove();
            else {
                answerNextBox(QMessageBox::Ok, &seen);
                saved = saveProjectFile(nullptr, table, path);
            }
            // Restored before the skip, which returns at once. The temporary folder could not be
            // cleaned up without write permission.
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner);
            if (stillWritable)
                QSKIP("permission bits do not stop this user from writing");
        } else if (failure == FileSizeLimit) {
#ifdef Q_OS_UNIX
            // The kernel refuses to grow any file of this process past 4 KiB,
            // root included: the temporary file fills up and the write fails.
            std::signal(SIGXFSZ, SIG_IGN);
            // With the signal ignored, a write past the limit fails with an error; by default the
            // signal would end the process.
            rlimit old{};
            getrlimit(RLIMIT_FSIZE, &old);
            rlimit small = old;
            // Only the soft limit is lowered. The hard limit stays, so the process may raise the
            // soft one again without privileges.
            small.rlim_cur = 4096;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            answerNextBox(QMessageBox::Ok, &seen);
            saved = saveProjectFile(nullptr, table, path);
            // Lifted before the checks below, since a failing check returns at once and would
            // leave later tests unable to write larger files.
            setrlimit(RLIMIT_FSIZE, &old);
#else
            QSKIP("no file size limit to provoke a failing write here");
#endif
        } else {
            answerNextBox(QMessageBox::Ok, &seen);
            saved = saveProjectFile(nullptr, table, path);
        }

        QVERIFY(!saved);
        QCOMPARE(table.rows(), many);
        QCOMPARE(table.RecNo(), 7);
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("提示"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QVERIFY2(seen.text.startsWith(QStringLiteral("无法保存工程文件“%1”").arg(QDir::toNativeSeparators(path))),
                 qPrintable(seen.text));
        QVERIFY2(seen.text.contains(reason), qPrintable(seen.text));
        // This is Qt's text for an error without a description, which would tell the user nothing.
        QVERIFY2(!seen.text.contains("Unknown error"), qPrintable(seen.text));

        if (failure == TargetIsFolder) {
            QVERIFY(QFileInfo(path).isDir());
            // No file was there before, so the message must not speak of an old file being kept.
            QVERIFY2(!seen.text.contains(QStringLiteral("原有的文件")), qPrintable(seen.text));
            QCOMPARE(contentsOf(folder + "/inside.bvx"), oldBytes);
        } else if (failure == FolderMissing) {
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            QCOMPARE(contentsOf(path), oldBytes);
            QVERIFY2(seen.text.contains(QStringLiteral("原有的文件没有改动")), qPrintable(seen.text));
            // No temporary file is left behind either.
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"prog.bvx"});
        }
    }

    // The save dialog as the user meets it: a name typed without extension
    // gets ".bvx"; replacing a file is asked first; Cancel writes nothing.
    void saveThroughTheFileDialog()
    {
        QTemporaryDir dir;
        ProgramTable table;
        fillSample(table);

        // Filled in by the handler and compared after the call: a failed check inside the lambda
        // would leave only the lambda and the dialog would stay open.
        QString name, filter, shownTypes, suffix, title, typed;
        bool sizeGrip = false, isSave = false;
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            name = dialog->objectName();
            filter = dialog->nameFilters().join("|");
            shownTypes = shownFileTypes(dialog);
            suffix = dialog->defaultSuffix();
            title = dialog->windowTitle();
            sizeGrip = dialog->isSizeGripEnabled();
            isSave = dialog->acceptMode() == QFileDialog::AcceptSave;
            if (auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit"))
                typed = edit->text();
            else
                typed = "<no name field>";
            // Given without an extension, so the file found at prog.bvx afterwards shows that the
            // default suffix was added.
            dialog->selectFile(dir.filePath("prog"));
            // QFileDialog declares accept as protected, while in QDialog it is public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept(); // as its own Save button does
        });
        QVERIFY(saveProjectWithDialog(nullptr, table));
        QCOMPARE(name, QStringLiteral("dlgSave1"));
        QCOMPARE(filter, QStringLiteral("Bralvix Project (*.bvx)"));
        QCOMPARE(shownTypes, QStringLiteral("Bralvix Project"));
        QCOMPARE(suffix, QStringLiteral("bvx"));
        QVERIFY(sizeGrip);
        QVERIFY(isSave);
        // The title depends on the language in use, so it is taken from a fresh dialog and not
        // written out here.
        QFileDialog plain; // the title Qt gives a save dialog of its own
        plain.setAcceptMode(QFileDialog::AcceptSave);
        QCOMPARE(title, plain.windowTitle());
        QVERIFY(!title.isEmpty());
        QCOMPARE(typed, QString());
        const QString path = dir.filePath("prog.bvx");
        QCOMPARE(contentsOf(path), ProjectFile::write(table.rows()));

        // Replacing: "No" keeps the old file, and Cancel then leaves the dialog.
        const QByteArray before = contentsOf(path);
        // Different rows from those on disk, so the file shows whether it was replaced.
        table.replaceAll({row(16, "[循环结束]", 0)});
        SeenBox replace;
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            dialog->selectFile(path);
            // Armed before accept, because the question comes up inside that call.
            answerNextBox(QMessageBox::No, &replace);
            static_cast<QDialog *>(dialog)->accept(); // asks first, and stays open on "No"
            // After "No" the dialog is still open and would keep the save waiting. Rejecting it
            // ends the save, which then returns false.
            dialog->reject();
        });
        QVERIFY(!saveProjectWithDialog(nullptr, table));
        QVERIFY(replace.shown);
        QVERIFY2(replace.text.contains("prog.bvx"), qPrintable(replace.text));
        QCOMPARE(contentsOf(path), before);

        // "Yes" replaces it.
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            dialog->selectFile(path);
            answerNextBox(QMessageBox::Yes);
            static_cast<QDialog *>(dialog)->accept();
        });
        QVERIFY(saveProjectWithDialog(nullptr, table));
        // The file now holds the single new row, so the earlier content was replaced and not added
        // to.
        QCOMPARE(contentsOf(path), ProjectFile::write(table.rows()));
    }

    void openThroughTheFileDialog()
    {
        ProgramTable table;
        fillSample(table);
        const QList<ProgramRow> before = table.rows();

        // Cancel changes nothing.
        QString name, filter, shownTypes;
        bool isOpen = false;
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            name = dialog->objectName();
            filter = dialog->nameFilters().join("|");
            shownTypes = shownFileTypes(dialog);
            isOpen = dialog->acceptMode() == QFileDialog::AcceptOpen;
            // Leaves as Cancel does, so the action returns false without trying to open anything.
            dialog->reject();
        });
        QVERIFY(!clickOpenInto(table));
        QCOMPARE(name, QStringLiteral("dlgOpen1"));
        QCOMPARE(filter, QStringLiteral("Bralvix Project (*.bvx)"));
        QCOMPARE(shownTypes, QStringLiteral("Bralvix Project"));
        QVERIFY(isOpen);
        QCOMPARE(table.rows(), before);

        // The dialog itself does not insist that the file exists: the
        // refusal comes from the open, naming the file.
        SeenBox seen;
        onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (!dialog)
                return;
            // A name without extension and with no file behind it. The message checked below names
            // mistyped.bvx, so the suffix is added when opening too.
            dialog->selectFile(fixture("mistyped"));
            // Armed while the file dialog is still up, since the refusal follows its acceptance
            // within the same clickOpenInto call.
            answerNextBox(QMessageBox::Ok, &seen);
            static_cast<QDialog *>(dialog)->accept();
        });
        QVERIFY(!clickOpenInto(table));
        QVERIFY2(seen.text.contains("mistyped.bvx") && seen.text.contains(QStringLiteral("文件不存在")),
                 qPrintable(seen.text));
        QCOMPARE(table.rows(), before);

        onNextModal([&](QWidget *w) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                dialog->selectFile(fixture("three_rows.bvx"));
                static_cast<QDialog *>(dialog)->accept();
            }
        });
        QVERIFY(clickOpenInto(table));
        QCOMPARE(table.RecordCount(), 3);
        QCOMPARE(table.row(0).CmdCaption, QStringLiteral("任务开始"));
        // The current row was 1 before, so this shows that the open moved it to the first row.
        QCOMPARE(table.RecNo(), 0);
    }
};

// Starts a full widget application, which the file dialogs and message boxes need.
QTEST_MAIN(TestProjectActions)
#include "tst_projectactions.moc"
