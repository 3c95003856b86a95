// The query dialog's crosstab pages on the toolkit and the sheet a
// crosstab query's edit runs ("query-dialog"): a template's page first
// (over CrosstabTemplatePageModel: its item templates added to the edges,
// items removed with the calculations on a removed placeholder, the
// totals), then the Crosstab page (over CrosstabPageModel): the catalog's items, the rows, columns and cells
// of the crosstab, the add, calculation, definition, advanced, remove,
// summarization and convert buttons and the two summary boxes. Columns
// reach the lists by the buttons and by drags (from the catalog, within a
// list and between lists; Ctrl held at the drop copies).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "dialogs/query/model/CrosstabEditModel.h"
#include "dialogs/query/model/QueryEditModel.h"

class AtCatList;
class AtPowerQuery;
class CrosstabMetaQuery;
class IWxModalRunner;
class wxWindow;

namespace querydlg {

namespace XtabPageControl {
constexpr int CatalogTree = 11307;
constexpr int Columns = 11308;
constexpr int Rows = 11309;
constexpr int Cells = 11313;
constexpr int RowSummaries = 11317;
constexpr int ColumnSummaries = 11318;
constexpr int RowSummariesPicture = 11342;
constexpr int ColumnSummariesPicture = 11343;
constexpr int AddToRows = 11322;
constexpr int AddToColumns = 11323;
constexpr int AddToCells = 11324;
constexpr int NewCalculation = 11325;
constexpr int EditDefinition = 11304;
constexpr int Advanced = 11305;
constexpr int Remove = 11306;
constexpr int Convert = 11312;
constexpr int Summarization = 11314;
// The catalog tree's view: whole catalog or a folder's local data files.
constexpr int CatalogView = 11059;
constexpr int FolderButton = 11058;
constexpr int FolderPath = 11057;
constexpr int WholeCatalogText = 11299;
}  // namespace XtabPageControl

// The template page's controls (the sheet's notebook among them).
namespace XtabTemplateControl {
constexpr int Sheet = 11300;
constexpr int Templates = 11395;
constexpr int Hint = 11536;
constexpr int Columns = 11320;
constexpr int Rows = 11360;
constexpr int Cells = 11321;
constexpr int RowTotals = 11504;
constexpr int ColumnTotals = 11502;
constexpr int RowTotalsPicture = 11505;
constexpr int ColumnTotalsPicture = 11503;
constexpr int AddToRows = 11506;
constexpr int AddToColumns = 11507;
constexpr int AddToCells = 11508;
constexpr int Remove = 11301;
constexpr int Edit = 11315;
constexpr int Convert = 11510;
}  // namespace XtabTemplateControl

class QuerySheetPage;

// What the crosstab pages ask of the sheet they are in.
struct CrosstabPageHooks {
    std::function<void(bool)> enableOk;     // the sheet's OK button
    std::function<void()> convertToList;    // the sheet turns the crosstab into a list query
};
// The crosstab pages of the query dialog's sheet with their titles: a
// template's own page first, then the Crosstab page.
std::vector<std::pair<QuerySheetPage*, UINT>> MakeCrosstabPages(wxWindow* pBook, IWxModalRunner& runner,
                                                               CrosstabMetaQuery& metaQuery, bool bTemplate,
                                                               AtCatList* pCatalogRoot, const CrosstabPageHooks& hooks);

// The sheet over a crosstab meta-query (a template's page first when
// bTemplate); true after OK, which left the shown page.
bool RunCrosstabSheet(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery, bool bTemplate,
                      AtCatList* pCatalogRoot = nullptr);

// Runs the sheet over the edit; on OK the edit's apply step, on Cancel
// nothing (Applied::Nothing).
QueryEditModel::Applied RunCrosstabQueryDialog(wxWindow* pParent, IWxModalRunner& runner, CrosstabEditModel& model,
                                               AtCatList* pCatalogRoot = nullptr);

// The same for a crosstab query: builds its edit and runs the sheet; after
// OK wrote the edit the caller's step brings the report up to date (with
// Applied::IntoWorkingCopy it takes the working copy in place of the
// query), then the edit ends.
using CrosstabAppliedStep = std::function<void(CrosstabEditModel& model, QueryEditModel::Applied applied)>;
QueryEditModel::Applied EditCrosstabQuery(wxWindow* pParent, IWxModalRunner& runner, AtPowerQuery& query,
                                          const CrosstabAppliedStep& afterApply, AtCatList* pCatalogRoot = nullptr);

}  // namespace querydlg
