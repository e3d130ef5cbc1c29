/*
 * Fetches a question's wording and default button, then returns the user's answer from
 * askOkCancel.
 */
#include "editor/MessageAsker.h"

#include "model/ErrorBox.h"

bool MessageAsker::confirm(Question q)
{
    const QuestionText question = questionText(q);
    const QString caption = question.applicationCaption ? applicationTitle() : questionCaption();
    return askOkCancel(m_owner, caption, question.text, question.okIsDefault);
}

bool MessageAsker::confirmDeleteRows(int rows)
{
    // Supplies only okIsDefault here; the text shown is built from the row count.
    const QuestionText question = questionText(Question::DeleteRows);
    return askOkCancel(m_owner, questionCaption(), deleteRowsText(rows), question.okIsDefault);
}
