/*
 * Draws the motion of a program as lanes over time: two curves for each chosen axis, then a level
 * line for each output in use. The lane layout from lanes() is shared by drawing, hovering and the
 * CSV export, and sample() reads the playback once per pixel column for the curves and the file.
 * The visible range m_from to m_to ties times to x positions, and an empty range means there is
 * nothing to draw. The lanes are kept in m_cache, so whatever changes the range, the axes or the
 * playback must clear it, while a new time only repaints the cursor over it.
 */
#include "views/PlayerPlot.h"

#include "core/analysis/PlaybackText.h"
#include "core/analysis/TimingText.h"
#include "views/ViewStyle.h"
#include "widgets/Accessible.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Margin = 6;
// Outputs get this fixed height, and the curves share what is left. The drawn rectangle is 6 less,
// which leaves a gap of 3 above and below.
constexpr double OutputLaneHeight = 22;
const QColor kPositionColour(30, 80, 170);
const QColor kSpeedColour(0, 140, 90);
const QColor kLevelColour(120, 60, 150);
const QColor kGridColour(225, 225, 225);

} // namespace

TPlayerPlot::TPlayerPlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbx_Plot"));
    setSpokenName(this, QStringLiteral("位置和速度随时间的曲线"));
    setMouseTracking(true);
    setMinimumSize(240, 160);
}

// The pointer is kept, not the data, so the playback must live until another one or null is set
// here. The outputs are collected now, optic channels before open collector ones, and their order
// is the order of their lanes.
void TPlayerPlot::setPlayback(const Playback *playback)
{
    m_playback = playback;
    m_outputs.clear();
    if (playback)
        for (OutputKind kind : {OutputKind::Optic, OutputKind::OpenCollector})
            for (int channel : playback->usedChannels(kind))
                m_outputs.push_back({kind, channel});
    const double end = playback ? playback->duration() : 0;
    // The zoom is kept only if it lies within the new duration. A view of 2 to 5 s stays for a
    // duration of 8 s, but with 4 s it becomes 0 to 4. Without a playback both ends become 0, the
    // empty range the other methods test for.
    if (!(m_to > m_from) || m_to > end || m_from >= end) {
        m_from = 0;
        m_to = end;
    }
    m_cache = QImage();
    update();
}

void TPlayerPlot::setAxes(const std::vector<int> &axes)
{
    m_axes = axes;
    m_cache = QImage();
    update();
}

void TPlayerPlot::setTime(double t)
{
    if (t == m_time)
        return;
    m_time = t;
    update(); // the lanes stay cached: only the cursor moves
}

void TPlayerPlot::showAll()
{
    m_from = 0;
    m_to = m_playback ? m_playback->duration() : 0;
    m_cache = QImage();
    update();
}

// The left edge of the lanes leaves a column for their names, measured on a sample label in the
// widget's font. Painting, hovering and clicking all use it, so that they agree on where time
// begins.
double TPlayerPlot::plotLeft() const { return fontMetrics().horizontalAdvance(QStringLiteral("OC第15通道")) + 2 * Margin; }

// Does not clamp: a time outside the view gives an x outside the lanes, so callers test the range
// first. With the lanes from 80 to 480 and a view of 2 to 6 s, 3 s falls at 80 + 1/4 * 400 = 180.
double TPlayerPlot::xOf(double t) const
{
    const double left = plotLeft(), right = width() - Margin;
    return m_to > m_from ? left + (t - m_from) / (m_to - m_from) * (right - left) : left;
}

// The inverse of xOf, but held within the view: a point in the right margin gives m_to and one
// over the names gives m_from. Callers that must ignore the names compare x with plotLeft()
// themselves.
double TPlayerPlot::timeAt(double x) const
{
    const double left = plotLeft(), right = width() - Margin;
    if (!(m_to > m_from) || right <= left)
        return m_from;
    return std::clamp(m_from + (x - left) / (right - left) * (m_to - m_from), m_from, m_to);
}

