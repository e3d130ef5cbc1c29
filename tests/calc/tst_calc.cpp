/*
 * Drives the pulse calculator the way a user does: a calculate button on a small owner dialog
 * opens the calculator modally, a callback registered beforehand types into it and closes it, and
 * the assertions after the click look at the owner's edit. The form reads its settings from an ini
 * file in a fresh temporary directory when constructed and writes them back when destroyed, so
 * tests of the stored file destroy the form before they read the bytes. Table-driven tests take
 * their rows from the _data function of the same name.
 */
#include "calc/Calc.h"
#include "calc/CalcButton.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "widgets/UiFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using testing::answerNextBox;
using testing::contentsOf;
using testing::onNextModal;
using testing::platformLineEnd;
using testing::SeenBox;
using testing::withLineEnds;
using testing::writeFile;

namespace {

// One complete set of entries, in the order the table rows list them: kind, step angle, microstep
// division, pitch or gear ratio, and the value to convert. The numbers stay text because blanks,
// signs, hexadecimal and malformed input are part of what is tested.
struct Texts
{
    // True selects the linear formula, 360 / angle * division * value / pitch; false selects the
    // rotary one, 360 / angle * division * pitch * value / 360.
    bool linear;
    QString angle, division, pitch, value;
};

// Only the wanted radio button is set, because checking one of the pair clears the other. The
// texts go in unchecked, so malformed rows can use the same helper.
void enter(TCalcFrm *calc, const Texts &t)
{
    (t.linear ? calc->rb_Line : calc->rb_Circle)->setChecked(true);
    calc->edt_Angle->setText(t.angle);
    calc->edt_Div->setText(t.division);
    calc->edt_Pitch->setText(t.pitch);
    calc->edt_Calc->setText(t.value);
}

// A command dialog with one edit and its calculate button, open as the
// command dialogs are when the user presses the button.
struct OwnerDialog
{
    // Declared first because the two widgets below take its address as their parent while they are
    // initialized. The dialog then owns them, so nothing here deletes them.
    QDialog dialog;
    // 77 is a marker that none of the successful rows produces, so finding it afterwards shows
    // that the calculator wrote nothing.
    QLineEdit *edt_Value = new QLineEdit(QStringLiteral("77"), &dialog);
    QPushButton *btn_Calc = makeCalcButton("btn_Calc", edt_Value, &dialog);

    OwnerDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(edt_Value);
        layout->addWidget(btn_Calc);
        // open() shows the dialog modally and returns at once; exec() would block inside this
        // constructor.
        dialog.open();
    }
};

} // namespace

// Lets Texts serve as a QTest column and be read with QFETCH. The macro specializes a Qt template,
// so it must stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Texts)

class TestCalc : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Gives a path only; there is no file behind it until a test or the destructor of a form
    // writes one.
    QString ini() const { return m_dir->filePath(QStringLiteral("Corvane3.ini")); }

