#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <memory>

class ProgramDocument;
class TMainFrm;

// The program's application object. Every handler that can raise already
// runs through guarded(); this is the last line behind them, so that no
// exception ever unwinds into Qt's event loop.
class TCorvaneApplication : public QApplication
{
    Q_OBJECT

public:
    TCorvaneApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Names the application (the title of its error boxes), its version and maker.
void initialiseApplication();

struct StartedForms
{
    StartedForms();
    StartedForms(StartedForms &&) noexcept;
    StartedForms &operator=(StartedForms &&) noexcept;
    ~StartedForms(); // the main window goes before the document it shows

    std::unique_ptr<ProgramDocument> document; // the program being edited
    std::unique_ptr<TMainFrm> main;            // owns every other form
    QStringList created;                       // object names, in creation order
};

// Creates the program's document and the forms once each, in start-up
// order: the main window showing the document, the calculator, then the command dialogs (dialogStartupOrder()),
// all hidden, all but the main window owned by it. `calcSettingsFile` empty: the
// calculator's own settings file next to the program.
StartedForms createForms(const QString &calcSettingsFile = QString());

// The whole start-up: forms, the main window shown, the event loop.
int runApplication(TCorvaneApplication &app);
