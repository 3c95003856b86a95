/*
 * Implements the state and upkeep of the catalog query behind list reports: its columns, two
 * filters, options, tables, prompts and access checks. Columns, extra columns, filters and the
 * substitute column list are mostly walked as one set of expressions, so an operation such as
 * binding to the catalog reaches them together. Changes to filters or options end in Invalidate,
 * which makes the base query drop what it had prepared. Table collection feeds prompt collection,
 * because the access filters of the tables may hold prompts too. ResolveReferences clears old
 * access errors, runs CheckAccess and then brings an open error window in line with the result.
 */
#include "AtPowerQuery.h"

#include <algorithm>
#include <utility>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "catalog/model/AtMeta.h"
#include "AtQCol.h"
#include "catalog/admin/AtUserProfile.h"
#include "BuildGates.h"
#include "CRqtSpecNode.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "catalog/catfile/CatFile.h"
#include "Cloning.h"
#include "ListHelpers.h"
#include "QColList.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "NotBuilt.h"
#include "PrefAccessors.h"
#include "PrefStore.h"
#include "QueryPromptList.h"
#include "QuerySnapshotTable.h"
#include "TransformerSupport.h"
#include "QueryCatalogSession.h"

IMPLEMENT_SERIAL(AtPowerQuery, AtQuery, 0)

