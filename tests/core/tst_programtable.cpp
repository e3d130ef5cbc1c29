/*
 * Drives ProgramTable through its edits and checks three things after them: the rows, the current
 * row and the events a listener receives. The second half tests the GB18030 code that limits a
 * caption's length, holding the length table, the project's own encoder and decoder, and Qt's
 * converter against one another. kEditionDisputes links those tests: one fixes the lengths of the
 * listed characters, and the others leave them out when comparing with Qt's converter. Each test
 * builds its own table, so the order in which they run does not matter.
 */
#include "core/table/Gb18030.h"
#include "core/record/Gb18030Codec.h"
#include "core/table/ProgramTable.h"
#include "support/TableFixture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <iterator>
#include <QStringEncoder>
#include <QtTest>

namespace {

using testing::fill;

// The rows' captions run together: one letter per row.
QString captions(const ProgramTable &t)
{
    // The qualified name is needed: inside this function a plain captions would find the function
    // itself and hide the fixture's.
    return testing::captions(t).join(QString());
}

QString current(const ProgramTable &t)
{
    // An empty table has no current row (RecNo is -1), so emptiness is tested before currentRow is
    // asked for.
    return t.IsEmpty() ? QString() : t.currentRow().CmdCaption;
}

int gbBytes(const QString &s) { return int(gb18030::encode(s).size()); }

// One code point as a string; fromUcs4 would drop a U+FEFF as a byte-order mark.
QString character(char32_t cp)
{
    // The pair is computed for every code point but used only from 0x10000 up, where one char16_t
    // is too small. U+1F600 becomes D83D DE00.
    const QChar pair[2] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
    return cp < 0x10000 ? QString(QChar(char16_t(cp))) : QString(pair, 2);
}

// Every code point that is a character: the BMP without the surrogates, and
// samples of the other planes.
template <class Check> void forEveryCharacter(Check check)
{
    // Steps by 1 through the BMP, then by 0x3FF. From 0x10000 to 0x10FFFF is 1025 such steps
    // exactly, so the last code point is among the samples.
    for (char32_t cp = 0; cp <= 0x10FFFF; cp += (cp < 0x10000 ? 1 : 0x3FF))
        if (cp < 0xD800 || cp > 0xDFFF)
            check(cp);
}

// The code points whose GB18030 form the 2005 and 2022 editions of the
// standard disagree on, and converters with them (ICU 73 and later, newer
// glibc take the 2022 mappings). The caption column keeps cutting by the
// 2005 edition's lengths, which it has always used.
struct EditionDispute
{
    // Both ends are included; a single character has the same value in both.
    char32_t first, last;
    int bytes; // in our table
    const char *what;
};
// An entry here takes its characters out of the comparison with Qt's converter, while
// gb18030EditionsDisagree still holds gb18030Length to the number of bytes given. The entries
// cover 42 code points of the BMP, which the minimum count in ownGb18030LengthsMatchTheConverter
// has to leave room for.
const EditionDispute kEditionDisputes[] = {
    {0x9FB4, 0x9FBB, 4, "four bytes until 2022"},
    {0xFE10, 0xFE19, 4, "vertical forms, four bytes until 2022"},
    {0xE78D, 0xE796, 2, "private use at A6D9-A6F3 until 2022"},
    {0xE81E, 0xE81E, 2, "private use at FE59 until 2022"},
    {0xE826, 0xE826, 2, "private use at FE61 until 2022"},
    {0xE82B, 0xE82C, 2, "private use at FE66-FE67 until 2022"},
    {0xE832, 0xE832, 2, "private use at FE6D until 2022"},
    {0xE843, 0xE843, 2, "private use at FE7E until 2022"},
    {0xE854, 0xE854, 2, "private use at FE90 until 2022"},
    {0xE864, 0xE864, 2, "private use at FEA0 until 2022"},
    {0xE816, 0xE818, 2, "private use at FE51-FE53"},
    {0xE831, 0xE831, 2, "private use at FE6C"},
    {0xE83B, 0xE83B, 2, "private use at FE76"},
    {0xE855, 0xE855, 2, "private use at FE91"},
    {0x20087, 0x20087, 4, "Extension B, FE51 in some converters"},
    {0x20089, 0x20089, 4, "Extension B, FE52 in some converters"},
    {0x200CC, 0x200CC, 4, "Extension B, FE53 in some converters"},
    {0x215D7, 0x215D7, 4, "Extension B, FE6C in some converters"},
    {0x2298F, 0x2298F, 4, "Extension B, FE76 in some converters"},
    {0x241FE, 0x241FE, 4, "Extension B, FE91 in some converters"},
};

// Records what a view would be told.
struct Recorder : TableListener
{
    // One string per call, in the order received, so a single comparison checks both content and
    // order. A closing ? marks the call made before a change; the same text without it is the call
    // made after.
    QStringList events;
    static QString rows(int first, int count)
    {
        // A single row is written as its index, a run as first x count: rows 1 and 2 together are
        // "1x2".
        return count == 1 ? QString::number(first) : QString("%1x%2").arg(first).arg(count);
    }
    void beforeInsert(int r, int n) override { events << "+" + rows(r, n) + "?"; }
    void afterInsert(int r, int n) override { events << "+" + rows(r, n); }
    void beforeRemove(int r, int n) override { events << "-" + rows(r, n) + "?"; }
    void afterRemove(int r, int n) override { events << "-" + rows(r, n); }
    void rowChanged(int r) override { events << QString("~%1").arg(r); }
    void beforeMove(int from, int to) override { events << QString("move %1>%2?").arg(from).arg(to); }
    void afterMove(int from, int to) override { events << QString("move %1>%2").arg(from).arg(to); }
    void beforeReset() override { events << "reset?"; }
    void afterReset() override { events << "reset"; }
    void currentChanged(int r) override { events << QString("@%1").arg(r); }
    void rowsSelected(const RowSpans &spans) override
    {
        // Runs are joined by commas, so the spans {0,1} and {2,1} give "selected 0,2".
        QStringList runs;
        for (const RowSpan &s : spans)
            runs << rows(s.first, s.count);
        events << "selected " + runs.join(',');
    }
};

} // namespace

