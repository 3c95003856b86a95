// The crosstab dialogs of the query dialog on the toolkit, each over its
// headless model in dialogs/query/model: the summarization of one cell
// ("crosstab-summarization", with the picture of its totals), the build of the crosstab's query with its
// progress ("crosstab-run"), the advanced crosstab options
// ("advanced-crosstab"), and the expression editors they open for new
// calculations ("crosstab-calculation") and definitions
// ("crosstab-definition").
#pragma once

#include <memory>

#include "Column.h"
#include "dialogs/query/model/AdvancedCrosstabModel.h"

class AtExpr;
class AtQuery;
class CrosstabMetaQuery;
class IWxModalRunner;
class MetaQuery;
class wxWindow;

namespace querydlg {

// The controls, by their template numbers.
namespace XtabControl {
// summarization
constexpr int SummaryKind = 11386;
constexpr int RowLevels = 11389;
constexpr int ColumnLevels = 11388;
constexpr int FirstDescription = 11383;
constexpr int SecondDescription = 11382;
constexpr int SummaryPicture = 11385;
// build progress
constexpr int RunMessage = 11359;
constexpr int RunProgress = 11358;
// advanced options
constexpr int AdvancedList = 11357;
constexpr int AdvancedShowAll = 11511;
constexpr int AdvancedNew = 11353;
constexpr int AdvancedEdit = 11354;
constexpr int AdvancedDelete = 11355;
constexpr int AdvancedMark = 11061;
}  // namespace XtabControl

// True after OK, which wrote the cell's summary record.
bool RunCrosstabSummarization(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery,
                              const Column& cell);

// The meta-query's working query after OK built it; null after Cancel or a
// failed build (the meta-query keeps no half-built query then).
AtQuery* RunCrosstabBuild(wxWindow* pParent, IWxModalRunner& runner, MetaQuery& metaQuery);

// The expression editor on a new calculation over the columns (named,
// kind 5); null after Cancel.
std::unique_ptr<AtExpr> RunCrosstabCalculationEditor(wxWindow* pParent, IWxModalRunner& runner,
                                                     const ColumnList& referable);
// The column's definition in the expression editor; after OK the column
// holds the edited expression.
bool RunCrosstabDefinitionEditor(wxWindow* pParent, IWxModalRunner& runner, const Column& column,
                                 const ColumnList& referable);

// True after OK applied the new calculations and deletions.
bool RunAdvancedCrosstab(wxWindow* pParent, IWxModalRunner& runner, CrosstabMetaQuery& metaQuery,
                         AdvancedLaunch launch);

}  // namespace querydlg
