/*
 * Shows a program's moves as pictures: one task and pair of axes at a time, or any two axes by
 * time, on two pages of one stack. refresh() gets new planes in the background through m_work or
 * at once, and both ways end in showPlanes(), which fills cbb_Plane and has showPlane() set the
 * canvas. m_shown is an index into m_planes.planes, -1 for none, and holds only for that list;
 * m_shownKey finds the plane again in the next one. A click sets the table's current row, and
 * followCurrentRow() answers a change of that row.
 */
#include "views/PathPreviewFrm.h"

#include "core/analysis/CheckFindings.h"
#include "core/files/SafeSave.h"
#include "core/table/ProgramTable.h"
#include "views/PathCanvas.h"
#include "views/PathPlanesWork.h"
#include "views/PathScene.h"
#include "views/PictureExport.h"
#include "views/TimedPath.h"
#include "views/ProgramCheckFrm.h"
#include "views/TableFollower.h"
#include "widgets/Accessible.h"
#include "widgets/ErrorBox.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QVBoxLayout>

namespace {

// The pointer's place in pulses and in the axes' units: "X = 6400 脉冲 = 10.000 mm，…".
QString pointerText(const Machine &m, int axisX, double x, int axisY, double y)
{
    // Rounded before it is formatted, so pulses and units speak of the same whole pulse. All four
    // texts go into one arg() call, so a "%1" inside an axis name is not itself replaced.
    return QStringLiteral("%1 = %2，%3 = %4")
        .arg(machine::axisName(m, axisX), machine::format(m, axisX, double(qRound64(x)), machine::Quantity::Position, machine::Shown::Both),
             machine::axisName(m, axisY), machine::format(m, axisY, double(qRound64(y)), machine::Quantity::Position, machine::Shown::Both));
}

} // namespace

