// The data-set dialog of the desktop program: the report a data-set prompt
// takes its values from (typed, or chosen through the program's open
// dialog) and the column of that report's query. What the choices mean is
// the model's (app/DataSetDialogModel.h); the dialog runs through the
// program's modal runner as "data-set". The prompt dialogs open it for a
// data-set prompt being edited.
#pragma once

#include "wintypes.h"

class AtExprPromptToken;
class IWxModalRunner;
class wxWindow;

// Edits the data-set prompt of the token in place; IDOK when a report and
// one of its columns were chosen. A file that is not a report is refused.
int RunDataSetDialog(wxWindow* pParent, IWxModalRunner& runner, WORD wTypeMask, AtExprPromptToken& token);

// The ids of the dialog's controls.
enum DataSetControlId {
    ID_DATASET_COLUMN = 10336,
    ID_DATASET_PATH = 10337,
    ID_DATASET_BROWSE = 10338,
};
