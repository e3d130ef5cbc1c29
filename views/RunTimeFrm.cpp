#include "views/RunTimeFrm.h"

#include "core/analysis/CheckFindings.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"
#include "views/TableFollower.h"
#include "views/ViewStyle.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QString profileText(MotionShape shape)
{
    switch (shape) {
    case MotionShape::Trapezoid: return QStringLiteral("梯形");
    case MotionShape::Triangle: return QStringLiteral("三角形");
    case MotionShape::Constant: return QStringLiteral("匀速");
    case MotionShape::Ramp: return QStringLiteral("调速");
    case MotionShape::None: break;
    }
    return QString();
}

} // namespace

QString RowTimeModel::secondsText(double t)
{
    if (std::isnan(t))
        return QString();
    if (!std::isfinite(t))
        return QStringLiteral("永不");
    return QString::number(t, 'f', 3);
}

QString RowTimeModel::assumedText(quint8 bits)
{
    static const char *const names[] = {"归零时间", "起点位置", "限位或零位", "输入", "跳转不执行",
                                        "等前一运动结束", "无法确定路径"};
    QStringList out;
    for (int bit = 0; bit < 7; ++bit)
        if (bits & (1u << bit))
            out << QString::fromUtf8(names[bit]);
    return out.join(QStringLiteral("、"));
}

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
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case RowCol: return QStringLiteral("行");
    case CommandCol: return QStringLiteral("命令");
    case StartCol: return QStringLiteral("开始(秒)");
    case EndCol: return QStringLiteral("结束(秒)");
    case DurationCol: return QStringLiteral("用时(秒)");
    case ProfileCol: return QStringLiteral("曲线");
    case PeakCol: return QStringLiteral("峰值速度");
    case AssumedCol: return QStringLiteral("假定");
    default: return {};
    }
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
    const RowTiming &t = m_timing->rows[std::size_t(row)];
    const ProgramRow &r = m_table.row(row);
    if (role == Qt::TextAlignmentRole)
        return index.column() == CommandCol || index.column() == ProfileCol || index.column() == AssumedCol
                   ? QVariant()
                   : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    if (role == Qt::ForegroundRole && index.column() == AssumedCol)
        return hintColour();
    if (role == Qt::ToolTipRole)
        return r.CmdCaption.isEmpty() ? QVariant() : QVariant(r.CmdCaption);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case RowCol: return row + 1;
    case CommandCol:
        return isKind(r.CmdID) ? kindInfo(r.CmdID).toolbarCaption() : QStringLiteral("CmdID=%1").arg(r.CmdID);
    case StartCol: return secondsText(t.start);
    case EndCol: return t.end != t.start ? secondsText(t.end) : QString();
    case DurationCol:
        if (!t.reached() || t.end == t.start)
            return QString();
        return secondsText(t.end - t.start);
    case ProfileCol: return profileText(t.shape);
    case PeakCol: return t.shape == MotionShape::None ? QString() : QString::number(std::lround(t.peak));
    case AssumedCol: return assumedText(t.assumptions);
    default: return {};
    }
}

TRunTimeFrm::TRunTimeFrm(ProgramTable &table, QWidget *parent)
    : TViewWindowFrm(table, parent, QStringLiteral("RunTimeFrm"), title())
{
    lbl_Summary = new QLabel(this);
    lbl_Summary->setObjectName(QStringLiteral("lbl_Summary"));
    cbb_Task = new QComboBox(this);
    cbb_Task->setObjectName(QStringLiteral("cbb_Task"));
    connect(cbb_Task, qOverload<int>(&QComboBox::currentIndexChanged), this, &TRunTimeFrm::showTask);

    m_model = new RowTimeModel(table, this);
    grd_Rows = new QTableView(this);
    grd_Rows->setObjectName(QStringLiteral("grd_Rows"));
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
    const int widths[] = {8, 12, 10, 10, 10, 8, 10};
    for (int c = 0; c < RowTimeModel::AssumedCol; ++c)
        grd_Rows->setColumnWidth(c, widths[c] * em);
    connect(grd_Rows, &QAbstractItemView::activated, this, &TRunTimeFrm::activateRow);
    connect(m_follower, &TableFollower::currentRowChanged, this, &TRunTimeFrm::showCurrentRow);

    lbl_Notice = new QLabel(QStringLiteral("各任务并行，都从0秒开始；移动按参数设置的加速度、减速度和最大速度计算。"
                                           "标有“假定”的行的时间取决于机器（归零、限位、输入、跳转等）。")
                                + notFollowedNotice(),
                            this);
    lbl_Notice->setObjectName(QStringLiteral("lbl_Notice"));
    lbl_Notice->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->addWidget(lbl_Summary);
    column->addWidget(cbb_Task);
    column->addWidget(grd_Rows, 1);
    column->addWidget(lbl_Notice);
    resize(760, 420);
}

