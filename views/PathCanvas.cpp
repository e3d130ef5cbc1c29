/*
 * Shows one plane of a program's moves in a widget and lets the user zoom, pan and pick in it. The
 * view is a scale and a centre point, and mapping() turns them into the conversion between pulses
 * and pixels that painting, picking and the mouse handlers share. The handlers change the view and
 * ask for an update; the next paint then finds out through levelOffset() whether the cached tiles
 * still fit. Screen painting goes through those tiles, while paintScene() draws the scene directly
 * at whatever size it is given.
 */
#include "views/PathCanvas.h"

#include "views/PathTiles.h"
#include "views/ViewStyle.h"
#include "widgets/WindowParts.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr double PickPx = 6;   // how near a click must be to a segment
constexpr double FitMarginPx = 24;
// What a paint may draw itself before leaving the rest to the background:
// moves drawn, some 5 µs each, so that a frame stays within some 8 ms.
constexpr std::size_t DrawNowBudget = 1500;
// How far the view may move from where its zoom level started before the
// tiles start over, so that their pixel numbers stay small.
constexpr double LevelReachPx = 1e6;

const QColor kStartColour(0, 150, 60);

} // namespace

TPathCanvas::TPathCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbx_Path"));
    // Without tracking, moves arrive only while a button is held, and neither pointerMoved nor the
    // row's tooltip would work on hover.
    setMouseTracking(true);
    setMinimumSize(240, 180);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // An empty scene from the start, because the code reads m_scene without a null check. A scene
    // given to setScene must not be null either.
    m_scene = std::make_shared<const PathScene>(std::vector<PathSegment>{});
    m_tiles = new PathTiles(this);
    connect(m_tiles, &PathTiles::arrived, this, [this](const QRect &) { update(); });
}

TPathCanvas::~TPathCanvas() = default;

void TPathCanvas::setSegments(std::vector<PathSegment> segments, int axisX, int axisY, bool keepView)
{
    setScene(std::make_shared<const PathScene>(std::move(segments)), axisX, axisY, keepView);
}

// Fits the new scene unless the user has moved the view and keepView is set. The tiles are not
// told here: the next paint compares their level with the new scene and starts them over.
void TPathCanvas::setScene(std::shared_ptr<const PathScene> scene, int axisX, int axisY, bool keepView)
{
    m_scene = std::move(scene);
    m_axisX = axisX;
    m_axisY = axisY;
    if (!keepView)
        m_userMoved = false;
    if (!m_userMoved)
        fitToWindow();
    update();
}

// The tiles are given the row as well, since they hold the highlight as a layer of its own. An
// unchanged row returns early and costs no repaint.
void TPathCanvas::setHighlightRow(int row)
{
    if (row == m_highlightRow)
        return;
    m_highlightRow = row;
    m_tiles->setHighlightRow(row);
    update();
}

std::vector<int> TPathCanvas::highlightedSegments() const
{
    std::vector<int> out;
    const std::vector<PathSegment> &all = m_scene->segments();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].row == m_highlightRow)
            out.push_back(int(i));
    return out;
}

void TPathCanvas::fitToWindow()
{
    m_userMoved = false;
    // At least one pixel, so that a window smaller than its margins does not give a zero or
    // negative scale.
    const double w = std::max(1.0, width() - 2 * FitMarginPx);
    const double h = std::max(1.0, height() - 2 * FitMarginPx);
    const QRectF &extent = m_scene->extent();
    if (m_scene->segments().empty()) {
        m_scale = 1;
        m_centreX = m_centreY = 0;
    } else {
        const double bw = extent.width(), bh = extent.height();
        // A path of a single point has no size to fit. A straight line along one axis has only
        // one, and HUGE_VAL for the flat side leaves the choice to the other.
        if (bw <= 0 && bh <= 0)
            m_scale = 1;
        else
            m_scale = std::min(bw > 0 ? w / bw : HUGE_VAL, bh > 0 ? h / bh : HUGE_VAL);
        m_centreX = extent.center().x();
        m_centreY = extent.center().y();
    }
    update();
}

