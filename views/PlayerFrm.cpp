/*
 * Plays a program's timing model in a window whose machine picture, plot and lists all show one
 * moment, m_time. refresh() works out a playback, here or in the background, and showPicture()
 * hands it to the models and views. From then on buttons, slider, plot and row list go through
 * seek(), and the timer through frame(), to showTime(), which updates the display and may move the
 * table's current row. That change comes back to showCurrentRow(), where m_moving tells the
 * player's own moves from the user's. The handlers read m_playback, so showPicture() has to have
 * run before them.
 */
#include "views/PlayerFrm.h"

#include "core/analysis/PlaybackText.h"
#include "core/analysis/RowMarks.h"
#include "core/analysis/TimingText.h"
#include "core/table/ProgramTable.h"
#include "views/PathCanvas.h"
#include "views/PathPreviewFrm.h"
#include "views/PlayerModels.h"
#include "views/PlayerPath.h"
#include "views/PlayerPlot.h"
#include "views/PlayerWork.h"
#include "views/PictureExport.h"
#include "core/files/SafeSave.h"

#include <QDir>
#include "views/TableFollower.h"
#include "widgets/Accessible.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int AxisCount = int(offers::Axes.size());

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void plainList(QAbstractItemView *view, const char *name, const QString &accessible)
{
    view->setObjectName(QString::fromLatin1(name));
    setSpokenName(view, accessible);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// One fixed height for all rows, from the font plus 6 pixels, spares the view measuring cells,
// which counts in lists of very many tasks.
void compactRows(QTableView *view)
{
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Three significant digits: 0.5 gives ×0.5 and 100 gives ×100, but a speed of 1000 would come out
// as ×1e+03.
QString speedText(double s)
{
    return QStringLiteral("×%1").arg(QString::number(s, 'g', 3));
}

} // namespace

// cbb_Speed lists these in order and speed() looks them up by its index, so a new entry before 1
// also shifts the index 3 that the constructor selects.
const std::vector<double> &TPlayerFrm::speeds()
{
    static const std::vector<double> all{0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100};
    return all;
}

TPlayerFrm::TPlayerFrm(ProgramTable &table, RowMarks &marks, QWidget *parent)
    : TViewWindowFrm(table, parent, QStringLiteral("PlayerFrm"), title()), m_marks(marks)
{
    m_elapsed.start();
    // Nanoseconds, as frame() expects; setClock() can put another source in its place.
    m_clock = [this] { return m_elapsed.nsecsElapsed(); };
    // At the screen's rate; each frame reads the clock, so a late frame
    // loses no time.
    m_frames.setTimerType(Qt::PreciseTimer);
    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, &TPlayerFrm::frame);

    btn_Start = button(this, "btn_Start", QStringLiteral("开头"));
    btn_Previous = button(this, "btn_Previous", QStringLiteral("上一行"));
    btn_Play = button(this, "btn_Play", QStringLiteral("播放"));
    btn_Next = button(this, "btn_Next", QStringLiteral("下一行"));
    btn_End = button(this, "btn_End", QStringLiteral("结尾"));
    btn_Previous->setToolTip(QStringLiteral("转到所选任务的上一行开始的时间"));
    btn_Next->setToolTip(QStringLiteral("转到所选任务的下一行开始的时间"));
    connect(btn_Start, &QPushButton::clicked, this, [this] { seek(0); });
    connect(btn_End, &QPushButton::clicked, this, [this] { seek(m_playback->duration()); });
    connect(btn_Previous, &QPushButton::clicked, this, &TPlayerFrm::stepPrevious);
    connect(btn_Next, &QPushButton::clicked, this, &TPlayerFrm::stepNext);
    connect(btn_Play, &QPushButton::clicked, this, [this] { m_playing ? pause() : play(); });

    cbb_Speed = new QComboBox(this);
    cbb_Speed->setObjectName(QStringLiteral("cbb_Speed"));
    setSpokenName(cbb_Speed, QStringLiteral("速度"));
    for (double s : speeds())
        cbb_Speed->addItem(speedText(s));
    cbb_Speed->setCurrentIndex(3); // ×1
    // Without this, a change from ×1 to ×100 made 10 ms after a frame would count those 10 ms as a
    // whole second of play.
    connect(cbb_Speed, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        m_lastTick = m_clock(); // the new speed from now on
    });
    cbb_Task = new QComboBox(this);
    cbb_Task->setObjectName(QStringLiteral("cbb_Task"));
    setSpokenName(cbb_Task, QStringLiteral("所选任务"));
    connect(cbb_Task, qOverload<int>(&QComboBox::currentIndexChanged), this, &TPlayerFrm::chooseTask);
    chk_Follow = new QCheckBox(QStringLiteral("表格跟随"), this);
    chk_Follow->setObjectName(QStringLiteral("chk_Follow"));
    chk_Follow->setToolTip(QStringLiteral("播放时主窗口表格的当前行跟随所选任务正在执行的行"));
    chk_Follow->setChecked(true);

    sld_Time = new QSlider(Qt::Horizontal, this);
    sld_Time->setObjectName(QStringLiteral("sld_Time"));
    setSpokenName(sld_Time, QStringLiteral("时间"));
    sld_Time->setRange(0, SliderSteps);
    sld_Time->setSingleStep(SliderSteps / 1000); // an arrow key: a thousandth of the pass
    sld_Time->setPageStep(SliderSteps / 20);
    // At a quarter of the range, a pass of 40 s is set to 10 s. showTime() moves the slider with
    // its signals blocked, so the two do not call each other in turn.
    connect(sld_Time, &QSlider::valueChanged, this,
            [this](int v) { seek(m_playback->duration() * double(v) / SliderSteps); });
    lbl_Time = new QLabel(this);
    lbl_Time->setObjectName(QStringLiteral("lbl_Time"));
    lbl_Time->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000.000 / 00000.000 秒")));

    grd_Axes = new QTableWidget(AxisCount, 4, this);
    plainList(grd_Axes, "grd_Axes", QStringLiteral("各轴的位置和速度"));
    compactRows(grd_Axes);
    // The cells are made once; showAxisTitles() and showPanel() only change their text and rely on
    // each item being there.
    for (int axis = 0; axis < AxisCount; ++axis)
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem;
            if (c == 1 || c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grd_Axes->setItem(axis, c, item);
        }
    showAxisTitles();
    grd_Outputs = new QTableWidget(0, 2, this);
    plainList(grd_Outputs, "grd_Outputs", QStringLiteral("输出的电平"));
    grd_Outputs->setHorizontalHeaderLabels({QStringLiteral("输出"), QStringLiteral("电平")});
    compactRows(grd_Outputs);

    m_tasks = new TaskStateModel(this);
    // The chooser and grd_Tasks share one model, so a row number in either is the task's index.
    cbb_Task->setModel(m_tasks);
    cbb_Task->setModelColumn(TaskStateModel::TaskCol);
    grd_Tasks = new QTableView(this);
    plainList(grd_Tasks, "grd_Tasks", QStringLiteral("各任务的状态"));
    grd_Tasks->setModel(m_tasks);
    compactRows(grd_Tasks);
    grd_Tasks->setColumnWidth(TaskStateModel::TaskCol, 16 * fontMetrics().averageCharWidth());
    connect(grd_Tasks, &QAbstractItemView::activated, this,
            [this](const QModelIndex &i) { cbb_Task->setCurrentIndex(i.row()); });

    m_rows = new PlayerRowModel(table, marks, this);
    grd_Rows = new QTableView(this);
    plainList(grd_Rows, "grd_Rows", QStringLiteral("所选任务的行和断点"));
    grd_Rows->setModel(m_rows);
    compactRows(grd_Rows);
    const int em = fontMetrics().averageCharWidth();
    grd_Rows->setColumnWidth(PlayerRowModel::MarkCol, 6 * em);
    grd_Rows->setColumnWidth(PlayerRowModel::RowCol, 8 * em);
    grd_Rows->setColumnWidth(PlayerRowModel::CommandCol, 12 * em);
    // Activating a row goes to the time it first starts.
    connect(grd_Rows, &QAbstractItemView::activated, this, [this](const QModelIndex &i) {
        // The list starts at the task's first table row: with firstRow() at 10, list row 3 is
        // table row 13. A negative start means there is no time to go to.
        const double start = m_playback->firstStartOf(m_rows->firstRow() + i.row());
        if (start >= 0)
            seek(start);
    });
    btn_ClearMarks = button(this, "btn_ClearMarks", QStringLiteral("清除断点"));
    connect(btn_ClearMarks, &QPushButton::clicked, &m_marks, &RowMarks::clear);

    lbl_Notice = new QLabel(this);
    lbl_Notice->setObjectName(QStringLiteral("lbl_Notice"));
    lbl_Notice->setWordWrap(true);

    auto *controls = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{btn_Start, btn_Previous, btn_Play, btn_Next, btn_End, cbb_Speed})
        controls->addWidget(w);
    controls->addWidget(lbl_Time);
    controls->addStretch(1);
    controls->addWidget(chk_Follow);
    auto *timeLine = new QHBoxLayout;
    timeLine->addWidget(sld_Time, 1);
    pbx_Machine = new TPlayerPathView(this);
    pbx_Machine->canvas()->setRowDescriber([this](int row) { return TPathPreviewFrm::describeRow(m_table, row); });
    connect(pbx_Machine, &TPlayerPathView::rowClicked, this, [this](int row) {
        // The picture can be older than the table, so a row past the table's end is ignored.
        // showCurrentRow() does the rest once the current row has changed.
        if (!m_follower->isStale() && row < m_table.RecordCount())
            m_table.setCurrent(row);
    });

    pbx_Plot = new TPlayerPlot(this);
    connect(pbx_Plot, &TPlayerPlot::timeClicked, this, [this](double t) { seek(t); });
    auto *plotPart = new QWidget(this);
    auto *plotColumn = new QVBoxLayout(plotPart);
    plotColumn->setContentsMargins(0, 0, 0, 0);
    auto *plotBar = new QHBoxLayout;
    for (int axis = 0; axis < AxisCount; ++axis) {
        auto *box = new QCheckBox(QString::number(axis), plotPart);
        box->setObjectName(QStringLiteral("chk_Plot%1").arg(axis));
        setSpokenName(box, QStringLiteral("曲线中画第%1轴").arg(axis));
        box->setToolTip(QStringLiteral("曲线中画第%1轴的位置和速度").arg(axis));
        // From the first click on, showPicture() leaves the choice of axes to the user.
        connect(box, &QCheckBox::toggled, this, [this] {
            m_plotAxesChosen = true;
            plotAxesChanged();
        });
        chk_Plot.push_back(box);
        plotBar->addWidget(box);
    }
    plotBar->addStretch(1);
    btn_ExportPng = button(plotPart, "btn_ExportPng", QStringLiteral("导出PNG…"));
    btn_ExportSvg = button(plotPart, "btn_ExportSvg", QStringLiteral("导出SVG…"));
    btn_ExportCsv = button(plotPart, "btn_ExportCsv", QStringLiteral("导出CSV…"));
    // One writer does for PNG and SVG, since exportPicture() goes by the suffix that
    // askAndExport() ensures.
    const auto plotPicture = [this](const QString &path, QString *error) { return exportPlot(path, error); };
    connect(btn_ExportPng, &QPushButton::clicked, this, [this, plotPicture] {
        askAndExport(this, QStringLiteral("导出PNG"), title(), QStringLiteral("PNG 图片 (*.png)"), QStringLiteral(".png"), plotPicture);
    });
    connect(btn_ExportSvg, &QPushButton::clicked, this, [this, plotPicture] {
        askAndExport(this, QStringLiteral("导出SVG"), title(), QStringLiteral("SVG 图片 (*.svg)"), QStringLiteral(".svg"), plotPicture);
    });
    connect(btn_ExportCsv, &QPushButton::clicked, this, [this] {
        askAndExport(this, QStringLiteral("导出CSV"), title(), QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral(".csv"),
                     [this](const QString &path, QString *error) { return exportSamples(path, error); });
    });
    for (QPushButton *b : {btn_ExportPng, btn_ExportSvg, btn_ExportCsv})
        plotBar->addWidget(b);
    plotColumn->addLayout(plotBar);
    plotColumn->addWidget(pbx_Plot, 1);

    auto *panelPart = new QWidget(this);
    auto *panel = new QVBoxLayout(panelPart);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(grd_Axes, 3);
    panel->addWidget(grd_Outputs, 1);
    panel->addWidget(grd_Tasks, 2);
    auto *rowsPart = new QWidget(this);
    auto *rows = new QVBoxLayout(rowsPart);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *taskBar = new QHBoxLayout;
    taskBar->addWidget(cbb_Task, 1);
    taskBar->addWidget(btn_ClearMarks);
    rows->addLayout(taskBar);
    rows->addWidget(grd_Rows, 1);
    m_pictures = new QSplitter(Qt::Horizontal, this);
    m_pictures->setObjectName(QStringLiteral("spl_Pictures"));
    m_pictures->addWidget(pbx_Machine);
    m_pictures->addWidget(plotPart);
    auto *lists = new QSplitter(Qt::Horizontal, this);
    lists->addWidget(panelPart);
    lists->addWidget(rowsPart);
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);
    auto *parts = new QSplitter(Qt::Vertical, this);
    parts->addWidget(m_pictures);
    parts->addWidget(lists);
    parts->setStretchFactor(0, 1);
    parts->setStretchFactor(1, 1);
    auto *column = new QVBoxLayout(this);
    column->addLayout(controls);
    column->addLayout(timeLine);
    column->addWidget(parts, 1);
    column->addWidget(lbl_Notice);

    connect(m_follower, &TableFollower::currentRowChanged, this, &TPlayerFrm::showCurrentRow);
    m_work = new PlayerWork(this);
    connect(m_work, &PlayerWork::ended, this, [this] { m_follower->setWorking(false); });
    // The picture is moved out of the shared pointer, so no other slot may count on finding it
    // whole.
    connect(m_work, &PlayerWork::done, this,
            [this](const std::shared_ptr<PlayerPicture> &picture) { showPicture(std::move(*picture)); });
    resize(1000, 760);
}

