/*
 * Serves two tables of the player: the tasks with their state at a set time, and one task's rows
 * with breakpoint boxes. Cells are worked out from the Playback when a view asks for them, so
 * nothing is copied or cached here. Both models hold just a pointer to it, and a new one (or null)
 * has to be set before the old one is destroyed. Breakpoints live in the shared RowMarks: ticking
 * a box writes there, and its changed signal brings the boxes up to date.
 */
#include "views/PlayerModels.h"

#include "core/analysis/PlaybackText.h"
#include "core/analysis/RowMarks.h"
#include "core/analysis/TimingText.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"

void TaskStateModel::setPlayback(const Playback *playback)
{
    beginResetModel();
    m_playback = playback;
    endResetModel();
}

// Reports the state column as changed instead of resetting the model, so a view keeps its
// selection and scroll position while the time runs.
void TaskStateModel::setTime(double t)
{
    m_time = t;
    if (rowCount() > 0)
        emit dataChanged(index(0, StateCol), index(rowCount() - 1, StateCol), {Qt::DisplayRole});
}

int TaskStateModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_playback ? 0 : m_playback->taskCount();
}

int TaskStateModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant TaskStateModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == TaskCol ? QStringLiteral("任务") : QStringLiteral("状态");
}

QVariant TaskStateModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_playback || role != Qt::DisplayRole || index.row() >= m_playback->taskCount())
        return {};
    if (index.column() == TaskCol)
        return taskTitle(index.row() + 1, m_playback->taskFirstRow(index.row()));
    return taskStateText(m_playback->task(index.row(), m_time));
}

PlayerRowModel::PlayerRowModel(const ProgramTable &table, RowMarks &marks, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_marks(marks)
{
    // The handler doesn't ask which row changed, so the whole box column is read again.
    connect(&m_marks, &RowMarks::changed, this, [this] {
        if (m_count > 0)
            emit dataChanged(index(0, MarkCol), index(m_count - 1, MarkCol), {Qt::CheckStateRole});
    });
}

void PlayerRowModel::setTask(const Playback *playback, int task)
{
    beginResetModel();
    m_playback = playback;
    // Emptied first: without a playback, or with a task out of range, the table simply has no
    // rows.
    m_first = m_count = 0;
    if (playback && task >= 0 && task < playback->taskCount()) {
        m_first = playback->taskFirstRow(task);
        // The end row is exclusive: first 10 and end 14 give 4 rows, 10 to 13.
        m_count = std::max(0, playback->taskEndRow(task) - m_first);
    }
    endResetModel();
}

int PlayerRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_count; }

int PlayerRowModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColCount; }

QVariant PlayerRowModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case MarkCol: return QStringLiteral("断点");
    case RowCol: return QStringLiteral("行");
    case CommandCol: return QStringLiteral("命令");
    case StartCol: return QStringLiteral("开始（秒）");
    default: return {};
    }
}

Qt::ItemFlags PlayerRowModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == MarkCol)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant PlayerRowModel::data(const QModelIndex &index, int role) const
{
    // From the view's row to the table's: row 2 of a task starting at 10 is table row 12, shown to
    // the user as 13.
    const int row = m_first + index.row();
    // Until the player catches up with a change, a row may be gone.
    if (!index.isValid() || !m_playback || index.row() >= m_count || row >= m_table.RecordCount())
        return {};
    if (role == Qt::CheckStateRole && index.column() == MarkCol)
        return m_marks.isMarked(row) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::AccessibleTextRole && index.column() == MarkCol)
        return m_marks.isMarked(row) ? QStringLiteral("断点") : QStringLiteral("无断点");
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case RowCol: return QString::number(row + 1);
    case CommandCol: {
        const int kind = m_table.row(row).CmdID;
        return isKind(kind) ? kindInfo(kind).toolbarCaption() : QStringLiteral("CmdID=%1").arg(kind);
    }
    case StartCol: {
        const double start = m_playback->firstStartOf(row);
        // A negative start stands for no start at all, and the cell stays blank.
        return start < 0 ? QString() : secondsText(start);
    }
    default: return {};
    }
}

bool PlayerRowModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != MarkCol || role != Qt::CheckStateRole || index.row() >= m_count)
        return false;
    // Only a full tick marks the row. No dataChanged is sent from here; that is left to the
    // constructor's handler of RowMarks::changed.
    m_marks.setMarked(m_first + index.row(), value.toInt() == Qt::Checked);
    return true;
}
