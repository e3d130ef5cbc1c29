#pragma once

#include "model/CmdFrm.h"

#include <cstddef>

class QComboBox;
class QLineEdit;
class QPushButton;

// What the interpolation dialogs have in common beyond the command frame:
// linear and circular groups are numbered separately, each with its own item
// suffix, and the numeric edits carry a "计算" button.
// The row of a table of twin differences that belongs to a kind. Each twin
// passes its own kind, so a missing row is a slip in this folder, not input.
template <class Row, std::size_t N>
const Row &rowOfKind(const Row (&rows)[N], int kind)
{
    for (const Row &row : rows)
        if (row.kind == kind)
            return row;
    Q_ASSERT_X(false, "rowOfKind", "kind without a row in its dialog table");
    return rows[0];
}

class TInterpFrm : public TCmdFrm
{
    Q_OBJECT

public:
    enum class Family { Line, Circle };

    // "组直线插补" or "组圆弧插补": the end of every group item and of the
    // waits' description.
    static QString groupSuffix(Family family);

protected:
    using TCmdFrm::TCmdFrm;

    // A labelled numeric edit with its "计算" button to the right.
    QLineEdit *addCalcEdit(const char *labelName, const QString &labelText, const char *editName,
                           const char *buttonName, QPushButton *&button);

    // The label of interpolation axis 0 or 1, also the key of the moves'
    // description pieces.
    static QString axisLabel(int axis);
};
