// The program check and the path preview as the user meets them: windows
// beside the grid that follow the table and its current row, and the keys
// of the main window that open them.
#include "core/editing/ProgramDocument.h"
#include "core/record/Kinds.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridEditing.h"
#include "mainwindow/main.h"
#include "support/CommandRows.h"
#include "support/FileBytes.h"
#include "support/ModalDriver.h"
#include "support/ProgressDriver.h"
#include "views/PathCanvas.h"
#include "views/PathPreviewFrm.h"
#include "views/ProgramCheckFrm.h"
#include "views/RunTimeFrm.h"
#include "views/TableFollower.h"
#include "views/PlayerFrm.h"
#include "views/ViewWindows.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>
#include <cmath>

using testing::appendCommands;
using testing::record;

namespace {

// Two tasks: the first draws on linear group 0 and circular group 1, the
// second on linear group 0 again (a plane of its own).
void sampleProgram(ProgramTable &t)
{
    appendCommands(t, {record(LineID, 0, 0, 1),                 // 1
                       record(LineRel, 0, 1000, 0),             // 2
                       record(LineRel, 0, 0, 1000),             // 3
                       record(CircleID, 1, 2, 3),               // 4
                       record(CircleCCWRel, 1, 500, 500, 500),  // 5
                       record(CircleCWRel, 1, 500, 0, 100),     // 6: radius too short
                       record(Task),                            // 7
                       record(LineID, 0, 4, 5),                 // 8
                       record(LineAbs, 0, -300, 200)});         // 9
}

// The number of pixels of a hue: red (the error colour) or blue (the path).
enum class Hue { Red, Blue };
int pixelsOf(const QImage &image, Hue hue)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const bool red = c.red() > c.green() + 80 && c.red() > c.blue() + 80;
            const bool blue = c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
            n += (hue == Hue::Red ? red : blue) ? 1 : 0;
        }
    return n;
}

// Pixels that differ by more than rounding between two pictures of a size.
int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            n += std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                           std::abs(qBlue(p[col]) - qBlue(q[col]))})
                   > 6;
    }
    return n;
}

// The canvas as the screen shows it, and the same picture drawn afresh
// with nothing kept from before.
QImage shown(TPathCanvas *canvas) { return canvas->grab().toImage(); }
QImage drawnAfresh(TPathCanvas *canvas)
{
    QImage image(canvas->size(), QImage::Format_RGB32);
    QPainter p(&image);
    canvas->paintScene(p, canvas->size());
    return image;
}

bool isOrange(QColor c) { return c.red() > 200 && c.green() > 100 && c.green() < 180 && c.blue() < 80; }

// Rings of 100 arcs, each run of the loop a little to the right: too many
// moves to draw within one frame, so the picture comes in the background.
void manyRings(ProgramTable &t, int runs)
{
    appendCommands(t, {record(CircleID, 0, 0, 1), record(Loop, 0, runs)});
    constexpr int Arcs = 100;
    auto point = [](int k) {
        const double a = 2 * Pi * k / Arcs;
        return PlanePoint{qint64(std::lround(3000 * std::cos(a))) + (k == Arcs ? 40 : 0),
                          qint64(std::lround(3000 * std::sin(a)))};
    };
    for (int k = 0; k < Arcs; ++k) {
        const PlanePoint a = point(k), b = point(k + 1);
        appendCommands(t, {record(CircleCCWRel, 0, qint32(b.x - a.x), qint32(b.y - a.y), 150)});
    }
    appendCommands(t, {record(EndLoop, 0)});
}

struct Editor
{
    ProgramTable table;
    TProgramGrid grid{table, nullptr};

    Editor()
    {
        sampleProgram(table);
        grid.resize(600, 300);
        grid.show();
    }
    void pickInGrid(int row)
    {
        grid.setFocus();
        grid.selectionModel()->setCurrentIndex(grid.model()->index(row, 2),
                                               QItemSelectionModel::ClearAndSelect
                                                   | QItemSelectionModel::Rows);
    }
};

} // namespace

