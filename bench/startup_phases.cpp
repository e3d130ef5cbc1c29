// Where the editor's start-up time goes, inside one process: the
// application object, its names and icon, the forms, and the first paint.
// A second round of the same steps shows how much of the first round was
// one-time loading (fonts, style, plug-ins) rather than the forms' own work.
#include "app/Startup.h"
#include "BenchSupport.h"
#include "calc/Calc.h"
#include "core/editing/ProgramDocument.h"
#include "core/record/Kinds.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/main.h"
#include "mainwindow/Pictures.h"
#include "ShownProbe.h"
#include "widgets/CmdFrm.h"

#include <QTemporaryDir>
#include <algorithm>
#include <utility>
#include <vector>

int main(int argc, char **argv)
{
    QElapsedTimer t;
    t.start();
    auto lap = [&t] {
        const double ms = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        return ms;
    };
    TCorvaneApplication app(argc, argv);
    const double appMs = lap();
    initialiseApplication();
    const double initMs = lap();
    StartedForms forms = createForms();
    const double formsMs = lap();
    double paintMs = 0;
    ShownProbe probe([&](QMainWindow *) { paintMs = lap(); });
    forms.main->show();
    app.exec();

    // Warm: the same again in the same process.
    lap();
    initialiseApplication();
    const double initWarm = lap();
    forms = StartedForms{};
    lap();
    StartedForms again = createForms();
    const double formsWarm = lap();
    for (int i = 0; i < il_MotionCount(); ++i)
        il_Motion(i);
    for (int i = 0; i < il_MainCount(); ++i)
        il_Main(i);
    const double picturesWarm = lap();

    // Warm, form by form, in the order and through the table start-up uses.
    std::vector<std::pair<double, QString>> each;
    {
        QTemporaryDir scratch; // outlives the calculator, which saves into it
        lap();
        ProgramDocument document;
        TMainFrm main(document);
        each.push_back({lap(), QStringLiteral("MainFrm")});
        new TCalcFrm(&main, scratch.filePath(QStringLiteral("c.ini")));
        each.push_back({lap(), QStringLiteral("CalcFrm")});
        for (Kind kind : dialogStartupOrder()) {
            createDialog(kind, &main);
            each.push_back({lap(), kindInfo(kind).formName()});
        }
    }
    std::sort(each.begin(), each.end(), [](auto &a, auto &b) { return a.first > b.first; });
    QString top;
    for (std::size_t i = 0; i < each.size() && i < 6; ++i)
        top += QStringLiteral(" %1 %2").arg(each[i].second).arg(each[i].first, 0, 'f', 1);
    QTextStream(stdout) << "slowest" << top << "\n";
    QTextStream(stdout) << QStringLiteral(
        "phases %1 %2 %3 %4 warm %5 %6 pictures %7 %8\n")
                               .arg(appMs, 0, 'f', 1).arg(initMs, 0, 'f', 1).arg(formsMs, 0, 'f', 1)
                               .arg(paintMs, 0, 'f', 1).arg(initWarm, 0, 'f', 1)
                               .arg(formsWarm, 0, 'f', 1).arg(il_MotionCount() + il_MainCount())
                               .arg(picturesWarm, 0, 'f', 1);
    return 0;
}
