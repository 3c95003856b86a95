// The query dialog's crosstab page on the toolkit (over CrosstabPageModel)
// and the sheet a crosstab query's edit runs ("query-dialog", the
// Crosstab page first): the catalog's items, the rows, columns and cells
// of the crosstab, the add, calculation, definition, advanced, remove,
// summarization and convert buttons and the two summary boxes. Columns
// reach the lists by the buttons; dragging between the lists is not built
// on the toolkit yet (the model takes drops).
#pragma once

#include <functional>

#include "dialogs/query/model/CrosstabEditModel.h"
#include "dialogs/query/model/QueryEditModel.h"

class AtCatList;
class AtPowerQuery;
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
constexpr int AddToRows = 11322;
constexpr int AddToColumns = 11323;
constexpr int AddToCells = 11324;
constexpr int NewCalculation = 11325;
constexpr int EditDefinition = 11304;
constexpr int Advanced = 11305;
constexpr int Remove = 11306;
constexpr int Convert = 11312;
constexpr int Summarization = 11314;
}  // namespace XtabPageControl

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
