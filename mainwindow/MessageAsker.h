#pragma once

#include "core/editing/Prompts.h"
#include "widgets/MessageBoxes.h"

#include <QPointer>
#include <QWidget>

// The editor's questions as the user sees them: message boxes owned by the
// main window.
class MessageAsker : public Asker
{
public:
    explicit MessageAsker(QWidget *owner) : m_owner(owner) {}
    bool confirm(Question q) override;
    bool confirmDeleteRows(int rows) override;

private:
    // The question's box, captioned and defaulted as it says, asking `text`.
    bool ask(const QuestionText &question, const QString &text);

    QPointer<QWidget> m_owner;
};
