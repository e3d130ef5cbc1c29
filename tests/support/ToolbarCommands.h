#pragma once

// Commands added as a user adds them: the kind's toolbar button, the
// dialog's edit typed into, OK.

#include "core/record/Kinds.h"
#include "mainwindow/main.h"
#include "support/ModalDriver.h"
#include "widgets/CmdFrm.h"

#include <QLineEdit>
#include <QToolButton>

namespace testing {

inline void addDelayFromToolbar(TMainFrm &main, const QString &value)
{
    onNextModal([value](QWidget *w) {
        if (auto *d = qobject_cast<TCmdFrm *>(w)) {
            d->findChild<QLineEdit *>(QStringLiteral("edt_Value"))->setText(value);
            d->Btn_OK->click();
        }
    });
    main.kindButton(Delay)->click();
}

} // namespace testing
