#pragma once

// What the tests of the three dialog families share: the dialogs as the
// program makes them, their controls by name, and working records that show
// which fields a GetCmd wrote. A failing QCOMPARE prints a record the same
// way in every family.

#include "core/record/RunCmd.h"
#include "dialogs/DialogFactory.h"
#include "support/CommandRows.h"
#include "widgets/CmdFrm.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMetaType>
#include <QStringList>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(TRunCmd)

// Readable failure output for QCOMPARE on records (found by QTest through
// the record's own namespace).
inline char *toString(const TRunCmd &c)
{
    return QTest::toString(QStringLiteral("{id %1, object %2, values %3 %4 %5, caption \"%6\"}")
                               .arg(c.CmdID).arg(c.CmdObject).arg(c.CmdValue).arg(c.CmdValue2)
                               .arg(c.CmdValue3).arg(c.CmdCaption));
}

namespace testing {

// A working record as an edited row brings it: every field set, so that a
// field the dialog forgets to write shows.
inline TRunCmd usedRecord(quint16 id = 28)
{
    return record(id, 77, 123456, 123456, 123456, QStringLiteral("[旧]"));
}

// The record of a row loaded into a dialog (only the fields SetCmd reads
// matter). Not a ProgramRow: that is testing::row of CommandRows.h.
inline TRunCmd loadedRecord(int object, qint32 value)
{
    TRunCmd cmd = usedRecord();
    cmd.CmdObject = quint16(object);
    cmd.CmdValue = value;
    return cmd;
}

// The dialog of a kind, made the way the program makes it.
inline std::unique_ptr<TCmdFrm> makeDialog(int kind)
{
    return std::unique_ptr<TCmdFrm>(createDialog(kind, nullptr));
}

// The dialog of a kind as the family class it must belong to; empty when
// the table made something else, so a test fails on it instead of crashing.
template <class Family>
std::unique_ptr<Family> makeDialogAs(int kind)
{
    auto d = makeDialog(kind);
    auto *family = qobject_cast<Family *>(d.get());
    if (family)
        d.release();
    return std::unique_ptr<Family>(family);
}

template <class W>
W *child(const QObject *dialog, const char *name)
{
    return dialog->findChild<W *>(QString::fromLatin1(name));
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

inline QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The list that holds the interpolation group: cbb_Ch in the axis-group
// dialogs, cbb_Object in the waits, cbb_Motor elsewhere.
inline QComboBox *groupList(const QObject *dialog)
{
    for (const char *name : {"cbb_Ch", "cbb_Object", "cbb_Motor"})
        if (auto *list = child<QComboBox>(dialog, name))
            return list;
    return nullptr;
}

// The numeric edits in the order GetCmd reads them.
inline const char *const ValueEdits[] = {"edt_Value", "edt_Value2", "edt_Value3"};

// Types the texts into edt_Value, edt_Value2, edt_Value3 in turn; false when
// the dialog lacks one of them.
inline bool typeValues(const QObject *dialog, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        auto *edit = child<QLineEdit>(dialog, ValueEdits[i]);
        if (!edit)
            return false;
        edit->setText(texts[i]);
    }
    return true;
}

} // namespace testing
