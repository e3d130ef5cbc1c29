#pragma once

#include "core/analysis/Playback.h"
#include "core/pulses/Machine.h"

#include <QImage>
#include <QWidget>

#include <vector>

// Position and speed over time: per chosen axis a lane of its position and
// one of its speed (the profiles' ramps show), each output the pass sets
// as a level line, and a cursor at the player's time. The wheel zooms the
// time about the pointer, a click asks for its time (timeClicked), and
// hovering names the row that moves the axis there.
class TPlayerPlot : public QWidget
{
    Q_OBJECT

public:
    explicit TPlayerPlot(QWidget *parent);

    void setPlayback(const Playback *playback); // the lanes drawn afresh, the zoom kept where it fits
    // The axes' names and units (before setPlayback, which draws them).
    void setMachine(const Machine &machine) { m_machine = machine; }
    void setAxes(const std::vector<int> &axes);
    const std::vector<int> &axes() const { return m_axes; }
    void setTime(double t);
    // The part of the pass shown.
    double viewFrom() const { return m_from; }
    double viewTo() const { return m_to; }
    void showAll();

    // Where a time is drawn, and the time under a point; the text a hover
    // at a point shows (empty over no lane).
    double xOf(double t) const;
    double timeAt(double x) const;
    QString hoverText(const QPointF &pos) const;
    // Where each lane is drawn: per chosen axis its position and its speed, then each output.
    std::vector<QRectF> laneRects() const;

    // The picture as shown, drawn afresh at `size` (for export).
    void paintPlot(QPainter &p, QSize size) const;
    // The samples drawn, one per pixel column: time, then each chosen
    // axis's position and speed, then each output's level, as CSV (UTF-8
    // with a byte-order mark, CRLF).
    QByteArray samplesCsv() const;

    QSize sizeHint() const override { return {480, 360}; }

signals:
    void timeClicked(double t);

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Lane
    {
        enum Kind { Position, Speed, Output } kind;
        int axis = 0; // or the output's channel
        OutputKind output = OutputKind::Optic;
        QString name;
        QRectF rect;
    };
    struct Samples
    {
        std::vector<double> times;
        std::vector<std::vector<double>> values; // per lane
    };
    std::vector<Lane> lanes(QSize size) const;
    double plotLeft() const;
    Samples sample(const std::vector<Lane> &lanes, int width, QSize size) const;
    void drawLanes(QPainter &p, QSize size) const;

    const Playback *m_playback = nullptr;
    Machine m_machine;
    std::vector<int> m_axes;
    std::vector<std::pair<OutputKind, int>> m_outputs;
    double m_time = 0;
    double m_from = 0;
    double m_to = 0;
    QImage m_cache; // the lanes without the cursor
};
