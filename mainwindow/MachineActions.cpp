/*
 * Builds two actions, one that edits the document's machine in a modal window and one that shows
 * or hides the grid's unit column. The window is filled from the grid model's table, and an
 * accepted result goes to the edit flow rather than straight into the table. The column's state
 * lives in the action's check mark: a change of it updates the grid first and then, once a
 * settings file is set, that file.
 */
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
// start-up and kept (and writes its settings only at exit); without one,
// what its settings file holds, applied as the calculator applies it, over
// its defaults (the step angle is not stored).
PulseInputs calculatorNow(const QString &settingsFile)
{
    if (const TCalcFrm *calc = CalcFrm())
        return calc->inputs();
    PulseInputs in{true, QStringLiteral("1"), QStringLiteral("1.8"), QStringLiteral("8"), QStringLiteral("1")};
    if (settingsFile.isEmpty())
        return in;
    // The group's exclusivity is replayed by hand: checking one clears the other, so if both are
    // stored as checked, the later entry of storedProperties wins. A stored unchecked state clears
    // only its own flag, so both can end up false, and the figures then count as not linear.
    bool line = true, circle = false; // the two radio buttons of one group
    const QHash<QString, QString> stored = ini::readFileSection(settingsFile, calcstore::section());
    for (const calcstore::Stored &p : calcstore::storedProperties()) {
        // Keys are looked up in lower case; a property that is not stored keeps its default.
        const auto found = stored.constFind(p.key().toLower());
        if (found == stored.constEnd())
            continue;
        const QLatin1String control(p.control);
        if (p.property == calcstore::Property::Checked) {
            const std::optional<bool> checked = calcstore::checkStateFromText(*found);
            if (!checked)
                continue;
            bool &self = control == QLatin1String("rb_Line") ? line : circle;
            bool &other = &self == &line ? circle : line;
            self = *checked;
            if (*checked)
                other = false;
        } else if (control == QLatin1String("edt_Div")) {
            // The texts are taken over as stored, without a check that they are numbers.
            in.division = *found;
        } else if (control == QLatin1String("edt_Pitch")) {
            in.pitch = *found;
        } else if (control == QLatin1String("edt_Calc")) {
            in.value = *found;
        }
    }
    in.linear = line; // the calculation reads only 直线
    return in;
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
    // toggled fires for setChecked as well as for the user, but only when the state changes.
    connect(act_UnitColumn, &QAction::toggled, this, [this](bool shown) {
        showUnitColumn(shown);
        if (m_settingsFile.isEmpty())
            return;
        QString reason;
        // A failed write only shows the message; the column stays as it was switched.
        if (!ini::writeFileSection(m_settingsFile, settingsSection(),
                                   {{unitColumnKey(), calcstore::checkStateText(shown)}}, &reason))
            showErrorBox(QStringLiteral("无法保存设置到文件“%1”：%2").arg(QDir::toNativeSeparators(m_settingsFile), reason));
    });
}

void MachineActions::openMachine()
{
    // Captured by value; calculatorNow runs when the window asks for the figures, not here.
    const QString settings = m_settingsFile;
    TMachineFrm window(m_main, [settings] { return calculatorNow(settings); });
    window.setMachine(m_grid.gridModel()->table().machine());
    if (window.exec() != QDialog::Accepted)
        return;
    m_flow.ChangeMachine(window.machine());
}

void MachineActions::showUnitColumn(bool shown)
{
    GridModel *model = m_grid.gridModel();
    model->setUnitColumn(shown);
    // Set at each showing, so it follows the grid's current font and replaces an earlier width: at
    // 7 pixels per average character, 48 characters give 336.
    if (shown)
        m_grid.setColumnWidth(GridModel::UnitColumn, 48 * QFontMetrics(m_grid.font()).averageCharWidth());
}

void MachineActions::setSettingsFile(const QString &path)
{
    m_settingsFile.clear(); // the state read is not written back
    const QHash<QString, QString> stored = ini::readFileSection(path, settingsSection());
    // A missing or unreadable entry hides the column.
    const std::optional<bool> shown = calcstore::checkStateFromText(stored.value(unitColumnKey().toLower()));
    act_UnitColumn->setChecked(shown.value_or(false));
    m_settingsFile = path;
}
