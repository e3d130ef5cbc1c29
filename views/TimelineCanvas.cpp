/*
 * Lays the rows of one task out as bars and marks over time, paints them and turns clicks into row
 * numbers. setTask() reduces the timing result to lanes, items in seconds and a span, and keeps no
 * pointer to it. bars() turns the items into pixels for the present width on each call, and
 * painting and clicking both use it, so they work on the same rectangles. The table is read by the
 * row numbers of the timing result, so both must describe the same state of the program when
 * setTask() runs.
 */
#include "views/TimelineCanvas.h"

#include "core/analysis/TimingText.h"
#include "core/pulses/Machine.h"
#include "core/record/Kinds.h"
#include "core/table/ProgramTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <map>

namespace {

constexpr int LaneHeight = 22;
constexpr int LabelWidth = 96;
constexpr int ScaleHeight = 20;
constexpr int Margin = 8;

} // namespace

TTimelineCanvas::TTimelineCanvas(const ProgramTable &table, QWidget *parent)
    : QWidget(parent), m_table(table)
{
    setObjectName(QStringLiteral("pbx_Timeline"));
    setMinimumHeight(ScaleHeight + LaneHeight + 2 * Margin);
}

QSize TTimelineCanvas::sizeHint() const
{
    return {600, ScaleHeight + 2 * Margin + LaneHeight * int(std::max<std::size_t>(1, m_lanes.size()))};
}

