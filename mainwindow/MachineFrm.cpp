/*
 * Shows a machine as one line of text fields per axis and turns the text back into a machine when
 * OK is pressed. Filling and reading mirror each other: an unknown figure is an empty field in
 * both directions, and the three scaling figures of an axis are either all present or all absent.
 * Reading checks every axis before it hands anything over, so the stored result changes only when
 * the whole window is valid, and only then does the dialog close as accepted. A line's button
 * fills its unit and scaling figures from a callback that the owner supplies.
 */
#include "mainwindow/MachineFrm.h"

#include "core/record/IntConv.h"

#include "widgets/Accessible.h"
#include "widgets/MessageBoxes.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <charconv>

namespace {

QString decimalPoint() { return QLocale::system().decimalPoint(); }

// A figure as the window shows it: its shortest form, with the user's
// decimal separator.
QString numberText(double v)
{
    // Large enough for any double: the longest shortest form, such as -1.7976931348623157e+308,
    // has 24 characters. to_chars writes no terminating zero, so the length comes from the end
    // pointer.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    QString text = QString::fromLatin1(buffer, qsizetype(end - buffer));
    // to_chars writes a point whatever the locale, so 1.8 becomes 1,8 for a user whose separator
    // is a comma.
    return text.replace(QLatin1Char('.'), decimalPoint());
}

// An empty text is nothing; FAULT tells of a text that is no number.
std::optional<double> numberOf(const QLineEdit *edit, const QString &what, QString &fault)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    Extended v = 0;
    // The user's separator is tried first, then the point, so with a comma locale both 1,8 and 1.8
    // are read. After a failure a value is still returned, so the caller must look at the fault
    // before using it.
    if (!TryTextToExtended(text, decimalPoint(), v) && !TryTextToExtended(text, QStringLiteral("."), v))
        fault = QStringLiteral("%1“%2”不是数字").arg(what, text);
    return double(v);
}

} // namespace

QString TMachineFrm::title() { return QStringLiteral("机床设置"); }