TPathPreviewFrm::TPathPreviewFrm(ProgramTable &table, QWidget *parent)
    : TViewWindowFrm(table, parent, QStringLiteral("PathPreviewFrm"), title())
{
    cbb_Plane = new QComboBox(this);
    cbb_Plane->setObjectName(QStringLiteral("cbb_Plane"));
    cbb_Plane->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setSpokenName(cbb_Plane, QStringLiteral("显示的任务和轴"));
    btn_Fit = new QPushButton(QStringLiteral("适应窗口 (Home)"), this);
    btn_Fit->setObjectName(QStringLiteral("btn_Fit"));
    btn_ExportPng = new QPushButton(QStringLiteral("导出PNG…"), this);
    btn_ExportPng->setObjectName(QStringLiteral("btn_ExportPng"));
    btn_ExportSvg = new QPushButton(QStringLiteral("导出SVG…"), this);
    btn_ExportSvg->setObjectName(QStringLiteral("btn_ExportSvg"));
    for (QPushButton *b : {btn_Fit, btn_ExportPng, btn_ExportSvg})
        b->setAutoDefault(false);

    pbx_Path = new TPathCanvas(this);
    pbx_Path->setRowDescriber([this](int row) { return describeRow(m_table, row); });
    setSpokenName(pbx_Path, QStringLiteral("路径图"));
    lbl_Pointer = new QLabel(this);
    lbl_Pointer->setObjectName(QStringLiteral("lbl_Pointer"));
    lbl_Notice = new QLabel(this);
    lbl_Notice->setObjectName(QStringLiteral("lbl_Notice"));
    lbl_Notice->setWordWrap(true);

    chk_Timed = new QCheckBox(QStringLiteral("按时间（任意两轴）"), this);
    chk_Timed->setObjectName(QStringLiteral("chk_Timed"));
    chk_Timed->setToolTip(QStringLiteral("按运行时间的模型画出任意两个轴随时间走过的路径，所有移动都画出"));
    pbx_Timed = new TTimedPath(this);
    pbx_Timed->canvas()->setRowDescriber([this](int row) { return describeRow(m_table, row); });
    // The order of adding counts: the handler of chk_Timed picks page 0 for the planes and page 1
    // for the path by time.
    m_pictures = new QStackedWidget(this);
    m_pictures->addWidget(pbx_Path);
    m_pictures->addWidget(pbx_Timed);
    connect(chk_Timed, &QCheckBox::toggled, this, [this](bool timed) {
        m_pictures->setCurrentIndex(timed ? 1 : 0);
        cbb_Plane->setEnabled(!timed);
        lbl_Notice->setVisible(!timed); // of the planes: what they leave out
        // refresh() and setAssumptions() pass over the path by time while it is hidden, so it has
        // to catch up here.
        if (timed)
            pbx_Timed->refresh(m_table, m_assumptions);
    });
    connect(pbx_Timed, &TTimedPath::workingChanged, this, &TPathPreviewFrm::showWorking);
    connect(pbx_Timed, &TPlayerPathView::rowClicked, this, [this](int row) {
        // Checked against the table as it is at the click. Rows count from 0, so in a table of 10
        // rows a click on row 10 does nothing.
        if (row < m_table.RecordCount())
            m_table.setCurrent(row);
    });

    auto *bar = new QHBoxLayout;
    bar->addWidget(chk_Timed);
    bar->addWidget(cbb_Plane, 1);
    bar->addWidget(btn_Fit);
    bar->addWidget(btn_ExportPng);
    bar->addWidget(btn_ExportSvg);
    auto *column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(m_pictures, 1);
    column->addWidget(lbl_Pointer);
    column->addWidget(lbl_Notice);
    resize(760, 600);

    auto *fit = new QAction(QStringLiteral("适应窗口"), this);
    fit->setObjectName(QStringLiteral("act_Fit"));
    fit->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_F)});
    // A QAction's shortcuts work only once it has been added to a widget.
    addAction(fit);
    connect(fit, &QAction::triggered, pbx_Path, &TPathCanvas::fitToWindow);
    connect(btn_Fit, &QPushButton::clicked, pbx_Path, &TPathCanvas::fitToWindow);
    connect(btn_Fit, &QPushButton::clicked, pbx_Timed->canvas(), &TPathCanvas::fitToWindow);
    connect(btn_ExportPng, &QPushButton::clicked, this, [this] {
        exportAs(QStringLiteral("导出PNG"), QStringLiteral("PNG 图片 (*.png)"), QStringLiteral(".png"));
    });
    connect(btn_ExportSvg, &QPushButton::clicked, this, [this] {
        exportAs(QStringLiteral("导出SVG"), QStringLiteral("SVG 图形 (*.svg)"), QStringLiteral(".svg"));
    });
    // activated() comes only from the user's choice. currentIndexChanged() would also answer the
    // clear(), addItem() and setCurrentIndex() calls below, and so call showPlane() in the middle
    // of a refill.
    connect(cbb_Plane, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { showPlane(index, false); });
    connect(pbx_Path, &TPathCanvas::segmentClicked, this, [this](int row) { m_table.setCurrent(row); });
    connect(pbx_Path, &TPathCanvas::pointerMoved, this, [this](double x, double y) {
        // Without a plane there are no axes to name, and -1 is no index.
        if (m_shown < 0)
            return;
        const PathPlane &p = m_planes.planes[std::size_t(m_shown)];
        if (!m_table.machine().isEmpty()) {
            lbl_Pointer->setText(pointerText(m_table.machine(), p.axisX, x, p.axisY, y));
            return;
        }
        // Without a machine's description the axes go by number and the place by whole pulses:
        // 1234.6 reads 1235.
        lbl_Pointer->setText(QStringLiteral("第%1轴 = %2，第%3轴 = %4")
                                 .arg(p.axisX)
                                 .arg(qRound64(x))
                                 .arg(p.axisY)
                                 .arg(qRound64(y)));
    });

    connect(m_follower, &TableFollower::currentRowChanged, this, &TPathPreviewFrm::followCurrentRow);

    // refresh() uses m_work unchecked, so it must not run before this line.
    m_work = new PathPlanesWork(this);
    connect(m_work, &PathPlanesWork::ended, this, [this] {
        // Also reached when the work failed and no done() follows: the working sign goes out and
        // the old picture stays.
        m_planesWorking = false;
        showWorking();
    });
    // The planes are moved out of the shared object, not copied, so a further slot on done() could
    // not count on finding them.
    connect(m_work, &PathPlanesWork::done, this,
            [this](const std::shared_ptr<PathPlanes> &planes) { showPlanes(std::move(*planes)); });
}

// An entry of cbb_Plane, and through currentText() also the caption of an export. Axes 1 and 2
// with 120 segments end in "第1轴与第2轴（…），120段", the groups joined by "、".
QString TPathPreviewFrm::planeTitle(const PathPlane &plane, const std::vector<TaskSpan> &tasks) const
{
    const QString where = taskName(tasks, plane.task);
    QStringList groups;
    for (const auto &g : plane.groups)
        groups << groupName(g.first, g.second);
    return QStringLiteral("%1：第%2轴与第%3轴（%4），%5段")
        .arg(where)
        .arg(plane.axisX)
        .arg(plane.axisY)
        .arg(groups.join(QStringLiteral("、")))
        .arg(plane.segments.size());
}

QString TPathPreviewFrm::describeRow(const ProgramTable &table, int row)
{
    // A picture may be older than the table while the next is worked out, so a row it names may be
    // gone by now.
    if (row < 0 || row >= table.RecordCount())
        return QString();
    return QStringLiteral("第%1行 %2").arg(row + 1).arg(table.row(row).CmdCaption);
}

// Shared by both ways through refresh(), so a program is cut off at the same limits in either.
PassOptions TPathPreviewFrm::passOptions()
{
    PassOptions options;
    options.collectSegments = true;
    options.segmentLimit = SegmentLimit;
    options.stepLimit = StepLimit;
    return options;
}

void TPathPreviewFrm::showWorking()
{
    // The two works end independently; the sign stays on until neither runs.
    m_follower->setWorking(m_planesWorking || pbx_Timed->isWorking());
}