class TestProgramViews : public QObject
{
    Q_OBJECT

private slots:
    void previewHighlightFollowsTheGridsCurrentRow();
    void previewFollowsTheTable();
    void groupsOnTheSameAxesShareAPlane();
    void wheelZoomsDragPansAndTheKeyFits();
    void previewDrawsImpossibleArcsInTheErrorColour();
    void previewSaysWhereUnrollingStopped();
    void previewExportsPngAndSvg();
    void svgExportMeasuresAsTheWindow();
    void longPictureExportCanBeCancelled_data();
    void longPictureExportCanBeCancelled();
    void previewShowsTheNewPictureAfterEachChange_data();
    void previewShowsTheNewPictureAfterEachChange();
    void largePictureArrivesWholeAndCurrent();
    void editsAreWorkedOutInTheBackground();
    void closingWhileWorkingIsSafe();
    void checkListsFindingsAndActivatingOneMovesTheGrid();
    void checkRunsOnlyWhileShown();
    void keysOpenTheWindowsBesideTheMainWindow();
    void gridMenuEndsWithTheViews();
};

void TestProgramViews::previewHighlightFollowsTheGridsCurrentRow()
{
    Editor e;
    TPathPreviewFrm preview(e.table, nullptr);
    preview.show();
    TPathCanvas *canvas = preview.canvas();
    QCOMPARE(preview.cbb_Plane->count(), 3);

    e.pickInGrid(2); // the third row: the second line of the first plane
    QCOMPARE(e.table.RecNo(), 2);
    QCOMPARE(canvas->highlightRow(), 2);
    QCOMPARE(canvas->highlightedSegments(), std::vector<int>{1});
    QCOMPARE(canvas->segments()[1].row, 2);

    // A row of another task and group: the preview turns to its plane.
    e.pickInGrid(8);
    QCOMPARE(preview.cbb_Plane->currentIndex(), 2);
    QVERIFY(preview.cbb_Plane->currentText().startsWith(QStringLiteral("任务1（第7行起）")));
    QCOMPARE(canvas->highlightedSegments(), std::vector<int>{0});

    // A row without a move: nothing stands out, the plane stays.
    e.pickInGrid(6);
    QCOMPARE(preview.cbb_Plane->currentIndex(), 2);
    QVERIFY(canvas->highlightedSegments().empty());

    // Clicking a segment makes its row current in the grid.
    e.pickInGrid(4);
    QCOMPARE(preview.cbb_Plane->currentIndex(), 1);
    const PathSegment &line = canvas->segments()[1]; // row 6, drawn as a straight line
    const QPointF middle = (canvas->toScreen(double(line.start.x), double(line.start.y))
                            + canvas->toScreen(double(line.end.x), double(line.end.y)))
                         / 2;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    QCOMPARE(e.table.RecNo(), 5);
    QCOMPARE(e.grid.currentIndex().row(), 5);
    QCOMPARE(canvas->highlightRow(), 5);

    // A click on empty space changes nothing.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCOMPARE(e.table.RecNo(), 5);
}

void TestProgramViews::previewFollowsTheTable()
{
    Editor e;
    TPathPreviewFrm preview(e.table, nullptr);
    preview.show();
    e.pickInGrid(1);
    QCOMPARE(preview.canvas()->segments().size(), std::size_t(2));
    const double scale = preview.canvas()->scale();

    appendCommands(e.table, {record(Task), record(CircleID, 0, 0, 1)});
    e.table.setCurrent(1);
    e.table.Insert(); // a move inserted before the current row, as the editing flow does
    e.table.setInt(Column::CmdID, LineRel);
    e.table.setInt(Column::Value, 5000);
    e.table.Post();
    QVERIFY(preview.follower()->isStale());
    QTRY_COMPARE(preview.canvas()->segments().size(), std::size_t(3));
    QVERIFY(!preview.follower()->isStale());
    // The same plane stays shown, fitted anew since the user never moved it.
    QCOMPARE(preview.cbb_Plane->currentIndex(), 0);
    QVERIFY(preview.canvas()->scale() < scale);
    QCOMPARE(preview.canvas()->highlightedSegments(), std::vector<int>{0});

    // The axis-group row moved below the new move: that move no longer draws.
    e.table.moveRow(0, 1);
    QTRY_COMPARE(preview.canvas()->segments().size(), std::size_t(2));
    QCOMPARE(preview.canvas()->segments().front().row, 2);

    e.table.replaceAll({});
    QTRY_COMPARE(preview.cbb_Plane->count(), 0);
    QVERIFY(preview.canvas()->segments().empty());
}

