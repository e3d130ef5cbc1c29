/*
 * Hands its kind to TObjectStatusFrm, whose table row for it supplies the wording.
 */
#include "dialogs/flow/In_Status.h"

#include "core/record/Kinds.h"

TIn_StatusFrm::TIn_StatusFrm(QWidget *parent)
    : TObjectStatusFrm(In_Status, parent)
{
}
