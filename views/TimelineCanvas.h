#pragma once

#include "core/analysis/Timing.h"

#include <QWidget>
#include <vector>

class ProgramTable;

// The times of one task as a timeline: a lane for the task itself (its
// delays and waits), one per axis its motions drive and one per output it
// sets; each motion a bar from its start to its end, each output a mark at
// its time. The current row's bars are highlighted; a click on a bar or a
// mark selects its row (rowClicked).
class TTimelineCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit TTimelineCanvas(const ProgramTable &table, QWidget *parent = nullptr);

    void setTask(const TimingResult *timing, int task);
    void setCurrentRow(int row);

    // What is drawn where, for a click and for the tests.
    struct Lane
    {
        QString name; // "任务", "第0轴", "OC第3通道" …
    };
    struct Bar
    {
        int row;
        int lane;
        QRectF rect;
    };
    const std::vector<Lane> &lanes() const { return m_lanes; }
    std::vector<Bar> bars() const;
    int rowAt(const QPointF &p) const; // -1: none

    QSize sizeHint() const override;

signals:
    void rowClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Item
    {
        int row;
        int lane;
        double from;
        double to; // infinite: runs off the right edge
        bool mark; // an output: a mark, not a bar
    };
    double xOf(double t) const;

    const ProgramTable &m_table;
    std::vector<Lane> m_lanes;
    std::vector<Item> m_items;
    double m_span = 1; // seconds across the picture
    int m_current = -1;
};
