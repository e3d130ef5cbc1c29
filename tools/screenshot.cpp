// Draws the main window with a few rows of a small program into a PNG and,
// given a second file, the path preview of a program that loops lines and
// arcs, given a third, the run time of two parallel tasks, and given a
// fourth, the player on the same two tasks, given a fifth, the path
// preview by time on them, the machine where the player is, and given a
// sixth, the printed listing of that program as a PDF (which
// tools/screenshot.sh turns into a picture of its first page). Run through
// tools/screenshot.sh (Qt's offscreen platform, no display).
#include "app/Startup.h"
#include "core/record/Kinds.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/PrintListing.h"
#include "mainwindow/ProgramListing.h"
#include "mainwindow/main.h"
#include "tests/support/CommandRows.h"
#include "views/PathPreviewFrm.h"
#include "core/analysis/RowMarks.h"
#include "views/PlayerFrm.h"
#include "views/RunTimeFrm.h"
#include "views/TableFollower.h"
#include "views/ViewWindows.h"
#include "widgets/CmdFrm.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Writes one row as a new command comes in, through the editing flow: the
// dialog's own record and description, after the last row.
void addRecord(TMainFrm &main, TRunCmd cmd)
{
    TCmdFrm *dialog = main.dialogOf(cmd.CmdID);
    dialog->SetCmd(cmd);
    dialog->GetCmd(cmd);
    cmd.CmdCaption = dialog->GetName();
    main.flow().PasteRows({testing::rowOf(cmd)}, false);
}

// The same, from the dialog as it opens, with its first edit set to `text` if given.
void addRow(TMainFrm &main, int kind, const QString &text = QString())
{
    TCmdFrm *dialog = main.dialogOf(kind);
    if (!text.isEmpty())
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edt_Value")))
            edit->setText(text);
    TRunCmd cmd;
    dialog->GetCmd(cmd);
    cmd.CmdID = quint16(kind);
    addRecord(main, cmd);
}

// A task that runs a rounded frame three times, each run 500 pulses higher,
// then, inside the frame, an arc too short for its chord and a major arc.
void previewProgram(TMainFrm &main)
{
    using testing::record;
    const TRunCmd rows[] = {
        record(Task, 0),
        record(LineID, 0, 0, 1),
        record(CircleID, 0, 0, 1),
        record(Loop, 0, 3),
        record(LineRel, 0, 4000, 0),
        record(CircleCCWRel, 0, 1000, 1000, 1000),
        record(LineRel, 0, 0, 1500),
        record(CircleCCWRel, 0, -1000, 1000, 1000),
        record(LineRel, 0, -4000, 0),
        record(CircleCCWRel, 0, -1000, -1000, 1000),
        record(LineRel, 0, 0, -1000),
        record(CircleCCWRel, 0, 1000, -1000, 1000),
        record(EndLoop, 0),
        record(CircleCWRel, 0, 1200, 0, 400), // shorter than half its chord
        record(CircleCWRel, 0, 1000, 0, -600),
    };
    for (const TRunCmd &r : rows)
        addRecord(main, r);
    main.document().Mem_Main().setCurrent(5); // the first arc of the frame
}

// Two tasks: one moves axis 0 and then group 0 twice, waiting for each,
// and sets an output; the other waits, moves axis 2 to a position, waits
// for an input and jumps back.
void runTimeProgram(TMainFrm &main)
{
    using testing::record;
    const TRunCmd rows[] = {
        record(Task, 0),
        record(Params, 0, 20000, 20000, 5000),
        record(LineID, 0, 0, 1),
        record(LineParams, 0, 20000, 10000, 4000),
        record(Loop, 0, 2),
        record(P_Rel, 0, 10000),
        record(Axis_Status, 0, 0),
        record(LineRel, 0, 3000, 8000),
        record(LineStatus, 0),
        record(EndLoop, 0),
        record(OC_Out, 1, 1),
        record(Task, 0),
        record(Delay, 0, 500),
        record(Params, 2, 8000, 8000, 3000),
        record(P_Abs, 2, 4000),
        record(In_Status, 3, 1),
        record(Axis_Status, 2, 0),
        record(Jump, 0, 12),
    };
    for (const TRunCmd &r : rows)
        addRecord(main, r);
    main.document().Mem_Main().setCurrent(7); // the first linear move
}

bool save(const QPixmap &shot, const QString &out)
{
    if (shot.isNull() || !shot.save(out)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(out));
        return false;
    }
    std::printf("%s: %d x %d\n", qPrintable(QDir::toNativeSeparators(out)), shot.width(),
                shot.height());
    return true;
}

void settle(QApplication &app)
{
    for (int i = 0; i < 5; ++i)
        app.processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    TCorvaneApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                 : QStringLiteral("docs/main-window.png");
    initialiseApplication();
    QTemporaryDir scratch; // the calculator's settings stay out of the tree
    StartedForms forms = createForms(scratch.filePath(QStringLiteral("calc.ini")));
    TMainFrm &main = *forms.main;

    addRow(main, Task);
    addRow(main, Params);
    addRow(main, Home, QStringLiteral("-2000"));
    addRow(main, Loop);
    addRow(main, P_Rel, QStringLiteral("500"));
    addRow(main, Delay, QStringLiteral("250"));
    addRow(main, LineRel, QStringLiteral("1000"));
    addRow(main, EndLoop);
    main.document().Mem_Main().setCurrent(4);

    main.show();
    settle(app);
    if (!save(main.grab(), out))
        return 1;
    if (argc < 3)
        return 0;

    main.flow().OpenProject({});
    previewProgram(main);
    TPathPreviewFrm *preview = main.views()->openPreview();
    preview->follower()->refreshNow();
    settle(app);
    if (!save(preview->grab(), QString::fromLocal8Bit(argv[2])))
        return 1;
    if (argc < 4)
        return 0;

    main.flow().OpenProject({});
    runTimeProgram(main);
    TRunTimeFrm *runTime = main.views()->openRunTime();
    runTime->follower()->refreshNow();
    settle(app);
    if (!save(runTime->grab(), QString::fromLocal8Bit(argv[3])))
        return 1;
    if (argc < 5)
        return 0;

    // The same program played to 3.4 s, in the first run of the line; the
    // output's row marked as a breakpoint.
    runTime->close();
    main.views()->breakpoints().setMarked(10, true);
    TPlayerFrm *player = main.views()->openPlayer();
    player->resize(1100, 820);
    player->follower()->refreshNow();
    player->seek(3.4);
    settle(app);
    if (!save(player->grab(), QString::fromLocal8Bit(argv[4])))
        return 1;
    if (argc < 6)
        return 0;

    player->close();
    TPathPreviewFrm *byTime = main.views()->openPreview();
    byTime->chk_Timed->setChecked(true);
    byTime->follower()->refreshNow();
    byTime->setPlayerTime(3.4);
    settle(app);
    if (!save(byTime->grab(), QString::fromLocal8Bit(argv[5])))
        return 1;
    if (argc < 7)
        return 0;

    byTime->close();
    const QString listingFile = QString::fromLocal8Bit(argv[6]);
    const ProgramListing listing = ProgramListing::ofGrid(
        *main.grd_Main, QStringLiteral("两个任务.bvx"), QDateTime(QDate(2026, 12, 31), QTime(18, 30)));
    const std::optional<QByteArray> pdf = ListingPrint::pdfOf(listing);
    QFile file(listingFile);
    if (!pdf || !file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(listingFile));
        return 1;
    }
    std::printf("%s: %lld bytes\n", qPrintable(QDir::toNativeSeparators(listingFile)), static_cast<long long>(pdf->size()));
    return 0;
}
