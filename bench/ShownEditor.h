#pragma once

// The editor as the scale benchmarks use it: every form created as at
// start-up (the calculator saving into a scratch folder, not beside the
// benchmark), the main window shown and painted once. Made after the
// application object.

#include "app/Startup.h"
#include "BenchSupport.h"
#include "mainwindow/main.h"

#include <QTemporaryDir>

namespace bench {

// The offscreen platform unless the caller chose one: the figures are about
// the program, not a display server.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

struct ShownEditor
{
    QTemporaryDir scratch; // outlives the forms: the calculator saves into it
    StartedForms forms;

    ShownEditor()
    {
        require(scratch.isValid(), "temporary folder");
        initialiseApplication();
        forms = createForms(scratch.filePath(QStringLiteral("Calc.ini")));
        forms.main->show();
        settle();
    }

    TMainFrm &main() const { return *forms.main; }
};

// The opening of a benchmark on one shown editor: the offscreen platform
// chosen before the application object, then the editor, whose table the
// figures are about.
struct OneEditorBench
{
    struct OffscreenFirst
    {
        OffscreenFirst() { preferOffscreen(); }
    } offscreen; // declared first: chosen before the application is made
    TCorvaneApplication app;
    ShownEditor editor;

    OneEditorBench(int &argc, char **argv) : app(argc, argv) {}

    TMainFrm &main() const { return editor.main(); }
    ProgramTable &table() const { return main().document().Mem_Main(); }
};

} // namespace bench
