#include "editor/MessageAsker.h"

#include "model/ErrorBox.h"

#include <QMessageBox>

bool askOkCancel(QWidget *owner, const QString &caption, const QString &text, bool okIsDefault)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setDefaultButton(okIsDefault ? QMessageBox::Ok : QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

bool MessageAsker::confirm(Question q)
{
    const QuestionText question = questionText(q);
    const QString caption = question.applicationCaption ? applicationTitle() : questionCaption();
    return askOkCancel(m_owner, caption, question.text, question.okIsDefault);
}

bool MessageAsker::confirmDeleteRows(int rows)
{
    const QuestionText question = questionText(Question::DeleteRows);
    return askOkCancel(m_owner, questionCaption(), deleteRowsText(rows), question.okIsDefault);
}
