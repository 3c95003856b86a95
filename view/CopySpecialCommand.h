// Copy Special (command 39942): the Copy Special dialog over the query of
// the report's query frame and the view's selection, then either a copy of
// the whole report or of chosen columns' rows as text. The dialog and the
// copies come from the window layer through the interfaces below.
//
// User-interface thread only.
#pragma once

#include "wintypes.h"

#include "view/CopySpecialModel.h"
#include "view/ViewCommandTarget.h"

constexpr UINT kCommandCopySpecial = 39942;

// The dialog over the model; false when cancelled.
class ICopySpecialDialog {
public:
    virtual ~ICopySpecialDialog() = default;
    virtual bool Run(CopySpecialModel& model) = 0;
};

// The copies the command asks for. Either may throw; the command then
// shows the copy's failure.
class ICopySpecialHost {
public:
    virtual ~ICopySpecialHost() = default;
    // The whole report, as a copy without a selection gives it.
    virtual void CopyWholeReport() = 0;
    // The rows (0-based, CopySpecialChoice::kAllRows as the last for every
    // row) of the columns (indexes into the query's column list) as text.
    virtual void CopyRows(const CopySpecialChoice& choice) = 0;
    virtual void ShowMessage(UINT nMessageId) = 0;
};

// Enabled always (with a report view).
void OnCopySpecial(const ViewCommandTarget& target, ICopySpecialDialog& dialog, ICopySpecialHost& host);