void TestProgramViews::groupsOnTheSameAxesShareAPlane()
{
    ProgramTable t;
    appendCommands(t, {record(LineID, 0, 0, 1), record(CircleID, 2, 1, 0), record(LineRel, 0, 100, 0),
                       record(CircleCWRel, 2, 100, 100, 100), record(LineRel, 0, 5, 5)});
    TPathPreviewFrm preview(t, nullptr);
    preview.show();
    QCOMPARE(preview.cbb_Plane->count(), 1);
    QCOMPARE(preview.cbb_Plane->itemText(0),
             QStringLiteral("第一个任务开始之前：第0轴与第1轴（第0组直线插补、第2组圆弧插补），3段"));
    const std::vector<PathSegment> &s = preview.canvas()->segments();
    // The arc's first value moved axis 1: seen in this plane it goes up.
    QCOMPARE(s[1].start, (PlanePoint{100, 0}));
    QCOMPARE(s[1].end, (PlanePoint{200, 100}));
    QCOMPARE(s[2].start, s[1].end);
}

void TestProgramViews::wheelZoomsDragPansAndTheKeyFits()
{
    // A horizontal line first, then a major arc reaching far beyond both
    // of its ends: fitted, every point of the path is inside the canvas.
    ProgramTable t;
    appendCommands(t, {record(LineID, 0, 0, 1), record(CircleID, 0, 0, 1), record(LineRel, 0, 5000, 0),
                       record(CircleCCWAbs, 0, 8000, 4000, -2700)});
    const QString markup = QStringLiteral("<b>直线</b> & <img src=/dev/null>");
    t.setCurrent(2);
    t.Edit();
    t.setCaption(markup);
    t.Post();
    TPathPreviewFrm preview(t, nullptr);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    TPathCanvas *canvas = preview.canvas();
    const auto allInside = [&] {
        const QRectF area(QPointF(0, 0), QSizeF(canvas->size()));
        for (const PathSegment &s : canvas->segments()) {
            for (int i = 0; i <= 64; ++i) {
                const double a = s.arc.startAngle + s.arc.sweep * i / 64;
                const QPointF p = s.isArc ? canvas->toScreen(s.arc.centreX + s.arc.radius * std::cos(a),
                                                             s.arc.centreY + s.arc.radius * std::sin(a))
                                          : canvas->toScreen(double(s.end.x), double(s.end.y));
                if (!area.contains(p))
                    return false;
            }
        }
        return true;
    };
    QVERIFY(canvas->segments()[1].isArc);
    QVERIFY(allInside());
    const double fitted = canvas->scale();

    // The pointer on a segment names its row, the description as written.
    const PathSegment &line = canvas->segments()[0];
    QCOMPARE(line.row, 2);
    QTest::mouseMove(canvas, canvas->toScreen((line.start.x + line.end.x) / 2.0, line.start.y).toPoint());
    QTRY_VERIFY(!QToolTip::text().isEmpty());
    QTextDocument tip;
    tip.setHtml(QToolTip::text());
    QCOMPARE(tip.toPlainText(), QStringLiteral("第3行 ") + markup);
    QToolTip::hideText();

    // The wheel zooms about the pointer: the point under it stays put.
    const QPoint at(canvas->width() / 3, canvas->height() / 2);
    const QPointF before = canvas->toScreen(5000, 0);
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    QVERIFY(std::abs(canvas->scale() - fitted * 1.5625) < 1e-9 * fitted);
    const QPointF after = canvas->toScreen(5000, 0);
    QVERIFY(std::abs((after - at).manhattanLength() - (before - at).manhattanLength() * 1.5625) < 1e-6);

    // Dragging pans by as much as the pointer moved, and selects nothing.
    const int current = t.RecNo();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(canvas, QPoint(60, 40));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    QVERIFY((canvas->toScreen(5000, 0) - (after + QPointF(50, 30))).manhattanLength() < 1e-6);
    QCOMPARE(t.RecNo(), current);

    // A change to the table keeps the view the user chose ...
    appendCommands(t, {record(LineRel, 0, 10, 10)});
    QTRY_COMPARE(canvas->segments().size(), std::size_t(3));
    QCOMPARE(canvas->scale(), fitted * 1.5625);
    // ... until the key fits it to the window again.
    QTest::keyClick(&preview, Qt::Key_Home);
    QVERIFY(allInside());
    QVERIFY(canvas->scale() < fitted * 1.5625);
}