// The order here, each axis's position and speed and then the outputs, is also the order of
// Samples::values and of the CSV columns. For an output the axis field holds its channel.
std::vector<TPlayerPlot::Lane> TPlayerPlot::lanes(QSize size) const
{
    std::vector<Lane> out;
    const double top = Margin + fontMetrics().height(); // the time's line at the top
    const double outputs = double(m_outputs.size()) * OutputLaneHeight;
    const double left = plotLeft(), right = size.width() - Margin;
    const int curves = int(m_axes.size()) * 2;
    // With a height of 400, a font height of 16 and two outputs, 400 - 22 - 44 - 6 = 328 is left.
    // Two axes make four curves of 82 each, drawn 78 high. With no room left, the curves'
    // rectangles get a negative height, and drawLanes passes them over.
    const double room = std::max(0.0, size.height() - top - outputs - Margin);
    const double each = curves > 0 ? room / curves : 0;
    double y = top;
    for (int axis : m_axes) {
        for (Lane::Kind kind : {Lane::Position, Lane::Speed}) {
            const QString unit = axisUnitText(m_machine, axis, kind == Lane::Position ? AxisQuantity::Position : AxisQuantity::Speed);
            out.push_back({kind, axis, OutputKind::Optic,
                           QStringLiteral("%1%2").arg(machine::axisName(m_machine, axis)).arg(kind == Lane::Position ? QStringLiteral("位置")
                                                                                          : QStringLiteral("速度"))
                               + QLatin1Char('\n') + unit,
                           QRectF(left, y + 2, right - left, each - 4)});
            y += each;
        }
    }
    for (const auto &[kind, channel] : m_outputs) {
        out.push_back({Lane::Output, channel, kind,
                       QStringLiteral("%1第%2通道").arg(kind == OutputKind::Optic ? QStringLiteral("光隔") : QStringLiteral("OC")).arg(channel),
                       QRectF(left, y + 3, right - left, OutputLaneHeight - 6)});
        y += OutputLaneHeight;
    }
    return out;
}

// Gives values[l][i] for lane l at times[i]. Without a playback both lists stay empty even if
// there are lanes, so readers must go by the number of times.
TPlayerPlot::Samples TPlayerPlot::sample(const std::vector<Lane> &ls, int columns, QSize size) const
{
    Samples s;
    if (!m_playback || columns <= 0)
        return s;
    (void)size;
    s.times.reserve(std::size_t(columns));
    // The first column is exactly m_from and the last m_to: five columns over 0 to 2 s give 0,
    // 0.5, 1, 1.5 and 2. The max keeps a single column from dividing by zero.
    for (int i = 0; i < columns; ++i)
        s.times.push_back(m_to > m_from ? m_from + (m_to - m_from) * i / std::max(1, columns - 1) : m_from);
    s.values.assign(ls.size(), std::vector<double>(std::size_t(columns), 0));
    for (std::size_t l = 0; l < ls.size(); ++l)
        for (int i = 0; i < columns; ++i) {
            const double t = s.times[std::size_t(i)];
            const Lane &lane = ls[l];
            double v = 0;
            if (lane.kind == Lane::Output) {
                v = m_playback->outputLevel(lane.output, lane.axis, t);
            } else {
                const AxisState a = m_playback->axis(lane.axis, t);
                v = lane.kind == Lane::Position ? a.position : a.speed;
            }
            s.values[l][std::size_t(i)] = v;
        }
    return s;
}

