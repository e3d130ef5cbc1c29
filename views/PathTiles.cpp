/*
 * Cuts the path picture of one zoom level into square tiles, hands out those that are ready and
 * draws the others either at once or on pool threads. Both layers share one hash, told apart by
 * the top bit of the key. A job works on copies and the shared scene, then posts its image back to
 * receive(), so the hashes are touched in the object's own thread alone. A new scene, level or row
 * raises a generation number and trips a cancel flag, which together keep late images out.
 */
#include "views/PathTiles.h"

#include <QPainter>
#include <QRunnable>
#include <QThread>
#include <cmath>

namespace {

// Tiles kept per layer before those far from the screen are forgotten:
// about 24 MB at one device pixel per pixel.
constexpr int KeptTiles = 384;

// Each generation gets a flag of its own: setting an old one back to false would revive the jobs
// that still hold it.
std::shared_ptr<std::atomic<bool>> freshFlag() { return std::make_shared<std::atomic<bool>>(false); }

bool isHighlight(quint64 key) { return key >> 63; }

// Shifting the upper half left by one drops the highlight bit and puts the sign of x on top; the
// shift back spreads it. For x = -1 the key holds 0x7fffffff, which becomes 0xfffffffe and then -1
// again.
QPoint indexOf(quint64 key)
{
    // 31 bits of x (sign-extended back), 32 of y.
    return QPoint(int(qint32(quint32(key >> 32) << 1) >> 1), int(qint32(quint32(key))));
}

} // namespace

PathTiles::PathTiles(QObject *parent)
    : QObject(parent), m_pathCancelled(freshFlag()), m_highlightCancelled(freshFlag())
{
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

PathTiles::~PathTiles()
{
    // No drawing may outlive the tiles it reports to.
    m_pathCancelled->store(true);
    m_highlightCancelled->store(true);
    // Jobs still queued are dropped; the wait is for those already running, which use `this` to
    // post their result.
    m_pool.clear();
    m_pool.waitForDone();
}

quint64 PathTiles::key(Layer layer, QPoint index)
{
    return (quint64(layer == Layer::Highlight) << 63) | (quint64(quint32(index.x()) & 0x7fffffffu) << 32)
         | quint64(quint32(index.y()));
}

void PathTiles::restart(std::shared_ptr<const PathScene> scene, const PathMapping &level, qreal pixelRatio)
{
    m_pathCancelled->store(true);
    m_highlightCancelled->store(true);
    m_pathCancelled = freshFlag();
    m_highlightCancelled = freshFlag();
    ++m_pathGeneration;
    ++m_highlightGeneration;
    // Keep the last picture that had something drawn as the stand-in.
    bool anyReady = false;
    for (const Entry &e : std::as_const(m_tiles))
        anyReady |= e.ready && !e.image.isNull();
    if (anyReady) {
        m_before = std::move(m_tiles);
        m_beforeLevel = m_level;
        for (auto it = m_before.begin(); it != m_before.end();)
            it = isHighlight(it.key()) || !it->ready ? m_before.erase(it) : std::next(it);
    }
    m_tiles.clear();
    m_scene = std::move(scene);
    m_level = level;
    m_pixelRatio = pixelRatio;
}

void PathTiles::setHighlightRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    m_highlightCancelled->store(true);
    m_highlightCancelled = freshFlag();
    ++m_highlightGeneration;
    for (auto it = m_tiles.begin(); it != m_tiles.end();)
        it = isHighlight(it.key()) ? m_tiles.erase(it) : std::next(it);
}

bool PathTiles::sameLevel(const PathScene *scene, double scale, qreal pixelRatio) const
{
    return m_scene.get() == scene && m_level.scale == scale && m_pixelRatio == pixelRatio;
}

QRectF PathTiles::areaOf(QPoint index) const
{
    return QRectF(index.x() * double(Size), index.y() * double(Size), Size, Size);
}

bool PathTiles::has(Layer layer, QPoint index) const
{
    const auto it = m_tiles.constFind(key(layer, index));
    return it != m_tiles.cend() && it->ready;
}

