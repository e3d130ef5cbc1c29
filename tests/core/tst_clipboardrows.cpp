/*
 * Checks that lists of program rows survive the clipboard, both as tab-separated text and as the
 * program's own data type, and that other content raises an AppError with an exact message. toText
 * and toData write, fromText and fromData read back, and the lists are compared whole. The
 * table-driven slots cover accepted spellings and refusals, while a text of many repeated rows
 * checks progress reports and stopping. Messages are compared letter by letter, so a change of
 * wording must be made here as well.
 */
#include "core/editing/ClipboardRows.h"
#include "core/record/AppError.h"
#include "support/TableFixture.h"

#include <QtTest>
#include <algorithm>
#include <limits>

using testing::row;

namespace {

// Rows whose text needs care: every separator and quote a caption can hold.
QList<ProgramRow> awkwardRows()
{
    const qint32 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    // Order and number matter to the tests: the first row has a plain caption because its text
    // form is compared literally, and the bulk read counts on ten rows per copy.
    return {row(7, 3, QStringLiteral("[延时=500ms]"), 500),
            row(0, 3, QStringLiteral("a\tb"), lo, hi, -1, 0),
            row(1, 3, QStringLiteral("two\nlines\r\nand more"), 1, 0, 0, -5),
            row(2, 3, QStringLiteral("\"quoted\" at the start"), 2),
            row(3, 3, QStringLiteral("a \"quote\" inside"), 3),
            row(4, 3, QString(), 4),
            row(5, 3, QStringLiteral("\U0001F600 \u00E9"), 5),
            row(6, 3, QStringLiteral("\uFEFF at the start"), 6),
            row(8, 3, QString(QChar(0xD800)) + QStringLiteral(" lone surrogates ") + QChar(0xDC00), 8),
            row(9, 3, QString(QChar(1)) + QStringLiteral("\b\f\\/") + QChar(0x1F) + QChar(0x7F), 9)};
}

// N sound rows as text, their values counting up from 0.
QString manyRows(int n)
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QStringLiteral("7\t0\ta\t\t%1\t0\t0\n").arg(i);
    return text;
}

} // namespace