namespace {

// Called with no list and FALSE, the search only answers whether a prompt exists. A null
// expression counts as having none, so callers can pass an absent filter or a column's missing
// expression directly.
BOOL HoldsPrompts(const AtExpr* pExpr) { return pExpr != nullptr && pExpr->FindPromptTokens(nullptr, FALSE); }

// Appends the expression once; answers whether it holds prompts.
BOOL CollectIfPrompts(AtExpr* pExpr, CObList& list, BOOL bAdd) {
    if (!HoldsPrompts(pExpr)) return FALSE;
    if (bAdd) AddUnique(list, pExpr);
    return TRUE;
}

// Equal names and equal tokens.
BOOL IsSameExpression(const AtExpr* pA, const AtExpr* pB) {
    return pA->GetName() == pB->GetName() && pA->HasSameTokens(pB);
}

// Clears the caller's pointer before anything is deleted, and deletes the node only when no parent
// holds it. A node still hanging in a request tree is left to that tree; deleting it here would
// leave the parent with a dangling pointer.
void ReleaseNode(CRqtSpecNode*& pNode) {
    CRqtSpecNode* p = pNode;
    pNode = nullptr;
    if (p != nullptr && p->HasNoParents()) delete p;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------

AtPowerQuery::AtPowerQuery() { InitPowerMembers(); }

AtPowerQuery::AtPowerQuery(BOOL bFixedColumnList) : AtQuery(bFixedColumnList) { InitPowerMembers(); }

// Shared by both constructors. It overwrites the owned pointers without freeing them, so it is fit
// for construction only; calling it on a query in use would leak its filters and substitute
// columns.
void AtPowerQuery::InitPowerMembers() {
    m_storedSql.Empty();
    m_bDistinct = 0;
    // A new list or grouped query copies the preference; the query only keeps
    // and stores it (the association switch is a member of its own).
    m_bPreferenceFlag = PrefGetNewListQueryOption() != 0 ? 1 : 0;
    m_bAutoAssociation = 0;
    m_pDetailFilter = m_pSummaryFilter = nullptr;
    m_pExtraExpressions = nullptr;
    m_bOptionFlag = m_bOptionState = 0;
    m_bStoredSqlReusable = 1;
    SetDrillFilter(nullptr);
    m_pKeptDetailFilter = nullptr;
}

AtPowerQuery::~AtPowerQuery() {
    // A detail filter set aside for a server-kept result belongs to nobody
    // else: it goes with the query.
    if (m_pKeptDetailFilter != m_pDetailFilter) delete m_pKeptDetailFilter;
    m_pKeptDetailFilter = nullptr;
    delete m_pDetailFilter;
    delete m_pSummaryFilter;
    // Passing null frees the substitute list together with its columns.
    SetExtraExpressions(nullptr);
    DeleteSavedParts();
    // The map's keys are the catalog's own filters and are left alone; only the copies made by
    // GetFilterCopy belong to the query.
    for (auto& [pFilter, pCopy] : m_filterCopies) delete pCopy;
    m_filterCopies.clear();
}

void AtPowerQuery::DeleteSavedParts() {
    for (CRqtSpecNode** ppNode :
         {&m_pSavedJoin, &m_pSavedDataFilter, &m_pSavedSummaryFilter, &m_pSavedFourthPart, &m_pSavedOrder})
        ReleaseNode(*ppNode);
}

// Each saved part is released before its successor is copied, so a part the select lacks ends up
// null rather than keeping an older statement's value. The fourth saved part is not touched here.
void AtPowerQuery::KeepSavedParts(const CRqtSpecSelect& select) {
    const std::pair<CRqtSpecNode**, const CRqtSpecNode*> parts[] = {
        {&m_pSavedJoin, select.GetFromList()},
        {&m_pSavedDataFilter, select.GetDataFilter()},
        {&m_pSavedSummaryFilter, select.GetSummaryFilter()},
        {&m_pSavedOrder, select.GetOrderBy()}};
    for (const auto& [ppSaved, pPart] : parts) {
        ReleaseNode(*ppSaved);
        // The select keeps its own nodes; the query stores a copy, so the saved part outlives the
        // request tree.
        if (pPart != nullptr) *ppSaved = CopyRequestNode(pPart);
    }
}

// Visits own columns, extra columns, the detail filter, the summary filter and then the substitute
// list. Columns without an expression are skipped, while disabled filters are still visited. The
// filter set aside and the access filter copies are not part of the walk.
template <class Fn>
void AtPowerQuery::ForEachExpression(Fn&& fn) const {
    auto columnExpr = [&](AtQCol* c) {
        if (c->GetExpression() != nullptr) fn(c->GetExpression());
    };
    ForEachQCol(GetOwnColumns(), columnExpr);
    ForEachQCol(GetExtraColumns(), columnExpr);
    if (m_pDetailFilter != nullptr) fn(m_pDetailFilter);
    if (m_pSummaryFilter != nullptr) fn(m_pSummaryFilter);
    if (m_pExtraExpressions != nullptr) ForEachQCol(*m_pExtraExpressions, columnExpr);
}

// ---- columns --------------------------------------------------------------------------------------

AtQCol* AtPowerQuery::FindColumnById(const ObjectID& id) const {
    // The base lookup goes first, so if an id occurs in both places the base query's column wins
    // over the one in the substitute list.
    if (AtQCol* pColumn = AtQuery::FindColumnById(id)) return pColumn;
    if (m_pExtraExpressions == nullptr) return nullptr;
    return FindQCol(*m_pExtraExpressions, [&](AtQCol* c) { return c->GetObjectID() == id; });
}

// While a substitute list is set, callers that change the returned list change the query's own
// substitute list, not the base query's columns.
CObList& AtPowerQuery::GetColumnList() {
    return m_pExtraExpressions != nullptr ? *m_pExtraExpressions : AtQuery::GetColumnList();
}

void AtPowerQuery::GetReportColumns(CObList& list) {
    if (m_pExtraExpressions == nullptr) {
        AtQuery::GetReportColumns(list);
        return;
    }
    list.RemoveAll();
    // Given a list pointer, AddTail appends that list's elements, so the caller receives the
    // column pointers themselves. The columns stay owned by the query.
    list.AddTail(m_pExtraExpressions);
}

// Frees the former list with its columns before taking the new one, so the argument must not be
// the list already held. The new columns are pointed at this query, since they may have been made
// without one.
void AtPowerQuery::SetExtraExpressions(CObList* pList) {
    if (m_pExtraExpressions != nullptr) {
        DeleteColumnList(*m_pExtraExpressions);
        delete m_pExtraExpressions;
    }
    m_pExtraExpressions = pList;
    if (pList != nullptr) ForEachQCol(*pList, [&](AtQCol* c) { c->SetQuery(this); });
}

// An empty list answers TRUE; a single column outside the query's own columns is enough for FALSE.
BOOL AtPowerQuery::AreMainColumns(const CObList& columns) const {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        if (!ListContains(GetOwnColumns(), columns.GetNext(pos))) return FALSE;
    return TRUE;
}

BOOL AtPowerQuery::AcceptsPastedColumns(const IPastedColumns& record) const {
    return record.GetColumnIdCount() == 0 || record.AreMainColumns();
}

void AtPowerQuery::CollectBaseColumns(std::vector<AtValue*>& list) const {
    AtQuery::CollectBaseColumns(list);
    if (m_pDetailFilter != nullptr) m_pDetailFilter->CollectBaseColumns(list);
    if (m_pSummaryFilter != nullptr) m_pSummaryFilter->CollectBaseColumns(list);
}

BOOL AtPowerQuery::ReplaceBaseValues(const std::map<AtValue*, AtValue*>& map) {
    BOOL bResult = AtQuery::ReplaceBaseValues(map);
    if (m_pDetailFilter != nullptr) bResult = m_pDetailFilter->ReplaceValues(map);
    if (m_pSummaryFilter != nullptr) bResult = m_pSummaryFilter->ReplaceValues(map);
    return bResult;
}

// Both filters count even when they are disabled, because a disabled filter still refers to the
// column and may be switched on again.
BOOL AtPowerQuery::DependsOnValue(const AtQCol* pColumn) const {
    if (AtQuery::DependsOnValue(pColumn)) return TRUE;
    return (m_pDetailFilter != nullptr && m_pDetailFilter->DependsOn(pColumn)) ||
           (m_pSummaryFilter != nullptr && m_pSummaryFilter->DependsOn(pColumn));
}

void AtPowerQuery::InlineColumnReferences(AtQCol* pColumn) {
    AtQuery::InlineColumnReferences(pColumn);
    if (m_pDetailFilter != nullptr) m_pDetailFilter->InlineColumn(pColumn);
    if (m_pSummaryFilter != nullptr) m_pSummaryFilter->InlineColumn(pColumn);
}

void AtPowerQuery::ForgetUserFunctionBindings() {
    ForEachExpression([](AtExpr* pExpr) { pExpr->ForgetUserFunctionDefinitions(); });
}

// The column found must be an aggregate, be a summary and refer to the given column, all at once;
// an aggregate over another column does not count.
BOOL AtPowerQuery::HasSummaryOf(const AtQCol* pColumn) const {
    return FindQCol(GetOwnColumns(), [&](AtQCol* c) {
               return c->IsAggregate() && c->IsSummary() && c->RefersToColumn(pColumn);
           }) != nullptr;
}

// ---- options and state ---------------------------------------------------------------------------

BOOL AtPowerQuery::GetOptionFlag() const { return IsXtabInnerUse() ? FALSE : m_bOptionFlag != 0; }

void AtPowerQuery::RegroupColumns() {
    // The option state remembers that grouping was done. With a request present or prepared and
    // the state at 1 nothing happens; with the state at 1 but no request, the columns are grouped
    // again.
    if (!GetOptionFlag() || (HasRequestOrIsPrepared() && m_bOptionState != 0)) return;
    // Under the summary-filter option every column that can be grouped is
    // grouped, so that the filter's levels exist.
    GroupEligibleColumns(FALSE);
    m_bOptionState = 1;
}

AtQCol* AtPowerQuery::GroupNextColumn() {
    if (!GetOptionFlag()) return nullptr;
    return GroupEligibleColumns(TRUE);
}

void AtPowerQuery::Invalidate(BOOL bRebuild) {
    AtQuery::Invalidate(bRebuild);
    // Tests the stored flag rather than GetOptionFlag, which answers FALSE during inner crosstab
    // use. That temporary answer therefore does not erase the record that the columns were
    // grouped.
    if (m_bOptionState != 0 && m_bOptionFlag == 0) m_bOptionState = 0;
}

void AtPowerQuery::SetPreferenceFlag(BOOL bFlag) {
    // Reduces any nonzero BOOL to 1 before comparing: a flag of 5 on a query already holding 1 is
    // no change and keeps the prepared state.
    const int nNew = bFlag ? 1 : 0;
    if (nNew == m_bPreferenceFlag) return;
    m_bPreferenceFlag = nNew;
    Invalidate(TRUE);
}

void AtPowerQuery::SetDistinct(BOOL bFlag) {
    const int nNew = bFlag ? 1 : 0;
    if (nNew == m_bDistinct) return;
    m_bDistinct = nNew;
    Invalidate(TRUE);
}

// Stored SQL goes by its own stored flag, whatever the filters are. Otherwise a snapshot can be
// reused when there is no summary filter or it is disabled.
BOOL AtPowerQuery::IsSnapshotReusable() {
    if (UsesStoredSql()) return m_bStoredSqlReusable != 0;
    return m_pSummaryFilter == nullptr || IsSummaryFilterDisabled();
}

// ---- item root -----------------------------------------------------------------------------------

void AtPowerQuery::AdoptItems(AtQRoot& other) {
    ReleaseItems();
    CObList& items = other.GetChildList();
    // Taking from the head and adding at the tail keeps the items' order, and the other root ends
    // up empty, so no item is listed under two roots. Each item's parent is changed along with the
    // move.
    while (!items.IsEmpty()) {
        auto* pItem = static_cast<AtMeta*>(items.RemoveHead());
        pItem->SetParent(&m_itemRoot);
        m_itemRoot.GetChildList().AddTail(pItem);
    }
}

void AtPowerQuery::ReleaseItems() { m_itemRoot.GetChildList().RemoveAll(); }

BOOL AtPowerQuery::LoadItemSources() {
    BOOL bAll = TRUE;
    for (POSITION pos = m_itemRoot.GetChildList().GetHeadPosition(); pos != nullptr;) {
        IQuerySnapshotTable* pTable = QuerySnapshotOf(m_itemRoot.GetChildList().GetNext(pos));
        // The load stands before bAll in the condition on purpose: after one table fails, the
        // remaining ones are still loaded. With the operands swapped, the first failure would stop
        // the rest.
        if (pTable != nullptr && pTable->IsLocalSnapshot()) bAll = pTable->LoadSourceReport() && bAll;
    }
    return bAll;
}

// ---- filters ------------------------------------------------------------------------------------------

void AtPowerQuery::SetDetailFilter(AtExpr* pExpr, BOOL bForce) {
    // With two expressions their names and tokens decide; otherwise it is a change only when
    // exactly one is null. Null for null is no change, and a new filter where none was is one.
    const BOOL bChanged = (pExpr != nullptr && m_pDetailFilter != nullptr)
                              ? !IsSameExpression(pExpr, m_pDetailFilter)
                              : (pExpr != nullptr) != (m_pDetailFilter != nullptr);
    if (!bChanged && !bForce) {
        // The caller gives up the expression in either case, so an equal but separate one is freed
        // here. If it is the very filter already held, it must survive.
        if (pExpr != m_pDetailFilter) delete pExpr;
        return;
    }
    if (pExpr == nullptr && !bForce) {
        // The reference is dropped without invalidating the query (the
        // switch to a server-kept result moved the filter aside first); a
        // filter that was not set aside is freed.
        if (m_pDetailFilter != m_pKeptDetailFilter) delete m_pDetailFilter;
        m_pDetailFilter = nullptr;
        return;
    }
    // Two filters must not be freed: the same object passed again with bForce, and the one set
    // aside, which m_pKeptDetailFilter still owns.
    if (m_pDetailFilter != pExpr && m_pDetailFilter != m_pKeptDetailFilter) delete m_pDetailFilter;
    m_pDetailFilter = pExpr;
    Invalidate(TRUE);
    if (HasDrillFilterMember()) {
        // The drill filter is rebuilt from the filter just installed, so this follows the
        // assignment. The query is invalidated once more because the drill filter has changed as
        // well.
        SetDrillFilter(GetQueryPromptServices().RebuildDrillFilter(*this, GetDrillFilter(), pExpr, FALSE));
        Invalidate(TRUE);
    }
}

void AtPowerQuery::SetSummaryFilter(AtExpr* pExpr, BOOL bForce) {
    const BOOL bChanged = (pExpr != nullptr && m_pSummaryFilter != nullptr)
                              ? !IsSameExpression(pExpr, m_pSummaryFilter)
                              : (pExpr != nullptr) != (m_pSummaryFilter != nullptr);
    if (!bChanged && !bForce) {
        if (pExpr != m_pSummaryFilter) delete pExpr;
        return;
    }
    // Unlike the detail filter, a summary filter is never set aside, so a replaced one is simply
    // freed. Null takes this same path, which means that removing the summary filter invalidates
    // the query.
    if (m_pSummaryFilter != pExpr) delete m_pSummaryFilter;
    m_pSummaryFilter = pExpr;
    Invalidate(TRUE);
    if (HasDrillFilterMember()) {
        SetDrillFilter(GetQueryPromptServices().RebuildDrillFilter(*this, GetDrillFilter(), pExpr, TRUE));
        Invalidate(TRUE);
    }
}

void AtPowerQuery::SetAsideDetailFilter() {
    if (m_pDetailFilter == nullptr) return;
    // A filter set aside before and replaced since is nobody else's.
    if (m_pKeptDetailFilter != m_pDetailFilter) delete m_pKeptDetailFilter;
    // The kept pointer has to be set before the call below: SetDetailFilter frees a dropped filter
    // unless it equals the kept one. In the opposite order the filter would be deleted and the
    // kept pointer would dangle.
    m_pKeptDetailFilter = m_pDetailFilter;
    SetDetailFilter(nullptr, FALSE);
    if (HasDrillFilterMember()) {
        // SetDetailFilter returns early for an unforced null and leaves the drill filter as it
        // was, so it is rebuilt here without a detail condition.
        SetDrillFilter(GetQueryPromptServices().RebuildDrillFilter(*this, GetDrillFilter(), nullptr, FALSE));
        Invalidate(TRUE);
    }
}

void AtPowerQuery::ResetFilters() {
    SetDetailFilter(nullptr, FALSE);
    SetSummaryFilter(nullptr, FALSE);
}

// A missing or disabled detail filter accepts, since it restricts nothing. SummaryFilterAccepts
// answers FALSE in the same situation, so the two results cannot be read alike.
BOOL AtPowerQuery::DetailFilterAccepts() {
    if (m_pDetailFilter == nullptr || IsDetailFilterDisabled()) return TRUE;
    return m_pDetailFilter->Validate(&GetErrorList(), FALSE);
}

BOOL AtPowerQuery::SummaryFilterAccepts() {
    if (m_pSummaryFilter == nullptr || IsSummaryFilterDisabled()) return FALSE;
    return m_pSummaryFilter->Validate(&GetErrorList(), FALSE);
}

void AtPowerQuery::AddFiltersFromValues(const QueryColumnValues& values, BOOL bCopyFlag, int nConditionKind) {
    AtExpr* pDetail = nullptr;
    AtExpr* pSummary = nullptr;
    for (const auto& [pColumn, columnValues] : values) {
        if (pColumn == nullptr) continue;
        // The reference picks which of the two new expressions receives the condition. Two detail
        // columns and one summary column give one detail expression with two conditions and one
        // summary expression with one.
        AtExpr*& pTarget = pColumn->IsSummary() ? pSummary : pDetail;
        if (pTarget == nullptr) pTarget = new AtExpr(pColumn->IsSummary() ? AtExpr::KindCondition : AtExpr::KindFilter);
        pTarget->AppendColumnCondition(pColumn, columnValues, nConditionKind);
    }
    auto apply = [&](AtExpr* pCondition, AtExpr* pCurrent, BOOL bSummary) {
        if (pCondition == nullptr) return;
        AtExpr* pResult = pCondition;
        if (pCurrent != nullptr) {
            // Works on a clone, so the current filter stays in force if the combined one fails to
            // parse, and the setter can still compare old with new. If the clone fails, the new
            // condition is dropped.
            pResult = CloneAs(pCurrent, ZEL_ARCHIVE_COPY_SHARED_REFS, bCopyFlag ? 3 : 0);
            if (pResult == nullptr) {
                delete pCondition;
                return;
            }
            pResult->AppendAnd(pCondition);
            delete pCondition;
        }
        pResult->Parse();
        // An invalid result is discarded silently and the existing filter remains.
        if (!pResult->IsValid()) {
            delete pResult;
            return;
        }
        if (bSummary)
            SetSummaryFilter(pResult, FALSE);
        else
            SetDetailFilter(pResult, FALSE);
    };
    apply(pDetail, m_pDetailFilter, FALSE);
    apply(pSummary, m_pSummaryFilter, TRUE);
}

// ---- tables and access filters -----------------------------------------------------------------

BOOL AtPowerQuery::ReadsNoTables() {
    if (GetCatalogBindingFlag()) return FALSE;
    CObList tables;
    GetTables(tables);
    return tables.IsEmpty();
}

void AtPowerQuery::GetTables(CObList& list) {
    // Rows that can come from a snapshot make that snapshot the only table: either the snapshot
    // source needs no refresh or still has valid results, or the snapshot is remote. Otherwise the
    // catalog tables are collected, and without a catalog file the list is left as it came.
    if ((UsesSnapshotSource() && (!IsRefreshNeeded() || IsResultsValid())) || HasRemoteSnapshot()) {
        if (CObject* pSnapshot = EnsureSnapshotTable()) AddUnique(list, pSnapshot);
        return;
    }
    if (GetCatalogSession().GetCatFile() == nullptr) return;
    CollectQueryTables(list);
}

void AtPowerQuery::CollectQueryTables(CObList& list) {
    // The columns of the query's own local tables are found in its item root.
    CurrentQueryScope scope(this);
    ForEachQCol(GetOwnColumns(), [&](AtQCol* c) { c->CollectTables(list); });
    // Collects into a list of its own first and then adds one by one, so a table used by both a
    // column and a filter appears once.
    auto exprTables = [&](AtExpr* pExpr) {
        CObList found;
        pExpr->CollectTables(found);
        for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) AddUnique(list, found.GetNext(pos));
    };
    if (m_pDetailFilter != nullptr && !IsDetailFilterDisabled()) exprTables(m_pDetailFilter);
    if (m_pSummaryFilter != nullptr && !IsSummaryFilterDisabled()) exprTables(m_pSummaryFilter);
    if (m_pExtraExpressions != nullptr) ForEachQCol(*m_pExtraExpressions, [&](AtQCol* c) { c->CollectTables(list); });
    ForEachQCol(GetExtraColumns(), [&](AtQCol* c) { c->CollectTables(list); });
    // The access filters of every table, also of those they bring in.
    if (const AtUserProfile* pProfile = GetCatalogSession().GetActiveUserProfile()) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            CObList filters;
            pProfile->CollectTableFiltersInChain(list.GetNext(pos), filters);
            for (POSITION f = filters.GetHeadPosition(); f != nullptr;) exprTables(static_cast<AtExpr*>(filters.GetNext(f)));
        }
    }
    if (HasDrillFilterMember()) GetQueryPromptServices().CollectDrillFilterTables(GetDrillFilter(), list);
}

