/*
 * Hands its kind to TObjectStatusFrm; the description is shared with OC_Out.
 */
#include "dialogs/flow/Optic_Out.h"

#include "core/record/Kinds.h"

TOptic_OutFrm::TOptic_OutFrm(QWidget *parent)
    : TObjectStatusFrm(Optic_Out, parent)
{
}
