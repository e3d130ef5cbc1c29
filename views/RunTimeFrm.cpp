/*
 * Shows how long a program takes: a task chooser, the times of the chosen task's rows, a timeline
 * and a CSV export. refresh() works out m_timing, and the two models and the timeline are given
 * pointers to it, so it must outlive them and they must be told whenever it is rewritten. A task
 * is a run of table rows from firstRow up to but not including endRow, and the row model
 * translates between its own rows and the table's. The chosen task follows the grid's current row.
 * Signals of the chooser are blocked while code changes it, and the code then calls setTask
 * itself.
 */
#include "views/RunTimeFrm.h"

#include "core/analysis/CheckFindings.h"
#include "core/analysis/TimingText.h"
#include "core/editing/Prompts.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "views/TableFollower.h"
#include "views/TimelineCanvas.h"
#include "views/TimingAssumptionsFrm.h"
#include "core/files/SafeSave.h"
#include "views/ViewStyle.h"
#include "widgets/Accessible.h"
#include "widgets/ErrorBox.h"
#include "widgets/ProgressWait.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

void RowTimeModel::setTiming(const TimingResult *timing, int task)
{
    beginResetModel();
    m_timing = timing;
    m_first = 0;
    m_count = 0;
    if (timing && task >= 0 && task < int(timing->tasks.size())) {
        const TaskTiming &t = timing->tasks[std::size_t(task)];
        m_first = t.firstRow;
        m_count = t.endRow - t.firstRow;
    }
    endResetModel();
}

int RowTimeModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_count; }

int RowTimeModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant RowTimeModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColCount)
        return {};
    return timeColumnTitle(TimeColumn(section));
}

QVariant RowTimeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_timing || index.row() >= m_count)
        return {};
    const int row = m_first + index.row();
    // The times are worked out again shortly after every change; until then
    // a row may be gone.
    if (row >= m_table.RecordCount() || row >= int(m_timing->rows.size()))
        return {};
    switch (role) {
    case Qt::DisplayRole: return timeCell(m_table, *m_timing, row, TimeColumn(index.column()), &m_groupAxes);
    case Qt::TextAlignmentRole:
        // These columns hold text and keep the view's default alignment; the others are set to the
        // right.
        if (index.column() == CommandCol || index.column() == ProfileCol || index.column() == AssumedCol)
            return {};
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        return index.column() == AssumedCol ? QVariant(hintColour()) : QVariant();
    case Qt::ToolTipRole: {
        const QString &caption = m_table.row(row).CmdCaption;
        return caption.isEmpty() ? QVariant() : QVariant(caption);
    }
    default: return {};
    }
}

namespace {

QString modelNotice()
{
    return QStringLiteral("各任务并行，都从0秒开始；移动按参数设置的加速度、减速度和最大速度计算。"
                          "标有“假定”的行的时间取决于机器（归零、限位、输入、跳转等）。")
           + notFollowedNotice();
}

} // namespace

// The timing is rewritten in place, so the same pointer can carry new contents and the views must
// be told even then.
void TaskListModel::setTiming(const TimingResult *timing)
{
    const int count = timing ? int(timing->tasks.size()) : 0;
    // With the same number of tasks only the texts can differ. Announcing just those spares the
    // chooser a reset, which would lose its current entry.
    if (count == m_count && timing == m_timing) {
        if (count > 0)
            emit dataChanged(index(0), index(count - 1), {Qt::DisplayRole});
        return;
    }
    beginResetModel();
    m_timing = timing;
    m_count = count;
    endResetModel();
}

int TaskListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_count; }

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    // An index below m_count also means that m_timing is set, since the count is 0 without a
    // timing.
    if (!index.isValid() || index.row() >= m_count || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return TRunTimeFrm::taskText(m_timing->tasks[std::size_t(index.row())], index.row());
}

