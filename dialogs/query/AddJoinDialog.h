// The add-join dialog on the toolkit ("add-join"): the two table lists, New
// Join and the join condition's editor, over querydlg::AddJoinModel. OK
// closes only when the model takes the editor's condition.
#pragma once

#include "dialogs/query/model/AddJoinModel.h"

class IWxModalRunner;
class wxWindow;
struct ExprEditContext;

namespace querydlg {

enum AddJoinControlId {
    kJoinFirstTableId = 11610,
    kJoinNewId = 11611,
    kJoinSecondTableId = 11612,
};

// True after OK; rbNewPath as the model sets it.
bool RunAddJoinDialog(wxWindow* pParent, IWxModalRunner& runner, AddJoinModel& model, const ExprEditContext& context,
                      bool& rbNewPath);

}  // namespace querydlg