// Each catalog filter is copied once, and later calls hand out the same copy, so whatever is set
// in it stays with this query. A failed copy is not recorded and is tried again at the next call.
AtExpr* AtPowerQuery::GetFilterCopy(AtExpr* pCatalogFilter) {
    if (pCatalogFilter == nullptr) return nullptr;
    auto it = m_filterCopies.find(pCatalogFilter);
    if (it != m_filterCopies.end()) return it->second;
    AtExpr* pCopy = CloneAs(pCatalogFilter, ZEL_ARCHIVE_DEEP_COPY);
    if (pCopy != nullptr) m_filterCopies.emplace(pCatalogFilter, pCopy);
    return pCopy;
}

// Without an active user profile nothing is added. A filter reached through two objects is
// appended twice as the same copy; the prompt list later takes it only once through AddUnique.
void AtPowerQuery::CollectAccessFilterCopies(const CObList& objects, CObList& copies) {
    const AtUserProfile* pProfile = GetCatalogSession().GetActiveUserProfile();
    if (pProfile == nullptr) return;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        CObList filters;
        pProfile->CollectTableFiltersInChain(objects.GetNext(pos), filters);
        for (POSITION f = filters.GetHeadPosition(); f != nullptr;)
            if (AtExpr* pCopy = GetFilterCopy(static_cast<AtExpr*>(filters.GetNext(f)))) copies.AddTail(pCopy);
    }
}

