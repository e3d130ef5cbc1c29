/*
 * Builds a modal find dialog over a grid model and carries out its search. Each search starts from
 * the table's current row and makes the match current, so the next one carries on from there; the
 * dialog keeps no position of its own.
 */
#include "mainwindow/Find.h"

#include "core/record/AppError.h"
#include "mainwindow/GridModel.h"
#include "widgets/ErrorBox.h"
#include "widgets/MessageBoxes.h"
#include "widgets/UiFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindFrm::TFindFrm(GridModel &model, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_model(model)
{
    setObjectName(QStringLiteral("FindFrm"));
    setWindowTitle(QStringLiteral("查找"));
    setFont(uiFont(8));
    setModal(true);

    auto *label = new QLabel(QStringLiteral("查找内容(&N):"), this);
    label->setObjectName(QStringLiteral("lbl_Find"));
    edt_Find = new QLineEdit(this);
    edt_Find->setObjectName(QStringLiteral("edt_Find"));
    label->setBuddy(edt_Find);

    btn_FindNext = new QPushButton(QStringLiteral("查找下一个(&F)"), this);
    btn_FindNext->setObjectName(QStringLiteral("btn_FindNext"));
    btn_FindNext->setDefault(true);
    btn_Close = new QPushButton(QStringLiteral("关闭"), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    // Keeps Enter on the find button: an auto-default button would take over as the default while
    // it has the focus.
    btn_Close->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edt_Find, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_FindNext);
    buttons->addWidget(btn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(btn_FindNext, &QPushButton::clicked, this,
            [this] { guarded([this] { btn_FindNextClick(); }); });
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    // Comes after the layout is filled, because the height is taken from its size hint.
    resize(320, sizeHint().height());
}

QString TFindFrm::notFoundText(const QString &text)
{
    return QStringLiteral("找不到“%1”。").arg(quotedPart(text));
}

bool TFindFrm::btn_FindNextClick()
{
    const QString text = edt_Find->text();
    // An empty text is not searched for and brings no message; the focus just returns to the edit.
    if (text.isEmpty()) {
        edt_Find->setFocus();
        return false;
    }
    ProgramTable &table = m_model.table();
    const int row = m_model.findNext(text, table.RecNo());
    // A negative row means no match, and the current row stays where it was.
    if (row < 0) {
        showMessageBox(this, QMessageBox::Information, windowTitle(), notFoundText(text),
                       "NotFoundBox");
        return false;
    }
    // The grid is not touched here; it follows the table's current row through the model's signal.
    table.setCurrent(row);
    return true;
}