void TPathPreviewFrm::setAssumptions(const TimingAssumptions &assumptions)
{
    // Kept even while the path by time is hidden, as ticking chk_Timed reads it from here.
    m_assumptions = assumptions;
    if (chk_Timed->isChecked())
        pbx_Timed->refresh(m_table, m_assumptions);
}

void TPathPreviewFrm::setPlayerTime(double t) { pbx_Timed->setTime(t); }

void TPathPreviewFrm::refresh()
{
    if (chk_Timed->isChecked())
        pbx_Timed->refresh(m_table, m_assumptions);
    if (isVisible() && m_hasPicture) {
        // The pass reads a copy of the rows, which the editor may go on
        // changing meanwhile; a later change starts again from its own copy.
        m_planesWorking = true;
        showWorking();
        // Key and row are those of this moment. showPlanes() reads both again on arrival, as the
        // user may have picked another plane or row by then.
        m_work->start(passRows(m_table), passOptions(),
                      m_shown >= 0 ? std::optional<quint64>(m_shownKey) : std::nullopt, m_table.RecNo());
        return;
    }
    // Nothing to stand in for the picture, or nobody to see it: at once.
    m_work->cancel();
    // A cancelled work sends no ended(), so the flag is lowered here.
    m_planesWorking = false;
    showWorking();
    showPlanes(sortIntoPlanes(followProgram(m_table, passOptions()), passOptions()));
}

void TPathPreviewFrm::showPlanes(PathPlanes planes)
{
    // Keep showing the same task and axes if they are still there.
    const std::optional<quint64> before = m_shown >= 0 ? std::optional<quint64>(m_shownKey) : std::nullopt;
    // Until showPlane() below, m_shown still counts in the old list. With three planes before and
    // one now, an m_shown of 2 would lie outside the new one.
    m_planes = std::move(planes);
    cbb_Plane->clear();
    for (const PathPlane &p : m_planes.planes)
        cbb_Plane->addItem(planeTitle(p, m_planes.tasks));
    bool same = false;
    const int index = planeToShow(m_planes, before, m_table.RecNo(), &same);
    // An index of -1, for no plane, is passed on as it is and empties the canvas. `same` becomes
    // keepView.
    showPlane(index, same);
    m_hasPicture = true;

    QStringList notice;
    if (!m_planes.stoppedNotice.isEmpty())
        notice << m_planes.stoppedNotice;
    notice << notFollowedNotice()
           << QStringLiteral("红色虚线：不存在的圆弧（见%1），按直线画出；灰色点线：单轴移动"
                             "或别的组移动了本组的轴；没有分配插补轴的移动不画。")
                  .arg(TProgramCheckFrm::title());
    lbl_Notice->setText(notice.join(QLatin1Char('\n')));
}

// Sets m_shown, the combo box and the canvas together, so that they agree. `index` is -1 or a
// valid place in m_planes.planes. For -1 the old m_shownKey stays, which is why its readers first
// check that m_shown is not negative.
void TPathPreviewFrm::showPlane(int index, bool keepView)
{
    m_shown = index;
    cbb_Plane->setCurrentIndex(index);
    if (index < 0) {
        pbx_Path->setSegments({}, 0, 1, false);
    } else {
        PathPlane &p = m_planes.planes[std::size_t(index)];
        // The key outlives the list and an index does not: if the first plane drops out, the plane
        // at 1 moves to 0.
        m_shownKey = planeKey(p);
        pbx_Path->setMachine(m_table.machine());
        pbx_Path->setScene(sceneOf(p), p.axisX, p.axisY, keepView);
    }
    pbx_Path->setHighlightRow(m_table.RecNo());
}

void TPathPreviewFrm::followCurrentRow(int row)
{
    // The planes then belong to an earlier table, and planeOfRow to its row numbers: after a row
    // is inserted at the top, the move of row 5 stands in row 6. So only the highlight moves.
    if (m_follower->isStale()) {
        pbx_Path->setHighlightRow(row);
        return;
    }
    // The current row moves on to a move of another task or group: show that one.
    const int plane = m_planes.planeOfRow.value(row, -1);
    // A row in no plane gives -1 and leaves the picture alone. The plane already shown is not set
    // again, since keepView is false here and each step through its rows would lose the user's
    // view.
    if (plane >= 0 && plane != m_shown)
        showPlane(plane, false);
    pbx_Path->setHighlightRow(row);
}

bool TPathPreviewFrm::exportPicture(const QString &path, QString *error) const
{
    const TPathCanvas *shown = chk_Timed->isChecked() ? pbx_Timed->canvas() : pbx_Path;
    // The leading :: is needed: the plain name would find this method, which hides the free
    // function.
    return ::exportPicture(path, *shown, windowTitle(), chk_Timed->isChecked() ? chk_Timed->text() : cbb_Plane->currentText(),
                           shown->sceneDrawing(),
                           [shown](QPainter &p, QSize size) { shown->paintDecorations(p, size); }, error,
                           m_progressAfter);
}

void TPathPreviewFrm::exportAs(const QString &caption, const QString &filter, const QString &suffix)
{
    askAndExport(this, caption, title(), filter, suffix,
                 [this](const QString &path, QString *error) { return exportPicture(path, error); });
}