TMachineFrm::TMachineFrm(QWidget *parent, std::function<PulseInputs()> calculator)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_calculator(std::move(calculator))
{
    setObjectName(QStringLiteral("MachineFrm"));
    setWindowTitle(title());
    setSpokenName(this, title());
    auto *column = new QVBoxLayout(this);

    auto *notice = new QLabel(
        QStringLiteral("每个轴的名称、单位和换算（与脉冲计算器的步距角、细分、螺距/传动比相同）。"
                       "留空表示未知，这样的轴照旧以脉冲显示。行程范围以归零后的位置0为起点。"),
        this);
    notice->setObjectName(QStringLiteral("lbl_Notice"));
    notice->setWordWrap(true);
    column->addWidget(notice);

    auto *axes = new QGroupBox(QStringLiteral("轴"), this);
    axes->setObjectName(QStringLiteral("grp_Axes"));
    auto *grid = new QGridLayout(axes);
    const QStringList heads = {QStringLiteral("轴"), QStringLiteral("名称"), QStringLiteral("类型"),
                               QStringLiteral("电机步距角"), QStringLiteral("细分"), QStringLiteral("螺距/传动比"),
                               QStringLiteral("行程最小"), QStringLiteral("行程最大"), QString()};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(new QLabel(heads[c], axes), 0, c);

    for (int i = 0; i < Machine::AxisCount; ++i) {
        const QString axis = QStringLiteral("第%1轴").arg(i);
        // The axis number ends each object name, as in edt_Name0, and begins the spoken name, so
        // the same field can be told apart between lines.
        auto edit = [&](const char *name, const QString &spoken, int width) {
            auto *e = new QLineEdit(axes);
            e->setObjectName(QString::fromLatin1(name) + QString::number(i));
            setSpokenName(e, axis + spoken);
            e->setMinimumWidth(width);
            return e;
        };
        AxisLine &l = m_lines[std::size_t(i)];
        l.edt_Name = edit("edt_Name", QStringLiteral("名称"), 90);
        // While the name is empty, the field shows the axis's number in its place; this is not
        // text, so readMachine still reads an empty name.
        l.edt_Name->setPlaceholderText(axis);
        l.edt_Name->setMaxLength(20);
        l.cbb_Unit = new QComboBox(axes);
        l.cbb_Unit->setObjectName(QStringLiteral("cbb_Unit%1").arg(i));
        setSpokenName(l.cbb_Unit, axis + QStringLiteral("类型"));
        l.cbb_Unit->addItems({QStringLiteral("直线 (mm)"), QStringLiteral("旋转 (°)")});
        l.edt_Angle = edit("edt_Angle", QStringLiteral("电机步距角（度）"), 50);
        l.edt_Div = edit("edt_Div", QStringLiteral("细分"), 50);
        l.edt_Pitch = edit("edt_Pitch", QStringLiteral("螺距（毫米）或传动比"), 50);
        l.edt_Min = edit("edt_Min", QStringLiteral("行程最小值"), 60);
        l.edt_Max = edit("edt_Max", QStringLiteral("行程最大值"), 60);
        l.btn_FromCalc = new QPushButton(QStringLiteral("取计算器的值"), axes);
        l.btn_FromCalc->setObjectName(QStringLiteral("btn_FromCalc%1").arg(i));
        setSpokenName(l.btn_FromCalc, axis + QStringLiteral("取计算器的值"));
        // A push button in a dialog is auto-default unless told otherwise, and Return could then
        // overwrite an axis's figures when this button has the focus.
        l.btn_FromCalc->setAutoDefault(false);
        connect(l.btn_FromCalc, &QPushButton::clicked, this, [this, i] { fillFromCalculator(i); });

        auto *label = new QLabel(axis, axes);
        label->setObjectName(QStringLiteral("lbl_Axis%1").arg(i));
        label->setBuddy(l.edt_Name);
        // The order must match the headings above; the ninth heading is empty because the button
        // needs none. Row 0 holds the headings, so axis 0 is in row 1.
        const std::array<QWidget *, 9> cells{label, l.edt_Name, l.cbb_Unit, l.edt_Angle, l.edt_Div,
                                             l.edt_Pitch, l.edt_Min, l.edt_Max, l.btn_FromCalc};
        for (std::size_t c = 0; c < cells.size(); ++c)
            grid->addWidget(cells[c], i + 1, int(c));
    }
    column->addWidget(axes);

    const OkCancelBar bar = makeOkCancelBar(this);
    Btn_OK = bar.Btn_OK;
    column->addWidget(bar.grp_Var);
    // OK goes through the check first; the dialog is accepted only from there.
    connect(Btn_OK, &QPushButton::clicked, this, &TMachineFrm::Btn_OKClick);
}

void TMachineFrm::setMachine(const Machine &machine)
{
    for (int i = 0; i < Machine::AxisCount; ++i) {
        const MachineAxis &a = machine.axes[std::size_t(i)];
        const AxisLine &l = m_lines[std::size_t(i)];
        l.edt_Name->setText(a.name);
        // The index follows the order in which the constructor added the items: 0 is millimetres,
        // 1 is degrees. readMachine and fillFromCalculator rely on the same order.
        l.cbb_Unit->setCurrentIndex(a.unit == AxisUnit::Millimetre ? 0 : 1);
        // Without a scale the three figures are left empty instead of showing the numbers in the
        // record, because readMachine takes any filled field as given.
        l.edt_Angle->setText(a.scaled ? numberText(a.stepAngle) : QString());
        l.edt_Div->setText(a.scaled ? QString::number(a.division) : QString());
        l.edt_Pitch->setText(a.scaled ? numberText(a.pitch) : QString());
        l.edt_Min->setText(a.travelMin ? numberText(*a.travelMin) : QString());
        l.edt_Max->setText(a.travelMax ? numberText(*a.travelMax) : QString());
    }
}