class TestProgramTable : public QObject
{
    Q_OBJECT

private slots:
    void currentRowAfterEachOperation_data()
    {
        // Start with `rows`, make `cur` current, do `op` with new row "X".
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("cur");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("currentAfter");
        // A current row of -1 stands for no row, which is what setCurrent is given for an empty
        // table.
        QTest::newRow("append to empty") << "" << -1 << "append" << "X" << "X";
        QTest::newRow("append, first current") << "ABC" << 0 << "append" << "ABCX" << "X";
        QTest::newRow("insert into empty") << "" << -1 << "insert" << "X" << "X";
        QTest::newRow("insert in the middle") << "ABC" << 1 << "insert" << "AXBC" << "X";
        QTest::newRow("insert before first") << "ABC" << 0 << "insert" << "XABC" << "X";
        QTest::newRow("insert before last") << "ABC" << 2 << "insert" << "ABXC" << "X";
        QTest::newRow("edit in place") << "ABC" << 1 << "edit" << "AXC" << "X";
        QTest::newRow("delete first") << "ABC" << 0 << "delete" << "BC" << "B";
        QTest::newRow("delete middle") << "ABC" << 1 << "delete" << "AC" << "C";
        // After a delete the row that moves into the gap becomes current; with none below, the new
        // last row does.
        QTest::newRow("delete last") << "ABC" << 2 << "delete" << "AB" << "B";
        QTest::newRow("delete only row") << "A" << 0 << "delete" << "" << "";
        QTest::newRow("delete on empty") << "" << -1 << "delete" << "" << "";
        // Edit on an empty table must not create a row, and the setCaption and Post that follow it
        // must leave the table empty as well.
        QTest::newRow("edit on empty") << "" << -1 << "edit" << "" << "";
    }
    void currentRowAfterEachOperation()
    {
        QFETCH(QString, rows);
        QFETCH(int, cur);
        QFETCH(QString, op);
        QFETCH(QString, after);
        QFETCH(QString, currentAfter);

        ProgramTable t;
        // Splitting by an empty separator yields every letter with an empty string at both ends;
        // SkipEmptyParts drops those two, so "ABC" gives three rows.
        fill(t, rows.split(QString(), Qt::SkipEmptyParts));
        t.setCurrent(cur);
        if (op == "append")
            t.Append();
        else if (op == "insert")
            t.Insert();
        else if (op == "edit")
            t.Edit();
        // Delete takes effect at once, while append, insert and edit share the steps that fill in
        // the caption and post it.
        if (op == "delete") {
            // In the case "delete on empty" this is takeRows(-1, 1), which must change nothing.
            t.takeRows(t.RecNo(), 1);
        } else {
            t.setCaption("X");
            t.Post();
        }
        QCOMPARE(captions(t), after);
        QCOMPARE(current(t), currentAfter);
        // Each letter occurs once in a case, so its position in the string is its row index: X in
        // "AXBC" is row 1.
        QCOMPARE(t.RecNo(), after.isEmpty() ? -1 : after.indexOf(currentAfter));
    }

