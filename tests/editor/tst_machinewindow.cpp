// 机床设置 from the main window: the window, its checks, the calculator's
// figures, one undo step, and the grid's unit column kept in the settings.
#include "app/Startup.h"
#include "calc/Calc.h"
#include "core/editing/EditFlow.h"
#include "core/editing/ProgramDocument.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/MachineActions.h"
#include "mainwindow/MachineFrm.h"
#include "mainwindow/ProjectActions.h"
#include "mainwindow/main.h"
#include "support/CommandRows.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "views/PathCanvas.h"
#include "views/PathPreviewFrm.h"
#include "views/PlayerFrm.h"
#include "views/ProgramCheckFrm.h"
#include "views/RunTimeFrm.h"
#include "views/TableFollower.h"
#include "views/TimelineCanvas.h"
#include "views/ViewWindows.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using testing::answerNextBox;
using testing::onNextModal;
using testing::SeenBox;

namespace {

// A row as a project file would hold it: a relative move of one axis by a number of pulses. The
// caption repeats axis and pulses, so move(0, 6400) reads "[第0轴][相对移动调整量=6400]"; a case below
// checks that the unit column leaves this text alone.
ProgramRow move(qint32 axis, qint32 pulses)
{
    ProgramRow r;
    r.CmdID = 5;
    r.ObjectID = axis;
    r.Value = pulses;
    r.CmdCaption = QStringLiteral("[第%1轴][相对移动调整量=%2]").arg(axis).arg(pulses);
    return r;
}

// Finds the edit by its object name and replaces its whole text. A missing edit fails the test
// with its name, but only this helper returns early; the caller runs on.
void type(QWidget *window, const QString &edit, const QString &text)
{
    auto *e = window->findChild<QLineEdit *>(edit);
    QVERIFY2(e, qPrintable(edit));
    e->setText(text);
}

// click() runs the window's checks before it returns. If they end in a message box, that box opens
// inside this call, so its answer must be queued beforehand.
void pressOk(QWidget *window) { window->findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click(); }

} // namespace

// The cases share one temporary directory, and with it one settings file, so what a case leaves
// there the next one can read. A case that needs a known file removes it or writes its own.
class TestMachineWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString settings() const { return m_dir.filePath(QStringLiteral("corvane3.ini")); }

private slots:
    void describingAnAxisIsOneStepAndShowsInTheColumn()
    {
        StartedForms forms = createForms(settings());
        TMainFrm &main = *forms.main;
        ProgramDocument &doc = *forms.document;
        doc.flow().OpenProject({move(0, 6400), move(1, 500)});
        // Counted after the project is opened, so that only the machine window can add to it.
        const std::size_t steps = doc.history().doneCount();

        // In the grid's context menu, with its key.
        QMenu *menu = main.grd_Main->buildContextMenu(&main);
        QStringList entries;
        for (QAction *a : menu->actions())
            entries << a->text();
        QVERIFY(entries.contains(QStringLiteral("机床设置…")));
        QVERIFY(entries.contains(QStringLiteral("显示单位换算列")));
        // The menu has the main window as parent and would otherwise live as long as that window
        // does.
        delete menu;
        QCOMPARE(main.machineActions()->act_Machine->shortcut(), QKeySequence(Qt::Key_F6));

        bool seen = false;
        // Runs while the window is open, inside the trigger() call below; the flag proves that a
        // window came up at all.
        onNextModal([&](QWidget *w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("机床设置"));
            // An axis without a name shows its numbered one as a hint, not as text that OK would
            // store.
            QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("edt_Name0"))->placeholderText(), QStringLiteral("第0轴"));
#if QT_CONFIG(accessibility) // a Qt without it has no names to tell
            // The window and every control can be named by a screen reader.
            QCOMPARE(w->accessibleName(), QStringLiteral("机床设置"));
            // A push button may do without an accessible name if it has a text; edits and combo
            // boxes need one of their own.
            for (QWidget *control : w->findChildren<QWidget *>()) {
                if (!qobject_cast<QLineEdit *>(control) && !qobject_cast<QComboBox *>(control)
                    && !qobject_cast<QPushButton *>(control))
                    continue;
                const auto *button = qobject_cast<QPushButton *>(control);
                QVERIFY2(!control->accessibleName().isEmpty() || (button && !button->text().isEmpty()),
                         qPrintable(control->objectName()));
            }
            QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("edt_Pitch3"))->accessibleName(),
                     QStringLiteral("第3轴螺距（毫米）或传动比"));