BOOL AtPowerQuery::CollectPromptExpressions(CObList& list, BOOL bAdd) {
    BOOL bFound = FALSE;
    // The collecting call precedes "|| bFound" here and below, so it still runs after an earlier
    // hit. Reversed, only the first expression with prompts would reach the list.
    if (!IsDetailFilterDisabled()) bFound = CollectIfPrompts(m_pDetailFilter, list, bAdd) || bFound;
    if (!IsSummaryFilterDisabled()) bFound = CollectIfPrompts(m_pSummaryFilter, list, bAdd) || bFound;

    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(GetSnapshotTable());
    // Access filters are looked at only when the query reads the catalog itself; with a snapshot
    // source, an existing snapshot table or a fixed column list they are skipped.
    if (!UsesSnapshotSource() && pSnapshot == nullptr && !IsColumnListFixed()) {
        CObList tables, columns, metaColumns, copies;
        GetTables(tables);
        GetReportColumns(columns);
        ForEachQCol(columns, [&](AtQCol* c) { c->CollectMetadataColumns(metaColumns); });
        CollectAccessFilterCopies(tables, copies);
        CollectAccessFilterCopies(metaColumns, copies);
        for (POSITION pos = copies.GetHeadPosition(); pos != nullptr;)
            bFound = CollectIfPrompts(static_cast<AtExpr*>(copies.GetNext(pos)), list, bAdd) || bFound;
    }

    // When only asked whether prompts exist, an earlier hit settles it and the columns are not
    // searched. When collecting, they are searched in any case.
    if (!bFound || bAdd) {
        ForEachQCol(GetOwnColumns(), [&](AtQCol* c) { bFound = CollectIfPrompts(c->GetExpression(), list, bAdd) || bFound; });
        std::vector<const AtExpr*> collected;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            collected.push_back(static_cast<const AtExpr*>(list.GetNext(pos)));
        for (POSITION pos = GetExtraColumns().GetHeadPosition(); pos != nullptr;) {
            AtExpr* pExpr = static_cast<AtQCol*>(GetExtraColumns().GetNext(pos))->GetExpression();
            if (!HoldsPrompts(pExpr)) continue;
            // Ends the scan of the extra columns, not just this one, at the first whose prompt
            // name already occurs in the list gathered so far.
            if (pExpr->SharesPromptNameWith(collected)) break;
            bFound = CollectIfPrompts(pExpr, list, bAdd) || bFound;
        }
    }

    // Local tables built from reports bring their reports' prompts.
    CObList localTables;
    if (m_bReadingOldFile)
        localTables.AddTail(&m_itemRoot.GetChildList());
    else if (GetCatalogSession().GetCatFile() != nullptr)
        GetTables(localTables);
    CObList localExpressions;
    BOOL bLocal = FALSE;
    for (POSITION pos = localTables.GetHeadPosition(); pos != nullptr;) {
        IQuerySnapshotTable* pTable = QuerySnapshotOf(localTables.GetNext(pos));
        if (pTable != nullptr && pTable->IsLocalSnapshot())
            bLocal = pTable->CollectReportPromptExpressions(localExpressions, bAdd) || bLocal;
    }
    // Report prompts are gathered apart and then merged, so that a prompt with the same name and
    // data type as one already in the list follows it instead of standing on its own.
    if (bLocal && bAdd && !localExpressions.IsEmpty()) MergeFilterExpressions(list, localExpressions);
    return bFound || bLocal;
}