    void columnsAreWrittenByName()
    {
        ProgramTable t;
        t.Append();
        // columnByName gives an optional-like result that is empty for an unknown name, as the
        // check on "Colour" below shows; only known names may be dereferenced.
        t.setInt(*columnByName(u"CmdID"), 65535);
        t.setInt(*columnByName(u"ObjectID"), 7);
        // The lowest and highest int must come back unchanged, so the columns keep the full 32-bit
        // range.
        t.setInt(*columnByName(u"Value"), -2147483647 - 1);
        t.setInt(*columnByName(u"Value2"), 2147483647);
        t.setInt(*columnByName(u"Value3"), -1);
        t.Post();
        const ProgramRow &r = t.row(0);
        QCOMPARE(r.CmdID, 65535);
        QCOMPARE(r.ObjectID, 7);
        QCOMPARE(r.Value, -2147483647 - 1);
        QCOMPARE(r.Value2, 2147483647);
        QCOMPARE(r.Value3, -1);
        QVERIFY(!r.CmdColor.has_value()); // nothing writes the colour column
        QVERIFY(!columnByName(u"Colour"));
        QCOMPARE(columnName(Column::CmdCaption), QString("CmdCaption"));
    }

    void listenersFollowRowByRow()
    {
        ProgramTable t;
        Recorder rec;
        t.addListener(&rec);
        fill(t, {"A", "B"});
        // Row 1 is already current after the second append, so this call adds no event to the
        // list.
        t.setCurrent(1);
        t.Insert();
        t.Post();
        t.Edit();
        t.Post();
        // The old row B moves up into index 1. The number of the current row stays the same but
        // the row is another one, so "@1" is told again.
        t.takeRows(t.RecNo(), 1);
        t.replaceAll({ProgramRow{}});
        // The replaceAll after this must leave no trace in the expected list, which ends with the
        // first reset and its "@0".
        t.removeListener(&rec);
        t.replaceAll({});
        QCOMPARE(rec.events, QStringList({"+0?", "+0", "@0", "+1?", "+1", "@1", "+1?", "+1", "@1",
                                          "~1", "-1?", "-1", "@1", "reset?", "reset", "@0"}));
    }

    // In a batch the rows change as ever, and where the current row ended up,
    // and what is selected, is told once at the end of the outermost batch.
    void aBatchTellsTheCurrentRowOnce()
    {
        ProgramTable t;
        fill(t, {"A", "B", "C", "D"});
        Recorder rec;
        // Added only after the rows are filled in, so the list starts with the changes made in the
        // batch.
        t.addListener(&rec);
        {
            ProgramTable::Batch outer(t);
            t.takeRows(3, 1);
            {
                // Closing the inner batch tells nothing: in the expected list "+2?" comes directly
                // after "move 0>1".
                ProgramTable::Batch inner(t);
                t.takeRows(0, 1);
                t.moveRow(0, 1);
            }
            // Two of the four rows are gone by now, so index 2 is the end of the table.
            t.insertRows(2, {ProgramRow{}});
            t.select({RowSpan{0, 1}, RowSpan{2, 1}});
            QCOMPARE(t.RecNo(), 0); // the table itself is never behind
        }
        // Changes to rows are told at once, in before and after pairs, since a view must follow
        // each of them. Only "@0" and the selection wait for the end, the current row first.
        QCOMPARE(rec.events, QStringList({"-3?", "-3", "-0?", "-0", "move 0>1?", "move 0>1", "+2?", "+2",
                                          "@0", "selected 0,2"}));

        // A selection whose first row is no longer current is not told.
        rec.events.clear();
        {
            ProgramTable::Batch batch(t);
            t.select({RowSpan{1, 2}});
            // Row 0 was current before the batch too, yet the expected list still holds one "@0"
            // for it.
            t.setCurrent(0);
        }
        QCOMPARE(rec.events, QStringList({"@0"}));
    }

