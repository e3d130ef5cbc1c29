#pragma once

// Small helpers for driving the interpolation dialogs by their control names,
// so one table can cover the twelve kinds.

#include "dialogs/DialogFactory.h"
#include "model/CmdFrm.h"
#include "model/RunCmd.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMetaType>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(TRunCmd)

// Readable failure output for QCOMPARE on records.
inline char *toString(const TRunCmd &c)
{
    return QTest::toString(QStringLiteral("{id %1, object %2, values %3 %4 %5, caption \"%6\"}")
                               .arg(c.CmdID).arg(c.CmdObject).arg(c.CmdValue).arg(c.CmdValue2)
                               .arg(c.CmdValue3).arg(c.CmdCaption));
}

inline TRunCmd record(int id, int object, qint32 v1, qint32 v2, qint32 v3,
                      const QString &caption = QString())
{
    TRunCmd c;
    c.CmdID = quint16(id);
    c.CmdObject = quint16(object);
    c.CmdValue = v1;
    c.CmdValue2 = v2;
    c.CmdValue3 = v3;
    c.CmdCaption = caption;
    return c;
}

// The dialog of a kind, made the way the main window makes it.
inline std::unique_ptr<TCmdFrm> makeDialog(int kind)
{
    return std::unique_ptr<TCmdFrm>(createDialog(kind, nullptr));
}

template <class W>
W *child(const QObject *dialog, const char *name)
{
    return dialog->findChild<W *>(QString::fromLatin1(name));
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