// The last tick is read anew because the two clocks need not share a zero; otherwise the next
// frame could jump by the difference.
void TPlayerFrm::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
    m_lastTick = m_clock();
}

void TPlayerFrm::setAssumptions(const TimingAssumptions &assumptions)
{
    m_assumptions = assumptions;
    refresh();
}

int TPlayerFrm::chosenTask() const { return cbb_Task->currentIndex(); }

// With nothing selected the index is -1 and the first speed, 0.1, is used.
double TPlayerFrm::speed() const { return speeds()[std::size_t(std::max(0, cbb_Speed->currentIndex()))]; }

void TPlayerFrm::refresh()
{
    // A short program is shown before this returns; for a longer one m_playback stays the old one
    // until PlayerWork reports done.
    if (m_table.RecordCount() < BackgroundRows) {
        showPicture(PlayerWork::workOut(m_table, m_assumptions, pbx_Machine->axisX(), pbx_Machine->axisY()));
        return;
    }
    // The old picture stands, and the editor answers, until the new one comes.
    m_follower->setWorking(true);
    m_work->start(passRows(m_table), m_assumptions, pbx_Machine->axisX(), pbx_Machine->axisY());
}

void TPlayerFrm::showPicture(PlayerPicture picture)
{
    // The models and views are given raw pointers to this playback, so all of them must get the
    // new one before control returns to the event loop.
    m_playback = picture.playback;
    const int chosen = std::max(0, cbb_Task->currentIndex());
    {
        // The chooser shows the task list's names, each made only when shown:
        // a program may have tens of thousands of tasks.
        const QSignalBlocker quiet(cbb_Task);
        // Blocking keeps chooseTask() out while the models are being changed; m_rows is set by
        // hand below. With task 5 chosen and only 3 tasks now, index 2 is taken; with none, -1.
        m_tasks->setPlayback(m_playback.get());
        cbb_Task->setCurrentIndex(std::min(chosen, cbb_Task->count() - 1));
    }
    m_rows->setTask(m_playback.get(), cbb_Task->currentIndex());
    pbx_Machine->setPicture(m_playback.get(), picture.axisX, picture.axisY, std::move(picture.path),
                            std::move(picture.pathEnds), picture.pathStopped);
    if (!m_plotAxesChosen) { // at first the axes that move, up to three
        int moving = 0;
        // If axes 0, 2, 3 and 5 move, the first three are ticked. Their signals are blocked
        // because toggled would record this as the user's choice and end the automatic one.
        for (int axis = 0; axis < AxisCount; ++axis) {
            const QSignalBlocker quiet(chk_Plot[std::size_t(axis)]);
            const bool on = moving < 3 && m_playback->axisMoves(axis);
            chk_Plot[std::size_t(axis)]->setChecked(on);
            moving += on ? 1 : 0;
        }
    }
    showAxisTitles();
    pbx_Plot->setMachine(m_table.machine());
    pbx_Plot->setPlayback(m_playback.get());
    plotAxesChanged();
    // Builds the cells that showPanel(), reached through showTime() below, writes into.
    fillOutputs();
    QString notice = QStringLiteral("按运行时间的模型播放：各任务并行，都从0秒开始；位置从0脉冲算起，各任务的移动相加。");
    if (m_playback->stopped())
        notice += QStringLiteral("程序展开后超过%1行，只播放到第%2行之前。")
                      .arg(Playback::DefaultStepLimit)
                      .arg(m_playback->stoppedRow() + 1);
    lbl_Notice->setText(notice);
    // The time the user looked at, where it still exists.
    // The grid's row stays where the user edits.
    m_time = std::clamp(m_time, 0.0, m_playback->duration());
    // A user at 30 s of a pass that now lasts 20 s lands on 20 s. The false keeps follow() from
    // moving the table.
    showTime(m_time, false);
}