    void replaceAllMakesFirstRowCurrent()
    {
        ProgramTable t;
        fill(t, {"A", "B"});
        ProgramRow x;
        x.CmdCaption = "X";
        // replaceAll takes whole rows, so a colour that comes with a row has to survive.
        x.CmdColor = 5;
        ProgramRow y;
        y.CmdCaption = "Y";
        t.replaceAll({x, y});
        QCOMPARE(captions(t), QString("XY"));
        QCOMPARE(t.RecNo(), 0);
        QCOMPARE(t.row(0).CmdColor, std::optional<qint32>(5));
        t.replaceAll({});
        QVERIFY(t.IsEmpty());
        QCOMPARE(t.RecNo(), -1);
    }

    void captionCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        const QString han = QString::fromUtf8("轴");     // 2 bytes in GB18030
        const QString emoji = QString::fromUtf8("😀");   // 4 bytes, a surrogate pair
        QTest::newRow("short stays") << QString::fromUtf8("[第0轴][加速度=0]") << QString::fromUtf8("[第0轴][加速度=0]");
        QTest::newRow("exactly 100 ASCII") << QString(100, 'a') << QString(100, 'a');
        QTest::newRow("101 ASCII cut to 100") << QString(101, 'a') << QString(100, 'a');
        QTest::newRow("50 Chinese fit") << han.repeated(50) << han.repeated(50);
        // 99 + 2 bytes would be 101, so the Chinese character goes as a whole. The "b" goes too,
        // although it would fit as byte 100: the cut ends the text at the first character that
        // does not fit.
        QTest::newRow("Chinese straddling byte 100")
            << QString(99, 'a') + han + "b" << QString(99, 'a');
        QTest::newRow("Chinese ending at byte 100")
            << QString(98, 'a') + han + "b" << QString(98, 'a') + han;
        // 97 + 4 is 101, so both halves of the pair must go; keeping the first alone would leave a
        // broken character.
        QTest::newRow("surrogate pair straddling")
            << QString(97, 'a') + emoji << QString(97, 'a');
        QTest::newRow("surrogate pair fitting")
            << QString(96, 'a') + emoji + "b" << QString(96, 'a') + emoji;
        QTest::newRow("degree sign is two bytes") << QString(98, 'a') + QString::fromUtf8("°b")
                                                  << QString(98, 'a') + QString::fromUtf8("°");
        // 98 + 4 passes the limit, whereas the degree sign ends exactly at 100. Both signs take
        // two bytes in UTF-8, so these two cases show that GB18030 bytes are counted.
        QTest::newRow("superscript two is four bytes") << QString(98, 'a') + QString::fromUtf8("²")
                                                       << QString(98, 'a');
        QTest::newRow("empty") << QString() << QString();
    }
    void captionCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        ProgramTable t;
        t.Append();
        t.setCaption(text);
        t.Post();
        QCOMPARE(t.row(0).CmdCaption, stored);
        // Measured with the encoder rather than with the expected text, so the limit is checked on
        // the bytes themselves.
        QVERIFY(gbBytes(t.row(0).CmdCaption) <= ProgramTable::CaptionBytes);
    }

    void rowsStayInOrderUnderAnyMixOfEdits()
    {
        // Inserts, deletes and edits at places near and far from each other,
        // checked against a plain list after every step.
        ProgramTable t;
        QList<ProgramRow> expected;
        // The seed is fixed, so a failure comes back at the same step on the next run.
        QRandomGenerator random(20261231);
        for (int step = 0; step < 3000; ++step) {
            const int n = int(expected.size());
            // Out of ten draws, four insert, two append, three delete and one edits. The table
            // therefore grows by about 0.3 rows a step, to some 900 in the end. On an empty table
            // delete and edit do nothing.
            const int op = random.bounded(10);
            ProgramRow r;
            r.Value = step;
            // At most four digits, far below the caption limit, so the plain list can hold the
            // same text without cutting it.
            r.CmdCaption = QString::number(step);
            // One time in four the current row jumps anywhere; otherwise it moves by -1, 0 or 1
            // and is held within 0 to n - 1.
            if (n > 0)
                t.setCurrent(random.bounded(4) == 0 ? random.bounded(n) : qBound(0, t.RecNo() + random.bounded(3) - 1, n - 1));
            if (op < 4) {
                // Read before Insert and Post, which make the new row current. An empty table has
                // RecNo -1, so 0 is used there.
                const int at = n == 0 ? 0 : t.RecNo();
                t.Insert();
                t.setInt(Column::Value, r.Value);
                t.setCaption(r.CmdCaption);
                t.Post();
                expected.insert(at, r);
            } else if (op < 6) {
                t.Append();
                t.setInt(Column::Value, r.Value);
                t.setCaption(r.CmdCaption);
                t.Post();
                expected.append(r);
            } else if (op < 9 && n > 0) {
                // The plain list goes first, because takeRows may change RecNo: deleting the last
                // row moves it up by one.
                expected.removeAt(t.RecNo());
                t.takeRows(t.RecNo(), 1);
            } else if (n > 0) {
                // Only Value2 changes, so the comparison also shows that Edit keeps the row's
                // other fields.
                expected[t.RecNo()].Value2 = step;
                t.Edit();
                t.setInt(Column::Value2, step);
                t.Post();
            }
            // The count is compared after each step, but all rows only at every 97th and at the
            // end, because that comparison goes through the whole table.
            QCOMPARE(t.RecordCount(), int(expected.size()));
            if (step % 97 == 0)
                QCOMPARE(t.rows(), expected);
        }
        QCOMPARE(t.rows(), expected);
        // Reading row by row must give the same as taking the whole list.
        for (int i = 0; i < t.RecordCount(); ++i)
            QCOMPARE(t.row(i), expected.at(i));
    }

    // Where the editions disagree, our table holds the lengths fixed above,
    // whatever the system's converter says.
    void gb18030EditionsDisagree_data()
    {
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("last");
        QTest::addColumn<int>("bytes");
        for (const EditionDispute &d : kEditionDisputes)
            QTest::addRow("U+%04X-%04X, %s", uint(d.first), uint(d.last), d.what)
                << uint(d.first) << uint(d.last) << d.bytes;
    }
    void gb18030EditionsDisagree()
    {
        QFETCH(uint, first);
        QFETCH(uint, last);
        QFETCH(int, bytes);
        for (char32_t cp = first; cp <= last; ++cp)
            QCOMPARE(gb18030Length(cp), bytes);
    }

    // Everywhere else the editions agree, and so must the system's converter;
    // where Qt has none (Windows), our own encoder, built from the two-byte
    // half alone, is held against the length table.
    void ownGb18030LengthsMatchTheConverter()
    {
        // Decides which encoder the length table is compared with for the whole run.
        const bool system = QStringEncoder("GB18030").isValid();
        const auto disputed = [](char32_t cp) {
            return std::any_of(std::begin(kEditionDisputes), std::end(kEditionDisputes),
                               [cp](const EditionDispute &d) { return cp >= d.first && cp <= d.last; });
        };
        int checked = 0;
        forEveryCharacter([&](char32_t cp) {
            // The project's own encoder gets no exemption: without Qt's converter the disputed
            // characters are compared as well.
            if (system && disputed(cp))
                return;
            const QString ch = character(cp);
            // A new encoder for each character carries no state over from the last one. What
            // encode returns has to become a QByteArray before its size can be asked for.
            const qsizetype bytes = system ? QByteArray(QStringEncoder("GB18030").encode(ch)).size()
                                           : gb18030::encode(ch).size();
            // QFAIL returns from this lambda only, so the walk goes on to the next character and
            // the failed one is not counted.
            if (gb18030Length(cp) != int(bytes))
                QFAIL(qPrintable(QString("U+%1: %2 bytes, table says %3")
                                     .arg(uint(cp), 4, 16, QLatin1Char('0'))
                                     .arg(bytes)
                                     .arg(gb18030Length(cp))));
            ++checked;
        });
        // Guards against a walk that compares almost nothing. The BMP gives 65536 - 2048 = 63488
        // characters and the other planes 1026 samples, 64514 together; with Qt's converter the 42
        // disputed ones in the BMP are left out, which makes 64472.
        QVERIFY(checked > 63000);
    }

    // Our converter by the standard's own examples: the first and last code
    // of each length, the characters the 2005 edition moved, and a value
    // with characters GBK lacks.
    void gb18030KnownBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII") << QString("Calc=5") << QByteArray("Calc=5");
        // One, four, one, one, two, two and four bytes: the decoder must find where each character
        // ends when the lengths are mixed.
        QTest::newRow("GBK and four-byte signs")
            << QString::fromUtf8("5µm 毫米®") << QByteArray::fromHex("35813085386d20bac1c3d781308533");
        QTest::newRow("first four-byte, U+0080") << character(0x80) << QByteArray::fromHex("81308130");
        QTest::newRow("last of the BMP, U+FFFF") << character(0xFFFF) << QByteArray::fromHex("8431a439");
        QTest::newRow("euro sign") << character(0x20AC) << QByteArray::fromHex("a2e3");
        QTest::newRow("2005: U+1E3F at A8BC") << character(0x1E3F) << QByteArray::fromHex("a8bc");
        QTest::newRow("2005: U+E7C7 in four bytes") << character(0xE7C7) << QByteArray::fromHex("8135f437");
        QTest::newRow("U+E5E5 at A3A0") << character(0xE5E5) << QByteArray::fromHex("a3a0");
        // Beyond the BMP the four bytes count on from 90 30 81 30 for U+10000. Here that is 4 *
        // 12600 + 9 * 1260 + 123 * 10 + 6 = 62976, or 0xF600, the distance from U+10000 to
        // U+1F600.
        QTest::newRow("emoji") << character(0x1F600) << QByteArray::fromHex("9439fc36");
        QTest::newRow("last code point") << character(0x10FFFF) << QByteArray::fromHex("e3329a35");
    }
    void gb18030KnownBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // Compared as spaced hex so that a failure prints readable bytes.
        QCOMPARE(gb18030::encode(text).toHex(' '), bytes.toHex(' '));
        QCOMPARE(gb18030::decode(bytes), text);
    }

    // Every character comes back from its bytes, and, where Qt has a
    // converter, the two agree outside the editions' disputes.
    void gb18030RoundTripsEveryCharacter()
    {
        // Asked only whether Qt has a converter; the comparison below makes a new encoder for each
        // character.
        QStringEncoder systemEncoder("GB18030");
        const auto disputed = [](char32_t cp) {
            return std::any_of(std::begin(kEditionDisputes), std::end(kEditionDisputes),
                               [cp](const EditionDispute &d) { return cp >= d.first && cp <= d.last; });
        };
        forEveryCharacter([&](char32_t cp) {
            const QString ch = character(cp);
            const QByteArray bytes = gb18030::encode(ch);
            // Disputed characters are not exempt here: whichever edition gives the bytes, encode
            // and decode must agree with each other.
            if (gb18030::decode(bytes) != ch)
                QFAIL(qPrintable(QString("U+%1 does not come back").arg(uint(cp), 4, 16, QLatin1Char('0'))));
            if (systemEncoder.isValid() && !disputed(cp) && QStringEncoder("GB18030").encode(ch) != QByteArray(bytes))
                QFAIL(qPrintable(QString("U+%1: %2, the system writes %3")
                                     .arg(uint(cp), 4, 16, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(bytes.toHex()))
                                     .arg(QString::fromLatin1(QByteArray(QStringEncoder("GB18030").encode(ch)).toHex()))));
        });
    }

    // Bytes that are no GB18030 become U+FFFD, and what follows them reads on.
    void gb18030MalformedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("lone lead at the end") << QByteArray("a\x81") << QString("a\uFFFD");
        // The literal is split because a \x escape takes in every hex digit after it, and b is
        // one.
        QTest::newRow("0x80 and 0xFF") << QByteArray("\x80" "b\xFF") << QString("\uFFFDb\uFFFD");
        // 0x7F cannot follow a lead byte, so only the lead is replaced and 0x7F is read again as a
        // character of its own.
        QTest::newRow("bad trail") << QByteArray("\x81\x7F" "c") << QString("\uFFFD\x7F" "c");
        // The four-byte form breaks off, so the first lead is replaced alone, 0x30 reads as the
        // digit 0, and the last lead, with nothing after it, is replaced too.
        QTest::newRow("cut four-byte") << QByteArray("\x81\x30\x81") << QString("\uFFFD" "0\uFFFD");
        // One step after 84 31 A4 39, the code of U+FFFF. The shape is right but no character
        // belongs to it, so the four bytes together give a single U+FFFD.
        QTest::newRow("four-byte past the BMP's") << QByteArray("\x84\x31\xA5\x30") << QString("\uFFFD");
    }
    void gb18030MalformedBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(gb18030::decode(bytes), text);
    }

    void captionCutAppliesToReplacedRows()
    {
        ProgramTable t;
        ProgramRow r;
        // 60 characters of two bytes make 120; the 50 that remain fill the 100 bytes exactly. No
        // Append or Post is involved, so replaceAll has to make the cut itself.
        r.CmdCaption = QString::fromUtf8("段").repeated(60);
        t.replaceAll({r});
        QCOMPARE(t.row(0).CmdCaption, QString::fromUtf8("段").repeated(50));
    }
};

// Runs the slots without creating an application object. The moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestProgramTable)
#include "tst_programtable.moc"
