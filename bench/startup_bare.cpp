// The floor for start-up: a Qt Widgets program that shows one empty main
// window and leaves its event loop once the window is painted.
#include "ShownProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ShownProbe probe;
    QMainWindow window;
    window.show();
    return app.exec();
}
