/*
 * Hands its kind to TObjectStatusFrm, which picks the row and lists by it.
 */
#include "dialogs/flow/Axis_Status.h"

#include "core/record/Kinds.h"

TAxis_StatusFrm::TAxis_StatusFrm(QWidget *parent)
    : TObjectStatusFrm(Axis_Status, parent)
{
}
