#include "views/PathPreviewFrm.h"

#include "core/analysis/CheckFindings.h"
#include "core/files/SafeSave.h"
#include "core/table/ProgramTable.h"
#include "views/PathCanvas.h"
#include "views/PathScene.h"
#include "views/ProgramCheckFrm.h"
#include "views/TableFollower.h"
#include "widgets/ErrorBox.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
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
#include <algorithm>

namespace {

// Segments already oriented: axis0 < axis1.
quint64 planeKey(const PathSegment &s)
{
    return (quint64(quint32(s.task)) << 8) | (quint64(s.axis0) << 4) | quint64(s.axis1);
}

} // namespace

TPathPreviewFrm::TPathPreviewFrm(ProgramTable &table, QWidget *parent)
    : TViewWindowFrm(table, parent, QStringLiteral("PathPreviewFrm"), title())
{
    cbb_Plane = new QComboBox(this);
    cbb_Plane->setObjectName(QStringLiteral("cbb_Plane"));
    cbb_Plane->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    btn_Fit = new QPushButton(QStringLiteral("适应窗口 (Home)"), this);
    btn_Fit->setObjectName(QStringLiteral("btn_Fit"));
    btn_ExportPng = new QPushButton(QStringLiteral("导出PNG…"), this);
    btn_ExportPng->setObjectName(QStringLiteral("btn_ExportPng"));
    btn_ExportSvg = new QPushButton(QStringLiteral("导出SVG…"), this);
    btn_ExportSvg->setObjectName(QStringLiteral("btn_ExportSvg"));
    for (QPushButton *b : {btn_Fit, btn_ExportPng, btn_ExportSvg})
        b->setAutoDefault(false);

    pbx_Path = new TPathCanvas(this);
    pbx_Path->setRowDescriber([this](int row) { return describeRow(row); });
    lbl_Pointer = new QLabel(this);
    lbl_Pointer->setObjectName(QStringLiteral("lbl_Pointer"));
    lbl_Notice = new QLabel(this);
    lbl_Notice->setObjectName(QStringLiteral("lbl_Notice"));
    lbl_Notice->setWordWrap(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(cbb_Plane, 1);
    bar->addWidget(btn_Fit);
    bar->addWidget(btn_ExportPng);
    bar->addWidget(btn_ExportSvg);
    auto *column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(pbx_Path, 1);
    column->addWidget(lbl_Pointer);
    column->addWidget(lbl_Notice);
    resize(760, 600);

    auto *fit = new QAction(QStringLiteral("适应窗口"), this);
    fit->setObjectName(QStringLiteral("act_Fit"));
    fit->setShortcuts({QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_F)});
    addAction(fit);
    connect(fit, &QAction::triggered, pbx_Path, &TPathCanvas::fitToWindow);
    connect(btn_Fit, &QPushButton::clicked, pbx_Path, &TPathCanvas::fitToWindow);
    connect(btn_ExportPng, &QPushButton::clicked, this, [this] {
        exportAs(QStringLiteral("导出PNG"), QStringLiteral("PNG 图片 (*.png)"), QStringLiteral(".png"));
    });
    connect(btn_ExportSvg, &QPushButton::clicked, this, [this] {
        exportAs(QStringLiteral("导出SVG"), QStringLiteral("SVG 图形 (*.svg)"), QStringLiteral(".svg"));
    });
    connect(cbb_Plane, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { showPlane(index, false); });
    connect(pbx_Path, &TPathCanvas::segmentClicked, this, [this](int row) { m_table.setCurrent(row); });
    connect(pbx_Path, &TPathCanvas::pointerMoved, this, [this](double x, double y) {
        if (m_shown < 0)
            return;
        const Plane &p = m_planes[std::size_t(m_shown)];
        lbl_Pointer->setText(QStringLiteral("第%1轴 = %2，第%3轴 = %4")
                                 .arg(p.axisX)
                                 .arg(qRound64(x))
                                 .arg(p.axisY)
                                 .arg(qRound64(y)));
    });

    connect(m_follower, &TableFollower::currentRowChanged, this, &TPathPreviewFrm::followCurrentRow);
}

QString TPathPreviewFrm::planeTitle(const Plane &plane, const std::vector<TaskSpan> &tasks) const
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

QString TPathPreviewFrm::describeRow(int row) const
{
    if (row < 0 || row >= m_table.RecordCount())
        return QString();
    return QStringLiteral("第%1行 %2").arg(row + 1).arg(m_table.row(row).CmdCaption);
}