// The centre of the view falls in the middle of `size`, and the scale does not depend on it. A
// larger export therefore shows more of the plane, not a larger picture.
PathMapping TPathCanvas::mapping(QSize size) const
{
    return PathMapping{m_scale, m_centreX, m_centreY, QPointF(size.width() / 2.0, size.height() / 2.0)};
}

QPointF TPathCanvas::toScreen(double x, double y) const { return mapping(size()).toPixel(x, y); }

QPointF TPathCanvas::toWorld(const QPointF &pos) const { return mapping(size()).toPlane(pos); }

int TPathCanvas::segmentAt(const QPointF &pos) const { return m_scene->segmentAt(mapping(size()), pos, PickPx); }

// Returns how far the level's pixels are shifted on screen, starting a new level first if the
// present one no longer fits. A pan of 30 pixels to the right since the level began gives (30, 0),
// and its tiles are reused as they are; a shift of 30.5 cannot be met by whole pixels and starts
// over.
QPoint TPathCanvas::levelOffset()
{
    // Where the level's pixel (0, 0) is on screen: a whole number of pixels
    // as long as the view only moved by pans of whole pixels.
    const qreal ratio = devicePixelRatioF();
    const auto offsetFrom = [this](const PathMapping &level) {
        return mapping(size()).toPixel(level.anchorX, level.anchorY) - level.anchorPx;
    };
    if (m_tiles->sameLevel(m_scene.get(), m_scale, ratio)) {
        const QPointF offset = offsetFrom(m_tiles->level());
        const QPoint whole = offset.toPoint();
        // The tolerance takes up the rounding of the floating-point centre, which would otherwise
        // discard good tiles after a whole-pixel pan.
        if (std::fabs(offset.x() - whole.x()) < 1e-3 && std::fabs(offset.y() - whole.y()) < 1e-3
            && std::fabs(offset.x()) < LevelReachPx && std::fabs(offset.y()) < LevelReachPx)
            return whole;
    }
    // The level starts as the screen is now, its tiles from the screen's corner.
    m_tiles->restart(m_scene, mapping(size()), ratio);
    // The new level gets the current row before paintEvent asks for its first tile.
    m_tiles->setHighlightRow(m_highlightRow);
    return offsetFrom(m_tiles->level()).toPoint();
}

// Gives the tiles that touch a screen rectangle, as indices with both ends included, hence the
// loops with <=.
QRect TPathCanvas::tilesOn(const QRect &screen, QPoint offset) const
{
    const QRect level = screen.translated(-offset);
    // Rounds down, where integer division would round towards zero: level pixel -1 belongs to tile
    // -1, not to tile 0.
    const auto first = [](int px) { return int(std::floor(px / double(PathTiles::Size))); };
    return QRect(QPoint(first(level.left()), first(level.top())),
                 QPoint(first(level.right()), first(level.bottom())));
}

void TPathCanvas::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // With no segments there is no first move for drawDecorations to read, so the empty picture is
    // painted here without the tiles.
    if (m_scene->segments().empty()) {
        paintScene(p, size());
        return;
    }
    const QPoint offset = levelOffset();
    const QRect shown = tilesOn(event->rect(), offset);
    const PathMapping screen = mapping(size());
    std::size_t budget = DrawNowBudget;
    bool whole = true;
    for (PathTiles::Layer layer : {PathTiles::Layer::Path, PathTiles::Layer::Highlight})
        for (int j = shown.top(); j <= shown.bottom(); ++j)
            for (int i = shown.left(); i <= shown.right(); ++i) {
                // Tile (2, -1) with an offset of (30, 0) goes to x = 2 * Size + 30 and y = -Size.
                const QPoint at = QPoint(i, j) * PathTiles::Size + offset;
                const QImage *image = m_tiles->tile(layer, QPoint(i, j), budget);
                if (image)
                    p.drawImage(at, *image);
                else if (layer == PathTiles::Layer::Path)
                    m_tiles->drawStandIn(p, screen, QRectF(at, QSizeF(PathTiles::Size, PathTiles::Size)));
                whole &= m_tiles->has(layer, QPoint(i, j));
            }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Drawn anew in each paint and not kept in tiles: the axes and the scale stay in their corners
    // while the tiles move with a pan.
    drawDecorations(p, size());
    if (m_overlay)
        m_overlay(p, screen, size());

    const QRect all = tilesOn(rect(), offset);
    // A paint of only part of the widget has checked only the tiles there, so `whole` counts only
    // when the painted tiles include all those on screen.
    if (whole && shown.contains(all)) {
        // All of it is on screen: ready the tiles around it for a pan.
        m_tiles->dropStandIn();
        const QRect around = all.adjusted(-1, -1, 1, 1);
        for (PathTiles::Layer layer : {PathTiles::Layer::Path, PathTiles::Layer::Highlight})
            for (int j = around.top(); j <= around.bottom(); ++j)
                for (int i = around.left(); i <= around.right(); ++i)
                    m_tiles->prefetch(layer, QPoint(i, j));
    }
    // This area reaches one tile further than the ring prefetched above, so those tiles lie inside
    // it.
    m_tiles->trim(all.adjusted(-2, -2, 2, 2));
}

