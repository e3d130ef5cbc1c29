/*
 * Drives the six single-axis motion dialogs through their own widgets and checks what they show,
 * write and refuse. A test builds a dialog for a kind, picks an axis, puts texts in the value
 * edits, then reads the outcome with GetCmd (the record) and GetName (the description). SetCmd
 * covers the way back, from a stored row into the widgets. One test runs the same steps through
 * EditFlow against a table, and another shows dialogs modally to see what survives a Cancel. Five
 * of the kinds have a single value edit and are called twins here; Params has three.
 */
#include "core/editing/EditFlow.h"
#include "core/record/AppError.h"
#include "core/record/IntConv.h"
#include "core/record/Kinds.h"
#include "support/DialogFixture.h"
#include "support/FakeAsker.h"
#include "support/ModalDriver.h"
#include "widgets/CmdFrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <limits>

#include <map>
#include <memory>

using namespace testing;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// A motion dialog as the program makes it, with its axis list and value edits.
struct Dialog
{
    // Owns the widgets that motor and edits point to, so those raw pointers are valid only as long
    // as this dialog lives.
    std::unique_ptr<TCmdFrm> frm;
    QComboBox *motor = nullptr;
    // Kept in the order of ValueEdits, so index 0 belongs to the record's first value, index 1 to
    // the second and index 2 to the third.
    QList<QLineEdit *> edits; // edt_Value, edt_Value2, edt_Value3 as far as it has them

    explicit Dialog(int kind) : frm(makeDialog(kind))
    {
        // Leaves motor null and edits empty when no dialog was made, so that a test can report it
        // with QVERIFY(d.frm) instead of crashing in the constructor.
        if (!frm)
            return;
        motor = child<QComboBox>(frm.get(), "cbb_Motor");
        // A name the dialog lacks is skipped, which gives three edits for Params and one for a
        // twin. The tests rely on this count when they choose how many texts to type.
        for (const char *name : ValueEdits)
            if (auto *edit = child<QLineEdit>(frm.get(), name))
                edits << edit;
    }

    // Sets the first texts.size() edits and leaves later ones alone. The list must not be longer
    // than edits, because at() accepts no index past the end.
    void type(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            edits.at(i)->setText(texts.at(i));
    }
    // Returns one text for each edit the dialog has, so comparing the result with a typed list
    // works only if that list filled all of them.
    QStringList texts() const
    {
        QStringList result;
        for (QLineEdit *edit : edits)
            result << edit->text();
        return result;
    }
};

} // namespace

// Qt Test runs the private slots; one whose name ends in _data fills the rows for the slot without
// that ending. The slots share no members and build their own dialogs, so they can run alone or in
// another order.
class TestMotionDialogs : public QObject
{
    Q_OBJECT

private slots:
    void layoutAsTheUserSeesIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("height");
        QTest::addColumn<QStringList>("order");      // grp_Input's controls, top to bottom
        QTest::addColumn<QStringList>("labelTexts"); // the labels of `order`, in order
        QTest::addColumn<QString>("memo");

