#pragma once

#include "core/analysis/ProgramWalk.h"
#include "core/analysis/Timing.h"
#include "views/PathPlanes.h"
#include "views/ViewWindowFrm.h"

#include <chrono>
#include <memory>

class PathPlanesWork;

class QCheckBox;
class QComboBox;
class QStackedWidget;
class TTimedPath;
class QLabel;
class QPushButton;
class ProgramTable;
class TPathCanvas;

// "路径预览": a window of its own beside the main window that draws, for
// each task and pair of axes the program's interpolation groups use, the
// path of their moves, and follows the table as it changes. It never writes the table:
// the grid's current row is highlighted, and clicking a segment makes its
// row the current row. Once it shows a picture, a change of the program is
// worked out in the background: the old picture stands until the new one
// arrives, and the editor answers meanwhile.
class TPathPreviewFrm : public TViewWindowFrm
{
    Q_OBJECT

public:
    // Loops are unrolled until this many segments are drawn.
    static constexpr std::size_t SegmentLimit = 100000;
    // ... or this many rows have been run (loops of rows without moves).
    static constexpr qint64 StepLimit = 20000000;

    TPathPreviewFrm(ProgramTable &table, QWidget *parent);

    // The window's name, also that of its menu entry and an export's first name.
    static QString title() { return QStringLiteral("路径预览"); }

    TPathCanvas *canvas() const { return pbx_Path; }

    // Writes the picture as shown, PNG or SVG by the file's suffix. On
    // failure any file already there is left as it was and `error` says why.
    // A large picture is drawn on a thread of its own, its progress shown
    // after `progressAfter`; cancelled, it writes nothing (`error` empty).
    bool exportPicture(const QString &path, QString *error) const;
    void setProgressAfter(std::chrono::milliseconds after) { m_progressAfter = after; }
    // What hovering over a row's segment shows: "第5行 " and its description.
    static QString describeRow(const ProgramTable &table, int row);

    QComboBox *cbb_Plane = nullptr;
    QPushButton *btn_Fit = nullptr;
    QPushButton *btn_ExportPng = nullptr;
    QPushButton *btn_ExportSvg = nullptr;
    TPathCanvas *pbx_Path = nullptr;
    QLabel *lbl_Notice = nullptr;
    QLabel *lbl_Pointer = nullptr;
    // By time: any two axes as the model moves them, the machine at the
    // player's time.
    QCheckBox *chk_Timed = nullptr;
    TTimedPath *pbx_Timed = nullptr;
    void setPlayerTime(double t);
    void setAssumptions(const TimingAssumptions &assumptions);

private:
    static PassOptions passOptions();
    void refresh() override;
    // The planes of a pass shown, on the same task and axes if still there.
    void showPlanes(PathPlanes planes);
    void showPlane(int index, bool keepView);
    void followCurrentRow(int row);
    void exportAs(const QString &caption, const QString &filter, const QString &suffix);
    QString planeTitle(const PathPlane &plane, const std::vector<TaskSpan> &tasks) const;

    PathPlanes m_planes;
    PathPlanesWork *m_work = nullptr;
    bool m_hasPicture = false; // of some program, to stand in for the next
    int m_shown = -1;
    quint64 m_shownKey = 0;
    QStackedWidget *m_pictures = nullptr; // the planes, or the path by time
    TimingAssumptions m_assumptions;
    bool m_planesWorking = false;
    void showWorking();
    std::chrono::milliseconds m_progressAfter{500};
};
