// The query dialog on the toolkit: the property sheet over one meta-query
// of any kind. The sheet chooses its pages from the meta-query's kind:
//
//   list              Data, Sort, Group, Filter, Access, Profile, Data Source
//   list template     Data (the template's), Sort, Group, Filter, Access, Data Source
//   crosstab          Crosstab, Sort, Filter, Access, Profile, Data Source
//   crosstab template Crosstab template, Crosstab, Sort, Filter, Access, Profile, Data Source
//   typed-in SQL      SQL, Group, Access, Profile
//
// (a list or crosstab reading its rows from a snapshot shows its snapshot
// data or snapshot crosstab page first). It remembers the kind and the
// page shown last for the next sheet of the same kind, and changes the kind when a page asks for it
// (the Data page's conversion into a crosstab, the crosstab pages' back into
// a list). Every page edits the meta-query at once; OK lets the shown page
// go and every page check what it holds (the Filter page refuses an invalid
// filter, the SQL page a statement the database does not prepare), Cancel
// changes nothing the caller holds but the meta-query.
//
// Run by the name "query-dialog" through the program's modal runner. Other
// dialogs that edit a query's meta-query (the report wizard's filter step,
// object placement) use RunQuerySheet, or a page of their own choice
// (QueryFilterPage.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "dialogs/query/model/QueryEditModel.h"

class AtCatList;
class AtExpr;
class AtValue;
class AtPowerQuery;
class AtQuery;
class IGovernedDocument;
class IWxModalRunner;
class MetaQuery;
class wxWindow;

namespace querydlg {

// The page indices of a list query's sheet (the caller's start page).
enum class QueryPage { Data = 0, Sort, Group, Filter, Access, Profile, DataSource };

// The sheet's kinds, in the order the sheet remembers them.
enum class SheetKind { List = 0, ListTemplate, Crosstab, CrosstabTemplate, Sql, None };
SheetKind SheetKindOf(const MetaQuery& metaQuery);

struct QuerySheetSetup {
    IGovernedDocument* pDocument = nullptr;  // the edit's governor (null: the catalog's own)
    bool bHasReport = false;                 // a report owns the query: prompts may be inserted
    AtCatList* pCatalogRoot = nullptr;       // the catalog's items the pages offer (null: none)
    bool bListFrame = false;                 // the report frame is a list (the Data page may convert)
    int nStartPage = -1;                     // the page to show; -1 the page this kind showed last
    bool bAccessPages = true;                // the Access, Profile and Data Source pages
    // Asked on OK once every page took its edits, before the sheet ends:
    // false keeps the sheet open (the user went back to the edit). Null:
    // nothing to confirm.
    std::function<bool(MetaQuery&)> confirmOk;
    // The Data page's Summary button: the summary dialog over a catalog
    // item (null: the button is off).
    std::function<std::unique_ptr<AtExpr>(wxWindow&, AtValue&)> summarize;
    // The Profile page's detail of one value: the column's name and the
    // value whole (null: no detail window).
    std::function<void(wxWindow&, const std::string& name, const std::string& value)> showDetail;
    // The open catalog takes reports made now: the Profile page's Columns
    // view has the database describe the statement first (null: never).
    std::function<bool()> describeColumns;
};

// Runs the sheet over the meta-query, which it may replace by one of
// another kind (the sheet then deletes the old one); wxID_OK or
// wxID_CANCEL.
int RunQuerySheet(wxWindow* pParent, IWxModalRunner& runner, std::unique_ptr<MetaQuery>& metaQuery,
                  const QuerySheetSetup& setup);

// Brings the sheet's page to the front as a click on its tab does: the
// shown page is left first (false when it refused), then the page is shown.
bool SelectSheetPage(wxWindow& sheet, size_t nPage);

// The kind and page the next sheet remembers (process-wide).
struct RememberedSheetPage {
    SheetKind kind = SheetKind::None;
    int nPage = 0;
};
RememberedSheetPage& LastSheetPage();

// Runs the sheet over a list query's edit; on OK the model's apply step,
// on Cancel nothing (Applied::Nothing).
QueryEditModel::Applied RunQueryDialog(wxWindow* pParent, IWxModalRunner& runner, QueryEditModel& model,
                                       QueryPage startPage = QueryPage::Data, AtCatList* pCatalogRoot = nullptr);

// The same for a list query: builds its edit and runs the dialog. After OK wrote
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
    kGroupTreeId,
    kFilterKindId,
    kFilterOffId,
    kFilterGovernorId,
    kFilterEditorId,     // the editors: kFilterEditorId + kind
    kSortListId = kFilterEditorId + 4,
    kSortAscendingId,
    kSortDescendingId,
    kSortNoneId,
    kSqlTextId,
    // The Data page's catalog items (a CatalogItemTree) and its Add button.
    kDataItemTreeId,
    kDataAddId,
    kDataCalculationId,
    kDataUpId,
    kDataDownId,
    kSortUpId,
    kSortDownId,
    kGroupSmartId,
    kSqlPrepareId,
    kSqlMessageId,
    kProfileSqlId,
    kProfileRowsId,
    kProfileColumnsId,
    kProfileRunId,
    kDataConvertId,
    kSqlPromptId,
    kGroupGroupId,
    kGroupAssociateId,
    kDataSummaryId,
    kDataEditId,
    kDataMarkId,
    kProfileFirstId,
    kProfilePreviousId,
    kProfileNextId,
    kProfileLastId,
    kProfilePositionId,
    kProfileRecordId,
    kProfileRowStatisticsId,
    kProfileTimeStatisticsId,
    kProfileViewSqlId,
    kProfileViewDataId,
    kProfileViewColumnsId,
    kProfileCopyId,
    kProfileConvertId,
    kProfileConvertCallId,
    // The Data page's item source (the catalog, or the local data files of
    // a folder), its folder button and the folder's path.
    kDataSourceId,
    kDataFolderId,
    kDataFolderPathId,
    // The Data page's Add Join button (the add-join dialog).
    kDataJoinId,
};

}  // namespace querydlg