// QtTest runs a slot once for each row added by the slot of the same name ending in _data, and
// QFETCH must ask for a column by the name and type it was added with.
class TestClipboardRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsComeBackFromTextAndData()
    {
        const QList<ProgramRow> rows = awkwardRows();
        QCOMPARE(ClipboardRows::fromText(ClipboardRows::toText(rows)), rows);
        QCOMPARE(ClipboardRows::fromData(ClipboardRows::toData(rows)), rows);
        // A spreadsheet sees seven plain cells per line.
        QCOMPARE(ClipboardRows::toText({rows.first()}),
                 QStringLiteral("7\t3\t[延时=500ms]\t\t500\t0\t0\n"));
    }

    void textAsSpreadsheetsAndEditorsWriteIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("color"); // of the first row; -1: none
        QTest::newRow("no line break at the end") << "7\t0\ta\t\t1\t0\t0" << QStringList{"a"} << -1;
        QTest::newRow("Windows line breaks") << "7\t0\ta\t\t1\t0\t0\r\n7\t0\tb\t\t2\t0\t0\r\n"
                                             << QStringList{"a", "b"} << -1;
        QTest::newRow("empty lines passed over") << "\n7\t0\ta\t\t1\t0\t0\n\n7\t0\tb\t9\t2\t0\t0\n\n"
                                                 << QStringList{"a", "b"} << -1;
        QTest::newRow("colour given") << "7\t0\ta\t12\t1\t0\t0\n" << QStringList{"a"} << 12;
        QTest::newRow("quoted cell across a line") << "7\t0\t\"x\ny\"\t\t1\t0\t0\n" << QStringList{"x\ny"} << -1;
        // A quote has its special meaning when it opens a cell; here it comes after other text, so
        // both quotes stay in the caption.
        QTest::newRow("quote inside an unquoted cell") << "7\t0\tsay \"hi\"\t\t1\t0\t0\n"
                                                       << QStringList{"say \"hi\""} << -1;
        // The cell opens with a quote but goes on after the closing one, so it is not taken as a
        // quoted cell: the caption keeps all five characters.
        QTest::newRow("quoted text with more after it") << "7\t0\t\"ab\"c\t\t1\t0\t0\n"
                                                        << QStringList{"\"ab\"c"} << -1;
        QTest::newRow("empty quoted caption") << "7\t0\t\"\"\t\t1\t0\t0\n" << QStringList{""} << -1;
        QTest::newRow("first line names the columns") << "CmdID\tObjectID\tCmdCaption\tCmdColor\tValue\tValue2\tValue3\n"
                                                          "7\t0\ta\t\t1\t0\t0\n" << QStringList{"a"} << -1;
        // Column names are matched regardless of letter case and surrounding spaces, and an empty
        // line above them does not matter. The colour 3 comes from the row below.
        QTest::newRow("names as a spreadsheet may change them") << "\r\n cmdid\tOBJECTID\tCmdCaption \tcmdcolor\tvalue\tValue2\tvalue3\r\n"
                                                                   "7\t0\ta\t3\t1\t0\t0\r\n" << QStringList{"a"} << 3;
    }
    void textAsSpreadsheetsAndEditorsWriteIt()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, captions);
        QFETCH(int, color);
        const QList<ProgramRow> rows = ClipboardRows::fromText(text);
        QStringList seen;
        for (const ProgramRow &r : rows)
            seen << r.CmdCaption;
        QCOMPARE(seen, captions);
        // first() needs a row: on a mismatch QCOMPARE has already left the slot above, and each
        // case expects at least one caption, so an empty list does not get here.
        QCOMPARE(rows.first().CmdColor.value_or(-1), color);
        QCOMPARE(rows.first().CmdID, 7);
    }

    void anythingButRowsIsRefusedNamingTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral("-2147483648 到 2147483647 之间的整数");
        QTest::newRow("nothing") << "\n\n" << "剪贴板中没有指令";
        QTest::newRow("prose") << "hello world" << "第1行应为以制表符分隔的 7 列，剪贴板中是 1 列";
        QTest::newRow("eight columns") << "1\t2\t3\t4\t5\t6\t7\t8"
                                       << "第1行应为以制表符分隔的 7 列，剪贴板中是 8 列";
        QTest::newRow("second line short") << "7\t0\ta\t\t1\t0\t0\n7\t0\tb"
                                           << "第2行应为以制表符分隔的 7 列，剪贴板中是 3 列";
        QTest::newRow("line count includes empty lines") << "7\t0\ta\t\t1\t0\t0\n\nx"
                                                         << "第3行应为以制表符分隔的 7 列，剪贴板中是 1 列";
        QTest::newRow("fraction") << "7\t0\ta\t\t1.5\t0\t0"
                                  << "第1行的 Value 应为 " + range + "，剪贴板中是 “1.5”";
        QTest::newRow("exponent") << "1e3\t0\ta\t\t1\t0\t0"
                                  << "第1行的 CmdID 应为 " + range + "，剪贴板中是 “1e3”";
        QTest::newRow("past 32 bits") << "7\t2147483648\ta\t\t1\t0\t0"
                                      << "第1行的 ObjectID 应为 " + range + "，剪贴板中是 “2147483648”";
        QTest::newRow("a word") << "7\t0\ta\t\t1\tabc\t0"
                                << "第1行的 Value2 应为 " + range + "，剪贴板中是 “abc”";
        QTest::newRow("empty number") << "\t0\ta\t\t1\t0\t0"
                                      << "第1行的 CmdID 应为 " + range + "，剪贴板中是 空单元格";
        QTest::newRow("spaces around") << "7\t 0\ta\t\t1\t0\t0"
                                       << "第1行的 ObjectID 应为 " + range + "，剪贴板中是 “ 0”";
        QTest::newRow("colour not a number") << "7\t0\ta\tred\t1\t0\t0"
                                             << "第1行的 CmdColor 应为空或 " + range + "，剪贴板中是 “red”";
        QTest::newRow("a number beyond a double, second line")
            << "7\t0\ta\t\t1\t0\t0\n7\t0\tb\t\t1e999\t0\t0" << "第2行的 Value 应为 " + range + "，剪贴板中是 “1e999”";
        QTest::newRow("only the names of the columns") << "CmdID\tObjectID\tCmdCaption\tCmdColor\tValue\tValue2\tValue3\n"
                                                       << "剪贴板中没有指令";
        // Column names are passed over at the top; further down they are read as a row, whose
        // first cell then fails as a number.
        QTest::newRow("names below the first line are no row")
            << "7\t0\ta\t\t1\t0\t0\nCmdID\tObjectID\tCmdCaption\tCmdColor\tValue\tValue2\tValue3\n"
            << "第2行的 CmdID 应为 " + range + "，剪贴板中是 “CmdID”";
        QTest::newRow("names with a column missing")
            << "CmdID\tObjectID\tCmdCaption\tValue\tValue2\tValue3\n7\t0\ta\t\t1\t0\t0\n"
            << "第1行应为以制表符分隔的 7 列，剪贴板中是 6 列";
        QTest::newRow("quote never closed") << "7\t0\t\"a\t\t1\t0\t0\n7" << "第1行的引号没有结束";
        // Many rows are read in runs: a fault far down names its own line,
        // and a short line below a bad row still leaves the first named.
        const QString many = manyRows(50000) + QLatin1Char('\n'); // line 50001 is empty
        QTest::newRow("far down: bad value") << many + "7\t0\tb\t\tx\t0\t0\n"
                                             << "第50002行的 Value 应为 " + range + "，剪贴板中是 “x”";
        QTest::newRow("far down: short line") << many + "7\t0\tb\n"
                                              << "第50002行应为以制表符分隔的 7 列，剪贴板中是 3 列";
        QTest::newRow("far down: bad value above a short line")
            << many + "7\t0\tb\t\t1.5\t0\t0\n7\t0\n" << "第50002行的 Value 应为 " + range + "，剪贴板中是 “1.5”";
        QTest::newRow("far down: short line above an unended quote")
            << many + "7\t0\n7\t0\t\"b" << "第50003行的引号没有结束";
    }
    void anythingButRowsIsRefusedNamingTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            const QList<ProgramRow> rows = ClipboardRows::fromText(text);
            QFAIL(qPrintable(QStringLiteral("accepted %1 rows").arg(rows.size())));
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void aReadThatIsToldToStopGivesNothing()
    {
        const QList<ProgramRow> rows = awkwardRows();
        QString text;
        for (int i = 0; i < 10000; ++i)
            text += ClipboardRows::toText(rows);
        QList<double> told;
        const auto all = ClipboardRows::fromText(text, [&told](double done) {
            told << done;
            return true;
        });
        QVERIFY(all);
        QCOMPARE(all->size(), 10 * 10000);
        // Row 50000 starts a new copy of the ten rows, since 50000 is a multiple of 10. A row lost
        // or added anywhere before it would shift this slice and fail the comparison.
        QCOMPARE(all->mid(50000, 10), rows);
        QVERIFY(!told.isEmpty());
        QVERIFY(std::is_sorted(told.begin(), told.end()));
        QCOMPARE(told.last(), 1.0);

        int asked = 0;
        // The answers are true, true, false: the third call stops the read, and the final count of
        // 3 shows that it is not asked again. The text must be long enough for three reports.
        const auto stopped = ClipboardRows::fromText(text, [&asked](double) { return ++asked < 3; });
        QVERIFY(!stopped);
        QCOMPARE(asked, 3);
    }

    // Our own type is told as the clipboard's, never as a file's or JSON's.
    void ourTypeSpeaksOfTheClipboard_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QString damaged = QStringLiteral("剪贴板中的指令已损坏，无法读取");
        QTest::newRow("nothing") << QByteArray() << "剪贴板中没有指令";
        QTest::newRow("white space") << QByteArray(" \n") << "剪贴板中没有指令";
        // A well-formed list without rows is told as empty, not as damaged.
        QTest::newRow("no rows") << ClipboardRows::toData({}) << "剪贴板中没有指令";
        QTest::newRow("not JSON") << QByteArray("not rows") << damaged;
        QTest::newRow("JSON of another kind") << QByteArray("{\"a\": 1}") << damaged;
        QByteArray badRow = ClipboardRows::toData({row(7, 0, QStringLiteral("a"), 1)});
        // Turning the quoted caption into the bare number 5 keeps the JSON well formed, so the
        // fault lies in the row and not in the syntax.
        badRow.replace("\"a\"", "5");
        QTest::newRow("a bad row") << badRow << damaged;
    }
    void ourTypeSpeaksOfTheClipboard()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        try {
            const QList<ProgramRow> rows = ClipboardRows::fromData(data);
            QFAIL(qPrintable(QStringLiteral("accepted %1 rows").arg(rows.size())));
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
    }
};

// Runs the slots without an application object, so nothing tested here may depend on one, as the
// system clipboard would. The moc include below is needed because the Q_OBJECT class is defined in
// a .cpp.
QTEST_APPLESS_MAIN(TestClipboardRows)
#include "tst_clipboardrows.moc"
