#pragma once

#include "core/analysis/Playback.h"

#include <QAbstractTableModel>

class ProgramTable;
class RowMarks;

// What every task does at the player's time. Worked out only for the rows
// a view shows: a program may have tens of thousands of tasks.
class TaskStateModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Col { TaskCol, StateCol, ColCount };

    explicit TaskStateModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setPlayback(const Playback *playback); // nullptr: none
    // The time changed: the states are read again where they are shown.
    void setTime(double t);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    const Playback *m_playback = nullptr;
    double m_time = 0;
};

// The rows of the chosen task: a breakpoint box, the row, its command and
// when it first starts. Checking the box marks the row.
class PlayerRowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Col { MarkCol, RowCol, CommandCol, StartCol, ColCount };

    PlayerRowModel(const ProgramTable &table, RowMarks &marks, QObject *parent = nullptr);

    void setTask(const Playback *playback, int task);
    int firstRow() const { return m_first; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    const ProgramTable &m_table;
    RowMarks &m_marks;
    const Playback *m_playback = nullptr;
    int m_first = 0;
    int m_count = 0;
};