void TestProgramViews::previewDrawsImpossibleArcsInTheErrorColour()
{
    Editor e;
    TPathPreviewFrm preview(e.table, nullptr);
    preview.resize(700, 560);
    preview.show();
    e.pickInGrid(0);
    preview.cbb_Plane->setCurrentIndex(1);
    emit preview.cbb_Plane->activated(1);
    const QImage withBadArc = preview.canvas()->grab().toImage();
    QVERIFY(pixelsOf(withBadArc, Hue::Red) > 50);

    // The plane of the first task's linear group has no impossible arc.
    preview.cbb_Plane->setCurrentIndex(0);
    emit preview.cbb_Plane->activated(0);
    QCOMPARE(pixelsOf(preview.canvas()->grab().toImage(), Hue::Red), 0);
}

void TestProgramViews::previewSaysWhereUnrollingStopped()
{
    ProgramTable t;
    appendCommands(t, {record(LineID, 0, 0, 1), record(Loop, 0, 1000), record(Loop, 1, 1000),
                       record(LineRel, 0, 1, 1), record(EndLoop, 1), record(EndLoop, 0)});
    TPathPreviewFrm preview(t, nullptr);
    preview.show();
    QCOMPARE(preview.canvas()->segments().size(), TPathPreviewFrm::SegmentLimit);
    QVERIFY(preview.lbl_Notice->text().contains(
        QStringLiteral("循环展开到100000段为止，停在第一个任务开始之前的第4行，之后的移动没有画出。")));
}

void TestProgramViews::previewExportsPngAndSvg()
{
    Editor e;
    TPathPreviewFrm preview(e.table, nullptr);
    preview.show();
    e.pickInGrid(0); // no move: nothing highlighted
    QTemporaryDir dir;
    QString error;
    const QString png = dir.filePath(QStringLiteral("路径.png"));
    QVERIFY2(preview.exportPicture(png, &error), qPrintable(error));
    const QImage image(png);
    QCOMPARE(image.size(), preview.canvas()->size());
    QVERIFY(pixelsOf(image, Hue::Blue) > 50); // the path is in it

    const QString svg = dir.filePath(QStringLiteral("路径.svg"));
    QVERIFY2(preview.exportPicture(svg, &error), qPrintable(error));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("<path"));

    const QString nowhere = dir.filePath(QStringLiteral("missing/路径.png"));
    QVERIFY(!preview.exportPicture(nowhere, &error));
    QVERIFY(error.contains(QStringLiteral("路径.png")));
    QVERIFY(!QFile::exists(nowhere));

    // A folder of the name: the picture is drawn and written beside it, then
    // cannot take its place; the folder stays and nothing is left behind.
    const QString folder = dir.filePath(QStringLiteral("文件夹.png"));
    QVERIFY(QDir().mkdir(folder));
    error.clear();
    QVERIFY(!preview.exportPicture(folder, &error));
    QVERIFY(error.contains(QStringLiteral("文件夹.png")));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("路径.png"), QStringLiteral("路径.svg")}));
}

// A picture that takes a while to draw shows its progress: cancelled, a
// file already there stays as it was; left to run, the picture is whole,
// the path drawn on the worker and the start marked over it.
void TestProgramViews::longPictureExportCanBeCancelled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("SVG, cancelled") << "路径.svg" << true;
    QTest::newRow("SVG, left to run") << "路径.svg" << false;
    QTest::newRow("PNG, cancelled") << "路径.png" << true;
    QTest::newRow("PNG, left to run") << "路径.png" << false;
}

