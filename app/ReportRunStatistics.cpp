/*
 * Reading and writing both pick the query through one helper and use the document's current path
 * as the key, so a close stores what the next open of that path looks up.
 */
#include "ReportRunStatistics.h"

#include "AtQuery.h"
#include "QueryRunStatistics.h"
#include "ReportDocument.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/ReportQueryMediator.h"

AtQuery* FindReportFrameQuery(AtRepObj* pReport) {
    if (pReport == nullptr) return nullptr;
    AtFrame* pDataFrame = pReport->GetDataFrame();
    AtQuery* pQuery = pDataFrame != nullptr ? pDataFrame->GetOwnQueryMediator().GetQuery() : nullptr;
    // A data frame without a query does not end the search; the layout below the report is tried
    // next.
    if (pQuery != nullptr) return pQuery;
    QueryNameList queries;
    ReportQueryMediator::CollectQueriesBelow(pReport, queries);
    return queries.empty() ? nullptr : queries.front().second;
}

namespace {
AtQuery* StatisticsQuery(CZelDoc& doc) {
    // An unsaved template already has a numbered name as its path, so the empty-path test alone
    // would let it through.
    if (doc.IsTemplate() || doc.GetPathName().IsEmpty()) return nullptr;
    return FindReportFrameQuery(doc.GetReport());
}
}  // namespace

void ReadDocumentRunStatistics(CZelDoc& doc) {
    AtQuery* pQuery = StatisticsQuery(doc);
    if (pQuery == nullptr) return;
    ReadReportRunStatistics(doc.GetPathName(), pQuery->GetExecutionStatistics(), pQuery->GetRowStatistics());
}

bool WriteDocumentRunStatistics(CZelDoc& doc) {
    AtQuery* pQuery = StatisticsQuery(doc);
    if (pQuery == nullptr) return true;
    // After a Save As from a to b, the figures go under b.
    return WriteReportRunStatistics(doc.GetPathName(), pQuery->GetExecutionStatistics(),
                                    pQuery->GetRowStatistics()) != FALSE;
}
