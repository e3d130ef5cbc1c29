#include "dialogs/flow/Axis_Status.h"

#include "model/Kinds.h"

TAxis_StatusFrm::TAxis_StatusFrm(QWidget *parent)
    : TObjectStatusFrm(Axis_Status, parent)
{
}
