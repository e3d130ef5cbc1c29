#include "widgets/MessageBoxes.h"

#include <QList>
#include <QPushButton>
#include <QTimer>

namespace {

QList<std::function<bool(QMessageBox &)>> &waitingAnswers()
{
    static QList<std::function<bool(QMessageBox &)>> answers;
    return answers;
}

QMessageBox::StandardButton run(QMessageBox &box)
{
    // A message quotes paths, file contents, settings values and typed
    // texts: none of them is ever read as markup (Qt would guess from the
    // first line, and a folder named "<img src=...>" would load that image).
    box.setTextFormat(Qt::PlainText);
    if (!waitingAnswers().isEmpty()) {
        // The first turn of the box's own event loop comes after it is shown.
        QTimer::singleShot(0, &box, [&box] {
            while (!waitingAnswers().isEmpty())
                if (waitingAnswers().takeFirst()(box))
                    return;
        });
    }
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void showMessageBox(QWidget *owner, QMessageBox::Icon icon, const QString &caption,
                    const QString &text, const char *objectName)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setObjectName(QString::fromLatin1(objectName));
    run(box);
}

bool askOkCancel(QWidget *owner, const QString &caption, const QString &text, bool okIsDefault)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setDefaultButton(okIsDefault ? QMessageBox::Ok : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return run(box) == QMessageBox::Ok;
}

int askWithButtons(QWidget *owner, QMessageBox::Icon icon, const QString &caption, const QString &text,
                   const QStringList &buttons, int defaultButton, int escapeButton, const char *objectName)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, owner);
    box.setObjectName(QString::fromLatin1(objectName));
    QList<QPushButton *> made;
    for (const QString &name : buttons)
        made.append(box.addButton(name, QMessageBox::ActionRole));
    box.setDefaultButton(made.value(defaultButton));
    box.setEscapeButton(made.value(escapeButton));
    run(box);
    const int pressed = int(made.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    return pressed < 0 ? escapeButton : pressed;
}

void answerNextMessageBox(std::function<bool(QMessageBox &box)> answer)
{
    waitingAnswers().append(std::move(answer));
}
