#include "core/format/ProjectFile.h"
#include "core/record/AppError.h"
#include "support/TableFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <limits>

Q_DECLARE_METATYPE(QList<ProgramRow>)

namespace {

constexpr qint32 Min = std::numeric_limits<qint32>::min();
constexpr qint32 Max = std::numeric_limits<qint32>::max();
// Rows enough for a file of some 15 MB, which is read in parts side by side.
constexpr int LargeRows = 400000;

// A row from all seven columns in the file's order.
ProgramRow row(qint32 id, qint32 object, const QString &caption, std::optional<qint32> color,
               qint32 v1, qint32 v2, qint32 v3)
{
    return testing::row(id, object, caption, v1, v2, v3, color);
}

const QByteArray kColumns =
    "[\"CmdID\", \"ObjectID\", \"CmdCaption\", \"CmdColor\", \"Value\", \"Value2\", \"Value3\"]";

// Why the reader refuses BYTES; empty when it reads them.
QString refusalOf(const QByteArray &bytes)
{
    try {
        ProjectFile::read(bytes);
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// The file format on its own: what is written and what a reader accepts.
// Refused files are checked through the open action, where the user sees them.
class TestProjectFormat : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QList<ProgramRow>>("rows");
        QTest::newRow("empty table") << QList<ProgramRow>{};
        QTest::newRow("ends of the 32-bit range in every integer column")
            << QList<ProgramRow>{row(Min, Min, "a", Min, Min, Min, Min),
                                 row(Max, Max, "b", Max, Max, Max, Max),
                                 row(-1, 65535, "c", 0, -1, 0, 1)};
        QTest::newRow("CmdColor absent and present")
            << QList<ProgramRow>{row(0, 0, "x", std::nullopt, 0, 0, 0), row(0, 0, "x", 0, 0, 0, 0),
                                 row(0, 0, "x", std::nullopt, 0, 0, 0)};
        QTest::newRow("Chinese captions")
            << QList<ProgramRow>{row(0, 0, "任务开始", std::nullopt, 0, 0, 0),
                                 row(5, 2, "[第2轴][相对移动调整量=500]", std::nullopt, 500, 0, 0),
                                 row(7, 0, "", std::nullopt, 0, 0, 0)};
        QTest::newRow("quotes, backslashes, line breaks, control characters")
            << QList<ProgramRow>{row(0, 0, "say \"hi\" ] , [", std::nullopt, 0, 0, 0),
                                 row(0, 0, "C:\\prog\\n \\\"", std::nullopt, 0, 0, 0),
                                 row(0, 0, "one\ntwo\r\nthree\rfour", std::nullopt, 0, 0, 0),
                                 row(0, 0, QString("\t\b\f") + QChar(0) + QChar(1) + QChar(0x1F)
                                               + QChar(0x7F) + QChar(0x2028),
                                     std::nullopt, 0, 0, 0)};
        QTest::newRow("surrogate pairs")
            << QList<ProgramRow>{row(0, 0, QString::fromUtf8("𠀀😀[第1轴]"), 3, 0, 0, 0)};
        QTest::newRow("zero-width no-break space, leading and inside")
            << QList<ProgramRow>{row(0, 0, QString(QChar(0xFEFF)) + "a" + QChar(0xFEFF) + "b",
                                     std::nullopt, 0, 0, 0)};
        QList<ProgramRow> large;
        for (int i = 0; i < 100000; ++i)
            large.append(row(i % 29, i % 8, QStringLiteral("[第%1轴][位置=%2]").arg(i % 8).arg(i),
                             std::nullopt, i, -i, i * 7));
        QTest::newRow("100000 rows") << large;
    }
    void roundTrip()
    {
        QFETCH(QList<ProgramRow>, rows);
        const QByteArray bytes = ProjectFile::write(rows);
        QVERIFY(QJsonDocument::fromJson(bytes).isObject());
        QCOMPARE(ProjectFile::read(bytes), rows);
    }

    // One row per line, each line valid JSON on its own (after its comma), so
    // a diff of two programs shows the rows that changed.
    void oneRowPerLine()
    {
        const QList<ProgramRow> rows{row(0, 0, "任务开始", std::nullopt, 0, 0, 0),
                                     row(5, 2, "two\nlines \"q\"", 9, 500, -1, Max)};
        const QList<QByteArray> lines = ProjectFile::write(rows).split('\n');
        QCOMPARE(lines.value(0), QByteArray("{\"format\": \"bvx\", \"version\": 1,"));
        QCOMPARE(lines.value(1), " \"columns\": " + kColumns + ",");
        QCOMPARE(lines.value(2), QByteArray(" \"rows\": ["));
        QCOMPARE(lines.value(3), QByteArray("  [0, 0, \"任务开始\", null, 0, 0, 0],"));
        QCOMPARE(lines.value(4), QByteArray("  [5, 2, \"two\\nlines \\\"q\\\"\", 9, 500, -1, 2147483647]"));
        QCOMPARE(lines.value(5), QByteArray(" ]}"));
        QCOMPARE(lines.size(), 7); // the file ends with a line break
        QCOMPARE(ProjectFile::write({}), "{\"format\": \"bvx\", \"version\": 1,"
                                         "\n \"columns\": " + kColumns + ",\n \"rows\": []}\n");
    }

    void readerAcceptsOtherLayouts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray rowText = "[7, 1, \"延时\", null, 1000, 0, 0]";
        QTest::newRow("all on one line")
            << QByteArray("{\"format\":\"bvx\",\"version\":1,\"columns\":" + kColumns + ",\"rows\":["
                          + rowText + "]}");
        QTest::newRow("other key order, tabs and CRLF")
            << QByteArray("{\r\n\t\"rows\" : [\r\n\t\t" + rowText + "\r\n\t],\r\n\t\"columns\":"
                          + kColumns + ",\r\n\t\"version\" : 1, \"format\" : \"bvx\"\r\n}\r\n");
        QTest::newRow("extra top-level keys")
            << QByteArray("{\"format\": \"bvx\", \"version\": 1, \"saved by\": \"后来的版本\", \"grid\": {\"w\": [1]},"
                          "\"columns\": " + kColumns + ", \"rows\": [" + rowText + "], \"z\": null}");
        // Whatever numbers a later version's keys hold, even under a nested
        // "rows" or "version" of their own.
        QTest::newRow("extra keys holding fractions and exponents")
            << QByteArray("{\"scale\": 1.5, \"format\": \"bvx\", \"version\": 1, \"limits\": [1e3, -0.25],"
                          " \"columns\": " + kColumns + ", \"rows\": [" + rowText + "],"
                          " \"grid\": {\"rows\": [[0.5, 1E-3]], \"version\": 2.5}, \"z\": [[[7.0]]]}");
        QTest::newRow("-0")
            << QByteArray("{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
                          + ", \"rows\": [[7, 1, \"延时\", null, 1000, -0, 0]]}");
        QTest::newRow("a key given twice counts with its last value")
            << QByteArray("{\"format\": \"bvx\", \"version\": 1.5, \"version\": 1, \"columns\": " + kColumns
                          + ", \"rows\": [[1.5, 0, \"x\", null, 0, 0, 0]], \"rows\": [" + rowText + "]}");
        QTest::newRow("UTF-8 byte order mark")
            << QByteArray("\xEF\xBB\xBF{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
                          + ", \"rows\": [" + rowText + "]}");
    }
    void readerAcceptsOtherLayouts()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(ProjectFile::read(bytes),
                 (QList<ProgramRow>{row(7, 1, "延时", std::nullopt, 1000, 0, 0)}));
    }

    // The list of rows takes room for the rows the file holds and no more,
    // whatever the lines or the size of the file might suggest: a guess
    // could ask memory for rows the file never had (on Windows memory is
    // committed when it is reserved).
    void rowsTakeTheRoomTheyNeed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        const QByteArray rowText = "[7, 1, \"延时\", null, 1000, 0, 0]";
        const QByteArray head = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns;
        const QByteArray breaks(1 << 21, '\n');
        QTest::newRow("line breaks between the rows")
            << QByteArray(head + ", \"rows\": [" + rowText + breaks + "]}") << 1;
        QTest::newRow("line breaks in a later version's key")
            << QByteArray(head + ", \"rows\": [" + rowText + "], \"notes\": [" + breaks + "]}") << 1;
        QList<ProgramRow> written;
        for (int i = 0; i < 1000; ++i)
            written << row(7, 1, QStringLiteral("延时%1").arg(i), std::nullopt, i, 0, 0);
        QTest::newRow("as the editor writes") << ProjectFile::write(written) << 1000;
    }
    void rowsTakeTheRoomTheyNeed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        const QList<ProgramRow> rows = ProjectFile::read(bytes);
        QCOMPARE(rows.size(), count);
        QVERIFY2(rows.capacity() <= count + 8, qPrintable(QString::number(rows.capacity())));
    }

    // A large file is read in parts side by side, each from a row at the
    // start of a line: whatever its layout, the rows are those of one walk
    // from the first row to the last, and a fault far inside is named as in
    // a small file.
    void largeFileReadsAsOneWalk_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        QList<ProgramRow> rows;
        for (int i = 0; i < LargeRows; ++i)
            rows << row(7, 1, QStringLiteral("延时%1").arg(i), i % 3 ? std::optional<qint32>() : i, i, -i, 0);
        const QByteArray written = ProjectFile::write(rows);
        const qsizetype middle = written.size() / 2;
        auto changedAfter = [&](qsizetype from, const QByteArray &what, const QByteArray &with) {
            QByteArray bytes = written;
            return bytes.replace(bytes.indexOf(what, from), what.size(), with);
        };
        QTest::newRow("as the editor writes") << written << QString();
        QTest::newRow("two rows on one line") << changedAfter(middle, "],\n  [", "], [") << QString();
        QTest::newRow("a row over three lines") << changedAfter(middle, ", null, ", ",\n null,\n  ") << QString();
        QTest::newRow("all on one line") << QByteArray(written).replace('\n', ' ') << QString();
        QTest::newRow("blank lines between rows") << changedAfter(middle, "\n", QByteArray(4096, '\n')) << QString();
        const int badRow = LargeRows * 3 / 4 + 1; // a row without CmdColor
        const QByteArray badRowText = QStringLiteral("\"延时%1\", null, %1,").arg(badRow).toUtf8();
        QTest::newRow("a fraction far inside")
            << changedAfter(0, badRowText, QStringLiteral("\"延时%1\", null, 1.5,").arg(badRow).toUtf8())
            << QStringLiteral("第%1行的 Value 应为 -2147483648 到 2147483647 之间的整数，文件中是 1.5").arg(badRow + 1);
        QTest::newRow("a raw line break in a caption far inside")
            << changedAfter(0, badRowText, QStringLiteral("\"延\n时%1\", null, %1,").arg(badRow).toUtf8())
            << QStringLiteral("文件内容不是有效的 JSON（文件第%1行：字符串中含有未转义的控制字符）").arg(badRow + 4);
    }
    void largeFileReadsAsOneWalk()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QCOMPARE(refusalOf(bytes), refusal);
        if (refusal.isEmpty()) {
            const QList<ProgramRow> rows = ProjectFile::read(bytes);
            QCOMPARE(rows.size(), LargeRows);
            for (int i : {0, 1, LargeRows / 2, LargeRows / 2 + 1, LargeRows - 1}) {
                QCOMPARE(rows.at(i).CmdCaption, QStringLiteral("延时%1").arg(i));
                QCOMPARE(rows.at(i).Value, i);
                QCOMPARE(rows.at(i).CmdColor, i % 3 ? std::optional<qint32>() : i);
            }
            QVERIFY2(rows.capacity() <= LargeRows + 8 + LargeRows / 64, qPrintable(QString::number(rows.capacity())));
        }
    }

    // A large file whose later version's key holds a great many values is
    // read without handing those values to the parser: its rows the same,
    // and every fault in those values still refused as invalid JSON.
    void largeLaterKeyIsCheckedAsStrictly_data()
    {
        QTest::addColumn<QByteArray>("last"); // the key's last value, after 1.2 MB of zeros
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a zero") << QByteArray("0") << true;
        QTest::newRow("texts, literals, nesting, fractions")
            << QByteArray("{\"a\": [\"\\u00e9\\n\", true, false, null, -0.5, [[]], {}]}") << true;
        QTest::newRow("an exponent, left to the parser") << QByteArray("1e999") << false;
        QTest::newRow("a leading zero") << QByteArray("01") << false;
        QTest::newRow("a comma before the end") << QByteArray("0,") << false;
        QTest::newRow("a literal cut short") << QByteArray("tru") << false;
        QTest::newRow("a bad escape") << QByteArray("\"\\x\"") << false;
        QTest::newRow("a raw control character") << QByteArray("\"\t\"") << false;
        QTest::newRow("not UTF-8") << QByteArray("\"\xC3\"") << false;
        QTest::newRow("a missing colon") << QByteArray("{\"a\" 1}") << false;
        QTest::newRow("a missing comma") << QByteArray("[0 0]") << false;
        QTest::newRow("a bracket for a brace") << QByteArray("{\"a\": 1]") << false;
        QTest::newRow("1024 levels") << QByteArray(1022, '[') + QByteArray(1022, ']') << true;
        QTest::newRow("1025 levels") << QByteArray(1023, '[') + QByteArray(1023, ']') << false;
    }
    void largeLaterKeyIsCheckedAsStrictly()
    {
        QFETCH(QByteArray, last);
        QFETCH(bool, accepted);
        const QByteArray rowText = "[7, 1, \"延时\", null, 1000, 0, 0]";
        const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
            + ", \"later\": [" + QByteArray("0,").repeated(600 * 1024) + last + "], \"rows\": [" + rowText + "]}";
        const QString refusal = refusalOf(bytes);
        if (accepted) {
            QCOMPARE(refusal, QString());
            QCOMPARE(ProjectFile::read(bytes), (QList<ProgramRow>{row(7, 1, "延时", std::nullopt, 1000, 0, 0)}));
        } else {
            QVERIFY2(refusal.startsWith(QStringLiteral("文件内容不是有效的 JSON（文件第1行：")), qPrintable(refusal));
        }
    }

    // A U+FEFF written as it is (not escaped) by another program is a
    // character of the caption, at its start and after an escape too.
    void rawZeroWidthNoBreakSpaceIsKept()
    {
        const QByteArray bom = "\xEF\xBB\xBF";
        const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
                                 + ", \"rows\": [[7, 1, \"" + bom + bom + "a\\n" + bom + "b\", null, 0, 0, 0]]}";
        const QString caption = QString(QChar(0xFEFF)) + QChar(0xFEFF) + "a\n" + QChar(0xFEFF) + "b";
        QCOMPARE(ProjectFile::read(bytes), (QList<ProgramRow>{row(7, 1, caption, std::nullopt, 0, 0, 0)}));
    }

    // Whatever the bytes, reading ends in rows or in an AppError: every cut
    // of a sound file is refused, and so is nesting far beyond any project.
    void brokenBytesAreRefusedCleanly()
    {
        const QByteArray whole = ProjectFile::write(
            {row(0, 0, "任务开始", std::nullopt, 0, 0, 0), row(5, 2, "a\"b\\c\n", 1, 500, -1, Min)});
        const QByteArray body = whole.trimmed();
        for (int length = 0; length < body.size(); ++length) {
            try {
                ProjectFile::read(body.left(length));
                QFAIL(qPrintable(QString("a cut at byte %1 was accepted").arg(length)));
            } catch (const AppError &e) {
                QVERIFY(!e.message().isEmpty());
            }
        }
        QCOMPARE(ProjectFile::read(body).size(), 2);

        QByteArray deep = "{\"format\": \"bvx\", \"version\": 1, \"rows\": ";
        deep += QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
        QVERIFY_THROWS_EXCEPTION(AppError, ProjectFile::read(deep));
    }

    // Bytes in a caption that are not UTF-8 are refused, in a file laid out
    // as the editor writes it as anywhere else.
    void captionBytesNotUtf8AreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a lone continuation byte") << QByteArray("\x81");
        QTest::newRow("continuation bytes after text") << QByteArray("ab\x81\x82");
        QTest::newRow("an overlong form") << QByteArray("\xC0\xAF");
        QTest::newRow("an overlong three-byte form") << QByteArray("\xE0\x80\xAF");
        QTest::newRow("a surrogate written as UTF-8") << QByteArray("\xED\xA0\x80");
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("a sequence cut short") << QByteArray("\xE5\xBB");
        QTest::newRow("a lead byte that is never one") << QByteArray("\xF8\x88\x80\x80\x80");
    }
    void captionBytesNotUtf8AreRefused()
    {
        QFETCH(QByteArray, bytes);
        QByteArray file = ProjectFile::write({row(0, 0, "CAPTION", std::nullopt, 0, 0, 0), row(1, 0, "x", std::nullopt, 0, 0, 0)});
        file.replace("CAPTION", bytes);
        QCOMPARE(refusalOf(file), QStringLiteral("文件内容不是有效的 JSON（文件第4行：含有不是 UTF-8 的文字）"));
    }

    // JSON that RFC 8259 does not allow is refused with the line it is on,
    // wherever it stands, also in a key this version does not know.
    void invalidJsonIsRefused_data()
    {
        QTest::addColumn<QByteArray>("rest"); // after the format, version and columns
        QTest::addColumn<QString>("reason");
        QTest::newRow(".0") << QByteArray("\"rows\": [[0, 0, \"x\", null, .0, 0, 0]]") << "无效的";
        QTest::newRow("01") << QByteArray("\"rows\": [[01, 0, \"x\", null, 0, 0, 0]]") << "无效的数字";
        QTest::newRow("1.") << QByteArray("\"n\": 1.,\n\"rows\": []") << "无效的数字";
        QTest::newRow("raw NUL in a caption")
            << QByteArray("\"rows\": [[0, 0, \"a" + QByteArray(1, '\0') + "b\", null, 0, 0, 0]]")
            << "未转义的控制字符";
        QTest::newRow("raw tab in an unknown key's text")
            << QByteArray("\"note\": \"a\tb\",\n\"rows\": []") << "未转义的控制字符";
        QTest::newRow("unknown escape") << QByteArray("\"rows\": [[0, 0, \"C:\\prog\\x41\", null, 0, 0, 0]]")
                                        << "无效的转义序列";
        QTest::newRow("short \\u escape") << QByteArray("\"rows\": [], \"k\": \"\\u12\"") << "无效的转义序列";
        QTest::newRow("escape in a key") << QByteArray("\"r\\qows\": []") << "无效的转义序列";
        QTest::newRow("trailing comma") << QByteArray("\"rows\": [[0, 0, \"x\", null, 0, 0, 0],]") << "JSON";
        // A value a reader passes over must still stand between its commas.
        QTest::newRow("a colon after a value passed over")
            << QByteArray("\"rows\": [], \"a\": \"b\", \"c\": \"d\": [\"\"]") << "JSON";
        QTest::newRow("a colon inside a wrong columns list")
            << QByteArray("\"rows\": [], \"columns\": [\"x\", \"y\": [0]]") << "JSON";
        QTest::newRow("text after the end") << QByteArray("\"rows\": []} {") << "结尾有多余的内容";
        QTest::newRow("a number beyond a double") << QByteArray("\"n\": 1e400, \"rows\": []") << "数字超出范围";
        QTest::newRow("tru") << QByteArray("\"n\": tru, \"rows\": []") << "无效的值";
    }
    void invalidJsonIsRefused()
    {
        QFETCH(QByteArray, rest);
        QFETCH(QString, reason);
        const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns + ",\n" + rest + "}";
        QString seen;
        try {
            ProjectFile::read(bytes);
        } catch (const AppError &e) {
            seen = e.message();
        }
        QVERIFY2(seen.startsWith(QStringLiteral("文件内容不是有效的 JSON（文件第2行：")), qPrintable(seen));
        QVERIFY2(seen.contains(reason), qPrintable(seen));
    }

    // What RFC 8259 allows and Qt's parser refused or bent, now read as
    // written: numbers of any size where no integer is asked for, a lone
    // surrogate escaped in a caption.
    void validJsonIsRead()
    {
        const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"big\": [123456789012345678901234567890, -0.0e-5],"
                                 " \"columns\": " + kColumns + ", \"rows\": [[0, 0, \"a\\ud800b\\/\", null, 0, 0, 0]]}";
        const QList<ProgramRow> rows = ProjectFile::read(bytes);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).CmdCaption, QString(QLatin1Char('a')) + QChar(0xD800) + QStringLiteral("b/"));
        QCOMPARE(ProjectFile::read(ProjectFile::write(rows)), rows);
    }

    // Where no integer is asked for, a number counts by its value: an
    // exponent of many digits may still give one a double holds.
    void numbersCountByTheirValue_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1e0000000000000000000001, which is 10") << QByteArray("1e0000000000000000000001") << true;
        QTest::newRow("0e99999999999999999999") << QByteArray("0e99999999999999999999") << true;
        QTest::newRow("-0.000e+99999999999999999999") << QByteArray("-0.000e+99999999999999999999") << true;
        QTest::newRow("1e-99999999999999999999, which is near 0") << QByteArray("1e-99999999999999999999") << true;
        QTest::newRow("the largest double") << QByteArray("1.7976931348623157e308") << true;
        QTest::newRow("1e400") << QByteArray("1e400") << false;
        QTest::newRow("1e00000000000000000000400") << QByteArray("1e00000000000000000000400") << false;
        QTest::newRow("1e99999999999999999999") << QByteArray("1e99999999999999999999") << false;
    }
    void numbersCountByTheirValue()
    {
        QFETCH(QByteArray, number);
        QFETCH(bool, accepted);
        const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
                                 + ", \"n\": [" + number + "], \"rows\": []}";
        const QString refusal = refusalOf(bytes);
        QCOMPARE(refusal.isEmpty(), accepted);
        if (!accepted)
            QVERIFY2(refusal.contains(QStringLiteral("数字超出范围")), qPrintable(refusal));
    }

    // Nesting counts every array and object, the top-level object first:
    // 1024 levels are read, one more is refused, even when its innermost
    // container is empty.
    void nestingUpTo1024Levels_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<QByteArray>("innermost");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1024 levels") << 1024 << QByteArray("[1]") << true;
        QTest::newRow("1024 levels, an empty object innermost") << 1024 << QByteArray("{}") << true;
        QTest::newRow("1025 levels") << 1025 << QByteArray("[1]") << false;
        QTest::newRow("1025 levels, an empty array innermost") << 1025 << QByteArray("[]") << false;
        QTest::newRow("1025 levels, an empty object innermost") << 1025 << QByteArray("{}") << false;
    }
    void nestingUpTo1024Levels()
    {
        QFETCH(int, levels);
        QFETCH(QByteArray, innermost);
        QFETCH(bool, accepted);
        // The top-level object, levels - 2 arrays around the innermost container.
        const int arrays = levels - 2;
        const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
            + ", \"deep\": " + QByteArray(arrays, '[') + innermost + QByteArray(arrays, ']') + ", \"rows\": []}";
        const QString refusal = refusalOf(bytes);
        QCOMPARE(refusal.isEmpty(), accepted);
        if (!accepted)
            QVERIFY2(refusal.contains(QStringLiteral("嵌套层数过多")), qPrintable(refusal));
    }

    // Reading takes time in proportion to the file whatever a string holds:
    // a caption of 2 MiB of escapes, which once took many seconds, opens
    // like any other (the test's time limit catches a return of that).
    void longEscapedCaptionOpens()
    {
        QByteArray caption;
        for (int i = 0; i < 1024 * 1024; ++i)
            caption += "\\n";
        const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
            + ", \"x\": \"" + caption + "\", \"rows\": [[0, 0, \"" + caption + "\", null, 0, 0, 0]]}";
        const QList<ProgramRow> rows = ProjectFile::read(bytes);
        QCOMPARE(rows.at(0).CmdCaption, QString(1024 * 1024, QLatin1Char('\n')));
    }

    // A number written with a fraction is found in the cell the parser puts
    // it in: strings are passed over with their escapes, and the checks run
    // in file order, so the first fault of the file is the one reported.
    void fractionIsFoundInItsCell_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("message"); // empty: accepted
        const QString range = QStringLiteral("应为 -2147483648 到 2147483647 之间的整数，文件中是 ");
        QTest::newRow("captions holding quotes, brackets and numbers")
            << QByteArray("\"rows\": [[0, 0, \"a\\\"[1.5], \\\\\", null, 0, 0, 0],\n"
                          "[0, 0, \"]]}{\\\"rows\\\": [[2.5\", null, 0, 0, 0], [0, 0, \"x\", null, 0, 0, 3.0]]")
            << QStringLiteral("第3行的 Value3 ") + range + "3.0";
        QTest::newRow("the same captions, all numbers whole")
            << QByteArray("\"rows\": [[0, 0, \"a\\\"[1.5], \\\\\", null, 0, 0, 0],\n"
                          "[0, 0, \"]]}{\\\"rows\\\": [[2.5\", null, 0, 0, 0], [0, 0, \"x\", null, 0, 0, 3]]")
            << QString();
        QTest::newRow("\"rows\" written with an escape")
            << QByteArray("\"\\u0072ows\": [[1.5, 0, \"x\", null, 0, 0, 0]]")
            << QStringLiteral("第1行的 CmdID ") + range + "1.5";
        QTest::newRow("an earlier row of the wrong length")
            << QByteArray("\"rows\": [[0, 0, \"x\", null, 0, 1.5], [0, 0, \"x\", null, 0, 1.5, 0]]")
            << QStringLiteral("第1行应为含 7 列的数组，文件中是 含 6 项的数组");
        QTest::newRow("an earlier caption that is not text")
            << QByteArray("\"rows\": [[0, 0, 42, null, 0, 0, 0], [0, 0, \"x\", null, 0, 1.0, 0]]")
            << QStringLiteral("第1行的 CmdCaption 应为文本，文件中是 42");
        QTest::newRow("a fraction as the caption")
            << QByteArray("\"rows\": [[0, 0, 1.5, null, 0, 0, 0]]")
            << QStringLiteral("第1行的 CmdCaption 应为文本，文件中是 1.5");
        QTest::newRow("a fraction in a row's own nested array")
            << QByteArray("\"rows\": [[0, 0, \"x\", null, [2.0], 0, 0]]")
            << QStringLiteral("第1行的 Value ") + range + QStringLiteral("含 1 项的数组");
    }
    void fractionIsFoundInItsCell()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QString, message);
        const QByteArray bytes =
            "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns + ",\n" + rows + "}";
        QVERIFY2(QJsonDocument::fromJson(bytes).isObject(), bytes.constData());
        QString seen;
        try {
            QCOMPARE(ProjectFile::read(bytes).size(), 3);
        } catch (const AppError &e) {
            seen = e.message();
        }
        QCOMPARE(seen, message);
    }

    // The integer check itself, at the edges a double-based parser blurs.
    void integerColumnEdges_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown"); // after "文件中是" in the refusal, if checked
        QTest::newRow("max") << QByteArray("2147483647") << true << QString();
        QTest::newRow("min") << QByteArray("-2147483648") << true << QString();
        QTest::newRow("-0") << QByteArray("-0") << true << QString();
        QTest::newRow("max + 1") << QByteArray("2147483648") << false << "2147483648";
        QTest::newRow("min - 1") << QByteArray("-2147483649") << false << "-2147483649";
        QTest::newRow("beyond 64 bits, quoted as written")
            << QByteArray("99999999999999999999") << false << "99999999999999999999";
        QTest::newRow("16 digits, quoted as written")
            << QByteArray("9007199254740993") << false << "9007199254740993";
        QTest::newRow("1e10") << QByteArray("1e10") << false << "1e10";
        QTest::newRow("1.5") << QByteArray("1.5") << false << "1.5";
        QTest::newRow("-0.5") << QByteArray("-0.5") << false << "-0.5";
        QTest::newRow("1e-300") << QByteArray("1e-300") << false << "1e-300";
        // Fractions and exponents are refused even where the value they
        // stand for, as a double, is a whole number in range.
        QTest::newRow("1.0000000000000001") << QByteArray("1.0000000000000001") << false
                                            << "1.0000000000000001";
        QTest::newRow("2147483647.0000001") << QByteArray("2147483647.0000001") << false
                                            << "2147483647.0000001";
        QTest::newRow("-2147483648.0") << QByteArray("-2147483648.0") << false << "-2147483648.0";
        QTest::newRow("1000.0") << QByteArray("1000.0") << false << "1000.0";
        QTest::newRow("1e3") << QByteArray("1e3") << false << "1e3";
        QTest::newRow("1E+3") << QByteArray("1E+3") << false << "1E+3";
        QTest::newRow("0e0") << QByteArray("0e0") << false << "0e0";
        QTest::newRow("a long fraction, cut in the message")
            << QByteArray("1." + QByteArray(100, '0')) << false
            << QString("1." + QString(38, '0') + QStringLiteral("…"));
        QTest::newRow("true") << QByteArray("true") << false << "true";
        QTest::newRow("null") << QByteArray("null") << false << "null";
        QTest::newRow("[1]") << QByteArray("[1]") << false << QStringLiteral("含 1 项的数组");
        QTest::newRow("[1.5]") << QByteArray("[1.5]") << false << QStringLiteral("含 1 项的数组");
    }
    void integerColumnEdges()
    {
        QFETCH(QByteArray, number);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        const QStringList names{"CmdID", "ObjectID", "CmdCaption", "CmdColor", "Value", "Value2", "Value3"};
        for (int column : {0, 1, 3, 4, 5, 6}) {
            if (column == 3 && number == "null")
                continue; // CmdColor takes null for "no value"
            QList<QByteArray> cells{"0", "0", "\"x\"", "null", "0", "0", "0"};
            cells[column] = number;
            const QByteArray bytes = "{\"format\": \"bvx\", \"version\": 1, \"columns\": " + kColumns
                + ", \"rows\": [[" + cells.join(", ") + "]]}";
            bool ok = true;
            try {
                const QList<ProgramRow> rows = ProjectFile::read(bytes);
                QCOMPARE(rows.size(), 1);
            } catch (const AppError &e) {
                ok = false;
                QVERIFY2(e.message().startsWith(QStringLiteral("第1行的 ") + names[column] + " 应为"),
                         qPrintable(e.message()));
                if (!shown.isEmpty())
                    QVERIFY2(e.message().endsWith(QStringLiteral("，文件中是 ") + shown),
                             qPrintable(e.message()));
            }
            QVERIFY2(ok == accepted, qPrintable(QString("column %1").arg(column)));
        }
    }
};

QTEST_GUILESS_MAIN(TestProjectFormat)
#include "tst_projectformat.moc"