void TPlayerFrm::fillOutputs()
{
    // Entry i of m_outputs belongs to grid row i, and showPanel() depends on that. The level cells
    // stay empty until it runs.
    m_outputs.clear();
    for (OutputKind kind : {OutputKind::Optic, OutputKind::OpenCollector})
        for (int channel : m_playback->usedChannels(kind))
            m_outputs.push_back({kind, channel});
    grd_Outputs->setRowCount(int(m_outputs.size()));
    for (std::size_t i = 0; i < m_outputs.size(); ++i) {
        const Output &o = m_outputs[i];
        grd_Outputs->setItem(int(i), 0,
                             new QTableWidgetItem(QStringLiteral("%1第%2通道")
                                                      .arg(o.kind == OutputKind::Optic ? QStringLiteral("光隔")
                                                                                       : QStringLiteral("OC"))
                                                      .arg(o.channel)));
        grd_Outputs->setItem(int(i), 1, new QTableWidgetItem);
    }
}

void TPlayerFrm::play()
{
    if (m_playback->duration() <= 0)
        return;
    if (m_time >= m_playback->duration())
        seek(0); // played to the end: from the start again
    m_playing = true;
    // Time spent paused must not count as played, so the clock is read afresh.
    m_lastTick = m_clock();
    btn_Play->setText(QStringLiteral("暂停"));
    m_frames.start();
}

