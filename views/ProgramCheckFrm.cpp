/*
 * Lists the results of the program check in a table with a summary above it. refresh() runs the
 * check and hands the findings to FindingModel, which keeps only the findings and reads the rows'
 * own details from the program table when a cell is asked for. The list and the main grid follow
 * each other: a new current row selects its first finding, and activating a finding makes its row
 * current. Between a change of the table and the next refresh the list is stale, and then neither
 * direction acts on its row numbers.
 */
#include "views/ProgramCheckFrm.h"

#include "core/record/Kinds.h"
#include "views/TableFollower.h"
#include "views/ViewStyle.h"
#include "widgets/Accessible.h"
#include "widgets/WindowParts.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

// A full reset, because a new check can change any number of lines. Views drop their selection and
// their indexes with it.
void FindingModel::setFindings(std::vector<Finding> findings)
{
    beginResetModel();
    m_findings = std::move(findings);
    endResetModel();
}

int FindingModel::rowCount(const QModelIndex &parent) const
{
    // A table model has no children, so a valid parent must give 0.
    return parent.isValid() ? 0 : int(m_findings.size());
}

int FindingModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColCount;
}

QVariant FindingModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case RowCol: return QStringLiteral("行");
    case LevelCol: return QStringLiteral("级别");
    case CommandCol: return QStringLiteral("命令");
    case TextCol: return QStringLiteral("说明");
    default: return {};
    }
}

// The texts are made on demand from the finding and the present table row, not stored, so long
// lists cost little until they are shown.
QVariant FindingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_findings.size()))
        return {};
    const Finding &f = m_findings[std::size_t(index.row())];
    // The list is worked out again shortly after every change; until then
    // a finding may name a row that is gone.
    if (f.row >= m_table.RecordCount())
        return {};
    const ProgramRow &row = m_table.row(f.row);
    const Severity level = severityOf(f.code);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        // Findings count rows from 0, the list shows them from 1.
        case RowCol: return f.row + 1;
        case LevelCol: return severityText(level);
        case CommandCol:
            // kindInfo is asked only for a known kind; any other row shows its bare number.
            return isKind(row.CmdID) ? kindInfo(row.CmdID).dialogCaption()
                                     : QStringLiteral("CmdID=%1").arg(row.CmdID);
        case TextCol: return findingText(f, row, m_table.machine());
        default: return {};
        }
    case Qt::ForegroundRole:
        if (index.column() == LevelCol)
            return level == Severity::Error ? errorColour() : hintColour();
        return {};
    case Qt::ToolTipRole: // the whole sentence, which a narrow column cuts; else the row's description
        if (index.column() == TextCol)
            return plainToolTip(findingText(f, row, m_table.machine()));
        return row.CmdCaption.isEmpty() ? QVariant() : QVariant(plainToolTip(row.CmdCaption));
    case Qt::TextAlignmentRole:
        if (index.column() == RowCol)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

TProgramCheckFrm::TProgramCheckFrm(ProgramTable &table, QWidget *parent)
    : TViewWindowFrm(table, parent, QStringLiteral("ProgramCheckFrm"), title())
{
    lbl_Summary = new QLabel(this);
    lbl_Summary->setObjectName(QStringLiteral("lbl_Summary"));

    m_model = new FindingModel(table, this);
    grd_Findings = new QTableView(this);
    grd_Findings->setObjectName(QStringLiteral("grd_Findings"));
    setSpokenName(grd_Findings, QStringLiteral("检查发现的问题"));
    grd_Findings->setModel(m_model);
    grd_Findings->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_Findings->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_Findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps each sentence on one line, as the fixed row height requires. A sentence that is cut
    // off can be read in its tool tip.
    grd_Findings->setWordWrap(false);
    grd_Findings->verticalHeader()->hide();
    // Fixed row heights and column widths: a long list costs nothing to lay out.
    grd_Findings->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grd_Findings->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *titles = grd_Findings->horizontalHeader();
    titles->setStretchLastSection(true);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int em = fontMetrics().averageCharWidth();
    // Widths in average characters, so they grow with the font. The sentence's column, the last,
    // takes the rest.
    grd_Findings->setColumnWidth(FindingModel::RowCol, 9 * em);
    grd_Findings->setColumnWidth(FindingModel::LevelCol, 6 * em);
    grd_Findings->setColumnWidth(FindingModel::CommandCol, 22 * em);
    connect(grd_Findings, &QAbstractItemView::activated, this, &TProgramCheckFrm::activateFinding);
    connect(m_follower, &TableFollower::currentRowChanged, this, &TProgramCheckFrm::showRowsFinding);

    lbl_Notice = new QLabel(notFollowedNotice(), this);
    lbl_Notice->setObjectName(QStringLiteral("lbl_Notice"));
    lbl_Notice->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->addWidget(lbl_Summary);
    column->addWidget(grd_Findings, 1);
    column->addWidget(lbl_Notice);
    resize(720, 360);
}

QString TProgramCheckFrm::summaryText(const std::vector<Finding> &findings)
{
    if (findings.empty())
        return QStringLiteral("未发现问题。");
    std::size_t errors = 0;
    // Whatever is not an error counts as a hint, so the two numbers always add up to the total.
    for (const Finding &f : findings)
        errors += severityOf(f.code) == Severity::Error ? 1 : 0;
    return QStringLiteral("共%1处：错误%2处，提示%3处。双击一处，主窗口的表格就转到它的行。")
        .arg(findings.size())
        .arg(errors)
        .arg(findings.size() - errors);
}

// Runs the whole check anew with the present assumptions.
void TProgramCheckFrm::refresh()
{
    std::vector<Finding> found = checkProgram(m_table, m_assumptions);
    // The summary must be made before the next line moves the findings away.
    lbl_Summary->setText(summaryText(found));
    m_model->setFindings(std::move(found));
}

void TProgramCheckFrm::setAssumptions(const TimingAssumptions &assumptions)
{
    m_assumptions = assumptions;
    refresh();
}

void TProgramCheckFrm::showRowsFinding(int row)
{
    // The list goes along with the grid: the first finding of its current
    // row is selected (nothing moves in the grid).
    if (m_follower->isStale())
        return;
    const std::vector<Finding> &all = m_model->findings();
    // The binary search relies on the findings being in ascending order of row. With rows 2, 5, 5
    // and 9, row 5 gives index 1, the first of the two. Row 6 stops at the finding of row 9, which
    // is not its own, so the selection is cleared.
    const auto it = std::lower_bound(all.begin(), all.end(), row,
                                     [](const Finding &f, int r) { return f.row < r; });
    if (it == all.end() || it->row != row) {
        grd_Findings->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(int(it - all.begin()), FindingModel::TextCol);
    // Sets the current index and the selection together, so that the arrow keys go on from here.
    // This does not emit activated, so the grid is not moved in return.
    grd_Findings->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grd_Findings->scrollTo(index);
}

void TProgramCheckFrm::activateFinding(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A list made before the last change may name rows that have moved:
    // bring it up to date and let the user pick again.
    if (m_follower->isStale()) {
        m_follower->refreshNow();
        return;
    }
    // The stale case has returned above, so the line's index and the finding's row both belong to
    // the present table.
    m_table.setCurrent(m_model->findings()[std::size_t(index.row())].row);
}
