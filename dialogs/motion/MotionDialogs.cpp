#include "dialogs/DialogFactory.h"

#include "model/Kinds.h"

TCmdFrm *createMotionDialog(int kind, QWidget *parent)
{
    (void)parent;
    switch (kind) {
    default:
        return nullptr;
    }
}
