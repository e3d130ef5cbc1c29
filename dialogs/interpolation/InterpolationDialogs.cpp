#include "dialogs/DialogFactory.h"

#include "model/Kinds.h"

TCmdFrm *createInterpolationDialog(int kind, QWidget *parent)
{
    (void)parent;
    switch (kind) {
    default:
        return nullptr;
    }
}
