// Find in list columns from the report window: the find dialog (the find
// text, whole word, match case and the direction, filled from the view's
// settings), whose Find Next searches once from the selected cell, and the
// Repeat command, which searches again with the settings as they stand. No
// match tells the user.
#pragma once

#include "CString.h"

class IWxModalRunner;
class ReportPageView;
class ViewCommandTarget;
class wxWindow;
struct ViewFindSettings;

// Window ids of the find dialog's controls.
constexpr int ID_FIND_TEXT = 20440;
constexpr int ID_FIND_WHOLE_WORD = 20441;
constexpr int ID_FIND_MATCH_CASE = 20442;
constexpr int ID_FIND_UP = 20443;
constexpr int ID_FIND_DOWN = 20444;

// The dialog; on Find Next the settings take its choices and one search
// runs. Answers whether a match was found.
bool RunFindCommandDialog(wxWindow* pParent, IWxModalRunner& runner, const ViewCommandTarget& target,
                          ViewFindSettings& settings);
bool FindAgain(const ViewCommandTarget& target, ViewFindSettings& settings);
// F3 in the view: the search again when the selection can be searched and
// Repeat is offered (selecting a cell made its text the find text).
bool FindAgainFromKey(ReportPageView& view);