// Works out the offset itself because levelOffset() may restart the tiles, which a mere question
// must not do. If scene, scale or pixel ratio differ from the tiles' level, the next paint will
// need a new one, and the answer is false.
bool TPathCanvas::isDrawn() const
{
    if (m_scene->segments().empty())
        return true;
    if (!m_tiles->sameLevel(m_scene.get(), m_scale, devicePixelRatioF()))
        return false;
    const QPoint offset =
        (mapping(size()).toPixel(m_tiles->level().anchorX, m_tiles->level().anchorY) - m_tiles->level().anchorPx)
            .toPoint();
    const QRect all = tilesOn(rect(), offset);
    for (PathTiles::Layer layer : {PathTiles::Layer::Path, PathTiles::Layer::Highlight})
        for (int j = all.top(); j <= all.bottom(); ++j)
            for (int i = all.left(); i <= all.right(); ++i)
                if (!m_tiles->has(layer, QPoint(i, j)))
                    return false;
    return true;
}

void TPathCanvas::paintScene(QPainter &p, QSize size) const
{
    sceneDrawing()(p, size);
    paintDecorations(p, size);
}

std::function<void(QPainter &, QSize)> TPathCanvas::sceneDrawing() const
{
    // Everything is captured by value and `this` is not. The shared pointer keeps the scene alive
    // even if setScene replaces it before the drawing is done.
    return [scene = m_scene, scale = m_scale, x = m_centreX, y = m_centreY, row = m_highlightRow](QPainter &p,
                                                                                                 QSize size) {
        p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        p.setRenderHint(QPainter::Antialiasing, true);
        if (scene->segments().empty())
            return;
        const PathMapping m{scale, x, y, QPointF(size.width() / 2.0, size.height() / 2.0)};
        const QRectF area(QPointF(0, 0), QSizeF(size));
        scene->draw(p, m, area, PathScene::Layer::Path, row);
        scene->draw(p, m, area, PathScene::Layer::Highlight, row);
    };
}

void TPathCanvas::paintDecorations(QPainter &p, QSize size) const
{
    // The painter may belong to an image and not to the widget, so it is given the widget's font.
    p.setFont(font());
    if (m_scene->segments().empty()) {
        p.setPen(Qt::darkGray);
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, m_emptyText);
        return;
    }
    drawDecorations(p, size);
    if (m_overlay)
        m_overlay(p, mapping(size), size);
}

