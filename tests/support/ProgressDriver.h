#pragma once

// Meets the progress window of a long export from a test.

#include "support/ModalDriver.h"

#include <QPushButton>
#include <QString>
#include <QTest>

namespace testing {

// Writes what `shown` gets of the next modal window, "objectName/title",
// and, with `cancel`, presses its 取消.
inline void meetNextProgress(bool cancel, QString *shown)
{
    onNextModal([=](QWidget *modal) {
        *shown = modal->objectName() + QLatin1Char('/') + modal->windowTitle();
        if (cancel)
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("btn_NO")), Qt::LeftButton);
    });
}

} // namespace testing
