#pragma once

class QWidget;
class TCmdFrm;

// Each dialog family makes the dialogs of its kinds; nullptr for a kind that
// is not its own.
TCmdFrm *createMotionDialog(int kind, QWidget *parent);
TCmdFrm *createFlowDialog(int kind, QWidget *parent);
TCmdFrm *createInterpolationDialog(int kind, QWidget *parent);
