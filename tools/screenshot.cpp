// Draws the main window with a few rows of a small program into a PNG.
// Run through tools/screenshot.sh (Qt's offscreen platform, no display).
#include "editor/GridModel.h"
#include "editor/Grid.h"
#include "editor/Startup.h"
#include "editor/main.h"
#include "model/CmdFrm.h"
#include "model/Kinds.h"

#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Writes one row the way the editing flow does: the dialog's own record
// and description, with the dialog's first edit set to `text` if given.
void addRow(TMainFrm &main, int kind, const QString &text = QString())
{
    TCmdFrm *dialog = main.dialogOf(kind);
    if (!text.isEmpty())
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edt_Value")))
            edit->setText(text);
    TRunCmd cmd;
    dialog->GetCmd(cmd);
    ProgramTable &t = main.Mem_Main;
    t.Append();
    t.setInt(Column::CmdID, cmd.CmdID);
    t.setInt(Column::ObjectID, cmd.CmdObject);
    t.setInt(Column::Value, cmd.CmdValue);
    t.setInt(Column::Value2, cmd.CmdValue2);
    t.setInt(Column::Value3, cmd.CmdValue3);
    t.setCaption(dialog->GetName());
    t.Post();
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
    main.Mem_Main.setCurrent(4);

    main.show();
    for (int i = 0; i < 5; ++i)
        app.processEvents();
    const QPixmap shot = main.grab();
    if (shot.isNull() || !shot.save(out)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s: %d x %d\n", qPrintable(QDir::toNativeSeparators(out)), shot.width(),
                shot.height());
    return 0;
}