void TestProgramViews::longPictureExportCanBeCancelled()
{
    QFETCH(QString, name);
    QFETCH(bool, cancel);
    Editor e;
    TPathPreviewFrm preview(e.table, nullptr);
    preview.show();
    e.pickInGrid(0); // no move: nothing highlighted
    preview.setProgressAfter(std::chrono::milliseconds(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    testing::writeFile(path, "earlier export");
    QString shown;
    testing::meetNextProgress(cancel, &shown);
    QString error = QStringLiteral("untouched");
    const QSize size = preview.canvas()->size(); // as the export finds it
    QCOMPARE(preview.exportPicture(path, &error), !cancel);
    QCOMPARE(shown, QStringLiteral("ProgressFrm/提示"));
    QVERIFY(!QApplication::activeModalWidget());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (cancel) {
        QCOMPARE(bytes, QByteArray("earlier export"));
        QVERIFY(error.isEmpty()); // nothing to tell the user
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    } else if (name.endsWith(QLatin1String(".svg"))) {
        QVERIFY(bytes.contains("<path"));
        QVERIFY(bytes.contains(QStringLiteral("起点").toUtf8()));
    } else {
        const QImage image = QImage::fromData(bytes, "PNG");
        QCOMPARE(image.size(), size);
        QVERIFY(pixelsOf(image, Hue::Blue) > 50);
    }
}

void TestProgramViews::svgExportMeasuresAsTheWindow()
{
    Editor e;
    TPathPreviewFrm preview(e.table, nullptr);
    preview.show();
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("路径.svg"));
    QString error;
    QVERIFY2(preview.exportPicture(svg, &error), qPrintable(error));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // As large as the window on a screen of its resolution ...
    TPathCanvas *canvas = preview.canvas();
    const auto millimetres = [canvas](int pixels) {
        return QString::number(pixels * 25.4 / canvas->logicalDpiX(), 'g', 6);
    };
    QVERIFY2(text.contains(QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\"")
                               .arg(millimetres(canvas->width()), millimetres(canvas->height()))),
             qPrintable(text.left(200)));
    QVERIFY(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(canvas->width()).arg(canvas->height())));
    // ... and its text as large as on screen, in the canvas's font.
#ifndef Q_OS_WIN // Wine, which runs the Windows tests, has none of the faces asked for
    const QFontInfo font(canvas->font());
    QVERIFY2(text.contains(QStringLiteral("font-family=\"%1\" font-size=\"%2\"")
                               .arg(canvas->font().family())
                               .arg(font.pixelSize())),
             qPrintable(text.left(1200)));
#endif
    QVERIFY(text.contains(QStringLiteral("起点")));
}

enum Change { EditOfAMove, Zoom, Resize, Pan, CurrentRow };

void TestProgramViews::previewShowsTheNewPictureAfterEachChange_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("an edit of a move") << int(EditOfAMove);
    QTest::newRow("a zoom") << int(Zoom);
    QTest::newRow("a resize") << int(Resize);
    QTest::newRow("a pan") << int(Pan);
    QTest::newRow("another current row") << int(CurrentRow);
}

void TestProgramViews::previewShowsTheNewPictureAfterEachChange()
{
    QFETCH(int, change);
    Editor e;
    TPathPreviewFrm preview(e.table, nullptr);
    preview.resize(700, 560);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    TPathCanvas *canvas = preview.canvas();
    e.pickInGrid(1); // the first line stands out
    const QImage before = shown(canvas);
    QCOMPARE(differingPixels(before, drawnAfresh(canvas)), 0);

    const auto middleOf = [canvas](int segment) {
        const PathSegment &s = canvas->segments()[std::size_t(segment)];
        return ((canvas->toScreen(double(s.start.x), double(s.start.y))
                 + canvas->toScreen(double(s.end.x), double(s.end.y)))
                / 2)
            .toPoint();
    };
    switch (Change(change)) {
    case EditOfAMove:
        e.table.setCurrent(2);
        e.table.Edit();
        e.table.setInt(Column::Value2, 3000);
        e.table.Post();
        QTRY_VERIFY(!preview.follower()->isStale());
        QCOMPARE(canvas->segments()[1].end, (PlanePoint{1000, 3000}));
        break;
    case Zoom: {
        const QPoint at(canvas->width() / 3, canvas->height() / 2);
        QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        break;
    }
    case Resize:
        preview.resize(520, 700);
        QTRY_COMPARE(canvas->height(), preview.height() - (560 - before.height()));
        break;
    case Pan:
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseMove(canvas, QPoint(47, 23));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(47, 23));
        break;
    case CurrentRow: {
        const QPoint oldMiddle = middleOf(0);
        QVERIFY(isOrange(before.pixelColor(oldMiddle)));
        e.pickInGrid(2);
        const QImage after = shown(canvas);
        QVERIFY(isOrange(after.pixelColor(middleOf(1))));
        QVERIFY(!isOrange(after.pixelColor(oldMiddle)));
        break;
    }
    }
    const QImage after = shown(canvas);
    QVERIFY(after.size() != before.size() || differingPixels(after, before) > 50);
    QCOMPARE(differingPixels(after, drawnAfresh(canvas)), 0);
}

