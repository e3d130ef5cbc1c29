// The jumps: unconditional (Jump) and on an input level (HighJump, LowJump).

#include "core/editing/EditFlow.h"
#include "core/record/AppError.h"
#include "dialogs/flow/HighJump.h"
#include "dialogs/flow/Jump.h"
#include "dialogs/flow/LowJump.h"
#include "support/DialogFixture.h"
#include "support/FakeAsker.h"
#include "support/ModalDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace testing;

namespace {
// Returns the dialog under the type the two kinds of jump share, so one test body can reach
// edt_Value, cbb_Motor and mmo_Description whatever the kind. The caller owns the result.
std::unique_ptr<TJumpTargetFrm> makeJumpDialog(int kind)
{
    return makeDialogAs<TJumpTargetFrm>(kind);
}
} // namespace

// Apart from the _data functions, each slot runs once for each row its _data partner adds. The
// body makes a new dialog every time, so a text or channel set in one row can't leak into the
// next. The tests go from the untouched dialog, through typed and loaded values, to rejected texts
// and finally the whole editing flow.
class TestJumps : public QObject
{
    Q_OBJECT

private slots:
    void freshDialogAsTheUserSeesIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QString>("valueLabel");
        QTest::addColumn<QString>("description");
        // Both level jumps must show the same controls in this order; the plain jump lacks Label2
        // and cbb_Motor.
        const QStringList withChannel{"Label2", "cbb_Motor", "Label1", "edt_Value", "mmo_Description"};
        // The streamed values must follow the column order and have the column types, which is why
        // the kind is cast to int.
        QTest::newRow("jump") << int(Jump) << "TJumpFrm" << "跳转到" << 268
                              << QStringList{"Label1", "edt_Value", "mmo_Description"} << "指令序号"
                              << "禁止跳转到其它任务的指令序号，否则会\n有不可预料的问题";
        QTest::newRow("high") << int(HighJump) << "THighJumpFrm" << "高电平跳转" << 317 << withChannel
                              << "跳转指令"
                              << "如果输入通道是高电平，则跳转到指定的\n指令序号，否则继续执行本任务的下一条\n指令";
        QTest::newRow("low") << int(LowJump) << "TLowJumpFrm" << "低电平跳转" << 317 << withChannel
                             << "跳转指令"
                             << "如果输入通道是低电平，则跳转到指定的\n指令序号，否则继续执行本任务的下一条\n指令";
    }
    void freshDialogAsTheUserSeesIt()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        QFETCH(int, height);
        QFETCH(QStringList, controls);
        QFETCH(QString, valueLabel);
        QFETCH(QString, description);

        auto d = makeJumpDialog(kind);
        QVERIFY(d);
        QCOMPARE(QString(d->metaObject()->className()), className);
        // The object name is the class name without its first letter, so "TJumpFrm" gives
        // "JumpFrm".
        QCOMPARE(d->objectName(), className.mid(1));
        QCOMPARE(d->windowTitle(), caption);
        QCOMPARE(d->size(), QSize(306, height));
        QVERIFY(d->grp_Input->title().isEmpty());
        QCOMPARE(inputControls(*d), controls);
        QCOMPARE(d->findChild<QLabel *>("Label1")->text(), valueLabel);
        QCOMPARE(d->edt_Value->text(), QString("0"));
        QCOMPARE(d->mmo_Description->toPlainText(), description);

        // The plain jump has no combo box at all. The row has to end here, as the checks below
        // read the channel list.
        if (kind == Jump) {
            QVERIFY(!d->findChild<QComboBox *>());
            return;
        }
        QCOMPARE(d->findChild<QLabel *>("Label2")->text(), QString("对象"));
        QCOMPARE(d->cbb_Motor->count(), 32);
        QCOMPARE(d->cbb_Motor->itemText(0), QString("第0输入通道"));
        // The 32 entries count from zero, so the last one has index 31 and carries 31 in its text.
        QCOMPARE(d->cbb_Motor->itemText(31), QString("第31输入通道"));
        QCOMPARE(d->cbb_Motor->currentIndex(), 0);
        QVERIFY(!d->cbb_Motor->isEditable());
    }

    void typedTargets_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("channel"); // -1: as the fresh dialog shows it
        QTest::addColumn<QString>("text"); // null: the initial text
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        // With channel -1 and a null text nothing is touched, so this row reads the initial "0"
        // back.
        QTest::newRow("fresh jump") << int(Jump) << -1 << QString() << 0 << "[跳转到指令行=0]";
        QTest::newRow("jump 12") << int(Jump) << -1 << "12" << 12 << "[跳转到指令行=12]";
        QTest::newRow("negative") << int(Jump) << -1 << "-1" << -1 << "[跳转到指令行=-1]";
        QTest::newRow("past the program") << int(Jump) << -1 << "99999" << 99999 << "[跳转到指令行=99999]";
        // The record gets the number 50, while the name quotes the text as typed, sign included.
        QTest::newRow("plus sign as typed") << int(Jump) << -1 << "+50" << 50 << "[跳转到指令行=+50]";
        // A leading $ marks hexadecimal: 6 * 16 + 4 = 100. The name still shows $64.
        QTest::newRow("hex as typed") << int(Jump) << -1 << "$64" << 100 << "[跳转到指令行=$64]";
        QTest::newRow("fresh high") << int(HighJump) << -1 << QString() << 0 << "[第0输入通道][高电平跳转=0]";
        QTest::newRow("fresh low") << int(LowJump) << -1 << QString() << 0 << "[第0输入通道][低电平跳转=0]";
        QTest::newRow("high 5 to 3") << int(HighJump) << 5 << "3" << 3 << "[第5输入通道][高电平跳转=3]";
        QTest::newRow("low 5 to 3") << int(LowJump) << 5 << "3" << 3 << "[第5输入通道][低电平跳转=3]";
        // A leading blank is accepted and survives into the name. A trailing one is rejected, see
        // badTargetRaisesAndStays.
        QTest::newRow("last channel, space kept") << int(HighJump) << 31 << " 7" << 7
                                                  << "[第31输入通道][高电平跳转= 7]";
        QTest::newRow("low negative") << int(LowJump) << 30 << "-12" << -12 << "[第30输入通道][低电平跳转=-12]";
    }
    void typedTargets()
    {
        QFETCH(int, kind);
        QFETCH(int, channel);
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, name);
        auto d = makeJumpDialog(kind);
        // The plain jump rows all carry -1, so the channel list is touched only for dialogs that
        // have one.
        if (channel >= 0)
            d->cbb_Motor->setCurrentIndex(channel);
        // Tests for null, not for empty: a null text means the field is left alone.
        if (!text.isNull())
            d->edt_Value->setText(text);
        // Starting from a used record shows what GetCmd overwrites: id, object and value are set,
        // the two further values must be 0, and the caption must come back unchanged.
        TRunCmd cmd = usedRecord();
        d->GetCmd(cmd);
        // qMax turns the -1 of an untouched dialog into channel 0, which is also the object a
        // plain jump must store.
        QCOMPARE(cmd, (TRunCmd{quint16(kind), quint16(qMax(channel, 0)), value, 0, 0,
                               usedRecord().CmdCaption}));
        QCOMPARE(d->GetName(), name);
    }

    // A loaded row replaces the typed text by the number in plain decimal.
    void loadedRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("object");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("storedObject");
        QTest::addColumn<QString>("name");
        // Object 9 has nowhere to go in a dialog without a channel list, so it comes back as 0.
        QTest::newRow("jump ignores the object") << int(Jump) << 9 << 50 << "50" << 0 << "[跳转到指令行=50]";
        QTest::newRow("high 5") << int(HighJump) << 5 << 50 << "50" << 5 << "[第5输入通道][高电平跳转=50]";
        // The smallest 32-bit number is written as a subtraction because 2147483648 alone doesn't
        // fit an int.
        QTest::newRow("low lowest") << int(LowJump) << 31 << -2147483647 - 1 << "-2147483648" << 31
                                    << "[第31输入通道][低电平跳转=-2147483648]";
        // The list ends at 31, so channel 40 selects nothing. The index -1 becomes 65535 in the
        // unsigned 16-bit object field, and the channel part of the name is empty.
        QTest::newRow("channel 40") << int(HighJump) << 40 << 3 << "3" << 65535 << "[][高电平跳转=3]";
    }
    void loadedRows()
    {
        QFETCH(int, kind);
        QFETCH(int, object);
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(int, storedObject);
        QFETCH(QString, name);
        auto d = makeJumpDialog(kind);
        // Put in first so that the text check proves SetCmd rewrote the field: a leftover "+50"
        // would have the right value 50 but the wrong text.
        d->edt_Value->setText("+50");
        d->SetCmd(loadedRecord(object, value));
        QCOMPARE(d->edt_Value->text(), text);
        // The null check comes first because cbb_Motor is missing in the plain jump.
        if (d->cbb_Motor && storedObject == 65535)
            QCOMPARE(d->cbb_Motor->currentText(), QString());
        TRunCmd cmd = usedRecord();
        d->GetCmd(cmd);
        QCOMPARE(int(cmd.CmdObject), storedObject);
        QCOMPARE(cmd.CmdValue, value);
        QCOMPARE(d->GetName(), name);
    }

    void badTargetRaisesAndStays_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << int(Jump) << "";
        QTest::newRow("letters") << int(HighJump) << "abc";
        QTest::newRow("fraction") << int(LowJump) << "1.5";
        QTest::newRow("trailing space") << int(Jump) << "12 ";
        QTest::newRow("grouped") << int(HighJump) << "1,000";
        // One more than 2147483647, the largest value a 32-bit int holds.
        QTest::newRow("beyond 32 bits") << int(LowJump) << "2147483648";
    }
    void badTargetRaisesAndStays()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        auto d = makeJumpDialog(kind);
        d->edt_Value->setText(text);
        TRunCmd cmd;
        try {
            d->GetCmd(cmd);
            // Reached only if GetCmd did not throw; QFAIL then records the failure and leaves the
            // test.
            QFAIL("the text was accepted");
        } catch (const AppError &e) {
            // The message quotes the text between doubled single quotes, so the empty text gives
            // four quotes in a row.
            QCOMPARE(e.message(), QString("''%1'' is not a valid integer value").arg(text));
        }
        // The rejected text must still be there for the user to correct.
        QCOMPARE(d->edt_Value->text(), text);
    }

    // Through the editing flow: a rejected text writes nothing, neither a new
    // row nor over the edited one; an accepted one writes the row.
    void editingFlowWritesOnlyAcceptedTargets_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("value");
        // The value column is not used when nothing is written, so the 0 in the rejected rows has
        // no meaning.
        QTest::newRow("new, rejected") << false << "1x" << false << 0;
        QTest::newRow("edit, rejected") << true << "" << false << 0;
        QTest::newRow("new, accepted") << false << "$64" << true << 100;
        QTest::newRow("edit, accepted") << true << "+50" << true << 50;
    }
    void editingFlowWritesOnlyAcceptedTargets()
    {
        QFETCH(bool, edit);
        QFETCH(QString, typed);
        QFETCH(bool, written);
        QFETCH(int, value);
        ProgramTable table;
        ProgramRow old;
        old.CmdID = HighJump;
        old.ObjectID = 4;
        old.Value = 9;
        old.CmdCaption = "[第4输入通道][高电平跳转=9]";
        table.replaceAll({old});
        auto d = makeJumpDialog(HighJump);
        FakeAsker asker;
        // The flow gets a bare pointer while d keeps the ownership. As d is declared before flow,
        // it is destroyed after it. Any kind other than HighJump gets no dialog.
        EditFlow flow(table, [&](int kind) -> CmdDialog * { return kind == HighJump ? d.get() : nullptr; },
                      asker);

        // Has to be set up before EditCmd, since the keys are sent while that call is showing the
        // dialog.
        onNextModal([&](QWidget *) {
            d->edt_Value->setFocus();
            // Selecting and deleting first removes the "0" or the loaded "9". Without it the empty
            // case would leave the old number standing and be accepted.
            d->edt_Value->selectAll();
            QTest::keyClick(d->edt_Value, Qt::Key_Backspace);
            QTest::keyClicks(d->edt_Value, typed);
            QTest::keyClick(d->edt_Value, Qt::Key_Return);
        });
        bool raised = false;
        try {
            flow.EditCmd(HighJump, edit, false);
        } catch (const AppError &) {
            raised = true;
        }
        // An error and a written row exclude each other: one of the two must happen, never both.
        QCOMPARE(raised, !written);
        QCOMPARE(d->edt_Value->text(), typed); // kept for the next use

        // Starts as the table was before the call, which is already the full expectation for a
        // rejected text.
        QList<ProgramRow> expected{old};
        if (written) {
            ProgramRow row;
            row.CmdID = HighJump;
            // An edited row keeps channel 4, loaded from the old row; a new one takes channel 0 of
            // the fresh dialog. So "$64" as new appends object 0 with value 100, and "+50" as edit
            // replaces the old row by object 4 with value 50.
            row.ObjectID = edit ? 4 : 0;
            row.Value = value;
            row.CmdCaption = QString("[第%1输入通道][高电平跳转=%2]").arg(row.ObjectID).arg(typed);
            if (edit)
                expected[0] = row;
            else
                expected << row;
        }
        // Comparing the whole list also catches a surplus row or a changed old one.
        QCOMPARE(table.rows(), expected);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestJumps)
#include "tst_jumps.moc"
