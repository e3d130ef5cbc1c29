/*
 * Shows one fixed label as a window and runs Qt's event loop until it closes.
 */
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Corvane3：主窗口尚未完成"));
    placeholder.setWindowTitle(QStringLiteral("Corvane3"));
    placeholder.resize(400, 120);
    placeholder.show();
    return app.exec();
}