TRunTimeFrm::TRunTimeFrm(ProgramTable &table, QWidget *parent)
    : TViewWindowFrm(table, parent, QStringLiteral("RunTimeFrm"), title())
{
    lbl_Summary = new QLabel(this);
    lbl_Summary->setObjectName(QStringLiteral("lbl_Summary"));
    cbb_Task = new QComboBox(this);
    cbb_Task->setObjectName(QStringLiteral("cbb_Task"));
    setSpokenName(cbb_Task, QStringLiteral("任务"));
    m_tasks = new TaskListModel(this);
    cbb_Task->setModel(m_tasks);
    // Runs for a choice by the user. Code that changes the index itself blocks the signal and sets
    // the task on its own.
    connect(cbb_Task, qOverload<int>(&QComboBox::currentIndexChanged), this, &TRunTimeFrm::showTask);
    btn_ExportCsv = new QPushButton(QStringLiteral("导出CSV…"), this);
    btn_ExportCsv->setObjectName(QStringLiteral("btn_ExportCsv"));
    btn_ExportCsv->setAutoDefault(false);
    connect(btn_ExportCsv, &QPushButton::clicked, this, [this] {
        QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出CSV"),
                                                    QDir::home().filePath(title() + QStringLiteral(".csv")),
                                                    QStringLiteral("CSV 文件 (*.csv)"));
        if (path.isEmpty())
            return;
        // A name typed without the ending gets it: times becomes times.csv, while times.CSV stays
        // as it is.
        if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            path += QStringLiteral(".csv");
        QString error;
        if (!exportCsv(path, &error) && !error.isEmpty()) // empty: cancelled
            showErrorBox(error);
    });

    m_model = new RowTimeModel(table, this);
    grd_Rows = new QTableView(this);
    grd_Rows->setObjectName(QStringLiteral("grd_Rows"));
    setSpokenName(grd_Rows, QStringLiteral("任务各行的时间"));
    grd_Rows->setModel(m_model);
    grd_Rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    grd_Rows->setSelectionMode(QAbstractItemView::SingleSelection);
    grd_Rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grd_Rows->setWordWrap(false);
    grd_Rows->verticalHeader()->hide();
    grd_Rows->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grd_Rows->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *titles = grd_Rows->horizontalHeader();
    titles->setStretchLastSection(true);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int em = fontMetrics().averageCharWidth();
    // Widths in average characters for the columns before AssumedCol. The loop reads one entry for
    // each, so a column added before AssumedCol needs its width here as well.
    const int widths[] = {8, 12, 10, 10, 10, 8, 10};
    for (int c = 0; c < RowTimeModel::AssumedCol; ++c)
        grd_Rows->setColumnWidth(c, widths[c] * em);
    connect(grd_Rows, &QAbstractItemView::activated, this, &TRunTimeFrm::activateRow);
    connect(m_follower, &TableFollower::currentRowChanged, this, &TRunTimeFrm::showCurrentRow);
    pbx_Timeline = new TTimelineCanvas(table, this);
    setSpokenName(pbx_Timeline, QStringLiteral("时间线"));
    connect(pbx_Timeline, &TTimelineCanvas::rowClicked, this, [this](int row) {
        // The picture may show rows that have since moved, so a click on a stale one only brings
        // it up to date, and the next click goes to the row.
        if (m_follower->isStale())
            m_follower->refreshNow();
        else
            m_table.setCurrent(row);
    });

    lbl_Notice = new QLabel(modelNotice(), this);
    lbl_Notice->setObjectName(QStringLiteral("lbl_Notice"));
    lbl_Notice->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->addWidget(lbl_Summary);
    btn_Assumptions = new QPushButton(QStringLiteral("假定…"), this);
    btn_Assumptions->setObjectName(QStringLiteral("btn_Assumptions"));
    btn_Assumptions->setAutoDefault(false);
    connect(btn_Assumptions, &QPushButton::clicked, this, [this] {
        TTimingAssumptionsFrm dialog(m_assumptions, this);
        if (dialog.exec() == QDialog::Accepted)
            if (const std::optional<TimingAssumptions> values = dialog.values())
                emit assumptionsEdited(*values);
    });
    auto *bar = new QHBoxLayout;
    bar->addWidget(cbb_Task, 1);
    bar->addWidget(btn_Assumptions);
    bar->addWidget(btn_ExportCsv);
    column->addLayout(bar);
    column->addWidget(grd_Rows, 1);
    column->addWidget(pbx_Timeline);
    column->addWidget(lbl_Notice);
    resize(760, 560);
}

QString TRunTimeFrm::taskText(const TaskTiming &task, int index)
{
    QString text = taskTitle(index + 1, task.firstRow) + QStringLiteral("：");
    // A task that waits for ever has no pass time to show, so the row where it stops is named in
    // its place, counted from 1: foreverRow 6 reads as row 7.
    if (task.foreverRow >= 0)
        return text + QStringLiteral("永远等待（第%1行）").arg(task.foreverRow + 1);
    text += secondsText(task.passTime) + QStringLiteral("秒");
    if (task.repeats)
        text += QStringLiteral("，循环执行");
    return text;
}

// The order matters: the timing first, then the chooser, then the list and timeline for the chosen
// task, and last the grid's current row, which may choose another task.
void TRunTimeFrm::refresh()
{
    timeProgram(m_table, m_assumptions, m_timing); // its memory used again
    m_model->setGroupAxes(m_table.machine().isEmpty() ? GroupAxes() : groupAxesOfRows(m_table));
    // Read before the model changes, since a reset can lose the choice. The -1 of a chooser
    // without a choice becomes the first task.
    const int chosen = std::max(0, cbb_Task->currentIndex());
    {
        // Without this, showTask could run in the middle of the update, before the summary and the
        // lists are brought into line. setTask is called below instead.
        const QSignalBlocker quiet(cbb_Task);
        m_tasks->setTiming(&m_timing);
        // Keeps the choice where it still exists: with the fifth of five tasks chosen and three
        // left, the third is taken. With no tasks the result is -1, no choice.
        cbb_Task->setCurrentIndex(std::min(chosen, cbb_Task->count() - 1));
    }
    // A single task that never ends means the program has no total time, however short the others
    // are.
    const bool waitsForEver = std::any_of(m_timing.tasks.begin(), m_timing.tasks.end(),
                                     [](const TaskTiming &t) { return t.foreverRow >= 0; });
    if (m_timing.tasks.empty())
        lbl_Summary->setText(QStringLiteral("程序是空的。"));
    else
        lbl_Summary->setText(QStringLiteral("程序时间（最长的任务）：%1。双击一行，主窗口的表格就转到它。")
                                 .arg(waitsForEver ? QStringLiteral("永远等待")
                                              : secondsText(m_timing.programTime)
                                                    + QStringLiteral("秒")));
    const QString leftOut = loopsLeftOutNotice(m_timing);
    lbl_Notice->setText(leftOut.isEmpty() ? modelNotice() : leftOut + QLatin1Char('\n') + modelNotice());
    setTask(cbb_Task->currentIndex());
    // After a change, the task of the grid's current row (where the change was).
    showCurrentRow(m_table.RecNo());
}