// Needs at least one segment, since it reads the first; both callers deal with the empty scene
// before they get here. The mapping is made for `size`, so the marks also fit an export.
void TPathCanvas::drawDecorations(QPainter &p, QSize size) const
{
    // The start of the group's first move.
    const PathSegment &first = m_scene->segments().front();
    const QPointF start = mapping(size).toPixel(double(first.start.x), double(first.start.y));
    p.setPen(QPen(kStartColour, 1.5));
    p.setBrush(kStartColour);
    p.drawEllipse(start, 4.5, 4.5);
    p.drawText(start + QPointF(7, -7), QStringLiteral("起点"));
    p.setBrush(Qt::NoBrush);

    // Which axis runs which way, in the lower left corner.
    const QFontMetrics fm(p.font());
    const QPointF corner(14, size.height() - 14);
    p.setPen(QPen(Qt::black, 1.2));
    const QPointF right = corner + QPointF(44, 0), up = corner + QPointF(0, -44);
    p.drawLine(corner, right);
    p.drawLine(corner, up);
    p.drawLine(right, right + QPointF(-5, -3));
    p.drawLine(right, right + QPointF(-5, 3));
    p.drawLine(up, up + QPointF(-3, 5));
    p.drawLine(up, up + QPointF(3, 5));
    p.drawText(right + QPointF(4, fm.ascent() / 2.0 - 1), machine::axisName(m_machine, m_axisX));
    p.drawText(up + QPointF(-8, -5), machine::axisName(m_machine, m_axisY));

    // The bar in pulses is the fallback for axes without a usable scale in units.
    if (drawUnitScale(p, size))
        return;
    // A scale bar of a round number of pulses, about 100 pixels long.
    const double target = 100 / m_scale;
    // At 0.03 pixels per pulse the target is 3333 pulses and the decade 1000; 2000 still fits and
    // 5000 does not, so the bar is 2000 pulses or 60 pixels long. The factor 10 matters only if
    // rounding put the decade one power too low.
    const double decade = std::pow(10.0, std::floor(std::log10(target)));
    double pulses = decade;
    for (double f : {2.0, 5.0, 10.0})
        if (decade * f <= target)
            pulses = decade * f;
    // No bar for less than one pulse, which is what a scale above 100 pixels per pulse would ask
    // for.
    if (pulses >= 1 && std::isfinite(pulses)) {
        const double px = pulses * m_scale;
        const QPointF end(size.width() - 14, size.height() - 14);
        const QPointF begin = end - QPointF(px, 0);
        p.drawLine(begin, end);
        p.drawLine(begin, begin + QPointF(0, -5));
        p.drawLine(end, end + QPointF(0, -5));
        const QString label = QStringLiteral("%1 脉冲").arg(QString::number(pulses, 'g', 12));
        p.drawText(QPointF(end.x() - fm.horizontalAdvance(label), end.y() - 8), label);
    }
}

void TPathCanvas::setMachine(const Machine &machine)
{
    if (machine == m_machine)
        return;
    m_machine = machine;
    update();
}

namespace {

// A round length (1, 2 or 5 times a power of ten) up to TARGET.
double roundLength(double target)
{
    // For 37 the decade is 10, 20 fits and 50 does not, so the result is 20. A target of zero
    // gives zero, and a negative one gives NaN; drawUnitScale tests for both before it draws.
    const double decade = std::pow(10.0, std::floor(std::log10(target)));
    double length = decade;
    for (double f : {2.0, 5.0, 10.0})
        if (decade * f <= target)
            length = decade * f;
    return length;
}

} // namespace