// ---- catalog bindings and references ----------------------------------------------------------

void AtPowerQuery::DropCatalogBindings() {
    const int nKind = GetDataSourceKind();
    // For source kinds 1 and 4 neither this query's expressions nor those of its snapshot source
    // query are refreshed.
    if (nKind == 1 || nKind == 4) return;
    ForEachExpression([](AtExpr* pExpr) { pExpr->RefreshResolution(); });
    // The cast gives null when there is no source query or it is of another class, which ends the
    // descent along the chain of sources.
    if (auto* pSource = dynamic_cast<AtPowerQuery*>(GetSnapshotSourceQuery())) pSource->DropCatalogBindings();
}

void AtPowerQuery::ClearCatalogBindings() {
    ForEachExpression([](AtExpr* pExpr) { pExpr->ForgetResolvedValue(); });
    if (auto* pSource = dynamic_cast<AtPowerQuery*>(GetSnapshotSourceQuery())) pSource->ClearCatalogBindings();
}

void AtPowerQuery::ApplyDrillFilter(CObject* pDrillFilter) {
    GetQueryPromptServices().GiveDrillValuesToPrompts(*this, pDrillFilter);
    SetDrillFilter(pDrillFilter);
    Invalidate(TRUE);
}

void AtPowerQuery::SetCatalogBinding(BOOL bBound) {
    const int nNew = bBound ? 1 : 0;
    // The setting is repeated only on a real change, and it needs a loaded catalog root. When the
    // catalog or its root cannot be had, the flag keeps its old value, so a later call can try
    // again.
    if (GetCatalogBindingFlag() == (nNew != 0)) return;
    CatFile* pCatalog = GetCatalogSession().GetCatFile();
    if (pCatalog == nullptr || pCatalog->GetRoot(CATFILE_LOAD_IF_MISSING) == nullptr) return;
    ForEachExpression([&](AtExpr* pExpr) { pExpr->PinResolvedValue(bBound); });
    SetDrillFilter(nullptr);
    if (AtQuery* pSource = GetSnapshotSourceQuery()) pSource->SetCatalogBinding(bBound);
    SetCatalogBindingMember(nNew != 0);
}