        // The five twins share this order. It follows the position on screen and not the digits in
        // the names: Label2 stands above Label1.
        const QStringList single = {"Label2", "cbb_Motor", "Label1", "edt_Value", "mmo_Description"};
        // The memo is compared as a whole text, so the line break in the middle of the sentence is
        // part of what is expected.
        QTest::newRow("Params") << int(Params) << u("单轴运动参数") << 415
            << QStringList{"Label2", "cbb_Motor", "Label1", "edt_Value", "lbl_1", "edt_Value2",
                           "lbl_11", "edt_Value3", "mmo_Description"}
            << QStringList{u("对象"), u("加速度"), u("减速度"), u("最大移动速度")}
            << u("最大移动速度在位置模式下有效，速度模\n式下无效");
        QTest::newRow("Home") << int(Home) << u("输入参数") << 317 << single
            << QStringList{u("对象"), u("归零速度")}
            << u("负值负向归零，遇零位或者负限位停止，\n并置位置为0\n"
                 "正值正向归零，遇零位或者正限位停止，\n并置位置为0");
        QTest::newRow("V_Rel") << int(V_Rel) << u("相对调速") << 317 << single
            << QStringList{u("对象"), u("调整量")} << u("相对当前速度调速，速度可正可负");
        QTest::newRow("V_Abs") << int(V_Abs) << u("绝对调速") << 317 << single
            << QStringList{u("对象"), u("调整量")} << u("调整到指定的速度，速度可正可负");
        QTest::newRow("P_Rel") << int(P_Rel) << u("相对移动") << 317 << single
            << QStringList{u("对象"), u("调整量")} << u("相对当前位置移动，移动量可正可负");
        QTest::newRow("P_Abs") << int(P_Abs) << u("绝对移动") << 317 << single
            << QStringList{u("对象"), u("调整量")} << u("调整到指定的位置，位置可正可负");
    }
    void layoutAsTheUserSeesIt()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, height);
        QFETCH(QStringList, order);
        QFETCH(QStringList, labelTexts);
        QFETCH(QString, memo);

        Dialog d(kind);
        QVERIFY(d.frm);
        TCmdFrm &f = *d.frm;
        // The class and form names come from the kind table, so this ties the dialog that
        // makeDialog returns to the table's entry for the same kind.
        QCOMPARE(QString(f.metaObject()->className()), QString(kindInfo(kind).dialogClass));
        QCOMPARE(f.objectName(), kindInfo(kind).formName());
        QCOMPARE(f.windowTitle(), caption);
        QCOMPARE(f.size(), QSize(306, height));
        // Equal minimum and maximum sizes mean the user cannot resize the dialog.
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QVERIFY(f.grp_Input->title().isEmpty());
        QCOMPARE(f.mmo_Description->toPlainText(), memo);

        // The axes replace the form's placeholders; the first is selected.
        QStringList axes;
        // Collects the whole list before comparing, so an extra, missing or misplaced axis fails
        // as well as a wrong text.
        for (int i = 0; i < d.motor->count(); ++i)
            axes << d.motor->itemText(i);
        QCOMPARE(axes, (QStringList{u("第0轴"), u("第1轴"), u("第2轴"), u("第3轴"), u("第4轴"),
                                    u("第5轴"), u("第6轴"), u("第7轴")}));
        QCOMPARE(d.motor->currentIndex(), 0);
        QVERIFY(!d.motor->isEditable());

        // The layout gives the controls their final positions only once the dialog is shown and
        // its events are handled; the geometry checks below would otherwise read provisional
        // rectangles.
        f.show();
        QCoreApplication::processEvents();
        // Starting at -1 lets the first control sit at the very top. A later one must begin no
        // higher than the bottom row of the control before it.
        int lastBottom = -1;
        QStringList labelsSeen;
        for (const QString &name : order) {
            auto *w = f.grp_Input->findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(w->geometry().top() >= lastBottom, qPrintable(name + " out of order"));
            lastBottom = w->geometry().bottom();
            if (auto *label = qobject_cast<QLabel *>(w)) {
                labelsSeen << label->text();
                // A label's buddy is the control named right after it in the order, for example
                // cbb_Motor for Label2 and edt_Value2 for lbl_1. A label therefore must not be the
                // last entry of a row's order.
                QCOMPARE(label->buddy(), f.grp_Input->findChild<QWidget *>(order.at(order.indexOf(name) + 1)));
            }
        }
        // Also fails if a name expected to be a label turns out to be another kind of widget,
        // since fewer texts are then collected.
        QCOMPARE(labelsSeen, labelTexts);

        // Each value edit starts at 0 and has its own "计算" button to its right.
        const QStringList buttons = {"btn_Calc", "btn_Calc2", "btn_Calc3"};
        // Edit i is paired with button i by position in the two lists, so the names here must keep
        // the order of ValueEdits.
        for (int i = 0; i < d.edits.size(); ++i) {
            QLineEdit *edit = d.edits.at(i);
            QCOMPARE(edit->text(), QString("0"));
            QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max()); // no length limit
            // With no validator the edit takes whatever is typed, so refusing a bad text is left
            // to GetCmd, which badTexts checks.
            QVERIFY(!edit->validator());
            auto *button = f.grp_Input->findChild<QPushButton *>(buttons.at(i));
            QVERIFY2(button, qPrintable(buttons.at(i)));
            QCOMPARE(button->text(), u("计算"));
            QVERIFY(!button->isDefault()); // OK stays the dialog's default button
            QVERIFY(button->geometry().left() > edit->geometry().right());
            // Together with the next check, this wants the edit's middle row within the button's
            // height, so the two may differ in height and still count as side by side.
            QVERIFY(button->geometry().top() <= edit->geometry().center().y());
            QVERIFY(button->geometry().bottom() >= edit->geometry().center().y());
        }
        // The loop finds the buttons it expects; the total catches one that belongs to no edit.
        QCOMPARE(f.grp_Input->findChildren<QPushButton *>().size(), d.edits.size());
        f.hide();
    }

    // A fresh dialog confirmed as it stands; the record it writes into held
    // leftovers, kind codes included, and GetCmd overwrites all its fields
    // but the description, which the editing flow takes from GetName.
    void freshRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("Params") << int(Params) << u("[第0轴][加速度=0][减速度=0][最大速度=0]");
        QTest::newRow("Home") << int(Home) << u("[第0轴][归零=0]");
        QTest::newRow("V_Rel") << int(V_Rel) << u("[第0轴][相对调速调整量=0]");
        QTest::newRow("V_Abs") << int(V_Abs) << u("[第0轴][速度调整为=0]");
        QTest::newRow("P_Rel") << int(P_Rel) << u("[第0轴][相对移动调整量=0]");
        QTest::newRow("P_Abs") << int(P_Abs) << u("[第0轴][位置调整为=0]");
    }
    void freshRecord()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        // Tries three leftover kind codes: 0, the code of a different motion dialog, and the
        // largest 16-bit value. Home is given P_Abs because its own code would hide a GetCmd that
        // fails to write the kind. A new dialog in each pass keeps the starting state fresh.
        for (quint16 held : {quint16(0), quint16(kind == Home ? P_Abs : Home), quint16(65535)}) {
            Dialog d(kind);
            TRunCmd cmd = usedRecord(held);
            d.frm->GetCmd(cmd);
            QCOMPARE(cmd, (TRunCmd{quint16(kind), 0, 0, 0, 0, usedRecord().CmdCaption}));
            QCOMPARE(d.frm->GetName(), name);
        }
    }

    // Texts as typed: stored as their values, described as typed; loaded back
    // by SetCmd they show in canonical decimal and give the same record.
    void typedTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("axis");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("v1");
        QTest::addColumn<int>("v2");
        QTest::addColumn<int>("v3");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("canonicalName");

        QTest::newRow("homing on the last axis, negative") << int(Home) << 7 << QStringList{"-1000"}
            << -1000 << 0 << 0 << u("[第7轴][归零=-1000]") << u("[第7轴][归零=-1000]");
        QTest::newRow("relative move with a plus sign") << int(P_Rel) << 0 << QStringList{"+50"}
            << 50 << 0 << 0 << u("[第0轴][相对移动调整量=+50]") << u("[第0轴][相对移动调整量=50]");
        QTest::newRow("leading zeros") << int(V_Rel) << 2 << QStringList{"0012"}
            << 12 << 0 << 0 << u("[第2轴][相对调速调整量=0012]") << u("[第2轴][相对调速调整量=12]");
        QTest::newRow("leading blank") << int(V_Abs) << 1 << QStringList{" 7"}
            << 7 << 0 << 0 << u("[第1轴][速度调整为= 7]") << u("[第1轴][速度调整为=7]");
        // A leading $ marks hexadecimal: $64 is 6 * 16 + 4 = 100. The typed name keeps $64, while
        // the name after a reload shows 100.
        QTest::newRow("hexadecimal") << int(P_Abs) << 3 << QStringList{"$64"}
            << 100 << 0 << 0 << u("[第3轴][位置调整为=$64]") << u("[第3轴][位置调整为=100]");
        // The smallest int is built as -2147483647 - 1 because the literal 2147483648 does not fit
        // in a 32-bit int, and negation comes after the literal has its type.
        QTest::newRow("smallest value") << int(Home) << 0 << QStringList{"-2147483648"}
            << int(-2147483647 - 1) << 0 << 0
            << u("[第0轴][归零=-2147483648]") << u("[第0轴][归零=-2147483648]");
        QTest::newRow("params: negative deceleration, last axis") << int(Params) << 7
            << QStringList{"0", "-500", "0"} << 0 << -500 << 0
            << u("[第7轴][加速度=0][减速度=-500][最大速度=0]")
            << u("[第7轴][加速度=0][减速度=-500][最大速度=0]");
        // Three different values, 50, 12 and 7, make a swap between two fields visible.
        QTest::newRow("params: every edit in its own field") << int(Params) << 4
            << QStringList{"+50", "0012", " 7"} << 50 << 12 << 7
            << u("[第4轴][加速度=+50][减速度=0012][最大速度= 7]")
            << u("[第4轴][加速度=50][减速度=12][最大速度=7]");
        // A bare x works as a hexadecimal prefix too: x1F is 1 * 16 + 15 = 31. $FFFFFFFF sets all
        // 32 bits, which a signed 32-bit int reads as -1.
        QTest::newRow("params: hexadecimal") << int(Params) << 0
            << QStringList{"$64", "x1F", "$FFFFFFFF"} << 100 << 31 << -1
            << u("[第0轴][加速度=$64][减速度=x1F][最大速度=$FFFFFFFF]")
            << u("[第0轴][加速度=100][减速度=31][最大速度=-1]");
    }
    void typedTexts()
    {
        QFETCH(int, kind);
        QFETCH(int, axis);
        QFETCH(QStringList, texts);
        QFETCH(int, v1);
        QFETCH(int, v2);
        QFETCH(int, v3);
        QFETCH(QString, typedName);
        QFETCH(QString, canonicalName);

        Dialog d(kind);
        d.motor->setCurrentIndex(axis);
        d.type(texts);
        TRunCmd cmd = usedRecord(0);
        d.frm->GetCmd(cmd);
        const TRunCmd expected{quint16(kind), quint16(axis), v1, v2, v3, usedRecord().CmdCaption};
        QCOMPARE(cmd, expected);
        QCOMPARE(d.frm->GetName(), typedName);
        QCOMPARE(d.texts(), texts); // reading changes nothing

        // The row edited again, in a dialog that had moved on meanwhile.
        Dialog other(kind);
        // Starts on an axis other than the stored one, so the check after SetCmd cannot pass just
        // because the list was already there: axis 0 starts from 5, the others from 0.
        other.motor->setCurrentIndex(axis == 0 ? 5 : 0);
        // Cuts the leftovers to the number of edits, one for a twin and three for Params, since
        // type() must not get more texts than there are edits.
        other.type(QStringList{"999", "998", "997"}.mid(0, texts.size()));
        other.frm->SetCmd(cmd);
        QCOMPARE(other.motor->currentIndex(), axis);
        QCOMPARE(other.frm->GetName(), canonicalName);
        // A second used record, not the first result, receives the values, so a field that GetCmd
        // failed to write would show up as a leftover.
        TRunCmd again = usedRecord(0);
        other.frm->GetCmd(again);
        QCOMPARE(again, expected);
    }

    // A twin's SetCmd reads nothing but the axis and the value, and its
    // record always leaves the second and third values at 0.
    void twinsIgnoreTheOtherValues()
    {
        for (int kind : {Home, V_Rel, V_Abs, P_Rel, P_Abs}) {
            Dialog d(kind);
            TRunCmd row{quint16(kind), 2, -8, 40, 50, "[x]"};
            d.frm->SetCmd(row);
            QCOMPARE(d.texts(), QStringList{"-8"});
            // Writes into the row that still holds 40 and 50, so the zeros expected next can come
            // only from GetCmd itself.
            d.frm->GetCmd(row);
            QCOMPARE(row, (TRunCmd{quint16(kind), 2, -8, 0, 0, "[x]"}));
        }
    }

    // The first bad text, in the order of the edits, is the one reported; the
    // texts stay as typed for the next use.
    void badTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        // The message puts two quote characters on each side of the text, so an empty text leaves
        // four in a row.
        QTest::newRow("empty value") << int(Home) << QStringList{""}
            << "'''' is not a valid integer value";
        QTest::newRow("trailing blank") << int(P_Rel) << QStringList{"12 "}
            << "''12 '' is not a valid integer value";
        QTest::newRow("decimal point") << int(V_Abs) << QStringList{"1.5"}
            << "''1.5'' is not a valid integer value";
        // One more than the largest 32-bit int, 2147483647. It is refused and not wrapped to a
        // negative number, unlike $FFFFFFFF in typedTexts.
        QTest::newRow("beyond 32 bits") << int(V_Rel) << QStringList{"2147483648"}
            << "''2147483648'' is not a valid integer value";
        QTest::newRow("letters") << int(P_Abs) << QStringList{u("一百")}
            << u("''一百'' is not a valid integer value");
        QTest::newRow("params: empty maximum speed") << int(Params) << QStringList{"1", "2", ""}
            << "'''' is not a valid integer value";
        // The third text is bad as well, but the edits are read in order and the first failure
        // ends the reading, so only abc is named.
        QTest::newRow("params: two bad, the first reported") << int(Params)
            << QStringList{"10", "abc", ""} << "''abc'' is not a valid integer value";
        QTest::newRow("params: all bad") << int(Params) << QStringList{"x", "$", "-"}
            << "''x'' is not a valid integer value";
    }
    void badTexts()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        Dialog d(kind);
        // An axis other than the default 0, so that a dialog resetting itself after the refusal
        // would be noticed.
        d.motor->setCurrentIndex(6);
        d.type(texts);
        TRunCmd cmd;
        try {
            d.frm->GetCmd(cmd);
            // QFAIL ends the test, so the checks after the catch run only when GetCmd has thrown.
            QFAIL("GetCmd accepted a bad text");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(d.texts(), texts);
        QCOMPARE(d.motor->currentIndex(), 6);
    }

    // Through the editing flow: OK with a bad text writes no row and changes
    // none; with good texts the row is the dialog's record and description.
    void editingFlowWritesTheRowOrNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("name");
        QTest::newRow("relative move") << int(P_Rel) << QStringList{"500"} << true
            << u("[第2轴][相对移动调整量=500]");
        QTest::newRow("params") << int(Params) << QStringList{"1", "-2", "+3"} << true
            << u("[第2轴][加速度=1][减速度=-2][最大速度=+3]");
        QTest::newRow("empty homing speed") << int(Home) << QStringList{""} << false << QString();
        QTest::newRow("params, bad deceleration") << int(Params) << QStringList{"1", "1e3", "3"}
            << false << QString();
    }
    void editingFlowWritesTheRowOrNothing()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, texts);
        QFETCH(bool, good);
        QFETCH(QString, name);

        Dialog d(kind);
        ProgramTable table;
        FakeAsker asker;
        // The flow gets its dialogs from this function, which knows only the kind under test. It
        // captures d by reference, and d, table and asker are declared earlier so that they
        // outlive the flow.
        EditFlow flow(table, [&](int k) -> CmdDialog * { return k == kind ? d.frm.get() : nullptr; },
                      asker);
        // Row 1 has the tested kind, so it can be edited in this dialog; row 0 is a different kind
        // and acts as a bystander.
        const QList<ProgramRow> before = {
            ProgramRow{Delay, 0, "[A]", std::nullopt, 10, 0, 0},
            ProgramRow{kind, 1, "[B]", std::nullopt, 20, 0, 0},
        };
        table.replaceAll(before);

        // The first pass adds a row and the second edits one, on the same table and dialog. With
        // good texts the second pass therefore starts from three rows; with bad ones it must still
        // find the original two.
        for (bool edit : {false, true}) {
            table.setCurrent(1);
            // Has to be set up before EditCmd, which shows the dialog modally and does not return
            // until this handler has clicked OK.
            onNextModal([&](QWidget *) {
                d.motor->setCurrentIndex(2);
                d.type(texts);
                d.frm->Btn_OK->click();
            });
            bool raised = false;
            try {
                flow.EditCmd(kind, edit, false);
            } catch (const AppError &) {
                // The refusal from GetCmd passes through the flow to its caller, so a bad text is
                // expected to arrive here in both passes.
                raised = true;
            }
            QCOMPARE(raised, !good);
            QCOMPARE(d.texts(), texts);
            if (!good) {
                // Compares whole rows, so neither an added row nor a half-written field goes
                // unnoticed.
                QCOMPARE(table.rows(), before);
                continue;
            }
            // The new row goes last; the edit then rewrites row 1 in place.
            QCOMPARE(table.RecordCount(), 3);
            const ProgramRow &row = table.row(edit ? 1 : 2);
            QCOMPARE(row.CmdID, kind);
            QCOMPARE(row.ObjectID, 2);
            // Converts the typed text with StrToInt to get the expected number, while the caption
            // below must hold the text as typed, such as +3 and not 3.
            QCOMPARE(row.Value, StrToInt(texts.first()));
            QCOMPARE(row.CmdCaption, name);
        }
    }

    // Records from outside the list (a project file's axis 8 or beyond): no
    // selection, stored back as 65535 and described with an empty bracket,
    // until the user picks an axis again.
    void outOfListRecords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("object");
        QTest::addColumn<QString>("rest");
        QTest::newRow("Params axis 8") << int(Params) << 8 << u("[加速度=1][减速度=1][最大速度=1]");
        QTest::newRow("Home axis 65535") << int(Home) << 65535 << u("[归零=1]");
        QTest::newRow("V_Rel axis 100") << int(V_Rel) << 100 << u("[相对调速调整量=1]");
        QTest::newRow("V_Abs axis 8") << int(V_Abs) << 8 << u("[速度调整为=1]");
        QTest::newRow("P_Rel axis 32767") << int(P_Rel) << 32767 << u("[相对移动调整量=1]");
        QTest::newRow("P_Abs axis 9") << int(P_Abs) << 9 << u("[位置调整为=1]");
    }
    void outOfListRecords()
    {
        QFETCH(int, kind);
        QFETCH(int, object);
        QFETCH(QString, rest);
        Dialog d(kind);
        // The values are valid, so the axis is the only thing wrong with the record.
        d.frm->SetCmd(TRunCmd{quint16(kind), quint16(object), 1, 1, 1, QString()});
        QCOMPARE(d.motor->currentIndex(), -1);
        QCOMPARE(d.motor->currentText(), QString());
        // Still eight entries: loading an unknown axis must not add one to the list.
        QCOMPARE(d.motor->count(), 8);
        TRunCmd cmd;
        d.frm->GetCmd(cmd);
        // The index is -1 when nothing is selected, and -1 in an unsigned 16-bit field is 65535.
        // GetCmd writes that without refusing, whatever axis was loaded: 8 comes back as 65535
        // too.
        QCOMPARE(cmd.CmdObject, quint16(65535));
        QCOMPARE(d.frm->GetName(), "[]" + rest);

        // Only the axis is picked again; the value texts stay as loaded, so the rest of the
        // description must not change.
        d.motor->setCurrentIndex(1);
        d.frm->GetCmd(cmd);
        QCOMPARE(cmd.CmdObject, quint16(1));
        QCOMPARE(d.frm->GetName(), u("[第1轴]") + rest);
    }

    // Every dialog keeps what it last showed, OK or Cancel, and the twins
    // keep theirs apart.
    void stateKeptBetweenUsesAndNotShared()
    {
        // Each entry is built in place from its kind. A map does not move its entries when others
        // are added, so the references taken below stay valid.
        std::map<int, Dialog> dialogs;
        for (int kind : {Params, Home, V_Rel, V_Abs, P_Rel, P_Abs})
            dialogs.emplace(kind, kind);

        Dialog &vRel = dialogs.at(V_Rel);
        onNextModal([&](QWidget *w) {
            QCOMPARE(w, vRel.frm.get());
            vRel.motor->setCurrentIndex(3);
            vRel.type({"-42"});
            vRel.frm->btn_NO->click();
        });
        // ShowModal returns false after Cancel, yet the axis and text set in the handler must
        // still be in the dialog for its next showing.
        QVERIFY(!vRel.frm->ShowModal());

        // An edited row loaded and then cancelled stays in its dialog too.
        Dialog &pAbs = dialogs.at(P_Abs);
        pAbs.frm->SetCmd(TRunCmd{P_Abs, 5, 1234, 0, 0, QString()});
        onNextModal([&](QWidget *) { pAbs.frm->btn_NO->click(); });
        QVERIFY(!pAbs.frm->ShowModal());

        // Presses OK without touching a control, so the record read next can only come from what
        // the cancelled showing left behind.
        onNextModal([&](QWidget *) { vRel.frm->Btn_OK->click(); });
        QVERIFY(vRel.frm->ShowModal());
        TRunCmd cmd;
        vRel.frm->GetCmd(cmd);
        QCOMPARE(cmd, (TRunCmd{V_Rel, 3, -42, 0, 0, QString()}));
        // Reuses the record just filled by the other dialog; a match shows that GetCmd replaced
        // its kind, axis and values.
        pAbs.frm->GetCmd(cmd);
        QCOMPARE(cmd, (TRunCmd{P_Abs, 5, 1234, 0, 0, QString()}));

        // These four were neither shown nor loaded, so they must still have the first axis and 0,
        // whatever the other two were given.
        for (int kind : {Params, Home, V_Abs, P_Rel}) {
            Dialog &d = dialogs.at(kind);
            QCOMPARE(d.motor->currentIndex(), 0);
            for (QLineEdit *edit : d.edits)
                QCOMPARE(edit->text(), QString("0"));
        }
    }
};

// Supplies main() with the application object that widgets need, then runs the slots. The moc file
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMotionDialogs)
#include "tst_motiondialogs.moc"
