// The query dialog on the toolkit: a property sheet over one edit of a list
// query (querydlg::QueryEditModel) with its Data, Group, Filter, Sort,
// SQL, Access and Data Source pages. Every page edits the model at once; OK writes the edit into
// the query, Cancel leaves the query as it was.
//
// Run by the name "query-dialog" through the program's modal runner.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/query/model/QueryEditModel.h"

class AtCatList;
class AtPowerQuery;
class AtQuery;
class IWxModalRunner;
class wxWindow;

namespace querydlg {

// The sheet's page order; the opener names the page to show first.
enum class QueryPage { Data = 0, Group, Filter, Sort, Sql, Access, DataSource };

// Runs the dialog over the model; on OK the model's apply step, on Cancel
// nothing (Applied::Nothing). The Data page offers the items of the
// catalog's folder list (none without one) to add as columns.
QueryEditModel::Applied RunQueryDialog(wxWindow* pParent, IWxModalRunner& runner, QueryEditModel& model,
                                       QueryPage startPage = QueryPage::Data, AtCatList* pCatalogRoot = nullptr);

// The same for a query: builds its edit and runs the dialog. After OK wrote
// the edit, and while the edit still holds the columns that writing added
// and took out (AddedQueryColumns, DiscardedQueryColumns), the caller's
// step brings the report up to date (with Applied::IntoWorkingCopy it takes
// the working copy in place of the query); then the edit ends.
using QueryAppliedStep = std::function<void(QueryEditModel& model, QueryEditModel::Applied applied)>;
QueryEditModel::Applied EditListQuery(wxWindow* pParent, IWxModalRunner& runner, AtPowerQuery& query,
                                      QueryPage startPage, const QueryAppliedStep& afterApply,
                                      AtCatList* pCatalogRoot = nullptr);

// Control ids of the pages, for the tests that answer the dialog.
enum QueryDialogControlId {
    kQueryNotebookId = 500,
    kDataListId,
    kDataRemoveId,
    kGroupListId,
    kFilterColumnId,
    kFilterComparisonId,
    kFilterValueId,
    kFilterApplyId,
    kFilterClearId,
    kFilterTextId,
    kSortColumnId,
    kSortDirectionId,
    kSqlTextId,
    // The Data page's catalog items (a CatalogItemTree) and its Add button.
    kDataItemTreeId,
    kDataAddId,
};

}  // namespace querydlg
