/*
 * Small helpers for placing windows, closing dialogs and showing literal text. The widgets made
 * here belong to the dialog through their parents, so the returned pointers last no longer than it
 * does.
 */
#include "widgets/WindowParts.h"

#include "widgets/IconCache.h"

#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

QString plainToolTip(const QString &text) { return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal); }

void centreOnDesktop(QWidget *window)
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // The frame counts the title bar and borders, and move() takes the frame's corner. A
        // 400x300 frame in a 1920x1040 area at 0,0 goes to 760,370.
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

OkCancelBar makeOkCancelBar(QDialog *dialog)
{
    auto *bar = new QGroupBox(dialog);
    bar->setObjectName(QStringLiteral("grp_Var"));
    auto *buttons = new QHBoxLayout(bar);
    auto *ok = new QPushButton(okButtonIcon(), QStringLiteral("确定"), bar);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto *cancel = new QPushButton(cancelButtonIcon(), QStringLiteral("取消"), bar);
    cancel->setObjectName(QStringLiteral("btn_NO"));
    cancel->setAutoDefault(true); // Enter on a focused Cancel cancels
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {bar, ok, cancel};
}
