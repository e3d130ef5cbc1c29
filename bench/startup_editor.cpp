// The editor's own start-up, through the same runApplication() the program
// runs, left once the main window is painted. It prints how many forms
// exist then: the main window and every window it owns.
#include "app/Startup.h"
#include "ShownProbe.h"

#include <QDialog>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    TCorvaneApplication app(argc, argv);
    ShownProbe probe([](QMainWindow *main) {
        int forms = 1;
        for (QWidget *child : main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isWindow())
                ++forms;
        QTextStream(stdout) << "forms " << forms << '\n';
    });
    return runApplication(app);
}