// Paints everything but the cursor, in widget coordinates, for the cache as well as for an export
// at another size.
void TPlayerPlot::drawLanes(QPainter &p, QSize size) const
{
    // A new QImage starts with undefined pixels, so the whole area is filled before anything is
    // drawn.
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // A painter on an image does not start with the widget's font, yet the layout is measured with
    // it.
    p.setFont(font());
    if (!m_playback || !(m_to > m_from)) {
        p.setPen(Qt::darkGray);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("程序的一遍不用时间。"));
        return;
    }
    const std::vector<Lane> ls = lanes(size);
    // At least two columns, since the x of a sample is found by dividing by their number less one.
    const int columns = std::max(2, int(size.width() - plotLeft() - Margin));
    const Samples s = sample(ls, columns, size);
    p.setPen(Qt::darkGray);
    p.drawText(QPointF(plotLeft(), Margin + fontMetrics().ascent()),
               QStringLiteral("%1 秒").arg(secondsText(m_from)));
    const QString end = QStringLiteral("%1 秒").arg(secondsText(m_to));
    p.drawText(QPointF(size.width() - Margin - fontMetrics().horizontalAdvance(end), Margin + fontMetrics().ascent()), end);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t l = 0; l < ls.size(); ++l) {
        const Lane &lane = ls[l];
        if (lane.rect.height() < 4)
            continue;
        p.setPen(kGridColour);
        p.setBrush(Qt::NoBrush);
        p.drawRect(lane.rect);
        p.setPen(Qt::black);
        p.drawText(QRectF(Margin, lane.rect.top(), plotLeft() - 2 * Margin, lane.rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, lane.name);
        const std::vector<double> &v = s.values[l];
        double low = 0, high = 1;
        if (lane.kind != Lane::Output) {
            const auto [mn, mx] = std::minmax_element(v.begin(), v.end());
            // Zero is always on the scale: values from 5 to 20 are drawn on 0 to 20. A lane that
            // is zero throughout gets 0 to 1, so that yOf does not divide by zero.
            low = std::min(0.0, *mn);
            high = std::max(0.0, *mx);
            if (high == low)
                high = low + 1;
            // The ends of the lane's scale.
            p.setPen(Qt::gray);
            p.drawText(lane.rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignTop,
                       axisQuantityText(m_machine, lane.axis, lane.kind == Lane::Position ? AxisQuantity::Position : AxisQuantity::Speed, high));
            p.drawText(lane.rect.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignBottom,
                       axisQuantityText(m_machine, lane.axis, lane.kind == Lane::Position ? AxisQuantity::Position : AxisQuantity::Speed, low));
        }
        // The result is a height above the lane's bottom. On a scale of -10 to 30 the value 0
        // gives 10/40, a quarter of the way up. An output's level is itself the fraction, and a
        // negative level is drawn at the bottom like 0.
        auto yOf = [&](double value) {
            const double f = lane.kind == Lane::Output ? (value < 0 ? 0 : value) : (value - low) / (high - low);
            return lane.rect.bottom() - f * lane.rect.height();
        };
        // Needed only when the scale runs to both sides of zero; otherwise zero is already an edge
        // of the lane.
        if (lane.kind != Lane::Output && low < 0 && high > 0) { // the zero line
            p.setPen(QPen(kGridColour, 1, Qt::DashLine));
            p.drawLine(QPointF(lane.rect.left(), yOf(0)), QPointF(lane.rect.right(), yOf(0)));
        }
        QPainterPath path;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const QPointF pt(lane.rect.left() + lane.rect.width() * double(i) / double(v.size() - 1), yOf(v[i]));
            if (i == 0)
                path.moveTo(pt);
            else if (lane.kind == Lane::Output) { // levels change as steps
                // Goes across at the old level to the new column and only then up or down, so a
                // change shows as a vertical edge and not as a slope.
                path.lineTo(QPointF(pt.x(), path.currentPosition().y()));
                path.lineTo(pt);
            } else
                path.lineTo(pt);
        }
        const QColor colour = lane.kind == Lane::Position ? kPositionColour
                              : lane.kind == Lane::Speed  ? kSpeedColour
                                                          : kLevelColour;
        p.setPen(QPen(colour, 1.5));
        p.drawPath(path);
    }
}

void TPlayerPlot::paintPlot(QPainter &p, QSize size) const
{
    drawLanes(p, size);
    if (!m_playback || !(m_to > m_from) || m_time < m_from || m_time > m_to)
        return;
    const double left = plotLeft(), right = size.width() - Margin;
    // Worked out from the given size, because xOf uses the widget's own width, which an export
    // need not share.
    const double x = left + (m_time - m_from) / (m_to - m_from) * (right - left);
    p.setPen(QPen(highlightColour(), 2));
    p.drawLine(QPointF(x, Margin + fontMetrics().height()), QPointF(x, size.height() - Margin));
}

void TPlayerPlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The lanes are drawn once per view; a frame of the playing draws the cursor.
    const qreal ratio = devicePixelRatioF();
    // A cleared cache has size 0 by 0 and so never matches a visible widget. Comparing in device
    // pixels also renews the picture when the window moves to a screen of another scale.
    if (m_cache.size() != size() * ratio) {
        m_cache = QImage(size() * ratio, QImage::Format_RGB32);
        // Lets drawLanes work in widget coordinates: at a ratio of 1.5, a widget of 400 by 300
        // fills an image of 600 by 450. The ratio must be set before the painter begins.
        m_cache.setDevicePixelRatio(ratio);
        QPainter q(&m_cache);
        drawLanes(q, size());
    }
    p.drawImage(QPointF(0, 0), m_cache);
    if (m_playback && m_to > m_from && m_time >= m_from && m_time <= m_to) {
        const double x = xOf(m_time);
        p.setPen(QPen(highlightColour(), 2));
        p.drawLine(QPointF(x, Margin + fontMetrics().height()), QPointF(x, height() - Margin));
    }
}

void TPlayerPlot::resizeEvent(QResizeEvent *event)
{
    m_cache = QImage();
    QWidget::resizeEvent(event);
}