// Stops at the first axis with a fault. Within an axis a later unreadable field overwrites the
// message of an earlier one, so with both the step angle and the travel maximum unreadable, the
// maximum is reported. MACHINE is written only after all axes have passed; on failure it keeps its
// old content.
bool TMachineFrm::readMachine(Machine &machine, QString &fault) const
{
    Machine m;
    for (int i = 0; i < Machine::AxisCount; ++i) {
        const AxisLine &l = m_lines[std::size_t(i)];
        MachineAxis a;
        QString why;
        a.name = l.edt_Name->text().trimmed();
        const std::optional<double> angle = numberOf(l.edt_Angle, QStringLiteral("电机步距角"), why);
        const std::optional<double> pitch = numberOf(l.edt_Pitch, QStringLiteral("螺距/传动比"), why);
        a.travelMin = numberOf(l.edt_Min, QStringLiteral("行程最小值"), why);
        a.travelMax = numberOf(l.edt_Max, QStringLiteral("行程最大值"), why);
        const QString division = l.edt_Div->text().trimmed();
        qint32 div = 0;
        if (!division.isEmpty() && !TryStrToInt(division, div))
            why = QStringLiteral("细分“%1”不是整数").arg(division);
        // Counts the filled scaling fields. A step angle of 1.8 and a pitch of 4 with no division
        // give 2, which is refused; 0 leaves the axis without a scale, and 3 gives it one.
        const int given = int(angle.has_value()) + int(pitch.has_value()) + int(!division.isEmpty());
        if (why.isEmpty() && given != 0 && given != 3)
            why = QStringLiteral("电机步距角、细分和螺距/传动比应同时填写，或同时留空（未知）");
        // The unit is read only together with the figures; without them the axis keeps the default
        // unit, whatever the box shows.
        if (why.isEmpty() && given == 3) {
            a.scaled = true;
            a.unit = l.cbb_Unit->currentIndex() == 0 ? AxisUnit::Millimetre : AxisUnit::Degree;
            a.stepAngle = *angle;
            a.division = div;
            a.pitch = *pitch;
        }
        // Runs last because it judges the finished axis, and only when every field could be read,
        // so it does not replace a more exact message.
        if (why.isEmpty())
            why = machine::axisFault(a);
        if (!why.isEmpty()) {
            fault = QStringLiteral("第%1轴：%2").arg(i).arg(why);
            return false;
        }
        m.axes[std::size_t(i)] = a;
    }
    machine = m;
    return true;
}

void TMachineFrm::fillFromCalculator(int axis)
{
    // An empty std::function must not be called, so without a calculator the same starting figures
    // serve as in calculatorNow.
    const PulseInputs in = m_calculator ? m_calculator() : PulseInputs{true, QStringLiteral("1"), QStringLiteral("1.8"),
                                                                      QStringLiteral("8"), QStringLiteral("1")};
    // Works on a blank axis: only the unit and the three figures are taken from the result, so the
    // name and travel already typed stay. If the figures are unusable, the line is left unchanged.
    const std::optional<MachineAxis> figures = machine::figuresFromCalculator(in, MachineAxis());
    if (!figures) {
        showMessageBox(this, QMessageBox::Warning, title(),
                       QStringLiteral("计算器中的电机步距角“%1”、细分“%2”或螺距/传动比“%3”不是可用的数字，没有填入。")
                           .arg(in.angle, in.division, in.pitch),
                       "MachineCalcBox");
        return;
    }
    const AxisLine &l = m_lines[std::size_t(axis)];
    l.cbb_Unit->setCurrentIndex(figures->unit == AxisUnit::Millimetre ? 0 : 1);
    l.edt_Angle->setText(numberText(figures->stepAngle));
    l.edt_Div->setText(QString::number(figures->division));
    l.edt_Pitch->setText(numberText(figures->pitch));
}

void TMachineFrm::Btn_OKClick()
{
    QString fault;
    if (!readMachine(m_result, fault)) {
        showMessageBox(this, QMessageBox::Warning, title(), fault, "MachineFaultBox");
        return; // the window stays open with what the user typed
    }
    accept();
}