namespace {

// Draws one tile; runs in any thread.
QImage drawTile(const PathScene &scene, const PathMapping &level, QRectF area, PathScene::Layer layer, int row,
                qreal pixelRatio, const std::atomic<bool> *cancelled)
{
    QImage image(int(std::ceil(area.width() * pixelRatio)), int(std::ceil(area.height() * pixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(layer == PathScene::Layer::Path ? Qt::white : Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Moves the tile's corner to (0, 0): for tile (2, 1), which starts at (256, 128), level pixel
    // (300, 130) lands on (44, 2).
    const PathMapping tileMapping = level.shifted(-area.topLeft());
    const bool done = scene.draw(p, tileMapping, QRectF(QPointF(0, 0), area.size()), layer, row, cancelled);
    p.end();
    return done ? image : QImage();
}

} // namespace

// The returned pointer goes into m_tiles, so it holds only until the next call that adds or
// removes a tile.
const QImage *PathTiles::tile(Layer layer, QPoint index, std::size_t &budget)
{
    const quint64 k = key(layer, index);
    auto it = m_tiles.find(k);
    if (it != m_tiles.end() && it->ready)
        return it->image.isNull() ? nullptr : &it->image;
    if (!m_scene)
        return nullptr;
    const QRectF area = areaOf(index);
    // A tile readied in the background for a pan may be cheap enough to
    // draw now rather than show blank for a moment.
    // Counting what falls in a tile means a look at every move: for a large
    // path that is left to the background too.
    std::size_t cost = it != m_tiles.end() ? it->cost : Unknown;
    // With 500 things in the whole layer and a budget of 2000, 500 is taken as the tile's cost
    // without looking where they fall, and 1500 is left. A path larger than the budget stays
    // Unknown, the largest std::size_t, and so fails the comparison below.
    if (cost == Unknown) {
        const std::size_t all = m_scene->countAll(layer, m_row);
        if (all <= budget)
            cost = all;
        else if (layer == Layer::Highlight)
            cost = m_scene->countIn(m_level, area, layer, m_row);
    }
    // Remembered as ready with no image, so that has() holds and later calls neither count nor
    // draw.
    if (cost == 0 && layer == Layer::Highlight) {
        m_tiles.insert(k, Entry{true, QImage(), 0});
        return nullptr;
    }
    if (cost <= budget) {
        budget -= cost;
        // This may replace an entry whose job is still running; receive() then finds it ready and
        // drops the job's image.
        it = m_tiles.insert(k, Entry{true, drawTile(*m_scene, m_level, area, layer, m_row, m_pixelRatio, nullptr), 0});
        return &it->image;
    }
    if (it == m_tiles.end())
        request(layer, index, 1, cost);
    else
        it->cost = cost;
    return nullptr;
}

void PathTiles::prefetch(Layer layer, QPoint index)
{
    if (m_scene && !m_tiles.contains(key(layer, index)))
        request(layer, index, 0, Unknown);
}

void PathTiles::request(Layer layer, QPoint index, int priority, std::size_t cost)
{
    const quint64 k = key(layer, index);
    // The entry goes in before the job so that further calls see the tile as pending. The job
    // copies what it draws from, since the members may change while it waits.
    m_tiles.insert(k, Entry{false, QImage(), cost});
    const bool highlight = layer == Layer::Highlight;
    const quint64 generation = highlight ? m_highlightGeneration : m_pathGeneration;
    auto cancelled = highlight ? m_highlightCancelled : m_pathCancelled;
    auto job = QRunnable::create([this, scene = m_scene, level = m_level, area = areaOf(index), layer, row = m_row,
                                  ratio = m_pixelRatio, cancelled, k, generation] {
        if (cancelled->load())
            return;
        const QImage image = drawTile(*scene, level, area, layer, row, ratio, cancelled.get());
        if (!cancelled->load())
            QMetaObject::invokeMethod(this, [this, k, generation, image] { receive(k, generation, image); },
                                      Qt::QueuedConnection);
    });
    m_pool.start(job, priority);
}

void PathTiles::receive(quint64 k, quint64 generation, const QImage &image)
{
    const bool highlight = isHighlight(k);
    // The image may have been posted just before a restart or row change, too late for the flag to
    // stop it; its key could now name a tile of another picture.
    if (generation != (highlight ? m_highlightGeneration : m_pathGeneration))
        return;
    auto it = m_tiles.find(k);
    if (it == m_tiles.end() || it->ready || image.isNull())
        return;
    it->ready = true;
    it->image = image;
    const QPoint index = indexOf(k);
    emit arrived(areaOf(index).toAlignedRect());
}

void PathTiles::dropStandIn() { m_before.clear(); }

void PathTiles::trim(const QRect &keep)
{
    // The limit applies to each hash by itself, path and highlight tiles counted together. Pending
    // entries stay, or the same tile could be queued again while its job runs.
    for (Tiles *tiles : {&m_tiles, &m_before}) {
        if (tiles->size() <= KeptTiles)
            continue;
        for (auto it = tiles->begin(); it != tiles->end();) {
            const QPoint index = indexOf(it.key());
            it = keep.contains(index) || !it->ready ? std::next(it) : tiles->erase(it);
        }
    }
}

void PathTiles::drawStandIn(QPainter &p, const PathMapping &screen, const QRectF &target) const
{
    p.fillRect(target, Qt::white);
    if (m_before.isEmpty())
        return;
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    for (auto it = m_before.cbegin(); it != m_before.cend(); ++it) {
        const QPoint index = indexOf(it.key());
        const QRectF area = areaOf(index);
        // Goes from old pixels through the plane to new ones: after zooming from scale 1 to 2, a
        // tile of 128 pixels covers 256.
        const QPointF a = m_beforeLevel.toPlane(area.topLeft()), b = m_beforeLevel.toPlane(area.bottomRight());
        const QRectF shown = QRectF(screen.toPixel(a.x(), a.y()), screen.toPixel(b.x(), b.y())).normalized();
        if (shown.intersects(target))
            p.drawImage(shown, it->image);
    }
    p.restore();
}
