#include "dialogs/DialogFactory.h"

#include "model/Kinds.h"

TCmdFrm *createFlowDialog(int kind, QWidget *parent)
{
    (void)parent;
    switch (kind) {
    default:
        return nullptr;
    }
}
