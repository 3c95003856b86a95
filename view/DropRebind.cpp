#include "view/DropRebind.h"

#include "AtExpr.h"
#include "AtExprToken.h"
#include "ExprTokenIds.h"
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

using ColumnList = std::vector<AtQCol*>;

void AddOnce(ColumnList& columns, AtQCol* pColumn) {
    if (pColumn != nullptr && std::find(columns.begin(), columns.end(), pColumn) == columns.end())
        columns.push_back(pColumn);
}

// The columns an expression computes from, through its references to other
// columns, nested expressions included.
void CollectReferencedColumns(const AtExpr& expression, ColumnList& columns) {
    for (AtExprToken* pToken : expression.GetTokens()) {
        AtValue* pValue = pToken->GetId() == TokId::AtValue ? pToken->GetReferencedValue() : nullptr;
        if (pValue == nullptr) continue;
        if (pValue->GetValueKind() == AtValueKind::QueryColumnRef) {
            AddOnce(columns, pValue->GetQueryColumn());
        } else if (auto* pNested = dynamic_cast<AtExpr*>(pValue); pNested != nullptr && pNested != &expression) {
            CollectReferencedColumns(*pNested, columns);
        }
    }
}

// The columns one column brings along when it is read from the program's
// own format: those its expression refers to and the one it stands for.
// Each came as a copy of its own, owned by nothing until a query takes it.
ColumnList BroughtColumns(const AtQCol& column) {
    ColumnList brought;
    if (const AtExpr* pExpression = column.GetExpression()) CollectReferencedColumns(*pExpression, brought);
    if (column.GetAssociatedColumn() != &column) AddOnce(brought, column.GetAssociatedColumn());
    return brought;
}

// Every column the objects show and every column those bring along, at
// any depth (the worklist grows while it is walked).
ColumnList ReachableColumns(const NewObjects& objects, const ColumnList& extraStarts = {}) {
    ColumnList reached = extraStarts;
    for (const auto& pObject : objects) {
        QMedList columns;
        pObject->CollectColumnMediators(columns, TRUE, 1);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            AddOnce(reached, columns.MediatorAt(pos)->GetQCol());
            columns.GetNext(pos);
        }
    }
    for (size_t i = 0; i < reached.size(); ++i)
        for (AtQCol* pBrought : BroughtColumns(*reached[i])) AddOnce(reached, pBrought);
    return reached;
}

ColumnList OwnerlessOnly(const ColumnList& columns) {
    ColumnList ownerless;
    for (AtQCol* pColumn : columns)
        if (pColumn->GetQuery() == nullptr) ownerless.push_back(pColumn);
    return ownerless;
}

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

// The columns that appended columns compute from join the query too (or
// give way to its own columns of the same ids), so that no column of a
// query computes from a copy that nothing owns.
void BindBroughtColumns(const ColumnList& copies) {
    ColumnList joined;
    for (AtQCol* pCopy : copies)
        if (pCopy->GetQuery() != nullptr) joined.push_back(pCopy);
    for (size_t i = 0; i < joined.size(); ++i) {
        AtQCol* pColumn = joined[i];
        const AtExpr* pExpression = pColumn->GetExpression();
        if (pExpression == nullptr) continue;
        ColumnList referenced;
        CollectReferencedColumns(*pExpression, referenced);
        for (AtQCol* pReferenced : referenced) {
            if (pReferenced->GetQuery() != nullptr) continue;
            AtQCol* pBound = ColumnInQuery(*pColumn->GetQuery(), *pReferenced);
            if (pBound != pReferenced) ReportQColMediator(pColumn).ReplaceInExpression(pReferenced, pBound);
            if (std::find(copies.begin(), copies.end(), pBound) != copies.end()) AddOnce(joined, pBound);
        }
    }
}

// Frees the copies that no query took and nothing reachable points at any
// more: the objects only point at them, and a copy points at others only
// through references it does not own.
void FreeUnusedCopies(const NewObjects& objects, const ColumnList& copies) {
    ColumnList joined;
    for (AtQCol* pCopy : copies)
        if (pCopy->GetQuery() != nullptr) joined.push_back(pCopy);
    const ColumnList live = ReachableColumns(objects, joined);
    ColumnList unused;
    for (AtQCol* pCopy : copies)
        if (pCopy->GetQuery() == nullptr && std::find(live.begin(), live.end(), pCopy) == live.end())
            unused.push_back(pCopy);
    for (AtQCol* pCopy : unused) pCopy->SetAssociatedColumn(nullptr);
    for (AtQCol* pCopy : unused) delete pCopy;
}

}  // namespace

void RebindReadObjects(NewObjects& objects, AtRepFr& report, AtRepObj* pTarget) {
    // Every copy that came with the objects, before any is re-pointed.
    const ColumnList copies = OwnerlessOnly(ReachableColumns(objects));
    // Made only when a column needs it.
    AtQuery* pTargetQuery = nullptr;
    bool bTargetQueryKnown = false;
    const std::vector<AtQuery*> dropped = DroppedQueries(objects);
    // The references of every object and the copies re-pointed.
    std::vector<std::unique_ptr<ReportQColMediator>> keys;
    std::vector<std::unique_ptr<ReportQColMediator>> values;
    ReportColumnRemap map;
    bool bRemapped = false;  // a copy gave way to a column of the query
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
            if (pBound != pCopy) bRemapped = true;
        }
    }
    if (bRemapped)
        for (const auto& pObject : objects) pObject->RemapReferencesDeep(map);
    // An appended column that computes from a dropped copy computes from
    // the query's own column of that id instead (or takes the copy along),
    // before the copies no query took go.
    BindBroughtColumns(copies);
    FreeUnusedCopies(objects, copies);
}

bool ReadObjectsWouldJoinQuery(const NewObjects& objects, AtRepFr& report, AtRepObj* pTarget) {
    // The copies the objects show: a column they compute from joins only
    // with a copy that joins itself.
    ColumnList copies;
    for (const auto& pObject : objects) {
        QMedList columns;
        pObject->CollectColumnMediators(columns, TRUE, 1);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            AtQCol* pCopy = columns.MediatorAt(pos)->GetQCol();
            columns.GetNext(pos);
            if (pCopy != nullptr && pCopy->GetQuery() == nullptr) AddOnce(copies, pCopy);
        }
    }
    if (copies.empty()) return false;
    ReportQueryMediator* pMediator = pTarget != nullptr ? pTarget->FindQueryMediator() : report.GetQueryMediator();
    if (pMediator == nullptr || pMediator->GetQuery() == nullptr) pMediator = report.GetQueryMediator();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pQuery == nullptr) return true;
    for (AtQCol* pCopy : copies) {
        if (pQuery->FindColumnById(pCopy->GetObjectID()) != nullptr) continue;
        // A copy that stands for another column binds to that one.
        const AtQCol* pAssociated = pCopy->GetAssociatedColumn();
        if (pAssociated != nullptr && pAssociated != pCopy && pQuery->FindColumnById(pAssociated->GetObjectID()) != nullptr)
            continue;
        return true;
    }
    return false;
}

void DiscardReadObjects(NewObjects& objects) {
    // The copies the objects show and those the copies compute from or
    // stand for, at any depth.
    const ColumnList copies = OwnerlessOnly(ReachableColumns(objects));
    // The objects only point at the copies: they go first.
    objects.clear();
    FreeUnusedCopies(objects, copies);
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
