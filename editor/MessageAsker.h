#pragma once

#include "editor/Prompts.h"

#include <QPointer>
#include <QWidget>

// An OK/Cancel question box with the question icon, owned by `owner`.
// True only when the user pressed OK; Esc and the close box are Cancel.
bool askOkCancel(QWidget *owner, const QString &caption, const QString &text, bool okIsDefault);

// The editor's questions as the user sees them: message boxes owned by the
// main window.
class MessageAsker : public Asker
{
public:
    explicit MessageAsker(QWidget *owner) : m_owner(owner) {}
    bool confirm(Question q) override;
    bool confirmDeleteRows(int rows) override;

private:
    QPointer<QWidget> m_owner;
};