QString TRunTimeFrm::taskText(const TaskTiming &task, int index)
{
    QString text = QStringLiteral("任务%1（第%2行起）：").arg(index + 1).arg(task.firstRow + 1);
    if (task.foreverRow >= 0)
        return text + QStringLiteral("永远等待（第%1行）").arg(task.foreverRow + 1);
    text += RowTimeModel::secondsText(task.passTime) + QStringLiteral("秒");
    if (task.repeats)
        text += QStringLiteral("，循环执行");
    return text;
}

void TRunTimeFrm::refresh()
{
    m_timing = timeProgram(m_table);
    const int chosen = std::max(0, cbb_Task->currentIndex());
    {
        const QSignalBlocker quiet(cbb_Task);
        cbb_Task->clear();
        for (std::size_t i = 0; i < m_timing.tasks.size(); ++i)
            cbb_Task->addItem(taskText(m_timing.tasks[i], int(i)));
        cbb_Task->setCurrentIndex(std::min(chosen, cbb_Task->count() - 1));
    }
    const bool waitsForEver = std::any_of(m_timing.tasks.begin(), m_timing.tasks.end(),
                                     [](const TaskTiming &t) { return t.foreverRow >= 0; });
    if (m_timing.tasks.empty())
        lbl_Summary->setText(QStringLiteral("程序是空的。"));
    else
        lbl_Summary->setText(QStringLiteral("程序时间（最长的任务）：%1。双击一行，主窗口的表格就转到它。")
                                 .arg(waitsForEver ? QStringLiteral("永远等待")
                                              : RowTimeModel::secondsText(m_timing.programTime)
                                                    + QStringLiteral("秒")));
    m_model->setTiming(&m_timing, cbb_Task->currentIndex());
    // After a change, the task of the grid's current row (where the change was).
    showCurrentRow(m_table.RecNo());
}

void TRunTimeFrm::showTask(int index)
{
    m_model->setTiming(&m_timing, index);
    // The grid's current row stays selected if it is one of the task's.
    const int row = m_table.RecNo() - m_model->firstRow();
    if (!m_follower->isStale() && row >= 0 && row < m_model->rowCount())
        showCurrentRow(m_table.RecNo());
}

void TRunTimeFrm::showCurrentRow(int row)
{
    // The list goes along with the grid: its task is chosen, its row selected.
    if (m_follower->isStale() || row < 0)
        return;
    const auto task = std::find_if(m_timing.tasks.begin(), m_timing.tasks.end(),
                                   [row](const TaskTiming &t) { return row >= t.firstRow && row < t.endRow; });
    if (task == m_timing.tasks.end())
        return;
    const int index = int(task - m_timing.tasks.begin());
    if (index != cbb_Task->currentIndex()) {
        const QSignalBlocker quiet(cbb_Task);
        cbb_Task->setCurrentIndex(index);
        m_model->setTiming(&m_timing, index);
    }
    const QModelIndex at = m_model->index(row - m_model->firstRow(), RowTimeModel::StartCol);
    grd_Rows->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect
                                                        | QItemSelectionModel::Rows);
    grd_Rows->scrollTo(at);
}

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
