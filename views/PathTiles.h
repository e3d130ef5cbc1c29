#pragma once

#include "views/PathScene.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <memory>

// The path preview's picture at one zoom level, kept in square tiles so that
// a pan, a hover or a new current row only puts tiles already drawn on the
// screen. A tile that is cheap is drawn at once; the others are drawn in the
// background and arrive one after the other, while the picture of the zoom
// level before stands in for them. The highlight of the current row is a
// layer of its own over the path.
class PathTiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int Size = 128; // pixels on each side
    using Layer = PathScene::Layer;

    explicit PathTiles(QObject *parent);
    ~PathTiles() override;

    // A new picture: another program, zoom level or screen resolution. The
    // level's pixel (0, 0) is `level.anchorPx`; tile (i, j) covers the
    // pixels from (i, j) * Size. What was drawn before stays as a stand-in.
    void restart(std::shared_ptr<const PathScene> scene, const PathMapping &level, qreal pixelRatio);
    void setHighlightRow(int row);
    bool sameLevel(const PathScene *scene, double scale, qreal pixelRatio) const;
    const PathMapping &level() const { return m_level; }

    // A tile of a layer, drawn now if its cost fits in `budget` (which it
    // then lessens), else asked for in the background: null until it is
    // there, and for a highlight tile with nothing on it.
    const QImage *tile(Layer layer, QPoint index, std::size_t &budget);
    // Whether the tile is there (or known to be empty).
    bool has(Layer layer, QPoint index) const;
    // Asks for a tile in the background, after the ones on screen.
    void prefetch(Layer layer, QPoint index);
    // Forgets the tiles outside `keep` (tile indices) once there are many.
    void trim(const QRect &keep);

    // Paints what the picture before showed of the plane drawn at `target`
    // (pixels of `screen`), white where it showed nothing.
    void drawStandIn(QPainter &p, const PathMapping &screen, const QRectF &target) const;
    // The new picture is whole on screen: the old one is no longer needed.
    void dropStandIn();

signals:
    // A tile drawn in the background has arrived: its pixels of the level.
    void arrived(const QRect &levelPx);

private:
    struct Entry
    {
        bool ready = false;
        QImage image; // null for a highlight tile with nothing on it
        std::size_t cost = Unknown; // of one still being drawn
    };
    static constexpr std::size_t Unknown = std::size_t(-1);
    using Tiles = QHash<quint64, Entry>;

    static quint64 key(Layer layer, QPoint index);
    QRectF areaOf(QPoint index) const;
    void request(Layer layer, QPoint index, int priority, std::size_t cost);
    void receive(quint64 key, quint64 generation, const QImage &image);

    std::shared_ptr<const PathScene> m_scene;
    PathMapping m_level;
    qreal m_pixelRatio = 1;
    int m_row = -1;
    Tiles m_tiles;
    // The last picture with its tiles, standing in while the new one is drawn.
    Tiles m_before;
    PathMapping m_beforeLevel;
    // Each restart (and, for the highlight, each new row) starts a new
    // generation; a drawing of an older one is cancelled and thrown away.
    quint64 m_pathGeneration = 0;
    quint64 m_highlightGeneration = 0;
    std::shared_ptr<std::atomic<bool>> m_pathCancelled;
    std::shared_ptr<std::atomic<bool>> m_highlightCancelled;
    QThreadPool m_pool;
};
