#include "app/Startup.h"

#include "app/QtTranslation.h"
#include "calc/Calc.h"
#include "core/record/Kinds.h"
#include "core/Version.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MachineActions.h"
#include "mainwindow/main.h"
#include "mainwindow/Pictures.h"
#include "widgets/CmdFrm.h"
#include "views/ViewWindows.h"
#include "widgets/ErrorBox.h"

#include <QStandardPaths>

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

StartedForms::StartedForms() = default;
StartedForms::StartedForms(StartedForms &&) noexcept = default;
StartedForms &StartedForms::operator=(StartedForms &&other) noexcept
{
    main.reset(); // before the document it shows
    document = std::move(other.document);
    main = std::move(other.main);
    created = std::move(other.created);
    return *this;
}
StartedForms::~StartedForms()
{
    main.reset(); // before the document it shows
}

StartedForms createForms(const QString &calcSettingsFile)
{
    StartedForms forms;
    forms.document = std::make_unique<ProgramDocument>();
    forms.main = std::make_unique<TMainFrm>(*forms.document);
    TMainFrm *owner = forms.main.get();
    owner->hide();
    forms.created << owner->objectName();

    TCalcFrm *calc = calcSettingsFile.isEmpty() ? new TCalcFrm(owner)
                                                : new TCalcFrm(owner, calcSettingsFile);
    calc->hide();
    forms.created << calc->objectName();
    // The timing's values are the user's settings too, kept in the same file.
    owner->views()->setSettingsFile(calc->settingsFile());
    owner->machineActions()->setSettingsFile(calc->settingsFile());
    owner->setSettingsFile(calc->settingsFile());

    for (Kind kind : dialogStartupOrder()) {
        TCmdFrm *dialog = createDialog(kind, owner);
        dialog->hide();
        owner->setDialog(kind, dialog);
        forms.created << dialog->objectName();
    }
    return forms;
}

int runApplication(TCorvaneApplication &app)
{
    initialiseApplication();
    StartedForms forms = createForms();
    forms.main->show();
    forms.main->openStartupFiles(app.arguments().mid(1));
    // After the file it was started with: a restored copy replaces that
    // file's rows as a step that can be undone, and no open removes it.
    forms.main->startRecovery(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    return app.exec();
}
