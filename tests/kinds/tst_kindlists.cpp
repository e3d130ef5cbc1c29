// Every command dialog's lists against the kind table, and the program
// check against both: a list that grows or shrinks in a dialog alone, or a
// check that flags an entry a dialog offers, fails here.

#include "support/DialogFixture.h"

#include "core/analysis/CheckFindings.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "dialogs/flow/NumericEdit.h"

#include <QRegularExpression>

using namespace testing;

namespace {

// The record's field that a kind's object, value or value2 offer is about.
qint64 field(const TRunCmd &c, int i)
{
    return i == 0 ? qint64(c.CmdObject) : i == 1 ? c.CmdValue : c.CmdValue2;
}

ProgramRow withField(ProgramRow r, int i, qint64 v)
{
    (i == 0 ? r.ObjectID : i == 1 ? r.Value : r.Value2) = qint32(v);
    return r;
}

bool outOfList(FindingCode code)
{
    switch (code) {
    case FindingCode::KindUnknown: case FindingCode::AxisOutOfList:
    case FindingCode::ChannelOutOfList: case FindingCode::GroupOutOfList:
    case FindingCode::LoopLevelOutOfList: case FindingCode::StateOutOfList:
    case FindingCode::LoopCountOutOfRange:
        return true;
    default: return false;
    }
}

// The findings of a one-row program that say a value is outside its list.
std::vector<Finding> outOfListFindings(const ProgramRow &r)
{
    ProgramTable t;
    t.replaceAll({r});
    std::vector<Finding> found;
    for (const Finding &f : checkProgram(t))
        if (outOfList(f.code))
            found.push_back(f);
    return found;
}

// Puts every list and the count at its first entry (or the last), the way
// a user picks it, and returns what the dialog writes.
TRunCmd pickAll(TCmdFrm &d, const QStringList &controls, bool last)
{
    for (const QString &name : controls) {
        if (name.isEmpty())
            continue;
        if (auto *list = d.findChild<QComboBox *>(name))
            list->setCurrentIndex(last ? list->count() - 1 : 0);
        else if (auto *count = d.findChild<TNumericEdit *>(name)) {
            count->setText(last ? QStringLiteral("99999999") : QStringLiteral("-99999999"));
            count->normalise();
        }
    }
    TRunCmd cmd = usedRecord();
    d.GetCmd(cmd);
    return cmd;
}

} // namespace

class TestKindLists : public QObject
{
    Q_OBJECT

private slots:
    void listsAreTheTables_data()
    {
        QTest::addColumn<int>("kind");
        // The control of the object, the value and value2; empty: no list there.
        QTest::addColumn<QStringList>("controls");

        const QStringList none{QString(), QString(), QString()};
        const QStringList motor{"cbb_Motor", QString(), QString()};
        const QStringList objectStatus{"cbb_Motor", "cbb_Status", QString()};
        const QStringList groupAxes{"cbb_Ch", "cbb_Motor", "cbb_Motor2"};
        const QStringList objectOnly{"cbb_Object", QString(), QString()};
        const QStringList rows[KindCount] = { // in kind order
            none, motor, motor, motor, motor, motor, motor, none, objectStatus, none,
            motor, motor, objectStatus, objectStatus, objectStatus,
            {"cbb_Object", "edt_Count", QString()}, objectOnly,
            motor, groupAxes, motor, motor, motor, groupAxes, motor, motor, motor, motor,
            objectOnly, objectOnly};
        for (const KindInfo &k : kindTable())
            QTest::newRow(k.name) << k.code << rows[k.code];
    }

    void listsAreTheTables()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, controls);
        const KindInfo &info = kindInfo(kind);
        const Offer fields[] = {info.object, info.value, info.value2};
        auto d = makeDialog(kind);
        QVERIFY(d);

        // Every list the dialog shows stands for a field the table describes.
        QStringList lists;
        for (const QComboBox *list : d->findChildren<QComboBox *>())
            lists << list->objectName();
        QStringList fieldLists = controls.filter(QStringLiteral("cbb_"));
        lists.sort();
        fieldLists.sort();
        QCOMPARE(lists, fieldLists);

        for (int i = 0; i < 3; ++i) {
            QCOMPARE(fields[i].limits(), !controls[i].isEmpty());
            if (controls[i].isEmpty())
                continue;
            if (auto *list = d->findChild<QComboBox *>(controls[i]))
                QCOMPARE(list->count(), fields[i].size());
            else
                QVERIFY2(d->findChild<TNumericEdit *>(controls[i]), qPrintable(controls[i]));
        }

        // The first and last entries a user can pick write the table's first
        // and last values, and the check finds nothing outside a list there.
        for (const bool last : {false, true}) {
            const TRunCmd cmd = pickAll(*d, controls, last);
            for (int i = 0; i < 3; ++i)
                if (fields[i].limits())
                    QCOMPARE(field(cmd, i), qint64(last ? fields[i].last : fields[i].first));
            QCOMPARE(outOfListFindings(rowOf(cmd)).size(), std::size_t(0));
        }

        // One step beyond either end: one finding, whose sentence names the ends.
        const ProgramRow picked = rowOf(pickAll(*d, controls, true));
        for (int i = 0; i < 3; ++i) {
            if (!fields[i].limits())
                continue;
            const QRegularExpression ends(QStringLiteral("不在第?%1(?!\\d).*[到和]第?%2(?!\\d)")
                                              .arg(fields[i].first)
                                              .arg(fields[i].last));
            for (const qint64 beyond : {qint64(fields[i].first) - 1, qint64(fields[i].last) + 1}) {
                const ProgramRow r = withField(picked, i, beyond);
                const std::vector<Finding> found = outOfListFindings(r);
                QCOMPARE(found.size(), std::size_t(1));
                const QString text = findingText(found.front(), r);
                QVERIFY2(ends.match(text).hasMatch(), qPrintable(text));
            }
        }
    }
};

QTEST_MAIN(TestKindLists)
#include "tst_kindlists.moc"