void TPlayerFrm::pause()
{
    m_playing = false;
    m_frames.stop();
    btn_Play->setText(QStringLiteral("播放"));
}

void TPlayerFrm::hideEvent(QHideEvent *event)
{
    // A hidden player would otherwise go on moving the table's current row.
    pause();
    TViewWindowFrm::hideEvent(event);
}

void TPlayerFrm::frame()
{
    if (!m_playing)
        return;
    const qint64 now = m_clock();
    // 20 ms at ×5 move the playback on by 0.1 s.
    const double passed = double(now - m_lastTick) / 1e9;
    m_lastTick = now;
    double t = m_time + passed * speed();
    const double end = m_playback->duration();
    if (!m_marks.isEmpty()) {
        // The whole stretch since the last frame is searched, since at ×100 a frame of 16 ms
        // covers 1.6 s and could step over a breakpoint. A negative row means that none was met.
        const Playback::Start mark = m_playback->firstMarkedStart(m_marks.rows(), m_time, std::min(t, end));
        if (mark.row >= 0) {
            pause();
            showTime(mark.time);
            // follow() knows only the chosen task, while the breakpoint may be in another, so the
            // table is moved here. m_moving keeps the chosen task as it is.
            if (chk_Follow->isChecked() && mark.row < m_table.RecordCount() && mark.row != m_table.RecNo()) {
                m_moving = true;
                m_table.setCurrent(mark.row); // the breakpoint's row, whichever task it is in
                m_moving = false;
            }
            return;
        }
    }
    // Stopping exactly at the end lets play() see that m_time has reached the duration and begin
    // again from 0.
    if (t >= end) {
        t = end;
        pause();
    }
    showTime(t);
}

