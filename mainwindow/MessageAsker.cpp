/*
 * Turns each question into an OK/Cancel box whose caption and default button come from the
 * question's own record; deleting rows replaces only the text, to name the count.
 */
#include "mainwindow/MessageAsker.h"

#include "widgets/ErrorBox.h"

bool MessageAsker::ask(const QuestionText &question, const QString &text)
{
    const QString caption = question.applicationCaption ? applicationTitle() : questionCaption();
    return askOkCancel(m_owner, caption, text, question.okIsDefault);
}

bool MessageAsker::confirm(Question q)
{
    const QuestionText question = questionText(q);
    return ask(question, question.text);
}

bool MessageAsker::confirmDeleteRows(int rows)
{
    return ask(questionText(Question::DeleteRows), deleteRowsText(rows));
}