// The list and the timeline always change task together. Neither the chooser nor the selection is
// touched here.
void TRunTimeFrm::setTask(int index)
{
    m_model->setTiming(&m_timing, index);
    pbx_Timeline->setTask(&m_timing, index);
}

// The task must be set first, because the row below is counted from the new task's first row.
void TRunTimeFrm::showTask(int index)
{
    setTask(index);
    // The grid's current row stays selected if it is one of the task's.
    const int row = m_table.RecNo() - m_model->firstRow();
    // Without the range test, showCurrentRow would switch the chooser straight back to the task of
    // the grid's current row. With current row 3 and a chosen task that starts at row 10, the
    // difference is -7 and nothing is selected.
    if (!m_follower->isStale() && row >= 0 && row < m_model->rowCount())
        showCurrentRow(m_table.RecNo());
}

void TRunTimeFrm::showCurrentRow(int row)
{
    // The list goes along with the grid: its task is chosen, its row selected.
    if (m_follower->isStale() || row < 0)
        return;
    // endRow is exclusive: with tasks at 0 to 10 and 10 to 14, row 10 belongs to the second. A row
    // in no task leaves the window as it is.
    const auto task = std::find_if(m_timing.tasks.begin(), m_timing.tasks.end(),
                                   [row](const TaskTiming &t) { return row >= t.firstRow && row < t.endRow; });
    if (task == m_timing.tasks.end())
        return;
    const int index = int(task - m_timing.tasks.begin());
    if (index != cbb_Task->currentIndex()) {
        // The signal would run showTask, which calls this method again.
        const QSignalBlocker quiet(cbb_Task);
        cbb_Task->setCurrentIndex(index);
        setTask(index);
    }
    pbx_Timeline->setCurrentRow(row);
    // Taken after setTask, so that both the model and its first row belong to the task of this
    // row.
    const QModelIndex at = m_model->index(row - m_model->firstRow(), RowTimeModel::StartCol);
    grd_Rows->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect
                                                        | QItemSelectionModel::Rows);
    grd_Rows->scrollTo(at);
}

// Goes to the table row behind a line. On a stale list it only refreshes, since the line may now
// stand for another row.
void TRunTimeFrm::activateRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (m_follower->isStale()) {
        m_follower->refreshNow();
        return;
    }
    m_table.setCurrent(m_model->firstRow() + index.row());
}

// Writes the times of the chosen task. False with an empty error means that there were no bytes to
// write, as after a cancel, and the caller then shows no message; a failed write fills in the
// reason.
bool TRunTimeFrm::exportCsv(const QString &path, QString *error)
{
    // Done first, so that the timing fits the table. It can also change the chosen task, which is
    // why the index is read only afterwards.
    m_follower->refreshNow();
    // A task of a million rows takes seconds to write out as text: made on a
    // thread of its own, with its progress shown once it takes a while, and
    // given up whole when the user cancels (the file is then not touched).
    std::optional<QByteArray> bytes;
    const int task = cbb_Task->currentIndex();
    // The work uses the table, the timing and the local bytes by reference, so it must be over
    // when this call returns, and none of them may change meanwhile.
    const bool done = runWithProgress(
        this, questionCaption(), QStringLiteral("正在导出运行时间…"),
        [&](const WorkProgress &progress) { bytes = taskTimesCsv(m_table, m_timing, task, progress); },
        m_progressAfter);
    // bytes is tested as well, since it stays empty when the export gave up part of the way.
    if (!done || !bytes) {
        if (error)
            error->clear();
        return false;
    }
    // Put in place by the same safe replacement as a project's save: a
    // full disk or a failed sync leaves the old file whole.
    const std::optional<safesave::Failure> failure = safesave::replaceFile(path, *bytes);
    if (failure && error)
        *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), failure->reason);
    return !failure;
}

// The timing depends on these values as much as on the table, so it is worked out again at once,
// though no row has changed.
void TRunTimeFrm::setAssumptions(const TimingAssumptions &assumptions)
{
    m_assumptions = assumptions;
    refresh();
}
