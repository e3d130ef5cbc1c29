#include "editor/MessageAsker.h"

bool MessageAsker::confirm(Question q)
{
    const QuestionText question = questionText(q);
    return askOkCancel(m_owner, questionCaption(), question.text, question.okIsDefault);
}
