#pragma once

#include "core/record/RunCmd.h"

// The four operations through which the editing flow uses a command dialog.
// The flow knows nothing else about a dialog, so tests can drive it with
// doubles and the real widgets implement the same interface.
class CmdDialog
{
public:
    virtual ~CmdDialog() = default;

    // Load the controls from an existing row's record (edits only). Never fails.
    virtual void SetCmd(const TRunCmd &ACmd) = 0;
    // Show the dialog modally; true only when it closed through its OK button.
    virtual bool ShowModal() = 0;
    // Write the kind code and the kind's fields into the working record;
    // fields the kind does not use keep what they held. May raise AppError.
    virtual void GetCmd(TRunCmd &ACmd) = 0;
    // The description built from the controls as they stand. Never fails.
    virtual QString GetName() = 0;
};