#endif
            // Six fields of axis 0, stored together by one OK.
            type(w, QStringLiteral("edt_Name0"), QStringLiteral("X轴"));
            type(w, QStringLiteral("edt_Angle0"), QStringLiteral("1.8"));
            type(w, QStringLiteral("edt_Div0"), QStringLiteral("16"));
            type(w, QStringLiteral("edt_Pitch0"), QStringLiteral("5"));
            type(w, QStringLiteral("edt_Min0"), QStringLiteral("0"));
            type(w, QStringLiteral("edt_Max0"), QStringLiteral("300"));
            pressOk(w);
        });
        main.machineActions()->act_Machine->trigger();
        QVERIFY(seen);
        const Machine &m = doc.Mem_Main().machine();
        QCOMPARE(m.axes[0].name, QStringLiteral("X轴"));
        QVERIFY(m.axes[0].scaled && m.axes[0].division == 16 && m.axes[0].pitch == 5.0);
        QCOMPARE(*m.axes[0].travelMax, 300.0);
        // OK stores only what was filled in; the untouched axes stay undescribed.
        QVERIFY(!m.axes[1].isDescribed());
        // Name, scale and travel together make one undo step.
        QCOMPARE(doc.history().doneCount(), steps + 1);

        // The column: off by default, switched from the menu.
        GridModel *model = main.grd_Main->gridModel();
        // Created before the column is switched, so it also checks how the model announces a
        // column that comes and goes.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->columnCount(), ColumnCount);
        main.machineActions()->act_UnitColumn->trigger();
        // The unit column is added to the table's own columns and exists only in the model.
        QCOMPARE(model->columnCount(), ColumnCount + 1);
        QCOMPARE(model->headerData(GridModel::UnitColumn, Qt::Horizontal).toString(), QStringLiteral("单位换算"));
        // 200 full steps of 16 microsteps a revolution, 5 mm a revolution: 640 pulses a millimetre.
        QCOMPARE(model->index(0, GridModel::UnitColumn).data().toString(), QStringLiteral("6400 脉冲 = 10.000 mm"));
        QCOMPARE(model->index(1, GridModel::UnitColumn).data().toString(), QString()); // 第1轴 has no scale
        QCOMPARE(model->index(0, int(Column::CmdCaption)).data().toString(), QStringLiteral("[第0轴][相对移动调整量=6400]"));

        // Undo takes the machine back, and the column follows.
        doc.flow().Undo();
        QVERIFY(doc.Mem_Main().machine().isEmpty());
        // The column stays visible after the undo; only its text goes, as the axis has no scale
        // any more.
        QCOMPARE(model->index(0, GridModel::UnitColumn).data().toString(), QString());
        // Switched off again, which also checks that the column can be removed.
        main.machineActions()->act_UnitColumn->trigger();
        QCOMPARE(model->columnCount(), ColumnCount);
    }

    // Each row names one edit to spoil, the text to put there and how the message must begin. The
    // axis number counts from 0, as in the edits' names.
    void faultsKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says");
        QTest::newRow("division a fraction") << "edt_Div2" << "8.5" << "第2轴：细分“8.5”不是整数";
        // Angle and division stay filled in, so the empty pitch makes the scale incomplete.
        QTest::newRow("one figure missing") << "edt_Pitch2" << "" << "第2轴：电机步距角、细分和螺距/传动比应同时填写";
        QTest::newRow("letters") << "edt_Angle2" << "abc" << "第2轴：电机步距角“abc”不是数字";
        QTest::newRow("pitch zero") << "edt_Pitch2" << "0" << "第2轴：螺距应大于0";
        // The scale is complete here; the fault is a minimum without a maximum.
        QTest::newRow("travel of one end") << "edt_Min2" << "5" << "第2轴：行程范围应同时给出最小值和最大值";
    }

    void faultsKeepTheWindowOpen()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, says);
        StartedForms forms = createForms(settings());
        SeenBox box;
        bool stillOpen = false;
        onNextModal([&](QWidget *w) {
            // Valid figures first, so that the one edit changed after them is the only fault.
            type(w, QStringLiteral("edt_Angle2"), QStringLiteral("1.8"));
            type(w, QStringLiteral("edt_Div2"), QStringLiteral("8"));
            type(w, QStringLiteral("edt_Pitch2"), QStringLiteral("4"));
            type(w, edit, text);
            // Must come before pressOk, which does not return until the message is answered.
            answerNextBox(QMessageBox::Ok, &box);
            pressOk(w);
            // Read after the message has closed: OK must have left the window open with its
            // entries.
            stillOpen = w->isVisible();
            // Ends the modal window, without which openMachine() would not return.
            qobject_cast<QDialog *>(w)->reject();
        });
        forms.main->machineActions()->openMachine();
        QVERIFY(box.shown);
        // Compares only the beginning, so the message may go on after it.
        QVERIFY2(box.text.startsWith(says), qPrintable(box.text));
        QVERIFY(stillOpen);
        QVERIFY(forms.document->Mem_Main().machine().isEmpty());
        // The document is new, so a refused window must leave the history empty.
        QCOMPARE(forms.document->history().doneCount(), std::size_t(0));
    }

    void fillsAnAxisFromTheCalculator()
    {
        StartedForms forms = createForms(settings());
        // The calculator exists once the forms are created, even though its window is not shown;
        // its fields can be set and read all the same.
        TCalcFrm *calc = CalcFrm();
        // The circle mode is what turns the axis unit into degrees, entry 1 of the unit box.
        calc->rb_Circle->setChecked(true);
        calc->edt_Angle->setText(QStringLiteral("0.9"));
        calc->edt_Div->setText(QStringLiteral("16"));
        calc->edt_Pitch->setText(QStringLiteral("3"));
        onNextModal([&](QWidget *w) {
            // Copies the calculator's figures into the fields of axis 3 only; they reach the
            // document with OK.
            w->findChild<QPushButton *>(QStringLiteral("btn_FromCalc3"))->click();
            QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("cbb_Unit3"))->currentIndex(), 1);
            QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("edt_Angle3"))->text(), QStringLiteral("0.9"));
            pressOk(w);
        });
        forms.main->machineActions()->openMachine();
        const MachineAxis &a = forms.document->Mem_Main().machine().axes[3];
        QVERIFY(a.scaled);
        QCOMPARE(a.unit, AxisUnit::Degree);
        // The calculator's own result for 45° on these figures is 2400 pulses.
        QCOMPARE(double(*machine::pulsesPerUnit(a) * 45), 2400.0);
        QVERIFY(!calc->isVisible()); // its window was never opened
    }

    // One project and one machine seen through the path preview, the check, the run time and the
    // player: each must show lengths for the two scaled axes and keep pulses where there is no
    // scale.
    void theViewsSpeakInTheUnits()
    {
        StartedForms forms = createForms(settings());
        ProgramDocument &doc = *forms.document;
        // Short form for a row, with the caption made from its kind, such as "#17".
        auto r = [](qint32 kind, qint32 object, qint32 v1, qint32 v2 = 0, qint32 v3 = 0) {
            return testing::row(kind, object, QStringLiteral("#%1").arg(kind), v1, v2, v3);
        };
        // X and Y: 640 pulses a mm, X's travel 0 to 100 mm.
        doc.flow().OpenProject({r(0, 0, 0), r(17, 0, 6400, 6400, 6400), r(18, 0, 0, 1), r(19, 0, 70400, 3200)});
        Machine m;
        // The step angle is left at its default of 1.8°, which gives 200 × 16 / 5 = 640 pulses a
        // millimetre. Axis 1 gets no name, so the texts below call it 第1轴.
        for (int a : {0, 1}) {
            m.axes[std::size_t(a)].scaled = true;
            m.axes[std::size_t(a)].division = 16;
            m.axes[std::size_t(a)].pitch = 5;
        }
        m.axes[0].name = QStringLiteral("X");
        m.axes[0].travelMin = 0;
        m.axes[0].travelMax = 100;

        ViewWindows *views = forms.main->views();
        // These windows are opened before the machine is described, so the units can only appear
        // if the windows follow the change.
        TPathPreviewFrm *preview = views->openPreview();
        TProgramCheckFrm *check = views->openCheck();
        TRunTimeFrm *runTime = views->openRunTime();
        doc.flow().ChangeMachine(m);
        // Refreshes directly, so that the texts can be read without waiting for the windows to do
        // it themselves.
        for (TViewWindowFrm *w : std::initializer_list<TViewWindowFrm *>{preview, check, runTime})
            w->follower()->refreshNow();

        // The signal is emitted by hand in place of a mouse move. The position is rounded to whole
        // pulses, 6400.2 to 6400, and -320 / 640 gives -0.500 mm.
        emit preview->pbx_Path->pointerMoved(6400.2, -320);
        QCOMPARE(preview->lbl_Pointer->text(), QStringLiteral("X = 6400 脉冲 = 10.000 mm，第1轴 = -320 脉冲 = -0.500 mm"));

        QStringList sentences;
        // Column 3 of the findings holds the sentence.
        for (int i = 0; i < check->findingModel()->rowCount(); ++i)
            sentences << check->findingModel()->index(i, 3).data().toString();
        // 70400 / 640 = 110 mm, beyond the travel that ends at 100 mm.
        QVERIFY2(sentences.contains(QStringLiteral("本行使第0轴（X）到达110.000 mm（70400脉冲），超出它的行程范围 0.000 mm 到 100.000 mm")),
                 qPrintable(sentences.join(QLatin1Char('\n'))));

        QStringList peaks;
        for (int i = 0; i < runTime->rowModel()->rowCount(); ++i)
            peaks << runTime->rowModel()->index(i, RowTimeModel::PeakCol).data().toString();
        // Speeds are converted like lengths: 6400 / 640 = 10 mm a second.
        QVERIFY2(peaks.contains(QStringLiteral("6400 脉冲/s = 10.000 mm/s")), qPrintable(peaks.join(QLatin1Char('|'))));
        QStringList lanes;
        for (const TTimelineCanvas::Lane &l : runTime->pbx_Timeline->lanes())
            lanes << l.name;
        // The task has the first lane; then come the axes, by name or else by number.
        QCOMPARE(lanes, (QStringList{"任务", "X", "第1轴"}));

        // The player: the line's 70400 and 3200 pulses take 11 s at full
        // speed and 0.5 s at each end; half-way it runs at full speed.
        TPlayerFrm *player = views->openPlayer();
        player->follower()->refreshNow();
        // The total may appear only after the event loop has run, so this keeps checking for a
        // while instead of once.
        QTRY_VERIFY(player->lbl_Time->text().endsWith(QStringLiteral("/ 12.000 秒")));
        player->seek(6);
        // Rows are axes. Column 0 holds the name with its unit, 1 the position and 2 the speed.
        const auto cell = [player](int axis, int column) { return player->grd_Axes->item(axis, column)->text(); };
        QCOMPARE(player->grd_Axes->horizontalHeaderItem(1)->text(), QStringLiteral("位置"));
        QCOMPARE(cell(0, 0), QStringLiteral("X（mm）"));
        QCOMPARE(cell(1, 0), QStringLiteral("第1轴（mm）"));
        // Axis 2 has no scale, so its figures stay in pulses.
        QCOMPARE(cell(2, 0), QStringLiteral("第2轴（脉冲）"));
        // Half of 70400 at half the time, as the two ramps are alike: 35200 / 640 = 55.
        QCOMPARE(cell(0, 1), QStringLiteral("55.000")); // 35200 pulses
        QCOMPARE(cell(0, 2), QStringLiteral("10.000"));  // 6400 pulses/s
        // About 290.9 pulses a second, divided by 640.
        QCOMPARE(cell(1, 2), QStringLiteral("0.455"));   // in proportion: 6400 × 3200 / 70400 pulses/s
        // The end of the run: both axes stand at their targets, 70400 / 640 = 110 and 3200 / 640 =
        // 5.
        player->seek(12);
        QCOMPARE(cell(0, 1), QStringLiteral("110.000"));
        QCOMPARE(cell(1, 1), QStringLiteral("5.000"));
    }

    void theSampleShowsMillimetres()
    {
        StartedForms forms = createForms(settings());
        TMainFrm &main = *forms.main;
        // SAMPLES is a string literal set by the build and joined to the file name at compile
        // time.
        QVERIFY(openProjectFile(&main, main.flow(), QStringLiteral(SAMPLES "/portal-machine.bvx")));
        const ProgramTable &table = forms.document->Mem_Main();
        QCOMPARE(machine::axisName(table.machine(), 2), QStringLiteral("转台"));

        main.machineActions()->act_UnitColumn->setChecked(true);
        GridModel *model = main.grd_Main->gridModel();
        // Takes the row number as the grid's indicator shows it, counted from 1, so that it
        // matches the numbers in the findings.
        auto unitCell = [model](int row) { return model->index(row - 1, GridModel::UnitColumn).data().toString(); };
        QCOMPARE(unitCell(2), QStringLiteral("加速度 100.000 mm/s²，减速度 100.000 mm/s²，最大速度 50.000 mm/s"));
        QCOMPARE(unitCell(10), QStringLiteral("X轴 100.000 mm，Y轴 50.000 mm"));
        // The end point lies 100 mm up at a radius of 50 mm, which makes this arc a half circle.
        QCOMPARE(unitCell(14), QStringLiteral("X轴 0.000 mm，Y轴 100.000 mm，半径 50.000 mm"));
        // The turntable has 13.3333 pulses a degree: 1200 / 13.3333 = 90.
        QCOMPARE(unitCell(16), QStringLiteral("1200 脉冲 = 90.000 °"));
        QCOMPARE(unitCell(19), QStringLiteral("X轴 10.000 mm，转台 90.000 °"));
        QCOMPARE(unitCell(18), QString()); // a group of two scales has no one speed

        TProgramCheckFrm *check = main.views()->openCheck();
        check->follower()->refreshNow();
        QStringList found;
        for (int i = 0; i < check->findingModel()->rowCount(); ++i) {
            const QString level = check->findingModel()->index(i, 1).data().toString();
            const QString text = check->findingModel()->index(i, 3).data().toString();
            // Keeps only the findings about travel or scale; anything else the check says about
            // the sample is not tested here. Each entry is put together as row, level and
            // sentence.
            if (text.contains(QStringLiteral("行程")) || text.contains(QStringLiteral("比例")))
                found << check->findingModel()->index(i, 0).data().toString() + QLatin1Char(' ') + level + QLatin1Char(' ') + text;
        }
        // The half circle up from (300 mm, 50 mm) bulges out to 350 mm.
        QCOMPARE(found, (QStringList{
            QStringLiteral("14 错误 本行使第0轴（X轴）到达350.000 mm（224000脉冲），超出它的行程范围 0.000 mm 到 300.000 mm"),
            QStringLiteral("17 提示 第1组直线插补的插补轴0 第0轴（X轴） 每 1 mm 为 640 脉冲，插补轴1 第2轴（转台） 每 1 ° 为 13.3333 脉冲："
                           "两个轴的比例不同，插补的速度和加速度在两个轴上的含义不同")}));

        TPathPreviewFrm *preview = main.views()->openPreview();
        preview->follower()->refreshNow();
        // 192000 / 640 = 300 and 32000 / 640 = 50.
        emit preview->pbx_Path->pointerMoved(192000, 32000);
        QCOMPARE(preview->lbl_Pointer->text(), QStringLiteral("X轴 = 192000 脉冲 = 300.000 mm，Y轴 = 32000 脉冲 = 50.000 mm"));
        // Painted into an image, so the drawing code runs whether or not the window has been
        // painted. The pixels are not compared.
        QImage picture(400, 300, QImage::Format_ARGB32);
        QPainter painter(&picture);
        preview->pbx_Path->paintScene(painter, picture.size()); // names and a scale in mm, drawn without fault
    }

    void aBadMachinePartOpensNothing()
    {
        StartedForms forms = createForms(settings());
        TMainFrm &main = *forms.main;
        // A good project comes first, so that there are rows and a machine to lose.
        QVERIFY(openProjectFile(&main, main.flow(), QStringLiteral(SAMPLES "/portal-machine.bvx")));
        // Copies to compare with after the failed opening.
        const QList<ProgramRow> before = forms.document->Mem_Main().rows();
        const Machine machineBefore = forms.document->Mem_Main().machine();
        SeenBox box;
        answerNextBox(QMessageBox::Ok, &box);
        QVERIFY(!openProjectFile(&main, main.flow(), QStringLiteral(SAMPLES "/../../tests/project/fixtures/machine_bad_division.bvx")));
        QVERIFY2(box.text.contains(QStringLiteral("机床设置（\"machine\"）有误")), qPrintable(box.text));
        // The file is refused as a whole: neither its rows nor its machine replace those already
        // open.
        QCOMPARE(forms.document->Mem_Main().rows(), before);
        QVERIFY(forms.document->Mem_Main().machine() == machineBefore);
    }

    void withoutTheCalculatorItsSettingsGiveTheFigures()
    {
        // The case only means something without a calculator; with one, its live fields could
        // supply the figures instead of the file.
        QVERIFY(!CalcFrm()); // the forms of the tests before are gone
        // A file of its own, so that the shared settings are neither needed nor changed.
        const QString path = m_dir.filePath(QStringLiteral("calc-only.ini"));
        {
            // The inner block closes the file, which writes it out before the window reads it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // There is no entry for the step angle, so that the default has to step in below.
            f.write("[CalcFrm_Properties]\nrb_Circle.Checked=True\nrb_Line.Checked=False\n"
                    "edt_Div.Text=16\nedt_Pitch.Text=3\nedt_Calc.Text=45\n");
        }
        // Declared first and so destroyed last: the grid and the actions are on the stack too and
        // must be gone before their parent, which would otherwise delete them.
        QWidget owner;
        ProgramTable table;
        EditFlow flow(table);
        TProgramGrid grid(table, &owner);
        MachineActions actions(grid, flow, &owner);
        actions.setSettingsFile(path);
        onNextModal([&](QWidget *w) {
            // With no calculator form to ask, the button takes the figures from the settings file
            // named above.
            w->findChild<QPushButton *>(QStringLiteral("btn_FromCalc1"))->click();
            pressOk(w);
        });
        actions.openMachine();
        const MachineAxis &a = table.machine().axes[1];
        QVERIFY(a.scaled);
        // The checked circle mode in the file selects degrees, as it does in the live calculator.
        QCOMPARE(a.unit, AxisUnit::Degree);
        QCOMPARE(a.stepAngle, 1.8); // not stored: the calculator's default
        QCOMPARE(a.division, 16);
        QCOMPARE(a.pitch, 3.0);
    }

    void unitColumnIsRemembered()
    {
        // Removes whatever earlier cases left, so that the column starts out switched off.
        QFile::remove(settings());
        {
            QFile f(settings());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A comment, another section and CRLF line ends, written without text mode so that the
            // bytes are the same on every platform.
            f.write("; kept as it is\r\n[Other]\r\nkey=1\r\n");
        }
        {
            // The forms are destroyed at the end of this block; by then the new setting has to be
            // in the file.
            StartedForms forms = createForms(settings());
            QVERIFY(!forms.main->machineActions()->act_UnitColumn->isChecked());
            forms.main->machineActions()->act_UnitColumn->trigger();
        }
        // Read and closed: on Windows a file held open cannot be replaced.
        const QByteArray content = testing::contentsOf(settings());
        // What was there before stays byte for byte at the beginning, and the grid's own section
        // comes after it.
        QVERIFY2(content.startsWith("; kept as it is\r\n[Other]\r\nkey=1\r\n"), content.constData());
        QVERIFY(content.contains("[Grid_Properties]"));
        QVERIFY(content.contains("UnitColumn.Visible=True"));
        // New forms on the same file: the action must start checked and the model must already
        // have the extra column, with nothing triggered.
        StartedForms again = createForms(settings());
        QVERIFY(again.main->machineActions()->act_UnitColumn->isChecked());
        QCOMPARE(again.main->grd_Main->gridModel()->columnCount(), ColumnCount + 1);
    }
};

QTEST_MAIN(TestMachineWindow)
#include "tst_machinewindow.moc"
