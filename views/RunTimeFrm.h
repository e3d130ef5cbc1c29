#pragma once

#include "core/analysis/Timing.h"
#include "core/analysis/TimingText.h"
#include "views/ViewWindowFrm.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <chrono>

class QComboBox;
class QLabel;
class QPushButton;
class TTimelineCanvas;
class QTableView;
class ProgramTable;

// The rows of one task with their times, as the list shows them.
class RowTimeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // In the order of TimeColumn.
    enum Col { RowCol, CommandCol, StartCol, EndCol, DurationCol, ProfileCol, PeakCol, AssumedCol, ColCount };

    explicit RowTimeModel(const ProgramTable &table, QObject *parent = nullptr)
        : QAbstractTableModel(parent), m_table(table) {}

    // The times of the program and the task whose rows are listed.
    void setTiming(const TimingResult *timing, int task);
    // The groups' axes, for peak speeds in the machine's units.
    void setGroupAxes(GroupAxes axes) { m_groupAxes = std::move(axes); }
    int firstRow() const { return m_first; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    const ProgramTable &m_table;
    const TimingResult *m_timing = nullptr;
    int m_first = 0;
    int m_count = 0;
    GroupAxes m_groupAxes;
};

// The tasks as the window's chooser lists them, each name made only when it
// is shown: a program of tens of thousands of tasks copies no list of names
// after every change.
class TaskListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // The times worked out again: the same tasks only change their names.
    void setTiming(const TimingResult *timing);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const TimingResult *m_timing = nullptr;
    int m_count = 0;
};

// "运行时间": a window of its own beside the main window that shows, on the
// model of the controller, how long each task's pass takes and when each
// row of the chosen task runs. It follows the table as it changes and never
// writes it; activating a row makes it the current row of the grid.
class TRunTimeFrm : public TViewWindowFrm
{
    Q_OBJECT

public:
    TRunTimeFrm(ProgramTable &table, QWidget *parent);

    static QString title() { return QStringLiteral("运行时间"); }

    const TimingResult &timing() const { return m_timing; }
    RowTimeModel *rowModel() const { return m_model; }

    QLabel *lbl_Summary = nullptr;
    QComboBox *cbb_Task = nullptr;
    QPushButton *btn_ExportCsv = nullptr;
    QPushButton *btn_Assumptions = nullptr;
    QTableView *grd_Rows = nullptr;
    TTimelineCanvas *pbx_Timeline = nullptr;
    QLabel *lbl_Notice = nullptr;

    // "任务1（第1行起）：2.250秒" …
    static QString taskText(const TaskTiming &task, int index);

    // The chosen task's list as CSV, written whole or not at all; false with
    // the reason in `error`, or with `error` empty when the user cancelled
    // an export that showed its progress (after `progressAfter`).
    bool exportCsv(const QString &path, QString *error);
    void setProgressAfter(std::chrono::milliseconds after) { m_progressAfter = after; }

    // The user's values of the model; the times are worked out again.
    void setAssumptions(const TimingAssumptions &assumptions);
    const TimingAssumptions &assumptions() const { return m_assumptions; }

signals:
    // The user changed them in the dialog of 假定….
    void assumptionsEdited(const TimingAssumptions &assumptions);

private:
    void refresh() override;
    void setTask(int index);  // the list and the timeline
    void showTask(int index); // the user's choice
    void activateRow(const QModelIndex &index);
    void showCurrentRow(int row);

    TimingResult m_timing;
    TimingAssumptions m_assumptions;
    RowTimeModel *m_model = nullptr;
    TaskListModel *m_tasks = nullptr;
    std::chrono::milliseconds m_progressAfter{500};
};