// Adds to the error list without clearing it, then judges by what the list holds. An older sync or
// denied-column error would therefore still give FALSE, which is why ResolveReferences removes
// both classes first.
BOOL AtPowerQuery::CheckAccess() {
    CObList& errors = GetErrorList();
    // Catalog references that no longer resolve are reported themselves
    // (error 102), beside what the expressions' own validation says.
    auto checkReferences = [&](AtExpr* pExpr) {
        CObList references;
        pExpr->CollectCatalogReferences(references);
        for (POSITION pos = references.GetHeadPosition(); pos != nullptr;)
            static_cast<AtValue*>(references.GetNext(pos))->Validate(&errors, FALSE);
    };
    auto check = [&](AtQCol* c) {
        c->IsAllowedFor(&errors, FALSE);
        if (c->GetExpression() != nullptr && !c->IsDescribedColumn()) checkReferences(c->GetExpression());
    };
    ForEachQCol(GetOwnColumns(), check);
    ForEachQCol(GetExtraColumns(), check);
    if (m_pExtraExpressions != nullptr) ForEachQCol(*m_pExtraExpressions, check);
    // Both filters are checked even when disabled, and null entries are passed over.
    for (AtExpr* pFilter : {m_pDetailFilter, m_pSummaryFilter}) {
        if (pFilter == nullptr) continue;
        pFilter->Validate(&errors, FALSE);
        checkReferences(pFilter);
    }
    const BOOL bResolved = !HasCatalogSyncError(errors) && !HasDeniedColumnError(errors);
    SetReferencesResolved(bResolved);
    return bResolved;
}

