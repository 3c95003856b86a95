// The add-join dialog on the toolkit ("add-join"): the two table lists, New
// Join and the join condition's editor, over querydlg::AddJoinModel, beside
// the tables tree of the query's and the catalog's tables with the
// catalog's joins under each table (controls/model/JoinPageTablesTree.h).
// A table dragged from the tree onto a table list is chosen there; a join
// dragged onto either list, or double-clicked, chooses both its tables. OK
// closes only when the model takes the editor's condition.
#pragma once

#include "controls/model/JoinPageTablesTree.h"
#include "dialogs/query/model/AddJoinModel.h"

class IWxModalRunner;
class wxWindow;
struct ExprEditContext;

namespace querydlg {

enum AddJoinControlId {
    kJoinFirstTableId = 11610,
    kJoinNewId = 11611,
    kJoinSecondTableId = 11612,
    kJoinTablesTreeId = 11617,
};

// What the tables tree shows: the open catalog's metadata and join map
// (without a metadata root the tree stays empty) and the tables the edited
// query uses.
struct AddJoinTables {
    AtRoot* pRoot = nullptr;
    AtMap* pMap = nullptr;
    PathsTreeUtil::TableSource queryTables;
};

// True after OK; rbNewPath as the model sets it.
bool RunAddJoinDialog(wxWindow* pParent, IWxModalRunner& runner, AddJoinModel& model, const ExprEditContext& context,
                      bool& rbNewPath, const AddJoinTables& tables = {});

}  // namespace querydlg