// Returns false only before it has drawn anything, so the caller can then draw its bar in pulses
// in the same corner.
bool TPathCanvas::drawUnitScale(QPainter &p, QSize size) const
{
    const std::optional<Extended> perX = machine::pulsesPerUnit(m_machine, m_axisX);
    const std::optional<Extended> perY = machine::pulsesPerUnit(m_machine, m_axisY);
    if (!perX || !perY)
        return false;
    const QFontMetrics fm(p.font());
    const QPointF end(size.width() - 14, size.height() - 14);
    // Across, a round length of the horizontal axis's unit, about 100 pixels.
    const double unitsX = roundLength(100 / (m_scale * double(*perX)));
    // With 1000 pulses per unit and 0.03 pixels per pulse, a unit is 30 pixels; about 3.3 of them
    // make 100, so the bar shows 2 units in 60 pixels.
    const double px = unitsX * double(*perX) * m_scale;
    if (!std::isfinite(px) || px <= 0)
        return false;
    const QString labelX = QString::number(unitsX, 'g', 12)
        + QLatin1Char(' ') + machine::unitText(m_machine.axes[std::size_t(m_axisX)].unit);
    const QPointF begin = end - QPointF(px, 0);
    p.drawLine(begin, end);
    p.drawLine(begin, begin + QPointF(0, -5));
    p.drawLine(end, end + QPointF(0, -5));
    // One m_scale serves both directions, so with equal pulses per unit and the same unit a single
    // bar measures both axes.
    const bool sameScale = *perX == *perY && m_machine.axes[std::size_t(m_axisX)].unit == m_machine.axes[std::size_t(m_axisY)].unit;
    p.drawText(QPointF(end.x() - fm.horizontalAdvance(labelX), end.y() - 8), labelX);
    if (sameScale)
        return true;
    // Upward, the vertical axis's own: the two differ.
    const double unitsY = roundLength(100 / (m_scale * double(*perY)));
    const double py = unitsY * double(*perY) * m_scale;
    // Still true: the horizontal bar is already drawn, and one in pulses would land on top of it.
    if (!std::isfinite(py) || py <= 0)
        return true;
    const QPointF top = begin - QPointF(0, py);
    p.drawLine(begin, top);
    p.drawLine(top, top + QPointF(5, 0));
    const QString labelY = QString::number(unitsY, 'g', 12)
        + QLatin1Char(' ') + machine::unitText(m_machine.axes[std::size_t(m_axisY)].unit);
    p.drawText(top + QPointF(-fm.horizontalAdvance(labelY) - 4, fm.ascent() / 2.0), labelY);
    return true;
}

void TPathCanvas::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120, which zooms by 1.25. Finer devices send less and zoom by a
    // fraction of a step.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    const QPointF pos = event->position();
    // Must be taken before m_scale changes, because toWorld uses it.
    const QPointF fixed = toWorld(pos);
    m_scale = std::clamp(m_scale * std::pow(1.25, steps), 1e-12, 1e4);
    // Solves for the centre that keeps `fixed` under the pointer. In a widget 400 wide with centre
    // 0 and scale 1, the pointer at x = 300 is on 100; at scale 1.25 the centre becomes 100 - 100
    // / 1.25 = 20. The sign for y is reversed because axis 1 points up and pixels count down.
    m_centreX = fixed.x() - (pos.x() - width() / 2.0) / m_scale;
    m_centreY = fixed.y() + (pos.y() - height() / 2.0) / m_scale;
    m_userMoved = true;
    update();
    event->accept();
}

void TPathCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_panning = false;
    m_pressPos = event->position();
    // A pan is reckoned from the centre at the press, not from move to move, so rounding does not
    // add up along the way.
    m_pressCentreX = m_centreX;
    m_pressCentreY = m_centreY;
}

void TPathCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    const QPointF w = toWorld(pos);
    emit pointerMoved(w.x(), w.y());
    if (m_pressed) {
        const QPointF moved = pos - m_pressPos;
        // Up to 4 pixels of movement still count as a click, so an unsteady hand does not turn a
        // pick into a pan.
        if (!m_panning && moved.manhattanLength() > 4) {
            m_panning = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (m_panning) {
            // Dragging 50 pixels to the right at 0.5 pixels per pulse moves the centre 100 pulses
            // to the left, and the picture follows the pointer.
            m_centreX = m_pressCentreX - moved.x() / m_scale;
            m_centreY = m_pressCentreY + moved.y() / m_scale;
            m_userMoved = true;
            update();
        }
        return;
    }
    const int hit = segmentAt(pos);
    if (hit >= 0 && m_describe)
        QToolTip::showText(event->globalPosition().toPoint(),
                           plainToolTip(m_describe(segments()[std::size_t(hit)].row)), this);
    else
        QToolTip::hideText();
}

void TPathCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    // The end of a pan is not a click, even when a segment lies under the pointer.
    if (m_panning) {
        m_panning = false;
        unsetCursor();
        return;
    }
    const int hit = segmentAt(event->position());
    if (hit >= 0)
        emit segmentClicked(segments()[std::size_t(hit)].row);
}

void TPathCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Once the user has moved the view, a resize keeps scale and centre, and the same point stays
    // in the middle of the window.
    if (!m_userMoved)
        fitToWindow();
}