// If the player is running it goes on from the new time, as m_playing and the last tick are left
// alone.
void TPlayerFrm::seek(double t)
{
    showTime(std::clamp(t, 0.0, m_playback->duration()));
}

void TPlayerFrm::stepNext()
{
    const double t = m_playback->nextRowStart(chosenTask(), m_time);
    // Negative means that there is no later row start to go to; the time then stays.
    // stepPrevious() works the same way backwards.
    if (t >= 0)
        seek(t);
}

void TPlayerFrm::stepPrevious()
{
    const double t = m_playback->previousRowStart(chosenTask(), m_time);
    if (t >= 0)
        seek(t);
}

// Expects t between 0 and the duration and does not clamp it. m_time is set first because
// showPanel() and follow() read it.
void TPlayerFrm::showTime(double t, bool moved)
{
    m_time = t;
    const double end = m_playback->duration();
    {
        // An unblocked slider would call seek() with the time rounded to its steps and so
        // overwrite the exact one.
        const QSignalBlocker quiet(sld_Time);
        // A pass of length 0 would otherwise divide by zero.
        sld_Time->setValue(end > 0 ? int(std::lround(t / end * SliderSteps)) : 0);
    }
    lbl_Time->setText(QStringLiteral("%1 / %2 秒").arg(secondsText(t), secondsText(end)));
    showPanel();
    if (moved)
        follow();
    // Sent last, so that receivers find the window already showing t.
    emit timeChanged(t);
}

