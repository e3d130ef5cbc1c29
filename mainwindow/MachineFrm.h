#pragma once

#include "core/pulses/Machine.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// "机床设置": the machine the project describes, one line per axis 0–7: a
// name, linear (mm) or rotary (°), the calculator's three figures and the
// travel between the soft limits. An empty figure is unknown. The window
// only reads and checks; its owner hands the result to the editing flow.
class TMachineFrm : public QDialog
{
    Q_OBJECT

public:
    // CALCULATOR gives the calculator's figures as they stand now, for the
    // buttons that fill an axis from them.
    TMachineFrm(QWidget *parent, std::function<PulseInputs()> calculator);

    static QString title(); // "机床设置"

    void setMachine(const Machine &machine);
    // The machine the window shows, or the first fault ("第2轴：…") in FAULT.
    bool readMachine(Machine &machine, QString &fault) const;
    // The machine taken when the user pressed OK.
    const Machine &machine() const { return m_result; }

    // The controls of one axis line.
    struct AxisLine
    {
        QLineEdit *edt_Name;
        QComboBox *cbb_Unit;
        QLineEdit *edt_Angle;
        QLineEdit *edt_Div;
        QLineEdit *edt_Pitch;
        QLineEdit *edt_Min;
        QLineEdit *edt_Max;
        QPushButton *btn_FromCalc;
    };
    const AxisLine &line(int axis) const { return m_lines[std::size_t(axis)]; }
    QPushButton *Btn_OK = nullptr;

    // Fills AXIS's unit and figures from the calculator.
    void fillFromCalculator(int axis);

private:
    void Btn_OKClick();

    std::array<AxisLine, Machine::AxisCount> m_lines{};
    std::function<PulseInputs()> m_calculator;
    Machine m_result;
};
