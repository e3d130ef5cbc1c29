/*
 * Hands its kind to TObjectStatusFrm; the description is shared with Optic_Out.
 */
#include "dialogs/flow/OC_Out.h"

#include "core/record/Kinds.h"

TOC_OutFrm::TOC_OutFrm(QWidget *parent)
    : TObjectStatusFrm(OC_Out, parent)
{
}