// The axes' names and units as the machine describes them: the titles
// name the unit when every axis counts in pulses, else each axis its own.
void TPlayerFrm::showAxisTitles()
{
    const Machine &m = m_table.machine();
    // One axis with its own unit is enough: the headings then carry none and every axis name does.
    // Otherwise the unit text of axis 0 stands in the headings for all.
    bool scaled = false;
    for (int axis = 0; axis < AxisCount; ++axis)
        scaled = scaled || machine::unitOf(m, axis).has_value();
    const auto titled = [scaled, &m](const QString &title, AxisQuantity q) {
        return scaled ? title : QStringLiteral("%1（%2）").arg(title, axisUnitText(m, 0, q));
    };
    grd_Axes->setHorizontalHeaderLabels({QStringLiteral("轴"), titled(QStringLiteral("位置"), AxisQuantity::Position),
                                         titled(QStringLiteral("速度"), AxisQuantity::Speed),
                                         QStringLiteral("移动的行")});
    for (int axis = 0; axis < AxisCount; ++axis)
        grd_Axes->item(axis, 0)->setText(
            scaled ? QStringLiteral("%1（%2）").arg(machine::axisName(m, axis), axisUnitText(m, axis, AxisQuantity::Position))
                   : machine::axisName(m, axis));
}

