#include "view/DropRebind.h"

#include "AtExpr.h"
#include "ClipboardFormats.h"
#include "NotBuilt.h"

#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/ReportConditionalFormat.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The queries that came along with the dropped objects (frames with a
// query of their own).
std::vector<AtQuery*> DroppedQueries(const NewObjects& objects) {
    std::vector<AtQuery*> queries;
    for (const auto& pObject : objects) {
        const ReportQueryMediator* pOwn = pObject->GetQueryMediator();
        AtQuery* pQuery = pOwn != nullptr ? pOwn->GetBoundQuery() : nullptr;
        if (pQuery != nullptr && std::find(queries.begin(), queries.end(), pQuery) == queries.end())
            queries.push_back(pQuery);
    }
    return queries;
}

// The column of the query with the copy's id, the copy appended when the
// query has none.
AtQCol* ColumnInQuery(AtQuery& query, AtQCol& copy) {
    if (AtQCol* pExisting = query.FindColumnById(copy.GetObjectID())) return pExisting;
    // A crosstab column bound through its association, and a column whose
    // expression asks prompts, need the association and the prompts moved
    // into the target query too.
    if (copy.GetAssociatedColumn() != nullptr && copy.GetAssociatedColumn() != &copy) ZEL_NOT_BUILT();
    if (copy.GetExpression() != nullptr && copy.GetExpression()->HasPromptToken()) ZEL_NOT_BUILT();
    query.AddColumn(&copy, -1, FALSE, TRUE);
    return &copy;
}

}  // namespace

void RebindReadObjects(NewObjects& objects, AtRepFr& report, AtRepObj* pTarget) {
    ReportQueryMediator* pTargetMediator = pTarget != nullptr ? pTarget->FindQueryMediator() : report.GetQueryMediator();
    AtQuery* pTargetQuery = pTargetMediator != nullptr ? pTargetMediator->GetQuery() : nullptr;
    const std::vector<AtQuery*> dropped = DroppedQueries(objects);
    // The references of every object, the copies re-pointed, and the
    // copies no query took.
    std::vector<std::unique_ptr<ReportQColMediator>> keys;
    std::vector<std::unique_ptr<ReportQColMediator>> values;
    ReportColumnRemap map;
    std::vector<std::pair<AtQCol*, AtQCol*>> orphans;  // copy, the query's column
    std::vector<AtQCol*> appended;
    for (const auto& pObject : objects) {
        QMedList columns;
        pObject->CollectColumnMediators(columns, TRUE, 1);
        const ReportQueryMediator* pOwn = pObject->FindQueryMediator();
        AtQuery* pOwnQuery = pOwn != nullptr ? pOwn->GetBoundQuery() : nullptr;
        const bool bOwnDropped = std::find(dropped.begin(), dropped.end(), pOwnQuery) != dropped.end();
        AtQuery* pQuery = bOwnDropped ? pOwnQuery : pTargetQuery;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator* pColumn = columns.MediatorAt(pos);
            columns.GetNext(pos);
            AtQCol* pCopy = pColumn->GetQCol();
            ReportQColMediator* pKnown = nullptr;
            if (pCopy == nullptr || pColumn->FindInMap(map, pKnown)) continue;
            // A column a query already holds stays where it is.
            if (pCopy->GetQuery() != nullptr) continue;
            if (pQuery == nullptr) ZEL_NOT_BUILT();
            AtQCol* pBound = ColumnInQuery(*pQuery, *pCopy);
            keys.push_back(std::make_unique<ReportQColMediator>(pCopy));
            values.push_back(std::make_unique<ReportQColMediator>(pBound));
            map[keys.back().get()] = values.back().get();
            if (pBound != pCopy) orphans.emplace_back(pCopy, pBound);
            else appended.push_back(pCopy);
        }
    }
    if (orphans.empty()) return;
    for (const auto& pObject : objects) pObject->RemapReferencesDeep(map);
    // An appended column that computes from a dropped copy computes from
    // the query's own column of that id instead, before the copy goes.
    for (AtQCol* pColumn : appended)
        for (const auto& [pCopy, pBound] : orphans) ReportQColMediator(pColumn).ReplaceInExpression(pCopy, pBound);
    for (const auto& orphan : orphans) delete orphan.first;
}

void DiscardReadObjects(NewObjects& objects) {
    std::vector<AtQCol*> copies;
    for (const auto& pObject : objects) {
        QMedList columns;
        pObject->CollectColumnMediators(columns, TRUE, 1);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            AtQCol* pCopy = columns.MediatorAt(pos)->GetQCol();
            columns.GetNext(pos);
            if (pCopy != nullptr && pCopy->GetQuery() == nullptr &&
                std::find(copies.begin(), copies.end(), pCopy) == copies.end())
                copies.push_back(pCopy);
        }
    }
    // The objects only point at the copies: they go first.
    objects.clear();
    for (AtQCol* pCopy : copies) delete pCopy;
}

BOOL RebindDroppedObjects(UINT nFormat, const ClipboardData& data, NewObjects& rObjects, AtRepFr& report,
                          AtRepObj* pTarget) {
    if (!ReadDroppedObjects(nFormat, data, report, rObjects)) return FALSE;
    const UINT nReportObject = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    const UINT nTextSeg = ZelRegisterClipboardFormat(kTextSegClipboardFormat);
    const bool bOwnFormat = nFormat == 0 || nFormat == nReportObject || nFormat == nTextSeg;
    if (!bOwnFormat || (!data.Has(nReportObject) && !data.Has(nTextSeg))) return rObjects.empty() ? FALSE : TRUE;
    RebindReadObjects(rObjects, report, pTarget);
    return TRUE;
}