void TTimelineCanvas::setTask(const TimingResult *timing, int task)
{
    m_lanes.clear();
    m_items.clear();
    // The span starts at one second and only grows, so xOf() never divides by zero and a task of
    // 0.2 seconds fills a fifth of the width.
    m_span = 1;
    if (timing && task >= 0 && task < int(timing->tasks.size())) {
        const TaskTiming &span = timing->tasks[std::size_t(task)];
        // Lane 0 is there whatever the rows hold: delays and waits are put on it by number, and
        // paintEvent() picks their colour by it.
        m_lanes.push_back({QStringLiteral("任务")});
        // Lanes in a fixed order: axes by number, then outputs by kind and channel.
        std::map<int, int> laneOf; // key: axis, or 100 + kind * 100 + channel for outputs
        const int end = std::min(span.endRow, int(timing->rows.size()));
        for (int row = span.firstRow; row < end; ++row) {
            const RowTiming &t = timing->rows[std::size_t(row)];
            const int kind = m_table.row(row).CmdID;
            if (t.axis0 >= 0)
                laneOf[t.axis0] = 0;
            if (t.axis1 >= 0)
                laneOf[t.axis1] = 0;
            // An output gets a lane only if its row is reached, while an axis gets one even from a
            // row that never runs.
            if ((kind == Optic_Out || kind == OC_Out) && t.reached())
                laneOf[100 + kind * 100 + m_table.row(row).ObjectID] = 0;
        }
        // The first pass only collected keys; the lane numbers are given here in the map's
        // ascending order. An output key is taken apart again: kind 5 with channel 3 gives 100 +
        // 500 + 3 = 603, then 603 / 100 - 1 = 5 and 603 % 100 = 3. This needs axis numbers and
        // channels below 100.
        for (auto &[key, lane] : laneOf) {
            lane = int(m_lanes.size());
            if (key < 100)
                m_lanes.push_back({machine::axisName(m_table.machine(), key)});
            else
                m_lanes.push_back({QStringLiteral("%1第%2通道")
                                       .arg(key / 100 - 1 == Optic_Out ? QStringLiteral("光隔") : QStringLiteral("OC"))
                                       .arg(key % 100)});
        }
        for (int row = span.firstRow; row < end; ++row) {
            const RowTiming &t = timing->rows[std::size_t(row)];
            if (!t.reached())
                continue;
            const ProgramRow &r = m_table.row(row);
            const double finish = t.end;
            if (t.axis0 >= 0) {
                // The bar is measured back from the end: an end at 5 seconds with a motion of 2
                // starts it at 3, even if the row started earlier. Without finite values it starts
                // with the row.
                const double from = std::isfinite(t.motion) && std::isfinite(finish) ? finish - t.motion : t.start;
                // A row that drives two axes gives two items with the same row number, so a click
                // in either lane finds it.
                for (int axis : {int(t.axis0), int(t.axis1)})
                    if (axis >= 0)
                        m_items.push_back({row, laneOf[axis], from, finish, false});
            } else if (r.CmdID == Optic_Out || r.CmdID == OC_Out) {
                m_items.push_back({row, laneOf[100 + r.CmdID * 100 + r.ObjectID], t.start, t.start, true});
            } else if (finish > t.start) { // a delay or a wait holds the task
                // An endless wait passes the test too, as infinity is greater than its start; a
                // row that takes no time gets no item.
                m_items.push_back({row, 0, t.start, finish, false});
            }
            // Infinite times are left out, or the scale would squeeze every finite bar to nothing.
            for (double v : {t.start, finish})
                if (std::isfinite(v))
                    m_span = std::max(m_span, v);
        }
        if (std::isfinite(span.passTime))
            m_span = std::max(m_span, span.passTime);
    }
    // The height in sizeHint() follows the number of lanes, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void TTimelineCanvas::setCurrentRow(int row)
{
    if (row != m_current) {
        m_current = row;
        update();
    }
}

double TTimelineCanvas::xOf(double t) const
{
    const double left = LabelWidth;
    // Keeps the drawing range at least one pixel wide when the widget is narrower than the labels.
    const double right = std::max(left + 1, double(width() - Margin));
    if (!std::isfinite(t))
        return right;
    // At a width of 704 the range runs from 96 to 696, so 5 seconds of a span of 10 lie at 396.
    return left + (right - left) * t / m_span;
}

std::vector<TTimelineCanvas::Bar> TTimelineCanvas::bars() const
{
    std::vector<Bar> out;
    out.reserve(m_items.size());
    for (const Item &i : m_items) {
        const double top = ScaleHeight + Margin + i.lane * LaneHeight + 3;
        const double x0 = xOf(i.from);
        const double x1 = i.mark ? x0 : xOf(i.to);
        // At least a few pixels wide, so a short motion or a mark can be clicked.
        const double w = std::max(4.0, x1 - x0);
        // A mark is 4 pixels wide, so starting 2 to the left centres it on its time.
        out.push_back({i.row, i.lane, QRectF(i.mark ? x0 - 2 : x0, top, w, LaneHeight - 6)});
    }
    return out;
}

int TTimelineCanvas::rowAt(const QPointF &p) const
{
    for (const Bar &b : bars())
        if (b.rect.contains(p))
            return b.row;
    return -1;
}

void TTimelineCanvas::mousePressEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position());
    if (row >= 0)
        emit rowClicked(row);
}

void TTimelineCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().text().color());
    // The scale: 0 and the span, in seconds.
    p.drawText(QRectF(LabelWidth, Margin, 80, ScaleHeight - 4), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("0秒"));
    p.drawText(QRectF(width() - Margin - 120, Margin, 120, ScaleHeight - 4), Qt::AlignRight | Qt::AlignVCenter,
               secondsText(m_span) + QStringLiteral("秒"));
    for (std::size_t i = 0; i < m_lanes.size(); ++i) {
        const int top = ScaleHeight + Margin + int(i) * LaneHeight;
        p.setPen(palette().mid().color());
        p.drawLine(LabelWidth, top + LaneHeight - 1, width() - Margin, top + LaneHeight - 1);
        p.setPen(palette().text().color());
        p.drawText(QRect(Margin, top, LabelWidth - 2 * Margin, LaneHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   m_lanes[i].name);
    }
    const QColor motion(70, 130, 200), held(150, 150, 150), current(240, 140, 0);
    for (const Bar &b : bars()) {
        const bool isCurrent = b.row == m_current;
        // The current row's colour goes before the lane's; output marks share the colour of
        // motions.
        p.fillRect(b.rect, isCurrent ? current : b.lane == 0 ? held : motion);
    }
}