private slots:
    // Qt Test calls init() before each test function and each data row. Replacing the pointer
    // deletes the previous directory, so settings that a form saved at the end of one row cannot
    // reach the next.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void formAsTheUserSeesIt()
    {
        TCalcFrm calc(nullptr, ini());
        // Constructing the form also makes it the instance that CalcFrm() returns.
        QCOMPARE(CalcFrm(), &calc);
        QCOMPARE(calc.objectName(), QString("CalcFrm"));
        QCOMPARE(calc.windowTitle(), QString::fromUtf8("脉冲单位转换"));
        QCOMPARE(calc.size(), QSize(273, 329));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(calc.minimumSize(), calc.maximumSize());
        QVERIFY(!(calc.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(calc.font(), uiFont(8));
        QCOMPARE(calc.grp_Kind->title(), QString::fromUtf8("参数"));
        QCOMPARE(calc.grp_Value->title(), QString::fromUtf8("值([mm][mm/s][mm/s²][°][°/s][°/s²])"));
        QVERIFY(calc.grp_Var->title().isEmpty());
        QCOMPARE(calc.rb_Line->text(), QString::fromUtf8("直线"));
        QCOMPARE(calc.rb_Circle->text(), QString::fromUtf8("旋转"));
        QVERIFY(calc.rb_Line->isChecked() && !calc.rb_Circle->isChecked());
        // Each row ties a label to its edit by object name and adds the caption and the text
        // expected when no settings file exists.
        const struct { const char *label, *text, *edit, *initial; } rows[] = {
            {"Label2", "电机步距角", "edt_Angle", "1.8"},
            {"lb_Acc", "细分", "edt_Div", "8"},
            {"Label1", "螺距/传动比", "edt_Pitch", "1"},
        };
        calc.show(); // lays the controls out
        for (const auto &r : rows) {
            auto *label = calc.grp_Kind->findChild<QLabel *>(r.label);
            auto *edit = calc.grp_Kind->findChild<QLineEdit *>(r.edit);
            QVERIFY2(label && edit, r.edit);
            QCOMPARE(label->text(), QString::fromUtf8(r.text));
            QCOMPARE(edit->text(), QString(r.initial));
            QCOMPARE(label->buddy(), edit);
            QVERIFY(label->geometry().right() < edit->geometry().left());
        }
        QVERIFY(calc.rb_Line->geometry().right() < calc.rb_Circle->geometry().left());
        // Looked up through the group box, so the check also fails if the edit ends up under
        // another parent.
        QCOMPARE(calc.grp_Value->findChild<QLineEdit *>("edt_Calc"), calc.edt_Calc);
        QCOMPARE(calc.edt_Calc->text(), QString("1"));
        QCOMPARE(calc.Btn_OK->text(), QString::fromUtf8("确定"));
        QCOMPARE(calc.btn_NO->text(), QString::fromUtf8("取消"));
        QVERIFY(calc.Btn_OK->isDefault());
        QVERIFY(!calc.Btn_OK->icon().isNull() && !calc.btn_NO->icon().isNull());
        QVERIFY(calc.Btn_OK->geometry().right() < calc.btn_NO->geometry().left());

        const QString program = QCoreApplication::applicationDirPath() + "/tst_calc.ini";
        // QFileInfo equality compares file locations instead of strings, so another spelling of
        // the same path still passes.
        QCOMPARE(QFileInfo(TCalcFrm::defaultSettingsFile()), QFileInfo(program));
    }

    void calculateButtonLooks()
    {
        QDialog owner;
        QLineEdit edit(&owner);
        QPushButton *b = makeCalcButton("btn_Calc2", &edit, &owner);
        QCOMPARE(b->objectName(), QString("btn_Calc2"));
        QCOMPARE(b->text(), QString::fromUtf8("计算"));
        QVERIFY(!b->isDefault()); // the dialog's OK stays its default button
        const QImage normal = b->icon().pixmap(16, QIcon::Normal).toImage();
        const QImage disabled = b->icon().pixmap(16, QIcon::Disabled).toImage();
        // Samples one pixel from the coloured part of the icon. It counts as green only if green
        // is more than twice red and more than twice blue; the disabled picture needs three equal
        // channels. The alpha checks keep a transparent pixel, whose channels may all be zero,
        // from passing as grey.
        const QColor green = normal.pixelColor(7, 11), grey = disabled.pixelColor(7, 11);
        QVERIFY(green.alpha() > 0 && green.green() > 2 * green.red() && green.green() > 2 * green.blue());
        QVERIFY(grey.alpha() > 0 && grey.red() == grey.green() && grey.green() == grey.blue());
    }

    // With the default texts a motor turn takes 360 / 1.8 = 200 steps, or 200 * 8 = 1600 pulses.
    // Linear, one unit at pitch 1 is a whole turn, hence 1600; rotary, one degree is 1600 / 360 =
    // 4.44, which rounds to 4.
    void pulseCounts_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("count");
        QTest::newRow("defaults") << Texts{true, "1.8", "8", "1", "1"} << "1600";
        QTest::newRow("linear screw") << Texts{true, "1.8", "16", "5", "10"} << "6400";
        QTest::newRow("rotary 1 (4.44)") << Texts{false, "1.8", "8", "1", "1"} << "4";
        QTest::newRow("rotary 90") << Texts{false, "1.8", "8", "1", "90"} << "400";
        QTest::newRow("rotary 360") << Texts{false, "1.8", "8", "1", "360"} << "1600";
        // 360 / 0.9 = 400 steps times 16 is 6400 pulses per motor turn. The ratio 3 makes that
        // 19200 per output turn, and 45 degrees are an eighth of it, 2400.
        QTest::newRow("rotary geared") << Texts{false, "0.9", "16", "3", "45"} << "2400";
        // Angle 45, division 1 and pitch 16 give 360 / 45 / 16 = 0.5 pulses per unit, so the value
        // chooses the half to be rounded: 3 gives 1.5 and goes to the even 2, 5 gives 2.5 and goes
        // to 2 as well.
        QTest::newRow("half 0.5") << Texts{true, "45", "1", "16", "1"} << "0";
        QTest::newRow("half 1.5") << Texts{true, "45", "1", "16", "3"} << "2";
        QTest::newRow("half 2.5") << Texts{true, "45", "1", "16", "5"} << "2";
        QTest::newRow("half 3.5") << Texts{true, "45", "1", "16", "7"} << "4";
        QTest::newRow("half -2.5") << Texts{true, "45", "1", "16", "-5"} << "-2";
        QTest::newRow("negative value") << Texts{true, "1.8", "8", "1", "-2.5"} << "-4000";
        // The rotary formula multiplies by the ratio, so zero is accepted and gives 0. The linear
        // formula divides by the same field and fails, as errors_data() shows.
        QTest::newRow("rotary pitch 0") << Texts{false, "1.8", "8", "0", "1"} << "0";
        // Blanks around a number and a plus sign are accepted, $10 is hexadecimal for 16, and 1e1
        // is 10, so the count is 200 * 16 / 5 * 10 = 6400.
        QTest::newRow("blanks, exponent, hex division")
            << Texts{true, " 1.8 ", "$10", "+5", "1e1"} << "6400";
        // The factor 360 / 360 * 1 / 1 leaves the value itself, so this row lands exactly on the
        // upper 32-bit limit.
        QTest::newRow("largest count") << Texts{true, "360", "1", "1", "2147483647"} << "2147483647";
        // Counts that plain double arithmetic gets wrong by one. Between them
        // they fail if any of the three readings or any step of the product is
        // narrowed to double (the count in double in brackets).
        QTest::newRow("64-bit significand, linear (double -3486196)")
            << Texts{true, "1.8", "50", "1", "-34861955e-5"} << "-3486195";
        // In exact decimal arithmetic each of these four products ends in .5, here 400 * 50 * 2.5
        // * 9625.482 / 360 = 1336872.5. The tiny error in the binary form of the inputs and steps
        // decides on which side of the half the product falls, and with it the expected count.
        QTest::newRow("64-bit significand, rotary (double 1336872)")
            << Texts{false, "0.9", "50", "2.5", "9625482e-3"} << "1336873";
        QTest::newRow("64-bit significand, the pitch read (double 19724608)")
            << Texts{false, "1.8", "50", "1.3", "54621990e-2"} << "19724607";
        QTest::newRow("64-bit significand, 360 / angle (double 426666)")
            << Texts{true, "0.72", "50", "5", "853331e-4"} << "426665";
    }
    void pulseCounts()
    {
        QFETCH(Texts, texts);
        QFETCH(QString, count);
        TCalcFrm calc(nullptr, ini());
        OwnerDialog owner;
        SeenBox box;
        // Registered before the click because the click below returns only after the calculator
        // has closed; the callback runs while it is open.
        onNextModal([&](QWidget *w) {
            QCOMPARE(w, &calc);
            enter(&calc, texts);
            answerNextBox(QMessageBox::Ok, &box); // only if something goes wrong
            calc.Btn_OK->click();
        });
        owner.btn_Calc->click();
        // An unexpected error box fails the row with its own text, which says more than a wrong
        // count would.
        QVERIFY2(!box.shown, qPrintable(box.text));
        QCOMPARE(owner.edt_Value->text(), count);
        // OK closes the calculator alone and leaves the dialog that asked for the number open.
        QVERIFY(owner.dialog.isVisible());
        QVERIFY(!calc.isVisible());
    }

    // Some rows hold two bad inputs to pin the order of evaluation, since only the first failure
    // is reported. The value is read before 360 is divided by the step angle, that division comes
    // before the microstep text is read, and the pitch is read after the microstep text.
    void errors_data()
    {
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QString>("message");
        const QString zero = "Floating point division by zero";
        const QString invalid = "Invalid floating point operation";
        // Integer messages put two apostrophes on each side of the quoted text, floating point
        // messages one; an empty division therefore shows as four apostrophes in a row.
        QTest::newRow("division 8.5") << Texts{true, "1.8", "8.5", "1", "1"}
                                      << "''8.5'' is not a valid integer value";
        QTest::newRow("step angle 0 before a bad division")
            << Texts{true, "0", "x", "1", "1"} << zero;
        QTest::newRow("bad value before step angle 0")
            << Texts{true, "0", "x", "1", "abc"} << "'abc' is not a valid floating point value";
        QTest::newRow("bad angle") << Texts{true, "1.8°", "8", "1", "1"}
                                   << QString::fromUtf8("'1.8°' is not a valid floating point value");
        QTest::newRow("empty pitch after the division") << Texts{true, "1.8", "8", "", "1"}
                                                        << "'' is not a valid floating point value";
        QTest::newRow("bad division before empty pitch") << Texts{true, "1.8", "", "", "1"}
                                                         << "'''' is not a valid integer value";
        QTest::newRow("linear pitch 0") << Texts{true, "1.8", "8", "0", "1"} << zero;
        // A zero value makes the dividend zero as well, and 0 / 0 is an invalid operation, not a
        // division by zero. This holds only while the product is multiplied by the value before it
        // is divided by the pitch.
        QTest::newRow("linear pitch 0, value 0") << Texts{true, "1.8", "8", "0", "0"} << invalid;
        // A value quoted by a message is cut to a readable length and shown as written.
        QTest::newRow("value of a million characters")
            << Texts{true, "1.8", "8", "1", QString(1000000, 'x')}
            << "'" + QString(64, 'x') + QString::fromUtf8("…") + "' is not a valid floating point value";
        QTest::newRow("division of a million characters")
            << Texts{true, "1.8", QString(1000000, '9'), "1", "1"}
            << "''" + QString(64, '9') + QString::fromUtf8("…") + "'' is not a valid integer value";
        QTest::newRow("value with markup") << Texts{true, "1.8", "8", "1", "<font size=7 color=red>"}
                                           << "'<font size=7 color=red>' is not a valid floating point value";
        QTest::newRow("decimal comma") << Texts{true, "1.8", "8", "1", "1,5"}
                                       << "'1,5' is not a valid floating point value";
        // 360 / 0.001 * 8 * 1e4930 is about 2.9e4936, above the largest 80-bit extended number,
        // which is about 1.2e4932.
        QTest::newRow("overflow") << Texts{true, "0.001", "8", "1", "1e4930"}
                                  << "Floating point overflow";
        // 1600 * 1e30 = 1.6e33 is still a finite floating point number but exceeds the 64-bit
        // integer range of about 9.2e18, so the failure comes from the rounding.
        QTest::newRow("beyond 64 bits") << Texts{true, "1.8", "8", "1", "1e30"} << invalid;
        // 1600 * 1e7 = 16000000000 fits into 64 bits, so the message can quote the count; only the
        // 32-bit limit of the receiving edit refuses it.
        QTest::newRow("beyond 32 bits")
            << Texts{true, "1.8", "8", "1", "1e7"}
            << QString::fromUtf8("计算结果 16000000000 超出了 -2147483648 … 2147483647 的范围，不能填入");
        QTest::newRow("just below 32 bits")
            << Texts{true, "360", "1", "1", "-2147483649"}
            << QString::fromUtf8("计算结果 -2147483649 超出了 -2147483648 … 2147483647 的范围，不能填入");
    }
    void errors()
    {
        QFETCH(Texts, texts);
        QFETCH(QString, message);
        QCOMPARE(QLocale::system().decimalPoint(), QString(".")); // the tests run in the C locale
        TCalcFrm calc(nullptr, ini());
        OwnerDialog owner;
        SeenBox box;
        onNextModal([&](QWidget *) {
            enter(&calc, texts);
            // Armed before OK is clicked, because the error box is modal and holds up that click
            // until it is answered.
            answerNextBox(QMessageBox::Ok, &box);
            calc.Btn_OK->click();
        });
        owner.btn_Calc->click();
        QVERIFY(box.shown);
        // The box ends the message with a full stop that the table leaves out.
        QCOMPARE(box.text, message + ".");
        // Plain text is what makes the row with markup appear literally; as rich text its tags
        // would be swallowed.
        QCOMPARE(box.format, Qt::PlainText);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(owner.edt_Value->text(), QString("77"));
        QVERIFY(owner.dialog.isVisible());
        // A failed conversion must neither clear nor tidy what was typed, so that the user can
        // correct the one wrong field.
        QCOMPARE(calc.edt_Calc->text(), texts.value); // the calculator keeps its texts
        QCOMPARE(calc.edt_Div->text(), texts.division);
        QCOMPARE(calc.rb_Line->isChecked(), texts.linear);
    }

    void closingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    void closingWithoutOkWritesNothing()
    {
        QFETCH(int, way);
        TCalcFrm calc(nullptr, ini());
        OwnerDialog owner;
        onNextModal([&](QWidget *) {
            calc.edt_Calc->setText("5");
            if (way == 0)
                calc.btn_NO->click();
            else if (way == 1)
                QTest::keyClick(calc.edt_Calc, Qt::Key_Escape);
            else
                calc.close();
        });
        owner.btn_Calc->click();
        QCOMPARE(owner.edt_Value->text(), QString("77"));
        QVERIFY(owner.dialog.isVisible());
        QVERIFY(!calc.isVisible());
        // Leaving without OK holds back the result but does not restore the earlier text in the
        // calculator.
        QCOMPARE(calc.edt_Calc->text(), QString("5"));
    }

    void enterIsOkAndTheSecondShowingKeepsTheTexts()
    {
        TCalcFrm calc(nullptr, ini());
        OwnerDialog owner;
        onNextModal([&](QWidget *) {
            enter(&calc, {false, "0.9", "16", "3", "45"});
            calc.btn_NO->click();
        });
        owner.btn_Calc->click();
        Texts second{};
        onNextModal([&](QWidget *) {
            // Copied while the form is still open, before Return closes it, and compared in the
            // test function after the click has returned.
            second = {calc.rb_Line->isChecked(), calc.edt_Angle->text(), calc.edt_Div->text(),
                      calc.edt_Pitch->text(), calc.edt_Calc->text()};
            QTest::keyClick(calc.edt_Calc, Qt::Key_Return);
        });
        owner.btn_Calc->click();
        QCOMPARE(second.linear, false);
        QCOMPARE(QStringList({second.angle, second.division, second.pitch, second.value}),
                 QStringList({"0.9", "16", "3", "45"}));
        // Return converts the texts kept from the cancelled showing: 400 * 16 * 3 * 45 / 360 =
        // 2400.
        QCOMPARE(owner.edt_Value->text(), QString("2400"));
    }

    void settingsSurviveARestart()
    {
        // Held by pointer so that reset() can run the destructor, which saves the settings, before
        // the file is read.
        auto calc = std::make_unique<TCalcFrm>(nullptr, ini());
        // The value starts with a blank and is no number. Settings are saved as raw text, so it
        // has to come back exactly as typed.
        enter(calc.get(), {false, "0.9", "16", "3", QString::fromUtf8(" 45,5 度")});
        calc.reset();
        // A new file is UTF-8 with the platform's line ends.
        QCOMPARE(contentsOf(ini()), withLineEnds(QString::fromUtf8("[CalcFrm_Properties]\n"
                                                                "rb_Circle.Checked=True\n"
                                                                "rb_Line.Checked=False\n"
                                                                "edt_Div.Text=16\n"
                                                                "edt_Pitch.Text=3\n"
                                                                "edt_Calc.Text= 45,5 度\n")
                                                   .toUtf8(),
                                               platformLineEnd()));
        calc = std::make_unique<TCalcFrm>(nullptr, ini());
        QCOMPARE(CalcFrm(), calc.get());
        QVERIFY(calc->rb_Circle->isChecked() && !calc->rb_Line->isChecked());
        // The step angle is not among the stored keys, so it returns to 1.8 although 0.9 was
        // entered.
        QCOMPARE(calc->edt_Angle->text(), QString("1.8"));
        QCOMPARE(calc->edt_Div->text(), QString("16"));
        QCOMPARE(calc->edt_Pitch->text(), QString("3"));
        QCOMPARE(calc->edt_Calc->text(), QString::fromUtf8(" 45,5 度"));
    }

    // The states are applied circle first, then line, whatever order the file has. With both True,
    // the circle button clears the line button and is then cleared by it, so the form ends up
    // linear.
    void checkStatesApplyInTableOrder_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<bool>("line");
        QTest::addColumn<bool>("circle");
        QTest::newRow("True, False: rotary") << QByteArray("rb_Circle.Checked=True\nrb_Line.Checked=False\n") << false << true;
        QTest::newRow("False, True: linear") << QByteArray("rb_Circle.Checked=False\nrb_Line.Checked=True\n") << true << false;
        QTest::newRow("order in the file does not matter")
            << QByteArray("rb_Line.Checked=True\nrb_Circle.Checked=True\n") << true << false;
        // Qt ignores a plain setChecked(false) on the checked button of an exclusive group, so
        // leaving both buttons clear takes more than one such call for each key.
        QTest::newRow("False, False: neither") << QByteArray("rb_Circle.Checked=False\nrb_Line.Checked=False\n") << false << false;
        QTest::newRow("line False alone") << QByteArray("rb_Line.Checked=False\n") << false << false;
        // A text other than True or False leaves the button as it is. Here that is the linear
        // default; in the next row it is the rotary state that the key before has just set.
        QTest::newRow("invalid states ignored") << QByteArray("rb_Circle.Checked=yes\nrb_Line.Checked=0\n") << true << false;
        QTest::newRow("invalid line state after True") << QByteArray("rb_Circle.Checked=True\nrb_Line.Checked=\n") << false << true;
        QTest::newRow("no keys") << QByteArray() << true << false;
    }
    void checkStatesApplyInTableOrder()
    {
        QFETCH(QByteArray, lines);
        QFETCH(bool, line);
        QFETCH(bool, circle);
        writeFile(ini(), "[CalcFrm_Properties]\n" + lines);
        TCalcFrm calc(nullptr, ini());
        QCOMPARE(calc.rb_Line->isChecked(), line);
        QCOMPARE(calc.rb_Circle->isChecked(), circle);
        // The kind follows rb_Line alone, so a form with neither button checked calculates as
        // rotary.
        QCOMPARE(calc.inputs().linear, line);
    }

    // Whatever the platform, a file keeps the line ends it had.
    void otherContentOfTheFileStays_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("CRLF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
    }
    void otherContentOfTheFileStays()
    {
        QFETCH(QByteArray, eol);
        // [Window] holds a key with one of the calculator's names, to catch a search that
        // disregards sections. The calculator's own section is in lower case and must still be
        // found.
        const char *const head = "; calculator and more\n"
                                 "[Window]\n"
                                 "edt_Div.Text=keep\n"
                                 "\n"
                                 "[calcfrm_properties]\n"
                                 "; tuned for axis 2\n"
                                 "edt_Calc.Text=12\n"
                                 "Extra=1\n"
                                 "rb_Line.Checked=True\n";
        // The last line has no line break and must not gain one when keys are inserted further up.
        const char *const tail = "\n"
                                 "[Last]\n"
                                 "x=y";
        const QByteArray before = withLineEnds(QByteArray(head) + tail, eol);
        writeFile(ini(), before);
        {
            // The inner scope destroys the form, and so writes the file, before the bytes are
            // compared.
            TCalcFrm calc(nullptr, ini());
            QCOMPARE(calc.edt_Calc->text(), QString("12"));
            QCOMPARE(calc.edt_Div->text(), QString("8")); // another section's key is not ours
            calc.edt_Pitch->setText("5");
        }
        // The keys the calculator adds come at the end of its own section.
        QCOMPARE(contentsOf(ini()), withLineEnds(QByteArray(head)
                                                     + "rb_Circle.Checked=False\n"
                                                       "edt_Div.Text=8\n"
                                                       "edt_Pitch.Text=5\n"
                                                     + tail,
                                                 eol));
    }

    // A file another editor saved in UTF-16 or in GB18030 is read in its
    // encoding and written back in it; the lines the calculator does not
    // own come back unit for unit.
    void otherEncodingsAreKept_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QString text = QStringLiteral("; 备注\r\n[CalcFrm_Properties]\r\nedt_Calc.Text=毫米12\r\n");
        const QString written = QStringLiteral("; 备注\r\n[CalcFrm_Properties]\r\nedt_Calc.Text=毫米5\r\n"
                                               "rb_Circle.Checked=False\r\nrb_Line.Checked=True\r\n"
                                               "edt_Div.Text=8\r\nedt_Pitch.Text=1\r\n");
        // Writes the byte-order mark and splits each UTF-16 unit by shifting, so the expected
        // bytes do not depend on the byte order of the machine.
        auto utf16 = [](const QString &s, bool big) {
            QByteArray out = big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
            for (QChar c : s) {
                const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
                out.append(big ? hi : lo).append(big ? lo : hi);
            }
            return out;
        };
        QTest::newRow("UTF-16 little-endian") << utf16(text, false) << utf16(written, false);
        QTest::newRow("UTF-16 big-endian") << utf16(text, true) << utf16(written, true);
        // GB18030 bytes of 备注 and 毫米, not UTF-8; an odd byte stays too.
        const QByteArray gbNote("\xB1\xB8\xD7\xA2"), gbMm("\xBA\xC1\xC3\xD7");
        // The stray \xFF is not valid GB18030, so it survives only if lines the calculator does
        // not own are copied as bytes instead of being decoded and encoded again.
        QTest::newRow("GB18030")
            << QByteArray("; " + gbNote + "\xFF\r\n[CalcFrm_Properties]\r\nedt_Calc.Text=" + gbMm + "12\r\n")
            << QByteArray("; " + gbNote + "\xFF\r\n[CalcFrm_Properties]\r\nedt_Calc.Text=" + gbMm + "5\r\n"
                          "rb_Circle.Checked=False\r\nrb_Line.Checked=True\r\nedt_Div.Text=8\r\nedt_Pitch.Text=1\r\n");
    }
    void otherEncodingsAreKept()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        writeFile(ini(), before);
        {
            TCalcFrm calc(nullptr, ini());
            // All the rows hold the same text, so this one check shows that each encoding was
            // recognized.
            QCOMPARE(calc.edt_Calc->text(), QStringLiteral("毫米12"));
            calc.edt_Calc->setText(QStringLiteral("毫米5"));
        }
        QCOMPARE(contentsOf(ini()), after);
    }

    // A GB18030 file is no file of the system's code page: characters that
    // GBK (code page 936) lacks come back too, on every platform.
    void gb18030FileLosesNoCharacter()
    {
        // 5µm 毫米® in GB18030: µ and ® take four bytes each.
        const QByteArray value = QByteArray::fromHex("35813085386d20bac1c3d781308533");
        writeFile(ini(), "[CalcFrm_Properties]\nedt_Calc.Text=" + value + "\nedt_Div.Text=8\n");
        {
            TCalcFrm calc(nullptr, ini());
            QCOMPARE(calc.edt_Calc->text(), QString::fromUtf8("5µm 毫米®"));
            // Keeping old bytes is not enough here: newly typed text has to be encoded in the
            // file's encoding too, and ½ is another character that takes four bytes.
            calc.edt_Div->setText(QString::fromUtf8("½圈"));
        }
        QCOMPARE(contentsOf(ini()), "[CalcFrm_Properties]\nedt_Calc.Text=" + value
                                        + "\nedt_Div.Text=" + QByteArray::fromHex("81308635c8a6")
                                        + "\nrb_Circle.Checked=False\nrb_Line.Checked=True\nedt_Pitch.Text=1\n");
        // A second form shows that the file just written is still recognized as GB18030.
        TCalcFrm again(nullptr, ini());
        QCOMPARE(again.edt_Calc->text(), QString::fromUtf8("5µm 毫米®"));
        QCOMPARE(again.edt_Div->text(), QString::fromUtf8("½圈"));
    }

    void unwritableFileGivesAWarningAndExitGoesOn()
    {
        // The folder is never created, so the settings file cannot be opened for writing.
        const QString path = m_dir->filePath("no such folder/Corvane3.ini");
        auto *calc = new TCalcFrm(nullptr, path);
        SeenBox box;
        answerNextBox(QMessageBox::Ok, &box);
        delete calc; // returns once the warning is answered
        QVERIFY(box.shown);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QVERIFY2(box.text.startsWith(QString::fromUtf8("计算器的设置无法保存到文件 ")
                                     + QDir::toNativeSeparators(path) + QString::fromUtf8("：")),
                 qPrintable(box.text));
        // The fixed wording takes 15 characters, 14 before the path and the colon after it. A text
        // longer than the path plus 16 therefore carries at least two characters of reason.
        QVERIFY(box.text.size() > QDir::toNativeSeparators(path).size() + 16); // with the reason
        QVERIFY(!QFile::exists(path));
        // The destructor withdraws the instance even when saving has failed.
        QCOMPARE(CalcFrm(), nullptr);
    }
};

// Creates the QApplication that widgets need. The .moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestCalc)
#include "tst_calc.moc"
