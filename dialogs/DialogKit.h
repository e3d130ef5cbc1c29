#pragma once

#include "widgets/CmdFrm.h"

#include <cstddef>

class QLineEdit;
class QPushButton;

// What the three dialog families share beyond the command frame of widgets/:
// the lookup of a kind's row in its family's table of variants, and the
// numeric edits with a "计算" button (calc/, which widgets/ may not use).

// The row of `kind` in a family's table of variants (how the twins of a
// family differ). Every dialog passes its own kind, so a missing row is a
// slip in the family's unit, which the tests that make every kind's dialog
// find: a debug build stops on it, a release build takes the first row
// rather than read past the table.
template <class Variant, std::size_t N>
const Variant &variantOf(const Variant (&variants)[N], int kind)
{
    for (const Variant &variant : variants)
        if (variant.kind == kind)
            return variant;
    Q_ASSERT_X(false, "variantOf", "a kind without a row in its family's table");
    return variants[0];
}

// A command dialog whose numeric edits carry a "计算" button.
class TCalcEditFrm : public TCmdFrm
{
    Q_OBJECT

protected:
    using TCmdFrm::TCmdFrm;

    // A labelled numeric edit, "0" at first, with its "计算" button to the right.
    QLineEdit *addCalcEdit(const char *labelName, const QString &labelText, const char *editName,
                           const char *buttonName, QPushButton *&button);
};