// Zooms so that the time under the pointer stays under it.
void TPlayerPlot::wheelEvent(QWheelEvent *event)
{
    if (!m_playback || !(m_to > m_from))
        return;
    const double at = timeAt(event->position().x());
    // One notch of 120 forward shows 0.8 of the span, one back 1.25 times as much.
    const double factor = std::pow(0.8, event->angleDelta().y() / 120.0);
    const double end = m_playback->duration();
    // The lower limit is a millisecond, or the whole duration if that is shorter, which keeps it
    // from exceeding the upper one, as std::clamp requires.
    double span = std::clamp((m_to - m_from) * factor, std::min(end, 1e-3), end);
    // Keeps the pointer's share of the view. From 0 to 10 s with the pointer at 4 s, a notch gives
    // a span of 8 and a start of 4 - 4 * 8 / 10 = 0.8, and 4 s is still two fifths across. The
    // clamp below then moves the view back inside the program.
    double from = at - (at - m_from) * span / (m_to - m_from);
    from = std::clamp(from, 0.0, end - span);
    m_from = from;
    m_to = from + span;
    m_cache = QImage();
    update();
    event->accept();
}

// Only announces the time and leaves m_time alone; the cursor moves when setTime is called.
void TPlayerPlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_playback && m_to > m_from && event->position().x() >= plotLeft())
        emit timeClicked(timeAt(event->position().x()));
}

QString TPlayerPlot::hoverText(const QPointF &pos) const
{
    if (!m_playback || !(m_to > m_from) || pos.x() < plotLeft())
        return {};
    const double t = timeAt(pos.x());
    for (const Lane &lane : lanes(size())) {
        // Reaches 2 beyond the lane above and below, so that the strip between two curves still
        // belongs to one of them.
        if (!lane.rect.adjusted(0, -2, 0, 2).contains(pos))
            continue;
        const QString time = QStringLiteral("%1秒").arg(secondsText(t));
        if (lane.kind == Lane::Output)
            return QStringLiteral("%1 %2：%3").arg(time, lane.name, levelText(m_playback->outputLevel(lane.output, lane.axis, t)));
        // Both lanes of an axis give the same text, with position and speed together.
        const AxisState a = m_playback->axis(lane.axis, t);
        QString text = QStringLiteral("%1 第%2轴 位置%3 速度%4")
                           .arg(time)
                           .arg(lane.axis)
                           .arg(axisQuantityText(m_machine, lane.axis, AxisQuantity::Position, a.position),
                                axisQuantityText(m_machine, lane.axis, AxisQuantity::Speed, a.speed));
        // A negative row means that there is none to name. Rows count from 0 inside and from 1 in
        // the text.
        if (a.row >= 0)
            text += QStringLiteral("（第%1行）").arg(a.row + 1);
        return text;
    }
    return {};
}

bool TPlayerPlot::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = hoverText(help->pos());
        // Hides a tip still showing from a lane the pointer has since left.
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

// Samples at the widget's present width and zoom, so the number of lines and the times in the file
// follow what is on screen.
QByteArray TPlayerPlot::samplesCsv() const
{
    const std::vector<Lane> ls = lanes(size());
    const int columns = std::max(2, int(width() - plotLeft() - Margin));
    const Samples s = sample(ls, columns, size());
    QString text = QStringLiteral("时间(秒)");
    for (const Lane &lane : ls)
        text += QLatin1Char(',') + QString(lane.name).replace(QLatin1Char('\n'), QStringLiteral("(")) +
                (lane.kind == Lane::Output ? QString() : QStringLiteral(")"));
    text += QStringLiteral("\r\n");
    for (std::size_t i = 0; i < s.times.size(); ++i) {
        text += QString::number(s.times[i], 'f', 6);
        for (std::size_t l = 0; l < ls.size(); ++l) {
            const double v = s.values[l][i];
            text += QLatin1Char(',');
            // A negative level leaves the cell empty, which keeps it apart from a real 0.
            if (ls[l].kind == Lane::Output)
                text += v < 0 ? QString() : QString::number(int(v));
            else
                text += QString::number(axisQuantityValue(m_machine, ls[l].axis, ls[l].kind == Lane::Position ? AxisQuantity::Position
                                                                                                   : AxisQuantity::Speed, v),
                                        'f', 3);
        }
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Lanes too flat to be drawn are included, so the indexes match the order of lanes().
std::vector<QRectF> TPlayerPlot::laneRects() const
{
    std::vector<QRectF> out;
    for (const Lane &lane : lanes(size()))
        out.push_back(lane.rect);
    return out;
}
