/*
 * Shows error text in a critical message box, titled from the program file's name and owned by the
 * window in use.
 */
#include "widgets/ErrorBox.h"

#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QFileInfo>

QString applicationTitle()
{
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString stem = file.section(QLatin1Char('.'), 0, 0);
    if (stem.isEmpty())
        return stem;
    // The first character keeps its case: "MYTOOL.v2.exe" is cut to "MYTOOL" and becomes "Mytool".
    return stem.left(1) + stem.mid(1).toLower();
}

void showErrorBox(const QString &text)
{
    QString shown = text;
    if (!shown.endsWith(QLatin1Char('.')))
        shown += QLatin1Char('.');
    // An open modal dialog is preferred, so the box stands over it.
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    showMessageBox(owner, QMessageBox::Critical, applicationTitle(), shown, "ErrorBox");
}

void showOutOfMemoryBox()
{
    showErrorBox(QStringLiteral("内存不足，操作没有完成，程序表和文件都没有改动"));
}
