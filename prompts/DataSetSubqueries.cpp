#include "DataSetSubqueries.h"

#include <cctype>
#include <string>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "catalog/model/AtMeta.h"
#include "FileLocation.h"
#include "NotBuilt.h"
#include "PathUtils.h"
#include "PromptOwners.h"
#include "PromptServices.h"
#include "QueryReferenceScope.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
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

// A data set whose report is already being built into the statement leads
// back to itself: error 107 with the chain of reports.
BOOL LeadsBackToItself(const CString& fileName) {
    if (!IsReportInChain(fileName)) return FALSE;
    CString text;
    GetReferenceChainText(text);
    RecordDataSetError(QueryErrorCode::CircularReportReference, text);
    return TRUE;
}

BOOL IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

CString PointSnapshotTableAt(const CString& sql, const CString& path) {
    const std::string text = sql.Str();
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = lower.find("from", 1); at != std::string::npos; at = lower.find("from", at + 1)) {
        const size_t after = at + 4;
        if (after >= text.size() || !IsSpace(text[at - 1]) || !IsSpace(text[after])) continue;
        size_t place = after;
        while (place < text.size() && IsSpace(text[place])) ++place;
        if (text.compare(place, 4, "QSS.") != 0) continue;
        // The table is a quoted name: QSS."path", its inner quotes doubled.
        const size_t opening = place + 4;
        if (opening >= text.size() || text[opening] != '"') return sql;
        size_t closing = opening + 1;
        while (closing < text.size()) {
            if (text[closing] != '"') {
                ++closing;
            } else if (closing + 1 < text.size() && text[closing + 1] == '"') {
                closing += 2;
            } else {
                break;
            }
        }
        if (closing >= text.size()) return sql;
        return CString(text.substr(0, place + 4)) + AtMeta::QuoteIdentifier(path) + CString(text.substr(closing + 1));
    }
    return sql;
}

BOOL BuildDataSetSubqueryOfQuery(AtQuery& query, AtExprDataSetToken& token, BOOL bLocalSnapshot,
                                 DataSetSubqueryTexts& out) {
    auto* list = dynamic_cast<AtPowerQuery*>(&query);
    if (list == nullptr || query.IsXtabQuery()) {
        ZelMessageBoxById(IDS_PROMPT_SOURCE_NOT_LIST_QUERY, MB_OK | MB_ICONSTOP, token.GetFileName());
        return FALSE;
    }
    AtQCol* column =
        query.FindColumnNearestBefore(token.GetColumnName(), token.GetColumnPosition(), token.GetDataType());
    if (column == nullptr) {
        CObList* errors = GetOutermostErrorList();
        if (errors != nullptr) {
            const CString file = token.GetFileName();
            QueryExeError* error = MakeSubQueryError(GetOutermostQuery()->GetQueryId(),
                                                     QueryErrorCode::NestedReportItemMissing, token.GetColumnName(), &file);
            AddErrorUnlessDuplicate(*errors, error);
        }
        return FALSE;
    }
    // The query gives that one column, in no particular order. What its
    // filters and the kept column say through a column that goes they now
    // say with its expression: the data set keeps the report's conditions,
    // and no reference is left to a deleted column.
    CObList others;
    query.GetReportColumns(others);
    for (POSITION pos = others.GetHeadPosition(); pos != nullptr;) {
        auto* other = static_cast<AtQCol*>(others.GetNext(pos));
        if (other == column) continue;
        query.InlineColumnReferences(other);
        query.RemoveColumn(other);
        delete other;
    }
    column->AssignNewId();
    list->SetOptionFlag(TRUE);
    query.ClearSortsAbove(0);

    CObList ownErrors;
    CObList* errors = GetOutermostErrorList();
    CString generated;
    const BOOL built = query.GenerateSql(generated, errors != nullptr ? errors : &ownErrors);
    DeleteErrorsOfClass(ownErrors, nullptr);
    if (!built) return FALSE;
    out.secondText = generated;
    out.sqlText = bLocalSnapshot ? PointSnapshotTableAt(generated, token.GetFileName()) : generated;
    return TRUE;
}

BOOL ReportDataSetBuilder::BuildSubquery(AtExprDataSetToken& token, const CStringArray& values,
                                         DataSetSubqueryTexts& out) {
    (void)values;
    if (LeadsBackToItself(token.GetFileName())) return FALSE;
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
