#include "dialogs/flow/In_Status.h"

#include "model/Kinds.h"

TIn_StatusFrm::TIn_StatusFrm(QWidget *parent)
    : TObjectStatusFrm(In_Status, parent)
{
}
