#include "view/DropRebind.h"

#include "AtExpr.h"
#include "ClipboardFormats.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"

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

// The prompts a column's expression asks join the query's prompt list: a
// prompt the query has (same name and definition) is shared, another of the
// same name is renamed.
void AdoptPrompts(AtQuery& query, AtQCol& column) {
    AtExpr* pExpression = column.GetExpression();
    if (pExpression == nullptr || !pExpression->HasPromptToken()) return;
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    manager.RebindDroppedPromptTokens(pExpression);
}

// The column of the query with the copy's id, the copy appended when the
// query has none. A copy that stands for another column (a crosstab cell's
// column for the column it shows) binds to that column, which joins the
// query in its place.
AtQCol* ColumnInQuery(AtQuery& query, AtQCol& copy) {
    if (AtQCol* pExisting = query.FindColumnById(copy.GetObjectID())) return pExisting;
    AtQCol* pAssociated = copy.GetAssociatedColumn();
    if (pAssociated != nullptr && pAssociated != &copy) {
        if (AtQCol* pExisting = query.FindColumnById(pAssociated->GetObjectID())) return pExisting;
        if (pAssociated->GetQuery() == nullptr) {
            query.AddColumn(pAssociated, -1, FALSE, TRUE);
            AdoptPrompts(query, *pAssociated);
            return pAssociated;
        }
        // Its column belongs to another query: the copy joins on its own.
        copy.SetAssociatedColumn(nullptr);
    }
    query.AddColumn(&copy, -1, FALSE, TRUE);
    AdoptPrompts(query, copy);
    return &copy;
}

// The query dropped columns join: the target's, else the report's. A report
// without a query gets a new one, as a new frame gets its own, so that the
// columns always have a query to go into.
AtQuery* QueryForDroppedColumns(AtRepFr& report, AtRepObj* pTarget) {
    ReportQueryMediator* pMediator = pTarget != nullptr ? pTarget->FindQueryMediator() : report.GetQueryMediator();
    if (pMediator != nullptr && pMediator->GetQuery() != nullptr) return pMediator->GetQuery();
    pMediator = report.GetQueryMediator();
    if (pMediator == nullptr) return nullptr;
    if (pMediator->GetBoundQuery() == nullptr) pMediator->CreatePowerQuery(FALSE);
    return pMediator->GetQuery();
}

}  // namespace

void RebindReadObjects(NewObjects& objects, AtRepFr& report, AtRepObj* pTarget) {
    // Made only when a column needs it.
    AtQuery* pTargetQuery = nullptr;
    bool bTargetQueryKnown = false;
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
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator* pColumn = columns.MediatorAt(pos);
            columns.GetNext(pos);
            AtQCol* pCopy = pColumn->GetQCol();
            ReportQColMediator* pKnown = nullptr;
            if (pCopy == nullptr || pColumn->FindInMap(map, pKnown)) continue;
            // A column a query already holds stays where it is.
            if (pCopy->GetQuery() != nullptr) continue;
            if (!bOwnDropped && !bTargetQueryKnown) {
                pTargetQuery = QueryForDroppedColumns(report, pTarget);
                bTargetQueryKnown = true;
            }
            AtQuery* pQuery = bOwnDropped ? pOwnQuery : pTargetQuery;
            if (pQuery == nullptr) continue;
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
    for (const auto& orphan : orphans) {
        orphan.first->SetAssociatedColumn(nullptr);
        delete orphan.first;
    }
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

bool DroppedObjectsNeedBinding(UINT nFormat, const ClipboardData& data) {
    const UINT nReportObject = ZelRegisterClipboardFormat(kReportObjectClipboardFormat);
    const UINT nTextSeg = ZelRegisterClipboardFormat(kTextSegClipboardFormat);
    const bool bOwnFormat = nFormat == 0 || nFormat == nReportObject || nFormat == nTextSeg;
    return bOwnFormat && (data.Has(nReportObject) || data.Has(nTextSeg));
}

BOOL RebindDroppedObjects(UINT nFormat, const ClipboardData& data, NewObjects& rObjects, AtRepFr& report,
                          AtRepObj* pTarget) {
    if (!ReadDroppedObjects(nFormat, data, report, rObjects)) return FALSE;
    if (!DroppedObjectsNeedBinding(nFormat, data)) return rObjects.empty() ? FALSE : TRUE;
    RebindReadObjects(rObjects, report, pTarget);
    return TRUE;
}
