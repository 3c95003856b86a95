#include "DataSetSubqueries.h"

#include "AtQuery.h"
#include "FileLocation.h"
#include "NotBuilt.h"
#include "PathUtils.h"
#include "PromptOwners.h"
#include "PromptServices.h"
#include "QueryReferenceScope.h"
#include "ZelAppContext.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

namespace {

// The error goes to the outermost query of the run; with none running it
// is not kept.
void RecordDataSetError(int code, const CString& text) {
    CObList* errors = GetOutermostErrorList();
    if (errors == nullptr) return;
    AddErrorIfNew(*errors, MakeSubQueryError(GetOutermostQuery()->GetQueryId(), code, text));
}

}  // namespace

BOOL ReportDataSetBuilder::BuildSubquery(AtExprDataSetToken& token, const CStringArray& values,
                                         DataSetSubqueryTexts& out) {
    (void)values;
    // The report is looked for from where the active report is; without
    // one, from nowhere in particular.
    FileLocation standalone;
    IPromptReport* active = GetPromptServices().GetActiveReport();
    FileLocation* location = active != nullptr ? active->GetFileLocation() : nullptr;
    if (location == nullptr) location = &standalone;
    CString found;
    if (location->LocateFile(token.GetFileName(), found, ZEL_LOCATE_REPORT, GetZelApp()->IsInteractive()) &&
        found != token.GetFileName()) {
        token.SetFileName(found);
    }
    if (!FileExistsAtPath(token.GetFileName())) {
        RecordDataSetError(QueryErrorCode::NestedReportNotOpened, token.GetFileName());
        out = DataSetSubqueryTexts();
        return TRUE;
    }
    // Not built yet: opening the data set's report and generating its
    // query's SQL (report documents).
    ZEL_NOT_BUILT();
}
