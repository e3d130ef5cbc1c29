#pragma once

// What the flow-dialog tests share: the dialogs as the program makes them,
// the controls of an input box in the order the user sees them, and a
// working record that shows which fields a GetCmd wrote.

#include "dialogs/DialogFactory.h"
#include "model/CmdFrm.h"
#include "model/Kinds.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QStringList>
#include <QtTest>

#include <memory>

namespace flowtest {

// The dialog of a kind, made the way the program makes it.
inline std::unique_ptr<TCmdFrm> makeDialog(int kind)
{
    return std::unique_ptr<TCmdFrm>(createDialog(kind, nullptr));
}

// The dialog of a kind as the family class it must belong to; empty when
// the factory made something else, so a test fails on it instead of crashing.
template <class Family>
std::unique_ptr<Family> makeDialogAs(int kind)
{
    auto d = makeDialog(kind);
    auto *family = qobject_cast<Family *>(d.get());
    if (family)
        d.release();
    return std::unique_ptr<Family>(family);
}

inline void collect(QLayout *layout, QStringList &names)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget())
            names << w->objectName();
        else if (QLayout *inner = item->layout())
            collect(inner, names);
    }
}

// objectNames of grp_Input's controls, top to bottom.
inline QStringList inputControls(const TCmdFrm &d)
{
    QStringList names;
    collect(d.grp_Input->layout(), names);
    return names;
}

// A working record as an edited row brings it: every field set, so that a
// field the dialog forgets to write shows.
inline TRunCmd usedRecord()
{
    TRunCmd cmd;
    cmd.CmdID = 28;
    cmd.CmdObject = 77;
    cmd.CmdValue = cmd.CmdValue2 = cmd.CmdValue3 = 123456;
    cmd.CmdCaption = QStringLiteral("[旧]");
    return cmd;
}

// A row loaded into a dialog (only the fields SetCmd reads matter).
inline TRunCmd row(int object, qint32 value)
{
    TRunCmd cmd = usedRecord();
    cmd.CmdObject = quint16(object);
    cmd.CmdValue = value;
    return cmd;
}

inline QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

} // namespace flowtest
