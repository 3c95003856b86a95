/*
 * Walks the queries collected below a report object and returns the reason of the first whose
 * fetch failed; with none, or without a report, rReason stays unchanged.
 */
#include "ReportFetchFailure.h"

#include "AtQuery.h"
#include "QueryErrorDisplay.h"
#include "ReportQueryMediator.h"

bool ReportFetchFailed(IQueryMediatorHost* pReport, CString& rReason) {
    if (pReport == nullptr) return false;
    QueryNameList queries;
    ReportQueryMediator::CollectQueriesBelow(pReport, queries);
    for (const auto& entry : queries) {
        const AtQuery* pQuery = entry.second;
        if (pQuery == nullptr || !pQuery->HasFetchFailed()) continue;
        rReason = QueryRunFailureText(*pQuery);
        return true;
    }
    return false;
}
