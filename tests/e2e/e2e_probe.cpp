// The end-to-end test's eyes. Qt's widgets are invisible to xdotool, so this
// small X client tells the test where things are and what the real editor's
// window shows:
//   e2e_probe layout                 where to click, in window coordinates
//   e2e_probe rows WINDOW            how many program rows the grid shows
//   e2e_probe grab WINDOW FILE.png   a screenshot of one window
// It lays out its own, never shown, copy of the main window to learn the
// positions, so they follow the window's code rather than numbers kept here.
// Run it on the same display (QT_QPA_PLATFORM=xcb) as the editor.
#include "app/Startup.h"
#include "core/record/Kinds.h"
#include "mainwindow/Grid.h"
#include "mainwindow/main.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <optional>

namespace {

// The main window's places as the editor lays them out at `size`.
struct Layout
{
    QPoint delayButton; // centre of the toolbar button "延时"
    QRect rows;         // the grid's area for rows, in window coordinates
    int rowHeight = 0;
};

Layout measure(const QSize &size)
{
    QTemporaryDir scratch; // the calculator's settings go nowhere that matters
    StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
    TMainFrm &main = *forms.main;
    // Rows widen the grid's row-number column, which moves the rows' area:
    // measure with a few, as the editor stands while the test works it.
    ProgramTable &table = main.document().Mem_Main();
    for (int i = 0; i < 2; ++i) {
        table.Append();
        table.setInt(Column::CmdID, Delay);
        table.Post();
    }
    main.setAttribute(Qt::WA_DontShowOnScreen);
    if (size.isValid())
        main.resize(size);
    main.show();
    QApplication::processEvents();

    Layout out;
    QToolButton *delay = main.kindButton(Delay);
    out.delayButton = delay->mapTo(&main, delay->rect().center());
    QWidget *viewport = main.grd_Main->viewport();
    out.rows = QRect(viewport->mapTo(&main, QPoint(0, 0)), viewport->size());
    out.rowHeight = main.grd_Main->verticalHeader()->defaultSectionSize();
    return out;
}

std::optional<QImage> grab(const QString &window)
{
    bool ok = false;
    const WId id = window.toULongLong(&ok, 0);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!ok || !screen)
        return std::nullopt;
    const QImage shot = screen->grabWindow(id).toImage();
    if (shot.isNull())
        return std::nullopt;
    return shot;
}

// A band of the grid holds a row when anything in it differs from the colour
// of the empty grid below the last row.
int countRows(const QImage &shot, const Layout &at)
{
    const QRect area = at.rows.intersected(shot.rect());
    const QRgb empty = shot.pixel(area.left() + area.width() / 2, area.bottom());
    int rows = 0;
    for (int top = area.top(); top + at.rowHeight <= area.bottom(); top += at.rowHeight) {
        bool filled = false;
        for (int y = top; y < top + at.rowHeight && !filled; ++y)
            for (int x = area.left(); x <= area.right() && !filled; ++x)
                filled = shot.pixel(x, y) != empty;
        if (!filled)
            break;
        ++rows;
    }
    return rows;
}

int usage()
{
    std::fprintf(stderr, "usage: e2e_probe layout | rows WINDOW | grab WINDOW FILE.png\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    TCorvaneApplication app(argc, argv);
    initialiseApplication();
    const QStringList args = app.arguments().mid(1);
    const QString verb = args.value(0);

    if (verb == QLatin1String("layout") && args.size() == 1) {
        const Layout at = measure(QSize());
        std::printf("delay_button %d %d\n", at.delayButton.x(), at.delayButton.y());
        // Centres of the first two rows, a little right of the row's left edge.
        for (int row = 0; row < 2; ++row)
            std::printf("row%d %d %d\n", row + 1, at.rows.left() + 40,
                        at.rows.top() + row * at.rowHeight + at.rowHeight / 2);
        return 0;
    }
    if ((verb == QLatin1String("rows") && args.size() == 2)
        || (verb == QLatin1String("grab") && args.size() == 3)) {
        const std::optional<QImage> shot = grab(args.at(1));
        if (!shot) {
            std::fprintf(stderr, "e2e_probe: cannot read window %s\n", qPrintable(args.at(1)));
            return 1;
        }
        if (verb == QLatin1String("grab")) {
            if (!shot->save(args.at(2))) {
                std::fprintf(stderr, "e2e_probe: cannot write %s\n", qPrintable(args.at(2)));
                return 1;
            }
            return 0;
        }
        std::printf("%d\n", countRows(*shot, measure(shot->size())));
        return 0;
    }
    return usage();
}