BOOL AtPowerQuery::ResolveReferences(int& rnResult, BOOL bForce) {
    rnResult = 0;
    if (IsColumnListFixed()) return TRUE;
    // The answer of the last check is reused until it is reset or the caller forces a new one.
    if (AreReferencesResolved() && !bForce) return TRUE;
    CurrentQueryScope scope(this);
    IQueryErrorWindow* pWindow = GetErrorWindow();
    // The copy must be made before the errors are cleared, since it is what the new list is
    // compared with. Without an open window there is nothing to bring up to date and no copy is
    // made.
    CObList* pKept = pWindow != nullptr ? CloneList(&GetErrorList(), ZEL_ARCHIVE_DEEP_COPY) : nullptr;
    ClearErrors(RUNTIME_CLASS(CatalogReportSyncErr), FALSE);
    ClearErrors(RUNTIME_CLASS(GovDeniedColumnErr), FALSE);
    BOOL bResolved = CheckAccess();
    if (bResolved) {
        if (auto* pInner = dynamic_cast<AtPowerQuery*>(GetInnerQuery())) {
            int nInner = 0;
            // The inner query is asked only once this one has passed, and its answer then replaces
            // the outer one: an unresolved inner query makes the whole query unresolved.
            bResolved = pInner->ResolveReferences(nInner, bForce);
            SetReferencesResolved(bResolved);
        }
    }
    if (pWindow != nullptr) {
        // The window is refreshed only if the errors differ from those it showed, or if no earlier
        // copy could be made.
        if (!bResolved && (pKept == nullptr || !SameErrors(GetErrorList(), *pKept))) {
            pWindow->Refresh();
        } else if (bResolved && !HasBlockingPermissionError(GetErrorList())) {
            // The query lets go of the window before closing it, so it holds no pointer to a
            // closed window.
            SetErrorWindow(nullptr);
            pWindow->Close();
        }
    }
    if (pKept != nullptr) {
        DeleteErrorsOfClass(*pKept, nullptr);
        delete pKept;
    }
    return AreReferencesResolved();
}
