#include "mainwindow/Keyboard.h"


#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>

namespace {

// The shortcut as a tooltip shows it, after the caption.
QString withKey(const QString &caption, const QKeySequence &key)
{
    return QStringLiteral("%1（%2）").arg(caption, key.toString(QKeySequence::PortableText));
}

void addShortcut(QWidget &window, const char *name, const QKeySequence &key,
                 QAbstractButton *button)
{
    auto *action = new QAction(&window);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // click() runs exactly what a mouse click on the button runs.
    QObject::connect(action, &QAction::triggered, button, [button] { button->click(); });
    window.addAction(action);
    button->setToolTip(withKey(button->text(), key));
}

bool plainKey(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The buttons of one toolbar that the keyboard can reach, in reading order:
// row by row from the top, left to right in each row.
QList<QToolButton *> reachableButtons(QWidget *toolbar)
{
    QList<QToolButton *> buttons;
    for (QToolButton *b : toolbar->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
            buttons << b;
    std::stable_sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) {
        const QPoint pa = a->geometry().center(), pb = b->geometry().center();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return buttons;
}

// Left and Right go to the previous and next button in reading order, from
// the end of a row to the next row and round; Up and Down go to the nearest
// button of the row above or below, and stay at the top and bottom rows.
QToolButton *neighbour(QToolButton *from, int key)
{
    const QList<QToolButton *> buttons = reachableButtons(from->parentWidget());
    const int at = int(buttons.indexOf(from));
    if (at < 0 || buttons.size() < 2)
        return nullptr;
    const int n = int(buttons.size());
    if (key == Qt::Key_Left)
        return buttons.at((at + n - 1) % n);
    if (key == Qt::Key_Right)
        return buttons.at((at + 1) % n);

    const QPoint here = from->geometry().center();
    const int rowGap = from->height() / 2;
    QToolButton *best = nullptr;
    int bestDy = 0, bestDx = 0;
    for (QToolButton *b : buttons) {
        const QPoint there = b->geometry().center();
        const int dy = key == Qt::Key_Up ? here.y() - there.y() : there.y() - here.y();
        if (dy <= rowGap)
            continue; // same row, or the wrong direction
        const int dx = std::abs(there.x() - here.x());
        if (!best || dy < bestDy || (dy == bestDy && dx < bestDx)) {
            best = b;
            bestDy = dy;
            bestDx = dx;
        }
    }
    return best;
}

// The next or previous widget of the window in the Tab chain that Tab
// itself would give the focus to, or nullptr.
QWidget *nextTabStop(QWidget *from, bool forward)
{
    QWidget *w = from;
    while (true) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (w->window() == from->window() && !from->isAncestorOf(w) && w->isVisible()
            && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    }
}

class ToolbarKeys : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = qobject_cast<QToolButton *>(watched);
        if (!button || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!plainKey(key))
            return false;
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (QToolButton *to = neighbour(button, key->key()))
                to->setFocus(Qt::OtherFocusReason);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            button->click();
            return true;
        default:
            return false;
        }
    }
};

class LeaveWithCtrlTab : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        bool forward;
        if (key->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
            forward = true;
        else if ((key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab)
                 && mods == (Qt::ControlModifier | Qt::ShiftModifier))
            forward = false;
        else
            return false;
        if (QWidget *to = nextTabStop(static_cast<QWidget *>(watched), forward))
            to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

} // namespace

void installKeyboard(QWidget &window, const KeyboardParts &parts)
{
    addShortcut(window, "act_New", QKeySequence(Qt::CTRL | Qt::Key_N), parts.newButton);
    addShortcut(window, "act_Open", QKeySequence(Qt::CTRL | Qt::Key_O), parts.openButton);
    addShortcut(window, "act_Save", QKeySequence(Qt::CTRL | Qt::Key_S), parts.saveButton);
    addShortcut(window, "act_Insert", QKeySequence(Qt::CTRL | Qt::Key_I), parts.insert);

    QList<QWidget *> order;
    auto *toolbarKeys = new ToolbarKeys(&window);
    for (QWidget *toolbar : parts.toolbars) {
        for (QToolButton *b : toolbar->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            b->setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it was
            b->installEventFilter(toolbarKeys);
            order << b;
        }
    }
    order << parts.insert << parts.grid;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    parts.grid->installEventFilter(new LeaveWithCtrlTab(&window));
}
