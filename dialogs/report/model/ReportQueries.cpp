/*
 * Walks a report's objects in pre-order to find their queries and arranges them as a flat list
 * whose entries point to a parent by index. ListReportQueries puts the report's own mediator
 * first, takes the others from CollectReportQueryMediators, which keeps one mediator per query,
 * and names each through QueryOwnerName. The mediators are borrowed pointers, so the list is good
 * only as long as the report's objects are.
 */
#include "dialogs/report/model/ReportQueries.h"

#include "layout/model/AtRepObj.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

constexpr size_t kTopLevel = static_cast<size_t>(-1);

CString ReportText(AtRepObj& report) {
    return report.GetName().IsEmpty() ? CString(ZelGetString(IDS_REPORT_FRAME_QUERY_NAME)) : report.GetName();
}

}  // namespace

std::vector<ReportQueryMediator*> CollectReportQueryMediators(AtRepObj& report) {
    std::vector<ReportQueryMediator*> mediators;
    PreOrderReportObjectIter it(&report);
    for (it.First(); !it.IsDone(); it.Next()) {
        ReportQueryMediator* pMediator = it.CurrentItem()->GetQueryMediator();
        // Objects without a mediator, or whose mediator has no bound query, add nothing.
        if (pMediator == nullptr || pMediator->GetBoundQuery() == nullptr) continue;
        bool bKnown = false;
        // Of several mediators with the same query, the first one met represents it.
        for (ReportQueryMediator* pSeen : mediators) bKnown = bKnown || pSeen->HasSameQuery(*pMediator);
        if (!bKnown) mediators.push_back(pMediator);
    }
    return mediators;
}

CString QueryOwnerName(AtRepObj& report, const ReportQueryMediator& mediator) {
    PreOrderReportObjectIter it(&report);
    for (it.First(); !it.IsDone(); it.Next()) {
        const ReportQueryMediator* pOwn = it.CurrentItem()->GetQueryMediator();
        if (pOwn != nullptr && pOwn->HasSameQuery(mediator)) {
            // Only the report itself gets the default text for an empty name; another object's
            // name is returned as it is.
            return it.CurrentItem() == &report ? ReportText(report) : it.CurrentItem()->GetName();
        }
    }
    return ReportText(report);
}

std::vector<ReportQueryEntry> ListReportQueries(AtRepObj& report) {
    std::vector<ReportQueryEntry> entries;
    ReportQueryMediator* pOwn = report.GetQueryMediator();
    // The own mediator needs no bound query to be listed, unlike those collected below.
    if (pOwn != nullptr) entries.push_back(ReportQueryEntry{pOwn, ReportText(report), kTopLevel});
    const std::vector<ReportQueryMediator*> mediators = CollectReportQueryMediators(report);
    // Compares pointers, not queries, and returns the lowest index when a mediator has several
    // entries.
    auto firstEntryOf = [&entries](const ReportQueryMediator* pMediator) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].mediator == pMediator) return i;
        }
        return kTopLevel;
    };
    for (ReportQueryMediator* pMediator : mediators) {
        if (pOwn != nullptr && (pMediator == pOwn || pMediator->HasSameQuery(*pOwn))) continue;
        const CString text = QueryOwnerName(report, *pMediator);
        bool bShared = false;
        // A query gets one entry for each mediator it shares prompts with, so it can appear
        // repeatedly under different parents.
        for (ReportQueryMediator* pOther : mediators) {
            if (!pOther->HasCommonPrompts(*pMediator)) continue;
            bShared = true;
            // Beneath the other query's first entry; at the top level while
            // the other query has none yet.
            entries.push_back(ReportQueryEntry{pMediator, text, firstEntryOf(pOther)});
        }
        if (!bShared) entries.push_back(ReportQueryEntry{pMediator, text, kTopLevel});
    }
    return entries;
}
