// The dialogs of an object and a status: the waits on an axis state
// (Axis_Status) or an input level (In_Status), and the opto-isolated and OC
// outputs (Optic_Out, OC_Out).

#include "dialogs/flow/Axis_Status.h"
#include "dialogs/flow/In_Status.h"
#include "dialogs/flow/OC_Out.h"
#include "dialogs/flow/Optic_Out.h"
#include "support/DialogFixture.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

using namespace testing;

namespace {
// Hands out all four dialogs under their shared type, so the tests can use cbb_Motor and
// cbb_Status without knowing the kind.
std::unique_ptr<TObjectStatusFrm> makeStatusDialog(int kind)
{
    return makeDialogAs<TObjectStatusFrm>(kind);
}
} // namespace

// The four dialogs differ only in their lists and texts, so one body serves them all and the rows
// carry the differences. The position in cbb_Motor becomes the object of the record and the
// position in cbb_Status its value. SetCmd goes the other way, and a position the list lacks ends
// as no selection.
class TestObjectStatus : public QObject
{
    Q_OBJECT

private slots:
    void freshDialogAsTheUserSeesIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("objects"); // first and last entry
        QTest::addColumn<int>("objectCount");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("description");
        // The input wait and both outputs offer the same two levels, so index 0 is low and 1 is
        // high in all three.
        const QStringList levels{"低电平", "高电平"};
        const QString outputs = "指定通道输出指定电平\n注意:不同的外部电路，输出的电平不一样\n，请先验证";
        // The only kind with four statuses; its list of objects has 8 axes, numbered 0 to 7.
        QTest::newRow("axis state") << int(Axis_Status) << "TAxis_StatusFrm" << "运动状态判断"
                                    << QStringList{"第0轴", "第7轴"} << 8
                                    << QStringList{"等待停止", "等待负限位", "等待正限位", "等待零位"}
                                    << "等待指定的运动状态产生，再未达到条件\n时本指令所在任务一直等待";
        QTest::newRow("input level") << int(In_Status) << "TIn_StatusFrm" << "输入状态判断"
                                     << QStringList{"第0通道", "第31通道"} << 32 << levels
                                     << "等待指定的运动状态产生，在未达到条件\n时本指令所在任务一直等待。\n"
                                        "外部电路不通的连接决定有效电平高低，\n请用Dorrifex确认";
        QTest::newRow("opto output") << int(Optic_Out) << "TOptic_OutFrm" << "光电隔离输出"
                                     << QStringList{"第0通道", "第31通道"} << 32 << levels << outputs;
        // Half as many channels as the opto-isolated output: 16, so the last one is 15.
        QTest::newRow("OC output") << int(OC_Out) << "TOC_OutFrm" << "OC输出"
                                   << QStringList{"第0通道", "第15通道"} << 16 << levels << outputs;
    }
    void freshDialogAsTheUserSeesIt()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(QStringList, objects);
        QFETCH(int, objectCount);
        QFETCH(QStringList, statuses);
        QFETCH(QString, description);

        auto d = makeStatusDialog(kind);
        QVERIFY(d);
        QCOMPARE(QString(d->metaObject()->className()), className);
        QCOMPARE(d->objectName(), className.mid(1));
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), QSize(306, 317));
        QVERIFY(d->grp_Input->title().isEmpty());
        QCOMPARE(inputControls(*d),
                 (QStringList{"Label2", "cbb_Motor", "cbb_Status", "mmo_Description"}));
        QCOMPARE(d->findChild<QLabel *>("Label2")->text(), QString("对象"));

        // The creation handler has replaced the placeholders.
        QCOMPARE(d->cbb_Motor->count(), objectCount);
        QCOMPARE(d->cbb_Motor->itemText(0), objects.first());
        // Counting starts at zero: with 8 axes the last index is 7, which must read "第7轴".
        QCOMPARE(d->cbb_Motor->itemText(objectCount - 1), objects.last());
        // findText gives -1 when no entry matches, so no placeholder may be left among the real
        // entries.
        QCOMPARE(d->cbb_Motor->findText("输入通道1"), -1);
        QCOMPARE(d->cbb_Motor->currentIndex(), 0);
        QVERIFY(!d->cbb_Motor->isEditable());

        QCOMPARE(items(d->cbb_Status), statuses);
        QCOMPARE(d->cbb_Status->currentIndex(), 0);
        QVERIFY(!d->cbb_Status->isEditable());
        QCOMPARE(d->mmo_Description->toPlainText(), description);
    }

    // The user's picks as the record and the description give them back.
    void picksGiveRecordAndDescription_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("object"); // -1: as the fresh dialog shows it
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("fresh axis state") << int(Axis_Status) << -1 << -1 << "[第0轴][等待停止]";
        QTest::newRow("axis 7 zero") << int(Axis_Status) << 7 << 3 << "[第7轴][等待零位]";
        QTest::newRow("negative limit") << int(Axis_Status) << 2 << 1 << "[第2轴][等待负限位]";
        QTest::newRow("positive limit") << int(Axis_Status) << 4 << 2 << "[第4轴][等待正限位]";
        // The list entry is just "低电平"; the name puts the word for waiting in front of it. The
        // outputs put the word for output there instead, while the axis states already contain
        // theirs.
        QTest::newRow("fresh input") << int(In_Status) << -1 << -1 << "[第0通道][等待低电平]";
        QTest::newRow("input 31 high") << int(In_Status) << 31 << 1 << "[第31通道][等待高电平]";
        QTest::newRow("fresh opto") << int(Optic_Out) << -1 << -1 << "[第0通道][输出低电平]";
        QTest::newRow("opto 31 high") << int(Optic_Out) << 31 << 1 << "[第31通道][输出高电平]";
        QTest::newRow("fresh OC") << int(OC_Out) << -1 << -1 << "[第0通道][输出低电平]";
        QTest::newRow("OC 15 high") << int(OC_Out) << 15 << 1 << "[第15通道][输出高电平]";
    }
    void picksGiveRecordAndDescription()
    {
        QFETCH(int, kind);
        QFETCH(int, object);
        QFETCH(int, status);
        QFETCH(QString, name);
        auto d = makeStatusDialog(kind);
        // The object column decides for both lists, so a row can't set a status alone.
        if (object >= 0) {
            d->cbb_Motor->setCurrentIndex(object);
            d->cbb_Status->setCurrentIndex(status);
        }
        TRunCmd cmd = usedRecord();
        d->GetCmd(cmd);
        // The -1 of an untouched dialog stands for the first entry, hence 0 in both fields. The
        // caption must come back as it was, since GetCmd does not write it.
        TRunCmd expected{quint16(kind), quint16(qMax(object, 0)), qMax(status, 0), 0, 0,
                         usedRecord().CmdCaption};
        QCOMPARE(cmd, expected);
        QCOMPARE(d->GetName(), name);
    }

    // Rows that a project file brings, including positions a list lacks.
    void loadedRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("storedObject");
        QTest::addColumn<int>("storedValue");
        QTest::addColumn<QString>("name");
        QTest::newRow("axis row") << int(Axis_Status) << 5 << 1 << 5 << 1 << "[第5轴][等待负限位]";
        // The states end at index 3, so 4 selects nothing. The value field is signed and keeps the
        // -1, and the whole name becomes empty, object part included.
        QTest::newRow("axis state 4") << int(Axis_Status) << 3 << 4 << 3 << -1 << "";
        // A missing object is treated differently from a missing status: it is stored as 65535,
        // the unsigned 16-bit form of -1, and only its own brackets are empty.
        QTest::newRow("axis 8") << int(Axis_Status) << 8 << 0 << 65535 << 0 << "[][等待停止]";
        QTest::newRow("level -1") << int(In_Status) << 2 << -1 << 2 << -1 << "";
        QTest::newRow("input 32") << int(In_Status) << 32 << 1 << 65535 << 1 << "[][等待高电平]";
        // Object 20 is valid here among 32 channels, while the next row shows the same number
        // outside the 16 of the OC output.
        QTest::newRow("opto 20") << int(Optic_Out) << 20 << 0 << 20 << 0 << "[第20通道][输出低电平]";
        QTest::newRow("OC 20") << int(OC_Out) << 20 << 0 << 65535 << 0 << "[][输出低电平]";
        QTest::newRow("OC level 2") << int(OC_Out) << 1 << 2 << 1 << -1 << "";
        // The missing status decides: the name is empty, without the brackets that a missing
        // object alone would leave.
        QTest::newRow("both outside") << int(OC_Out) << 65535 << 9 << 65535 << -1 << "";
    }
    void loadedRows()
    {
        QFETCH(int, kind);
        QFETCH(int, object);
        QFETCH(int, value);
        QFETCH(int, storedObject);
        QFETCH(int, storedValue);
        QFETCH(QString, name);
        auto d = makeStatusDialog(kind);
        // The loaded position is applied to both lists, so one can end without a selection while
        // the other keeps a valid one.
        d->SetCmd(loadedRecord(object, value));
        // A position the list lacks shows as no selection and an empty text.
        if (storedObject == 65535)
            QCOMPARE(d->cbb_Motor->currentText(), QString());
        if (storedValue == -1)
            QCOMPARE(d->cbb_Status->currentText(), QString());

        TRunCmd cmd = usedRecord();
        d->GetCmd(cmd);
        QCOMPARE(cmd.CmdID, quint16(kind));
        // The cast gives both sides the type int, which QCOMPARE needs.
        QCOMPARE(int(cmd.CmdObject), storedObject);
        QCOMPARE(cmd.CmdValue, storedValue);
        QCOMPARE(cmd.CmdValue2, 0);
        QCOMPARE(cmd.CmdValue3, 0);
        QCOMPARE(d->GetName(), name);
    }

    // Each dialog keeps what it last showed, however the use ended; its twin
    // is not touched by it.
    void stateKeptBetweenUsesNotSharedWithTwin_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("twin");
        QTest::addColumn<QString>("twinName");
        QTest::newRow("waits") << int(Axis_Status) << int(In_Status) << "[第0通道][等待低电平]";
        QTest::newRow("outputs") << int(OC_Out) << int(Optic_Out) << "[第0通道][输出低电平]";
    }
    void stateKeptBetweenUsesNotSharedWithTwin()
    {
        QFETCH(int, kind);
        QFETCH(int, twin);
        QFETCH(QString, twinName);
        auto d = makeStatusDialog(kind);
        // Exists before the first dialog is used, so a state held in common would reach it.
        auto other = makeStatusDialog(twin);

        // An edited row, cancelled with Esc.
        d->SetCmd(loadedRecord(6, 1));
        // Cancelling must not undo the loaded positions; ShowModal only reports false.
        onNextModal([&](QWidget *) { QTest::keyClick(d.get(), Qt::Key_Escape); });
        QVERIFY(!d->ShowModal());

        // The next new command opens on it; the user changes the status.
        int shownObject = -1;
        onNextModal([&](QWidget *) {
            shownObject = d->cbb_Motor->currentIndex();
            d->cbb_Status->setFocus();
            // Up moves the status from index 1 to 0, which is the value the record must hold
            // afterwards.
            QTest::keyClick(d->cbb_Status, Qt::Key_Up);
            QTest::mouseClick(d->Btn_OK, Qt::LeftButton);
        });
        QVERIFY(d->ShowModal());
        QCOMPARE(shownObject, 6);
        TRunCmd cmd;
        d->GetCmd(cmd);
        QCOMPARE(cmd.CmdObject, quint16(6));
        QCOMPARE(cmd.CmdValue, 0);

        // And the one after that still shows it.
        onNextModal([&](QWidget *) { d->btn_NO->click(); });
        // The cancel button ends the use like Esc does, with false.
        QVERIFY(!d->ShowModal());
        QCOMPARE(d->cbb_Motor->currentIndex(), 6);
        // Still the status picked in the use before, not the 1 that was loaded at the start.
        QCOMPARE(d->cbb_Status->currentIndex(), 0);

        TRunCmd fresh;
        // The twin was never shown or loaded, so it must give the record of a fresh dialog.
        other->GetCmd(fresh);
        QCOMPARE(fresh.CmdObject, quint16(0));
        QCOMPARE(fresh.CmdValue, 0);
        QCOMPARE(other->GetName(), twinName);
    }
};

// Starts the tests in an application that can show widgets. The moc output is included after it
// because the class with Q_OBJECT has no header.
QTEST_MAIN(TestObjectStatus)
#include "tst_objectstatus.moc"
