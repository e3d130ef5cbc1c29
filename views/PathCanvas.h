#pragma once

#include "core/pulses/Machine.h"
#include "views/PathScene.h"

#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>

class PathTiles;

// Draws the moves of one interpolation group in the plane of its two axes,
// in pulses, axis 0 to the right and axis 1 upward. The wheel zooms about
// the pointer, dragging pans, and a click on a segment names its row. The
// path is drawn once per zoom level and program into tiles (see PathTiles),
// the current row's highlight over it.
class TPathCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit TPathCanvas(QWidget *parent);
    ~TPathCanvas() override;

    // `keepView`: the same plane again after a change; the view stays where
    // the user put it (until then it keeps fitting the window).
    void setSegments(std::vector<PathSegment> segments, int axisX, int axisY, bool keepView);
    void setScene(std::shared_ptr<const PathScene> scene, int axisX, int axisY, bool keepView);
    const std::vector<PathSegment> &segments() const { return m_scene->segments(); }

    // The row whose segments stand out (the grid's current row), or -1.
    void setHighlightRow(int row);
    int highlightRow() const { return m_highlightRow; }
    std::vector<int> highlightedSegments() const;

    // The segment drawn nearest to a point of the widget, within a few
    // pixels, or -1.
    int segmentAt(const QPointF &pos) const;
    // Where a point of the plane is drawn, at the widget's size.
    QPointF toScreen(double x, double y) const;

    // The machine the project describes: the axes' names and the scale bar
    // in their units where both have a scale.
    void setMachine(const Machine &machine);

    void fitToWindow();
    double scale() const { return m_scale; } // pixels per pulse

    // The picture as shown, drawn afresh at `size` (for export).
    void paintScene(QPainter &p, QSize size) const;
    // Its two parts: the path and the highlight, from a copy of what the
    // canvas shows now (so that it may be drawn on another thread while the
    // canvas changes), and over them, in the canvas's thread, the start, the
    // axes, the scale and the overlay.
    std::function<void(QPainter &p, QSize size)> sceneDrawing() const;
    void paintDecorations(QPainter &p, QSize size) const;

    // Whether what the screen shows is the whole picture: false while some
    // of it is still being drawn in the background.
    bool isDrawn() const;

    // The text shown on hover for a row (its number and description).
    void setRowDescriber(std::function<QString(int row)> describe) { m_describe = std::move(describe); }

    // Drawn over the path, on screen and in an export (the player's machine).
    using Overlay = std::function<void(QPainter &p, const PathMapping &m, QSize size)>;
    void setOverlay(Overlay overlay) { m_overlay = std::move(overlay); update(); }
    // What an empty picture says.
    void setEmptyText(const QString &text) { m_emptyText = text; update(); }

signals:
    void segmentClicked(int row);
    void pointerMoved(double x, double y); // in pulses

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PathMapping mapping(QSize size) const;
    QPointF toWorld(const QPointF &pos) const;
    void drawDecorations(QPainter &p, QSize size) const;
    bool drawUnitScale(QPainter &p, QSize size) const; // false: the bar stays in pulses
    // The tiles' level for the view as it is: a new one after a zoom, a new
    // program or a move by part of a pixel.
    QPoint levelOffset();
    QRect tilesOn(const QRect &screen, QPoint offset) const;

    std::shared_ptr<const PathScene> m_scene;
    PathTiles *m_tiles = nullptr;
    int m_axisX = 0;
    int m_axisY = 1;
    int m_highlightRow = -1;
    double m_scale = 1;
    double m_centreX = 0;
    double m_centreY = 0;
    bool m_userMoved = false;
    bool m_pressed = false;
    bool m_panning = false;
    QPointF m_pressPos;
    double m_pressCentreX = 0;
    double m_pressCentreY = 0;
    std::function<QString(int)> m_describe;
    Machine m_machine;
    Overlay m_overlay;
    QString m_emptyText = QStringLiteral("这里没有可以画出的插补移动。");
};
