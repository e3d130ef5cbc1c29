#pragma once

// The editor's questions answered without a message box: every question
// gets `answer`, and `asked` lists them in order.

#include "core/editing/Prompts.h"

#include <QList>

namespace testing {

struct FakeAsker : Asker
{
    bool answer = true;
    QList<Question> asked;
    bool confirm(Question q) override
    {
        asked << q;
        return answer;
    }
};

} // namespace testing
