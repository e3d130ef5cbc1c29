/*
 * Builds the shell of a command dialog from its kind and Frame, and gives derived dialogs the
 * helpers that fill it. The constructor sets up the input group, the optional description box and
 * the button bar; derived constructors then insert labels, lists and edits above the description
 * box, in call order. ShowModal() runs the dialog, and showEvent() centres it and sets the first
 * focus. Static helpers turn list positions and typed text into record values.
 */
#include "widgets/CmdFrm.h"

#include "core/record/IntConv.h"
#include "core/record/Kinds.h"
#include "widgets/UiFont.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

TCmdFrm::TCmdFrm(int kind, const Frame &frame, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_kind(kind)
{
    const KindInfo &info = kindInfo(kind);
    setObjectName(info.formName());
    setWindowTitle(info.dialogCaption());
    setFont(uiFont(8));
    setFixedSize(frame.clientWidth, frame.clientHeight);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    grp_Input = new QGroupBox(frame.inputCaption, this);
    grp_Input->setObjectName(QStringLiteral("grp_Input"));
    m_inputLayout = new QVBoxLayout(grp_Input);
    outer->addWidget(grp_Input, 1);

    if (frame.hasDescription) {
        mmo_Description = new QPlainTextEdit(grp_Input);
        mmo_Description->setObjectName(QStringLiteral("mmo_Description"));
        mmo_Description->setTabChangesFocus(true); // Tab moves on, as in every dialog field
        m_inputLayout->addWidget(mmo_Description, 1);
    } else {
        // Both branches leave exactly one item in the layout, and it has to stay last:
        // belowLastControl() inserts every later control just before it.
        m_inputLayout->addStretch(1);
    }

    const OkCancelBar bar = makeOkCancelBar(this);
    grp_Var = bar.grp_Var;
    Btn_OK = bar.Btn_OK;
    btn_NO = bar.btn_NO;
    outer->addWidget(grp_Var, 0);
    // The lambda calls the virtual method, so a dialog that overrides Btn_OKClick() decides for
    // itself whether to accept.
    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
}

bool TCmdFrm::ShowModal()
{
    return exec() == QDialog::Accepted;
}

void TCmdFrm::Btn_OKClick()
{
    accept();
}

namespace {
// Follows the focus ring past widgets that take no focus. If no other widget takes it, the walk
// comes back to `from` and returns that, so the loop ends.
QWidget *nextFocusable(QWidget *from)
{
    QWidget *w = from->nextInFocusChain();
    while (w != from && w->focusPolicy() == Qt::NoFocus)
        w = w->nextInFocusChain();
    return w;
}
} // namespace

void TCmdFrm::focusFirstInput()
{
    // The frame makes the description box and the buttons before the dialog
    // adds its own controls, so the focus chain, which is a ring, reaches
    // the dialog's inputs right after Cancel. Start there, as a user reads
    // the dialog; a dialog with no inputs starts on OK.
    QWidget *first = nextFocusable(btn_NO);
    if (first == mmo_Description || first == btn_NO)
        first = Btn_OK;
    first->setFocus(Qt::OtherFocusReason);
}

// The focus is set on the first show only, while centring is done on every show, before the base
// class handles the event.
void TCmdFrm::showEvent(QShowEvent *event)
{
    if (!m_shownBefore) {
        m_shownBefore = true;
        focusFirstInput();
    }
    centreOnDesktop(this);
    QDialog::showEvent(event);
}

namespace {
// Controls go above the description box, or the stretch that stands in for it.
int belowLastControl(QVBoxLayout *layout) { return layout->count() - 1; }
} // namespace

// Inserting at count - 1 keeps call order: with a label, a list and the description box present,
// count is 3 and the new label goes in at index 2, below the list and above the box.
QLabel *TCmdFrm::addLabel(const char *name, const QString &text)
{
    auto *label = new QLabel(text, grp_Input);
    label->setObjectName(QString::fromLatin1(name));
    m_inputLayout->insertWidget(belowLastControl(m_inputLayout), label);
    return label;
}

QComboBox *TCmdFrm::addList(const char *labelName, const QString &labelText, const char *listName,
                            const QStringList &placeholderItems)
{
    QLabel *label = addLabel(labelName, labelText);
    auto *list = new QComboBox(grp_Input);
    list->setObjectName(QString::fromLatin1(listName));
    list->setEditable(false);
    list->addItems(placeholderItems);
    // As the label's buddy, the list gets the focus when a shortcut key in the label's text is
    // pressed.
    label->setBuddy(list);
    m_inputLayout->insertWidget(belowLastControl(m_inputLayout), list);
    return list;
}

const QStringList &TCmdFrm::placeholderChannels()
{
    static const QStringList items{QStringLiteral("输入通道1"), QStringLiteral("输入通道2"),
                                   QStringLiteral("输入通道3"), QStringLiteral("输入通道4")};
    return items;
}

QComboBox *TCmdFrm::addObjectList()
{
    return addList("Label2", QStringLiteral("对象"), "cbb_Motor", placeholderChannels());
}

QLineEdit *TCmdFrm::addEdit(const char *labelName, const QString &labelText, const char *editName,
                            const QString &initialText)
{
    QLabel *label = addLabel(labelName, labelText);
    // The edit gets a horizontal row of its own, even when it stands alone, because placeBeside()
    // finds it by that row and adds the second widget there.
    auto *row = new QHBoxLayout;
    auto *edit = new QLineEdit(initialText, grp_Input);
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setMaxLength(std::numeric_limits<int>::max()); // no length limit of our own
    label->setBuddy(edit);
    row->addWidget(edit, 1);
    m_inputLayout->insertLayout(belowLastControl(m_inputLayout), row);
    return edit;
}

// Looks for the row that holds the edit. Labels and lists sit in the layout as plain widgets, so
// their layout() is null and the cast skips them. If no row holds the edit, the widget is left as
// it was.
void TCmdFrm::placeBeside(QLineEdit *edit, QWidget *widget)
{
    for (int i = 0; i < m_inputLayout->count(); ++i) {
        auto *row = qobject_cast<QHBoxLayout *>(m_inputLayout->itemAt(i)->layout());
        if (row && row->indexOf(edit) >= 0) {
            widget->setParent(grp_Input);
            row->addWidget(widget, 0);
            return;
        }
    }
}

void TCmdFrm::setDescription(const QStringList &lines)
{
    // A dialog made without a description has no box, and the lines are then dropped.
    if (mmo_Description)
        mmo_Description->setPlainText(lines.join(QLatin1Char('\n')));
}

// `selected` is a position in the list, not the number shown: for an offer from 1 to 4, position 0
// shows 1 and position 3 shows 4. An offer whose last is below its first leaves the list empty.
void TCmdFrm::fillList(QComboBox *list, const Offer &offer, const QString &suffix, int selected)
{
    list->clear();
    for (int i = offer.first; i <= offer.last; ++i)
        list->addItem(QStringLiteral("第") + QString::number(i) + suffix);
    list->setCurrentIndex(selected);
}

// An index the list does not hold, such as 5 in a list of 4, clears the selection instead of
// picking a neighbouring entry.
void TCmdFrm::selectIndex(QComboBox *list, int index)
{
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

quint16 TCmdFrm::objectOf(const QComboBox *list)
{
    return listIndexToObject(list->currentIndex());
}

qint32 TCmdFrm::valueOf(const QLineEdit *edit)
{
    return StrToInt(edit->text());
}

QString TCmdFrm::selectedText(const QComboBox *list)
{
    return list->currentIndex() >= 0 ? list->currentText() : QString();
}
