#include "editor/Startup.h"

#include "calc/Calc.h"
#include "dialogs/DialogFactory.h"
#include "editor/DesktopFiles.h"
#include "editor/Pictures.h"
#include "editor/QtTranslation.h"
#include "editor/main.h"
#include "model/CmdFrm.h"
#include "model/ErrorBox.h"
#include "model/Kinds.h"

TCorvaneApplication::TCorvaneApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TCorvaneApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void initialiseApplication()
{
    // Before any form exists, so that every text Qt draws is Chinese.
    installQtTranslation();
    // The application name is what the title of the error boxes reads. It is
    // deliberately not set as the display name, which the window systems
    // would append to every window's caption.
    QCoreApplication::setApplicationName(applicationTitle());
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral(CORVANE_COMPANY));
    QApplication::setWindowIcon(applicationIcon());
}

namespace {

TCmdFrm *createDialog(int kind, QWidget *owner)
{
    if (TCmdFrm *d = createMotionDialog(kind, owner))
        return d;
    if (TCmdFrm *d = createFlowDialog(kind, owner))
        return d;
    return createInterpolationDialog(kind, owner);
}

} // namespace

StartedForms createForms(const QString &calcSettingsFile)
{
    StartedForms forms;
    for (const char *name : startupFormOrder()) {
        const QString form = QString::fromLatin1(name);
        QWidget *made = nullptr;
        if (form == QLatin1String("MainFrm")) {
            forms.main = std::make_unique<TMainFrm>();
            made = forms.main.get();
        } else if (form == QLatin1String("CalcFrm")) {
            made = calcSettingsFile.isEmpty() ? new TCalcFrm(forms.main.get())
                                              : new TCalcFrm(forms.main.get(), calcSettingsFile);
        } else {
            const int kind = kindOfForm(form);
            TCmdFrm *dialog = isKind(kind) ? createDialog(kind, forms.main.get()) : nullptr;
            if (dialog)
                forms.main->setDialog(kind, dialog);
            made = dialog;
        }
        if (!made)
            continue; // a dialog still to come: its button stays disabled
        made->hide();
        forms.created << made->objectName();
    }
    return forms;
}

int runApplication(TCorvaneApplication &app)
{
    initialiseApplication();
    StartedForms forms = createForms();
    forms.main->show();
    openStartupFiles(*forms.main, app.arguments().mid(1));
    return app.exec();
}