void TPathPreviewFrm::refresh()
{
    PassOptions options;
    options.collectSegments = true;
    options.segmentLimit = SegmentLimit;
    options.stepLimit = StepLimit;
    PassResult result = followProgram(m_table, options);

    // Keep showing the same task and axes if they are still there.
    const bool hadPlane = m_shown >= 0;
    const quint64 before = hadPlane ? m_shownKey : 0;
    m_planes.clear();
    m_planeOfRow.clear();
    QHash<quint64, int> byKey;
    for (const PathSegment &raw : result.segments) {
        const PathSegment s = withAxesInOrder(raw);
        auto it = byKey.find(planeKey(s));
        if (it == byKey.end()) {
            it = byKey.insert(planeKey(s), int(m_planes.size()));
            m_planes.push_back({s.task, s.axis0, s.axis1, {}, {}, {}});
            if (m_planes.size() == 1) // most programs draw in one plane
                m_planes.back().segments.reserve(result.segments.size());
        }
        Plane &plane = m_planes[std::size_t(*it)];
        const std::pair<InterpFamily, int> group(s.family, s.group);
        if (std::find(plane.groups.begin(), plane.groups.end(), group) == plane.groups.end())
            plane.groups.push_back(group);
        plane.segments.push_back(s);
        m_planeOfRow.insert(s.row, *it);
    }

    cbb_Plane->clear();
    for (const Plane &p : m_planes)
        cbb_Plane->addItem(planeTitle(p, result.tasks));
    int index = hadPlane ? byKey.value(before, -1) : -1;
    const bool same = index >= 0;
    if (!same)
        index = m_planeOfRow.value(m_table.RecNo(), m_planes.empty() ? -1 : 0);
    showPlane(index, same);

    QStringList notice;
    if (result.stopped)
        notice << stoppedNotice(result, options);
    notice << notFollowedNotice()
           << QStringLiteral("红色虚线：不存在的圆弧（见%1），按直线画出；灰色点线：单轴移动"
                             "或别的组移动了本组的轴；没有分配插补轴的移动不画。")
                  .arg(TProgramCheckFrm::title());
    lbl_Notice->setText(notice.join(QLatin1Char('\n')));
}

void TPathPreviewFrm::showPlane(int index, bool keepView)
{
    m_shown = index;
    cbb_Plane->setCurrentIndex(index);
    if (index < 0) {
        pbx_Path->setSegments({}, 0, 1, false);
    } else {
        Plane &p = m_planes[std::size_t(index)];
        if (!p.scene) // drawn from now on; shown again, the same picture
            p.scene = std::make_shared<const PathScene>(std::move(p.segments));
        m_shownKey = planeKey(p.scene->segments().front());
        pbx_Path->setScene(p.scene, p.axisX, p.axisY, keepView);
    }
    pbx_Path->setHighlightRow(m_table.RecNo());
}

void TPathPreviewFrm::followCurrentRow(int row)
{
    if (m_follower->isStale()) {
        pbx_Path->setHighlightRow(row);
        return;
    }
    // The current row moves on to a move of another task or group: show that one.
    const int plane = m_planeOfRow.value(row, -1);
    if (plane >= 0 && plane != m_shown)
        showPlane(plane, false);
    pbx_Path->setHighlightRow(row);
}

bool TPathPreviewFrm::exportPicture(const QString &path, QString *error) const
{
    // Drawn in memory, then put in place by the same safe replacement as a
    // project's save: a full disk or a failed sync leaves the old file whole.
    // At the window's size and resolution, so that the picture and its text
    // measure what they do on screen.
    const QSize size = pbx_Path->size();
    const int dpi = pbx_Path->logicalDpiX();
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    bool drawn;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&picture);
        svg.setResolution(dpi);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(windowTitle());
        svg.setDescription(cbb_Plane->currentText());
        QPainter p(&svg);
        pbx_Path->paintScene(p, size);
        drawn = p.end();
    } else {
        const qreal ratio = pbx_Path->devicePixelRatioF();
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        const int dotsPerMetre = qRound(dpi / 0.0254); // the text's size in pixels
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        QPainter p(&image);
        pbx_Path->paintScene(p, size);
        p.end();
        drawn = image.save(&picture, "PNG");
    }
    const std::optional<safesave::Failure> failure =
        drawn ? safesave::replaceFile(path, picture.data())
              : safesave::Failure{safesave::Failure::Write, QStringLiteral("无法生成图片")};
    if (failure && error)
        *error = QStringLiteral("无法写入文件“%1”：%2")
                     .arg(QDir::toNativeSeparators(path), failure->reason);
    return !failure;
}

void TPathPreviewFrm::exportAs(const QString &caption, const QString &filter, const QString &suffix)
{
    QString path = QFileDialog::getSaveFileName(
        this, caption, QDir::home().filePath(title() + suffix), filter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    QString error;
    if (!exportPicture(path, &error))
        showErrorBox(error);
}
