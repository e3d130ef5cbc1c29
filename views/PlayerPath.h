#pragma once

#include "core/analysis/Playback.h"
#include "views/PathScene.h"

#include <QImage>
#include <QWidget>

class QComboBox;
class QLabel;
class TPathCanvas;

// The machine on its path: the way two freely chosen axes go over one pass
// of the model (every motion, point-to-point ones too), drawn by the path
// preview's canvas and tiles; over it the way gone so far, stronger, and
// the machine at the player's time with its direction of travel.
class TPlayerPathView : public QWidget
{
    Q_OBJECT

public:
    explicit TPlayerPathView(QWidget *parent);

    void setPlayback(const Playback *playback); // the path worked out again
    // The same with its path of axisX and axisY worked out already (elsewhere).
    void setPicture(const Playback *playback, int axisX, int axisY, std::vector<PathSegment> path,
                    std::vector<double> ends, bool stopped);
    void setTime(double t);
    void setHighlightRow(int row);

    TPathCanvas *canvas() const { return pbx_Path; }
    int axisX() const;
    int axisY() const;
    void setAxes(int x, int y);
    // How many segments of the path are gone by the time shown.
    std::size_t segmentsGone() const;

    QComboBox *cbb_AxisX = nullptr;
    QComboBox *cbb_AxisY = nullptr;
    QLabel *lbl_PathNotice = nullptr;
    TPathCanvas *pbx_Path = nullptr;

signals:
    void rowClicked(int row);

private:
    void rebuild(bool keepView);
    void showPath(std::vector<PathSegment> path, bool stopped, bool keepView);
    void drawMachine(QPainter &p, const PathMapping &m, QSize size);

    const Playback *m_playback = nullptr;
    std::vector<double> m_ends; // each segment's end time
    double m_time = 0;
    // The way gone so far, drawn once per view and added to as time goes on.
    QImage m_gone;
    std::size_t m_goneCount = 0;
    PathMapping m_goneMapping;
};
