#pragma once

#include "model/CmdFrm.h"

class QComboBox;

// What every single-axis motion dialog starts with: the axis list
// `cbb_Motor` under its label "对象", filled once with 第0轴 … 第7轴.
class TAxisFrm : public TCmdFrm
{
    Q_OBJECT

public:
    QComboBox *cbb_Motor = nullptr;

protected:
    TAxisFrm(int kind, const Frame &frame, QWidget *parent);

    // The creation handler: replaces the form's placeholder items with the
    // controller's axes and selects the first. Runs once, from the constructor
    // of the concrete dialog once all its controls stand.
    void FormCreate();

    // The axis in a record and back. An index the list lacks (only a project
    // file can bring one) leaves the list without a selection, which is
    // stored as 65535 and described as an empty bracket.
    void setAxis(quint16 object);
    quint16 axis() const;
    QString axisPiece() const;
};