void TestProgramViews::largePictureArrivesWholeAndCurrent()
{
    ProgramTable t;
    manyRings(t, 60); // 6,000 arcs
    TPathPreviewFrm preview(t, nullptr);
    preview.resize(700, 560);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    TPathCanvas *canvas = preview.canvas();
    QCOMPARE(canvas->segments().size(), std::size_t(6000));
    QTRY_VERIFY(canvas->isDrawn());
    const QImage first = shown(canvas);
    QCOMPARE(differingPixels(first, drawnAfresh(canvas)), 0);

    // A row of the loop: its 60 arcs stand out.
    t.setCurrent(40);
    QTRY_VERIFY(canvas->isDrawn());
    const QImage lit = shown(canvas);
    QVERIFY(differingPixels(lit, first) > 100);
    QCOMPARE(differingPixels(lit, drawnAfresh(canvas)), 0);

    const QPoint at(canvas->width() / 2, canvas->height() / 2);
    QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    QTRY_VERIFY(canvas->isDrawn());
    const QImage zoomed = shown(canvas);
    QVERIFY(differingPixels(zoomed, lit) > 100);
    QCOMPARE(differingPixels(zoomed, drawnAfresh(canvas)), 0);

    // An edit of the ring: the new path, not the old one.
    t.setCurrent(10);
    t.Edit();
    t.setInt(Column::Value3, 400);
    t.Post();
    QTRY_VERIFY(!preview.follower()->isStale());
    QTRY_VERIFY(canvas->isDrawn());
    const QImage edited = shown(canvas);
    QVERIFY(differingPixels(edited, zoomed) > 100);
    QCOMPARE(differingPixels(edited, drawnAfresh(canvas)), 0);
}

namespace {

// The preview's picture of the table as it is, in a window opened afresh.
QImage freshPicture(ProgramTable &t, QSize size)
{
    TPathPreviewFrm fresh(t, nullptr);
    fresh.resize(size);
    fresh.show();
    if (!QTest::qWaitForWindowExposed(&fresh) || !QTest::qWaitFor([&] { return fresh.canvas()->isDrawn(); }))
        return QImage();
    return shown(fresh.canvas());
}

} // namespace

void TestProgramViews::editsAreWorkedOutInTheBackground()
{
    ProgramTable t;
    manyRings(t, 60); // 6,000 arcs; row 10 is the ring's ninth arc
    TPathPreviewFrm preview(t, nullptr);
    preview.resize(700, 560);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    TPathCanvas *canvas = preview.canvas();
    QTRY_VERIFY(canvas->isDrawn());
    const PlanePoint before = canvas->segments()[8].end;
    const QImage old = shown(canvas);

    const auto editArc = [&t](qint32 dx) {
        t.setCurrent(10);
        t.Edit();
        t.setInt(Column::Value, dx);
        t.Post();
    };
    const qint32 dx = t.row(10).Value;
    // One edit: the old picture stands until the new one arrives.
    editArc(dx + 900);
    preview.follower()->refreshNow();
    QVERIFY(preview.follower()->isStale());
    QCOMPARE(canvas->segments()[8].end, before);
    QTRY_VERIFY(!preview.follower()->isStale());
    QCOMPARE(canvas->segments()[8].end.x, before.x + 900);
    QTRY_VERIFY(canvas->isDrawn());
    const QImage first = shown(canvas);
    QVERIFY(differingPixels(first, old) > 100);
    QCOMPARE(differingPixels(first, drawnAfresh(canvas)), 0);
    QCOMPARE(differingPixels(first, freshPicture(t, preview.size())), 0);

    // Two edits in quick succession: the second's picture, whichever work ends first.
    editArc(dx - 700);
    preview.follower()->refreshNow();
    editArc(dx + 300);
    preview.follower()->refreshNow();
    QTRY_VERIFY(!preview.follower()->isStale());
    QCOMPARE(canvas->segments()[8].end.x, before.x + 300);
    QTest::qWait(50); // nothing older arrives after it
    QCOMPARE(canvas->segments()[8].end.x, before.x + 300);
    QTRY_VERIFY(canvas->isDrawn());
    const QImage second = shown(canvas);
    QCOMPARE(differingPixels(second, drawnAfresh(canvas)), 0);
    QCOMPARE(differingPixels(second, freshPicture(t, preview.size())), 0);
}

