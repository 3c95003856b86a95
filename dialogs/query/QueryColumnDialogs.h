// The column choices of the report view's drops on the toolkit: the
// columns of the query ("query-columns", for a drop onto a frame whose
// query takes no new columns through the query dialog) or its number
// columns ("number-columns", the report-level drop). The dialogs only
// choose: OK records the caller's undo step (even with nothing chosen)
// and gives the chosen columns in list order; the caller places them.
#pragma once

#include <functional>
#include <vector>

class AtQCol;
class AtQuery;
class IWxModalRunner;
class wxWindow;

namespace querydlg {

enum QueryColumnDialogControlId { kColumnChoiceListId = 10009 };

// Empty after Cancel; OK stays disabled while the list is empty.
std::vector<AtQCol*> ChooseQueryColumns(wxWindow* pParent, IWxModalRunner& runner, AtQuery& query, bool bNumbersOnly,
                                        const std::function<void()>& recordUndo);

}  // namespace querydlg