void TPlayerFrm::showPanel()
{
    for (int axis = 0; axis < AxisCount; ++axis) {
        const AxisState s = m_playback->axis(axis, m_time);
        grd_Axes->item(axis, 1)->setText(axisQuantityText(m_table.machine(), axis, AxisQuantity::Position, s.position));
        grd_Axes->item(axis, 2)->setText(axisQuantityText(m_table.machine(), axis, AxisQuantity::Speed, s.speed));
        // Rows count from 0 in the code and from 1 on screen, so row 4 reads 第5行; a negative row
        // leaves the cell blank.
        grd_Axes->item(axis, 3)->setText(s.row >= 0 ? QStringLiteral("第%1行").arg(s.row + 1) : QString());
    }
    for (std::size_t i = 0; i < m_outputs.size(); ++i)
        grd_Outputs->item(int(i), 1)->setText(
            levelText(m_playback->outputLevel(m_outputs[i].kind, m_outputs[i].channel, m_time)));
    m_tasks->setTime(m_time);
    pbx_Machine->setTime(m_time);
    pbx_Plot->setTime(m_time);
}

void TPlayerFrm::plotAxesChanged()
{
    // The axes are passed in ascending order; with none ticked the list is empty.
    std::vector<int> axes;
    for (int axis = 0; axis < AxisCount; ++axis)
        if (chk_Plot[std::size_t(axis)]->isChecked())
            axes.push_back(axis);
    pbx_Plot->setAxes(axes);
}

bool TPlayerFrm::exportPlot(const QString &path, QString *error) const
{
    // paintPlot() is called on the widget itself, so this takes the overload that paints in the
    // calling thread. The time label becomes the description in an SVG.
    return exportPicture(path, *pbx_Plot, windowTitle(), lbl_Time->text(),
                         [this](QPainter &p, QSize size) { pbx_Plot->paintPlot(p, size); }, error);
}

bool TPlayerFrm::exportSamples(const QString &path, QString *error) const
{
    // Through the same safe replacement as a project's save.
    const std::optional<safesave::Failure> failure = safesave::replaceFile(path, pbx_Plot->samplesCsv());
    if (failure && error)
        *error = QStringLiteral("无法写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), failure->reason);
    return !failure;
}

void TPlayerFrm::follow()
{
    if (!chk_Follow->isChecked() || m_follower->isStale())
        return;
    const int row = m_playback->task(chosenTask(), m_time).row;
    // Skipping the row already current spares a table change at every frame. A row past the end
    // can occur when the table has lost some since the playback was made.
    if (row < 0 || row >= m_table.RecordCount() || row == m_table.RecNo())
        return;
    // m_moving is up only during setCurrent(), so showCurrentRow() has to be reached within that
    // call to see it.
    m_moving = true;
    m_table.setCurrent(row);
    m_moving = false;
}

void TPlayerFrm::chooseTask(int task)
{
    m_rows->setTask(m_playback.get(), task);
    // An index of -1, for no task, reaches the row model but selects nothing here.
    if (task >= 0)
        grd_Tasks->selectRow(task);
}

void TPlayerFrm::showCurrentRow(int row)
{
    // A row the user chose in the grid chooses its task; the player's own
    // following changes nothing.
    if (m_follower->isStale() || row < 0)
        return;
    pbx_Machine->setHighlightRow(row);
    const int task = m_playback->taskOfRow(row);
    // Changing the chooser runs chooseTask(), which gives m_rows another task and so another first
    // row; the index below must therefore be worked out after it.
    if (!m_moving && task >= 0 && task != cbb_Task->currentIndex())
        cbb_Task->setCurrentIndex(task);
    const QModelIndex at = m_rows->index(row - m_rows->firstRow(), PlayerRowModel::RowCol);
    // A row outside the chosen task, such as a breakpoint met in another one, gives no valid index
    // and leaves the list as it was. Selecting does not activate, so the time stays too.
    if (at.isValid()) {
        grd_Rows->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grd_Rows->scrollTo(at);
    }
}