void TestProgramViews::closingWhileWorkingIsSafe()
{
    ProgramTable t;
    manyRings(t, 60);
    auto *preview = new TPathPreviewFrm(t, nullptr);
    preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(preview));
    t.setCurrent(10);
    t.Edit();
    t.setInt(Column::Value3, 400);
    t.Post();
    preview->follower()->refreshNow();
    QVERIFY(preview->follower()->isStale());
    delete preview; // the work goes on with its own rows and reports to nobody
    t.replaceAll({});
    QTest::qWait(100);
    QCOMPARE(t.RecordCount(), 0);
}

void TestProgramViews::checkListsFindingsAndActivatingOneMovesTheGrid()
{
    // The sample's moves have no parameters: each never ends (错误), the
    // second waits for the first (提示), and both tasks end with their axes
    // moving (提示); row 6's arc cannot exist (错误).
    Editor e;
    TProgramCheckFrm check(e.table, nullptr);
    check.show();
    FindingModel *model = check.findingModel();
    QStringList rows;
    for (int i = 0; i < model->rowCount(); ++i)
        rows << model->index(i, FindingModel::RowCol).data().toString() + QLatin1Char(' ')
                    + model->index(i, FindingModel::LevelCol).data().toString();
    QCOMPARE(rows, (QStringList{"2 错误", "3 错误", "3 提示", "5 错误", "6 错误", "6 提示", "9 错误", "9 提示"}));
    const QModelIndex arc = model->index(4, FindingModel::TextCol);
    QCOMPARE(model->index(4, FindingModel::CommandCol).data().toString(),
             QStringLiteral("相对式顺时针圆弧插补"));
    QVERIFY(arc.data().toString().startsWith(QStringLiteral("半径100短于")));
    QVERIFY(model->index(0, FindingModel::TextCol).data().toString().endsWith(
        QStringLiteral("这一移动永远不会结束")));
    QCOMPARE(check.lbl_Summary->text(), QStringLiteral("共8处：错误5处，提示3处。双击一处，主窗口的表格就转到它的行。"));

    // A tooltip shows the row's description as the file has it, markup and all.
    e.table.setCurrent(5);
    e.table.Edit();
    e.table.setCaption(QStringLiteral("<b>圆弧</b> & <img src=/dev/null>"));
    e.table.Post();
    QTextDocument tip;
    tip.setHtml(model->index(4, FindingModel::CommandCol).data(Qt::ToolTipRole).toString()); // the arc's row
    QCOMPARE(tip.toPlainText(), QStringLiteral("<b>圆弧</b> & <img src=/dev/null>"));

    check.grd_Findings->setFocus();
    check.grd_Findings->setCurrentIndex(arc);
    QTest::keyClick(check.grd_Findings, Qt::Key_Return);
    QCOMPARE(e.table.RecNo(), 5);
    QCOMPARE(e.grid.currentIndex().row(), 5);
    QCOMPARE(e.table.RecordCount(), 9); // nothing written

    // The list goes along with the grid's current row, to the row's first finding.
    e.pickInGrid(0);
    QVERIFY(!check.grd_Findings->selectionModel()->hasSelection());
    e.pickInGrid(5);
    QCOMPARE(check.grd_Findings->currentIndex().row(), 4);
    QVERIFY(check.grd_Findings->selectionModel()->isRowSelected(4, QModelIndex()));

    // Deleting the first row moves the findings up: the moves of linear
    // group 0 have no axes any more, so they cannot be timed either.
    e.table.setCurrent(0);
    e.table.takeRows(e.table.RecNo(), 1);
    QTRY_COMPARE(model->rowCount(), 7);
    QCOMPARE(model->index(0, FindingModel::RowCol).data().toInt(), 1);
    QCOMPARE(model->index(1, FindingModel::RowCol).data().toInt(), 2);
    QVERIFY(model->index(3, FindingModel::TextCol).data().toString().startsWith(QStringLiteral("半径100短于")));
    QCOMPARE(model->index(3, FindingModel::RowCol).data().toInt(), 5);
}

void TestProgramViews::checkRunsOnlyWhileShown()
{
    Editor e;
    TProgramCheckFrm check(e.table, nullptr);
    check.show();
    QCOMPARE(check.findingModel()->rowCount(), 8);
    check.hide();
    appendCommands(e.table, {record(EndLoop, 2)});
    QTest::qWait(TableFollower::PauseMs * 2);
    QCOMPARE(check.findingModel()->rowCount(), 8);
    QVERIFY(check.follower()->isStale());
    check.show(); // catches up at once
    QCOMPARE(check.findingModel()->rowCount(), 9);
}

