/*
 * Shows the assumed times as a table of editable texts and reads them back as TimingAssumptions.
 * One row numbering holds it together: homing times first, then switch waits, then input waits,
 * split at Axes and 2 * Axes. rowTitle(), the constructor and values() each apply that split, so a
 * change of the order has to be made in all of them. The OK handler accepts the dialog only after
 * every text parses.
 */
#include "views/TimingAssumptionsFrm.h"

#include "core/analysis/TimingSettings.h"
#include "widgets/Accessible.h"
#include "widgets/ErrorBox.h"
#include "widgets/WindowParts.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The rows: homing per axis, switch waits per axis, input waits per channel.
constexpr int Axes = int(offers::Axes.size());
constexpr int Inputs = int(offers::IoChannels.size());

// If Axes were 4, row 5 would be the switch wait of axis 1 and row 8 the wait of input channel 0.
QString rowTitle(int row)
{
    if (row < Axes)
        return QStringLiteral("第%1轴归零时间").arg(row);
    if (row < 2 * Axes)
        return QStringLiteral("第%1轴等待限位或零位的时间").arg(row - Axes);
    return QStringLiteral("第%1输入通道等待电平的时间").arg(row - 2 * Axes);
}

} // namespace

TTimingAssumptionsFrm::TTimingAssumptionsFrm(const TimingAssumptions &values, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TimingAssumptionsFrm"));
    setWindowTitle(QStringLiteral("运行时间的假定"));
    auto *note = new QLabel(QStringLiteral("单位为秒。归零时间留空：按已知位置和归零速度计算，位置未知时不计时间。"
                                           "这些值保存在本机的设置中，不保存在项目里。"),
                            this);
    note->setWordWrap(true);
    grd_Assumptions = new QTableWidget(2 * Axes + Inputs, 2, this);
    grd_Assumptions->setObjectName(QStringLiteral("grd_Assumptions"));
    setSpokenName(grd_Assumptions, QStringLiteral("假定的时间"));
    grd_Assumptions->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("秒")});
    grd_Assumptions->verticalHeader()->hide();
    grd_Assumptions->horizontalHeader()->setStretchLastSection(true);
    grd_Assumptions->setColumnWidth(0, 240);
    for (int row = 0; row < grd_Assumptions->rowCount(); ++row) {
        auto *title = new QTableWidgetItem(rowTitle(row));
        // Without the editable and selectable flags the titles stay fixed; the items of the second
        // column keep the default flags, so the user can type there.
        title->setFlags(Qt::ItemIsEnabled);
        grd_Assumptions->setItem(row, 0, title);
        const double seconds = row < Axes       ? values.homingSeconds[std::size_t(row)]
                             : row < 2 * Axes ? values.switchWaitSeconds[std::size_t(row - Axes)]
                                              : values.inputWaitSeconds[std::size_t(row - 2 * Axes)];
        grd_Assumptions->setItem(row, 1, new QTableWidgetItem(secondsSetting(seconds)));
    }
    const OkCancelBar bar = makeOkCancelBar(this);
    Btn_OK = bar.Btn_OK;
    connect(Btn_OK, &QPushButton::clicked, this, &TTimingAssumptionsFrm::Btn_OKClick);
    auto *column = new QVBoxLayout(this);
    column->addWidget(note);
    column->addWidget(grd_Assumptions, 1);
    column->addWidget(bar.grp_Var);
    resize(420, 480);
}

// Gives all the values or none: the first text that does not parse ends it with nullopt, so a
// caller never gets a half-filled set.
std::optional<TimingAssumptions> TTimingAssumptionsFrm::values() const
{
    TimingAssumptions a;
    for (int row = 0; row < grd_Assumptions->rowCount(); ++row) {
        const QTableWidgetItem *item = grd_Assumptions->item(row, 1);
        // Only homing rows pass true, the ones the note above the table lets the user leave blank.
        // A cell without an item counts as empty text.
        const std::optional<double> v = parseSecondsSetting(item ? item->text() : QString(), row < Axes);
        if (!v)
            return std::nullopt;
        if (row < Axes)
            a.homingSeconds[std::size_t(row)] = *v;
        else if (row < 2 * Axes)
            a.switchWaitSeconds[std::size_t(row - Axes)] = *v;
        else
            a.inputWaitSeconds[std::size_t(row - 2 * Axes)] = *v;
    }
    return a;
}

void TTimingAssumptionsFrm::Btn_OKClick()
{
    for (int row = 0; row < grd_Assumptions->rowCount(); ++row) {
        const QTableWidgetItem *item = grd_Assumptions->item(row, 1);
        const QString text = item ? item->text() : QString();
        // Parses with the same arguments as values(), so texts accepted here give a result there.
        if (!parseSecondsSetting(text, row < Axes)) {
            showErrorBox(QStringLiteral("“%1”的值“%2”不是0或更大的秒数").arg(rowTitle(row), text));
            // Stops at the first bad row and moves to its cell once the message has been shown;
            // the dialog stays open with all the typed texts kept.
            grd_Assumptions->setCurrentCell(row, 1);
            return;
        }
    }
    accept();
}
