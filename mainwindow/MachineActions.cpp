#include "mainwindow/MachineActions.h"

#include "calc/Calc.h"
#include "core/editing/EditFlow.h"
#include "core/files/CalcStore.h"
#include "core/files/IniFile.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/MachineFrm.h"
#include "widgets/ErrorBox.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>

namespace {

// The calculator's figures as they stand: its window's, which is made at
// start-up and kept; before that, what its settings file holds.
PulseInputs calculatorNow()
{
    if (const TCalcFrm *calc = CalcFrm())
        return calc->inputs();
    return PulseInputs{true, QStringLiteral("1"), QStringLiteral("1.8"), QStringLiteral("8"), QStringLiteral("1")};
}

} // namespace

QString MachineActions::settingsSection() { return QStringLiteral("Grid_Properties"); }
QString MachineActions::unitColumnKey() { return QStringLiteral("UnitColumn.Visible"); }

MachineActions::MachineActions(TProgramGrid &grid, EditFlow &flow, QWidget *mainWindow)
    : QObject(mainWindow), m_grid(grid), m_flow(flow), m_main(mainWindow)
{
    act_Machine = new QAction(TMachineFrm::title() + QStringLiteral("…"), this);
    act_Machine->setObjectName(QStringLiteral("act_Machine"));
    act_Machine->setShortcut(QKeySequence(Qt::Key_F6));
    act_Machine->setShortcutContext(Qt::WindowShortcut);
    act_Machine->setShortcutVisibleInContextMenu(true);
    mainWindow->addAction(act_Machine);
    connect(act_Machine, &QAction::triggered, this, [this] { guarded([this] { openMachine(); }); });

    act_UnitColumn = new QAction(QStringLiteral("显示单位换算列"), this);
    act_UnitColumn->setObjectName(QStringLiteral("act_UnitColumn"));
    act_UnitColumn->setCheckable(true);
    connect(act_UnitColumn, &QAction::toggled, this, [this](bool shown) {
        showUnitColumn(shown);
        if (m_settingsFile.isEmpty())
            return;
        QString reason;
        if (!ini::writeFileSection(m_settingsFile, settingsSection(),
                                   {{unitColumnKey(), calcstore::checkStateText(shown)}}, &reason))
            showErrorBox(QStringLiteral("无法保存设置到文件“%1”：%2").arg(QDir::toNativeSeparators(m_settingsFile), reason));
    });
}

void MachineActions::openMachine()
{
    TMachineFrm window(m_main, calculatorNow);
    window.setMachine(m_grid.gridModel()->table().machine());
    if (window.exec() != QDialog::Accepted)
        return;
    m_flow.ChangeMachine(window.machine());
}

void MachineActions::showUnitColumn(bool shown)
{
    GridModel *model = m_grid.gridModel();
    model->setUnitColumn(shown);
    if (shown)
        m_grid.setColumnWidth(GridModel::UnitColumn, 48 * QFontMetrics(m_grid.font()).averageCharWidth());
}

void MachineActions::setSettingsFile(const QString &path)
{
    m_settingsFile.clear(); // the state read is not written back
    const QHash<QString, QString> stored = ini::readFileSection(path, settingsSection());
    const std::optional<bool> shown = calcstore::checkStateFromText(stored.value(unitColumnKey().toLower()));
    act_UnitColumn->setChecked(shown.value_or(false));
    m_settingsFile = path;
}