void TestProgramViews::keysOpenTheWindowsBesideTheMainWindow()
{
    ProgramDocument document;
    TMainFrm main(document);
    sampleProgram(main.document().Mem_Main());
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    ViewWindows *views = main.views();
    QCOMPARE(views->act_ProgramCheck->text(), QStringLiteral("程序检查"));
    QCOMPARE(views->act_ProgramCheck->shortcut(), QKeySequence(Qt::Key_F7));
    QCOMPARE(views->act_PathPreview->text(), QStringLiteral("路径预览"));
    QCOMPARE(views->act_PathPreview->shortcut(), QKeySequence(Qt::Key_F8));
    // Nothing of them exists until asked for.
    QVERIFY(!views->checkWindow());
    QVERIFY(!views->previewWindow());

    QTest::keyClick(main.grd_Main, Qt::Key_F7);
    QVERIFY(views->checkWindow() && views->checkWindow()->isVisible());
    QCOMPARE(views->checkWindow()->windowTitle(), QStringLiteral("程序检查"));
    QVERIFY(views->checkWindow()->isWindow());

    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(main.grd_Main, Qt::Key_F8);
    QVERIFY(views->previewWindow() && views->previewWindow()->isVisible());
    QCOMPARE(views->previewWindow()->windowTitle(), QStringLiteral("路径预览"));
    QVERIFY(views->checkWindow()->isVisible()); // both stay open
    QVERIFY(main.isVisible());

    // Opening again brings the same window up.
    TPathPreviewFrm *preview = views->previewWindow();
    views->act_PathPreview->trigger();
    QCOMPARE(views->previewWindow(), preview);
}

void TestProgramViews::gridMenuEndsWithTheViews()
{
    ProgramDocument document;
    TMainFrm main(document);
    sampleProgram(main.document().Mem_Main());
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    TProgramGrid *grid = main.grd_Main;
    ViewWindows *views = main.views();
    const QPoint onRow = grid->visualRect(grid->model()->index(1, 2)).center();

    // Each window's entry chosen from the menu as the right button opens it.
    for (QAction *choice : {views->act_ProgramCheck, views->act_PathPreview, views->act_RunTime, views->act_Player}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, onRow, grid->viewport()->mapToGlobal(onRow));
        QApplication::sendEvent(grid->viewport(), &event);
        QMenu *menu = grid->findChild<QMenu *>(QStringLiteral("GridMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        // The last section, after a line, each entry showing its key.
        QStringList last;
        const QList<QAction *> items = menu->actions();
        for (QAction *a : items.mid(items.size() - 6)) {
            last << (a->isSeparator() ? "|" : a->text() + " (" + a->shortcut().toString() + ")");
            QVERIFY(a->isSeparator() || a->isShortcutVisibleInContextMenu());
        }
        QCOMPARE(last.join(QLatin1Char(' ')), QString("| 程序检查 (F7) 路径预览 (F8) 运行时间 (F9) 模拟运行 (F10) 设置/取消断点 (Ctrl+F10)"));
        QVERIFY(items.size() > 6 && items.first() == main.gridEditing()->act_Edit);

        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(choice).center());
        QTRY_VERIFY(!grid->findChild<QMenu *>(QStringLiteral("GridMenu")));
        QWidget *opened = choice == views->act_ProgramCheck ? static_cast<QWidget *>(views->checkWindow())
                          : choice == views->act_PathPreview ? static_cast<QWidget *>(views->previewWindow())
                          : choice == views->act_RunTime     ? static_cast<QWidget *>(views->runTimeWindow())
                                                             : views->playerWindow();
        QVERIFY(opened && opened->isVisible() && opened->isWindow());
        QCOMPARE(opened->windowTitle(), choice->text());
        if (choice == views->act_ProgramCheck)
            QVERIFY(!views->previewWindow()); // one entry, one window
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }
    QVERIFY(views->checkWindow()->isVisible()); // all stay open
    QVERIFY(views->previewWindow()->isVisible());
}

QTEST_MAIN(TestProgramViews)
#include "tst_programviews.moc"
