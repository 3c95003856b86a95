// The FROM list, the joins and the two filters of a list or grouped query.
// The FROM list follows the catalog's join paths between the tables the
// query reads; the detail filter joins the query's detail condition (or the
// drill-through condition) with the current user's row conditions on every
// table and column read; the summary filter holds the summary condition.
// Conditions may read tables no column reads, so the list is built again
// until the tables stop growing. The governor's outer-join and
// cross-product permissions are checked on the way.
#include <memory>
#include <vector>

#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "CCondExpr.h"
#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "Exceptions.h"
#include "ExprPrompt.h"
#include "QColList.h"
#include "QueryPromptList.h"
#include "QueryRequestSupport.h"
#include "SqlGenerationErrors.h"
#include "SqlGenerationRun.h"
#include "TransformerSupport.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/admin/SettingStateTable.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/joins/JoinPath.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "QueryCatalogSession.h"

namespace {

void AddError(CObList* pErrors, QueryExeError* pError) {
    if (pError == nullptr) return;
    if (pErrors == nullptr) {
        delete pError;
        return;
    }
    AddErrorUnlessDuplicate(*pErrors, pError);
}

// The permission limit of the entry: 1 warns with the warning code, 2
// refuses with the error code.
void CheckPermission(const AtQuery& query, int nEntry, int nWarning, int nError, CObList* pErrors) {
    int nPermission = 0;
    if (!QueryGovernorSetting(query, nEntry).GetPermissionLimit(nPermission)) return;
    if (nPermission == AT_PERMISSION_WARN) AddError(pErrors, MakeGovPermissionError(query.GetQueryId(), nWarning));
    if (nPermission == AT_PERMISSION_DENIED) AddError(pErrors, MakeGovPermissionError(query.GetQueryId(), nError));
}

void AppendUnique(CObList& list, const CObList& more) {
    for (POSITION pos = more.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = more.GetNext(pos);
        if (!ListContains(list, pObject)) list.AddTail(pObject);
    }
}

void NumberTableList(CObList& tables, int nBase) {
    int k = 0;
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
        if (auto* pTable = dynamic_cast<AtTable*>(tables.GetNext(pos)))
            pTable->SetCorrelationNumber(static_cast<WORD>(nBase + ++k));
}

CExpr* AndOf(CExpr* pLeft, CExpr* pRight) {
    if (pLeft == nullptr) return pRight;
    if (pRight == nullptr) return pLeft;
    auto* pAnd = new CCondExprAnd;
    pAnd->Init(pLeft, pRight);
    return pAnd;
}

template <class T>
void DeleteUnheld(T*& pNode) {
    if (pNode != nullptr && pNode->HasNoParents()) delete pNode;
    pNode = nullptr;
}

BOOL IsCrossProductPath(const JoinPath& path) {
    const CObList& lone = path.GetLoneTables();
    const int nParts = path.GetGroupCount() + static_cast<int>(lone.GetCount());
    if (nParts <= 1) return FALSE;
    if (lone.IsEmpty()) return TRUE;
    int nDatabaseTables = 0;
    for (POSITION pos = lone.GetHeadPosition(); pos != nullptr;)
        if (lone.GetNext(pos)->IsKindOf(RUNTIME_CLASS(AtDbTable))) ++nDatabaseTables;
    return nDatabaseTables > 1;
}

// The metadata tree and join map of the query's catalog, or empty ones for
// the duration of a build. The query's own joins (added in the query
// dialog, kept with the query) join their tables as the catalog's do: the
// build then searches a map that lends both lists' joins for its duration
// and owns none of them.
class JoinSource {
public:
    explicit JoinSource(const AtQuery& query) {
        if (CatFile* pCatalog = query.GetCatalogSession().GetCatFile()) {
            m_pRoot = pCatalog->GetRoot(CATFILE_LOAD_IF_MISSING);
            m_pMap = pCatalog->GetMap(CATFILE_LOAD_IF_MISSING);
        }
        if (m_pRoot == nullptr) {
            m_ownRoot = std::make_unique<AtRoot>();
            m_pRoot = m_ownRoot.get();
        }
        std::vector<AtPath*> queryJoins;
        const CObList& objects = query.GetJoinObjects();
        for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
            if (auto* pPath = dynamic_cast<AtPath*>(objects.GetNext(pos))) queryJoins.push_back(pPath);
        if (!queryJoins.empty()) {
            m_lentMap = std::make_unique<AtMap>();
            if (m_pMap != nullptr) m_lentMap->GetJoins().AddTail(&m_pMap->GetJoins());
            for (AtPath* pPath : queryJoins) m_lentMap->GetJoins().AddTail(pPath);
            m_pMap = m_lentMap.get();
        }
        if (m_pMap == nullptr) {
            m_ownMap = std::make_unique<AtMap>();
            m_pMap = m_ownMap.get();
        }
    }
    ~JoinSource() {
        // The lent joins go back to their owners before the map deletes
        // what it holds.
        if (m_lentMap != nullptr) {
            m_lentMap->DropJoinTree();
            m_lentMap->GetJoins().RemoveAll();
        }
    }
    JoinSource(const JoinSource&) = delete;
    JoinSource& operator=(const JoinSource&) = delete;
    AtRoot* Root() const { return m_pRoot; }
    AtMap* Map() const { return m_pMap; }

private:
    AtRoot* m_pRoot = nullptr;
    AtMap* m_pMap = nullptr;
    std::unique_ptr<AtRoot> m_ownRoot;
    std::unique_ptr<AtMap> m_ownMap;
    std::unique_ptr<AtMap> m_lentMap;
};

}  // namespace

void AtPowerQuery::BuildFromAndFilters(CObList& tables, CObList* pErrors, CRqtSpecJoin*& rpJoins,
                                       CRqtSpecDataFilter*& rpDetail, CRqtSpecSummaryFilter*& rpSummary,
                                       CRqtSpecZelGroupBy& groupSpec) {
    rpJoins = nullptr;
    rpDetail = nullptr;
    rpSummary = nullptr;
    if (UsesStoredSql() && !IsBuildingSourceText()) {
        try {
            if (m_pSavedJoin != nullptr) rpJoins = static_cast<CRqtSpecJoin*>(CopyRequestNode(m_pSavedJoin));
            if (m_pSavedDataFilter != nullptr)
                rpDetail = static_cast<CRqtSpecDataFilter*>(CopyRequestNode(m_pSavedDataFilter));
            if (m_pSavedSummaryFilter != nullptr)
                rpSummary = static_cast<CRqtSpecSummaryFilter*>(CopyRequestNode(m_pSavedSummaryFilter));
            // The stored detail filter carries its author's row conditions;
            // the current user's are added unless they are the same.
            CExpr* pStored = AsExpression(m_pSavedFourthPart);
            CExprHolder current(BuildProfileCondition(nullptr, tables, groupSpec));
            const BOOL bSame = current && pStored != nullptr && IsEquivalentExpr(current.Get(), pStored);
            CExpr* pAdd = nullptr;
            if (current && !bSame)
                pAdd = current.Release();
            else if (rpDetail == nullptr && pStored != nullptr)
                pAdd = pStored->DeepCopy();
            if (pAdd != nullptr) {
                if (rpDetail == nullptr) rpDetail = new CRqtSpecDataFilter;
                rpDetail->SetCondition(AndOf(AsExpression(rpDetail->GetCondition()), pAdd));
            }
        } catch (...) {
            DeleteUnheld(rpJoins);
            DeleteUnheld(rpDetail);
            DeleteUnheld(rpSummary);
            throw;
        }
        return;
    }

    const int nBase = GetCorrelationBase();
    NumberTableList(tables, nBase);
    for (;;) {
        DeleteUnheld(rpJoins);
        DeleteUnheld(rpDetail);
        DeleteUnheld(rpSummary);
        try {
            rpJoins = BuildJoinList(tables, pErrors);
            const INT_PTR nCount = tables.GetCount();
            rpDetail = BuildDataFilter(tables, groupSpec);
            rpSummary = BuildSummaryFilter(tables);
            NumberTableList(tables, nBase);
            if (tables.GetCount() == nCount) break;
        } catch (...) {
            DeleteUnheld(rpJoins);
            DeleteUnheld(rpDetail);
            DeleteUnheld(rpSummary);
            throw;
        }
    }
}

CRqtSpecJoin* AtPowerQuery::BuildJoinList(CObList& tables, CObList* pErrors) {
    JoinSource source(*this);
    JoinPath path(source.Root(), source.Map(), tables);
    if (IsCrossProductPath(path))
        CheckPermission(*this, GSE_CROSS_PRODUCTS, QueryErrorCode::PermissionWarning304,
                        QueryErrorCode::PermissionRefused104, pErrors);
    if (path.HasOuterJoin())
        CheckPermission(*this, GSE_OUTER_JOINS, QueryErrorCode::PermissionWarning306,
                        QueryErrorCode::PermissionRefused105, pErrors);
    const BOOL bOuterJoins = QueryGovernorSetting(*this, GSE_OUTER_JOINS).GetFlag();
    return path.BuildJoinSpec(tables, bOuterJoins, TRUE);
}

void AtPowerQuery::RebuildSavedJoin() {
    delete m_pSavedJoin;
    m_pSavedJoin = nullptr;
    // The statement reads the catalog's tables (never a snapshot of the
    // query), and they are known only with a catalog open.
    if (GetCatalogSession().GetCatFile() == nullptr) return;
    CObList tables;
    CollectQueryTables(tables);
    if (tables.IsEmpty()) return;
    NumberTableList(tables, GetCorrelationBase());
    m_pSavedJoin = BuildSqlJoinList(tables);
}

CExpr* AtPowerQuery::AddProfileConditions(CExpr* pCondition, const CObList& conditions, CObList& tables,
                                          CRqtSpecZelGroupBy& groupSpec) {
    for (POSITION pos = conditions.GetHeadPosition(); pos != nullptr;) {
        auto* pProfile = static_cast<AtExpr*>(conditions.GetNext(pos));
        CObList more;
        pProfile->CollectTables(more);
        AppendUnique(tables, more);
        CObList columns;
        pProfile->CollectColumns(columns);
        for (POSITION c = columns.GetHeadPosition(); c != nullptr;) groupSpec.GetFilterColumns().push_back(columns.GetNext(c));
        CExpr* pNode = pProfile->BuildRequestExpr();
        if (IsBuildingSourceText()) {
            // The stored part (owned by the query) grows by a copy; an AND
            // over it holds the earlier part.
            m_pSavedFourthPart = AndOf(AsExpression(m_pSavedFourthPart), pNode->DeepCopy());
        }
        pCondition = AndOf(pCondition, pNode);
    }
    return pCondition;
}

CExpr* AtPowerQuery::BuildProfileCondition(CExpr* pCondition, CObList& tables, CRqtSpecZelGroupBy& groupSpec) {
    const AtCatalogAdmin* pAdmin = GetCatalogSession().GetCatalogAdmin();
    if (pAdmin == nullptr) return pCondition;
    const AtUserProfile* pProfile = pAdmin->GetActiveProfile();
    if (IsBuildingSourceText()) {
        delete m_pSavedFourthPart;
        m_pSavedFourthPart = nullptr;
    }
    const IExprPromptHolderMap* pPromptMap = GetQueryPromptServices().GetPromptMap(*this);
    auto conditionsOf = [&](CObject* pObject, CObList& copies) {
        CObList filters;
        pProfile->CollectTableFiltersInChain(pObject, filters);
        for (POSITION f = filters.GetHeadPosition(); f != nullptr;) {
            auto* pFilter = static_cast<AtExpr*>(filters.GetNext(f));
            AtExpr* pCopy = GetFilterCopy(pFilter);
            // A row condition that cannot be copied must not vanish.
            if (pCopy == nullptr) throw CSqlGenerationError(CSqlGenerationError::nFailedConversion, pFilter->GetName());
            std::vector<AtExprToken*> tokens;
            pCopy->FindPromptTokens(&tokens, TRUE);
            for (AtExprToken* pToken : tokens) {
                if (IExprPrompt* pPrompt = pToken->GetPrompt()) {
                    IExprPromptHolder* pHolder = pPromptMap != nullptr ? pPromptMap->FindHolder(pPrompt) : nullptr;
                    if (pHolder != nullptr && pHolder->GetPrompt() != nullptr) pToken->SetPromptHolder(pHolder);
                    continue;
                }
                if (!pToken->IsCatalogPromptRef()) continue;
                // A row condition that cannot be written would let rows
                // through that the user may not see: the run stops.
                CString text;
                pToken->GetPromptReferenceText(text, FALSE);
                QueryExeError* pError = new LostCatalogReferenceErr(GetQueryId(), pToken, text);
                AddErrorUnlessDuplicate(GetErrorList(), pError);
                AfxThrowUserException();
            }
            copies.AddTail(pCopy);
        }
    };
    // The tables first (also those the conditions bring in), then the
    // catalog columns the report columns read.
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        CObList copies;
        conditionsOf(tables.GetNext(pos), copies);
        pCondition = AddProfileConditions(pCondition, copies, tables, groupSpec);
    }
    CObList reportColumns;
    GetReportColumns(reportColumns);
    CObList metaColumns;
    ForEachQCol(reportColumns, [&](AtQCol* c) { c->CollectMetadataColumns(metaColumns); });
    for (POSITION pos = metaColumns.GetHeadPosition(); pos != nullptr;) {
        CObList copies;
        conditionsOf(metaColumns.GetNext(pos), copies);
        pCondition = AddProfileConditions(pCondition, copies, tables, groupSpec);
    }
    return pCondition;
}

CRqtSpecDataFilter* AtPowerQuery::BuildDataFilter(CObList& tables, CRqtSpecZelGroupBy& groupSpec) {
    groupSpec.GetFilterColumns().clear();
    CExpr* pCondition = nullptr;
    try {
        if (HasDrillFilterMember()) {
            pCondition = GetQueryPromptServices().BuildDrillCondition(*this, GetDrillFilter(), FALSE, tables);
        } else if (m_pDetailFilter != nullptr && !m_pDetailFilter->IsEmpty() && !IsDetailFilterDisabled()) {
            CObList more;
            m_pDetailFilter->CollectTables(more);
            AppendUnique(tables, more);
            CObList columns;
            m_pDetailFilter->CollectColumns(columns);
            for (POSITION c = columns.GetHeadPosition(); c != nullptr;)
                groupSpec.GetFilterColumns().push_back(columns.GetNext(c));
            pCondition = m_pDetailFilter->BuildRequestExpr();
        }
        // Every road that reads the database carries the current user's row
        // conditions.
        pCondition = BuildProfileCondition(pCondition, tables, groupSpec);
    } catch (...) {
        DeleteUnheld(pCondition);
        throw;
    }
    if (pCondition == nullptr) return nullptr;
    auto* pFilter = new CRqtSpecDataFilter;
    pFilter->SetCondition(pCondition);
    return pFilter;
}

CRqtSpecSummaryFilter* AtPowerQuery::BuildSummaryFilter(CObList& tables) {
    CExpr* pCondition = nullptr;
    try {
        if (HasDrillFilterMember()) {
            pCondition = GetQueryPromptServices().BuildDrillCondition(*this, GetDrillFilter(), TRUE, tables);
        } else if (m_pSummaryFilter != nullptr && !m_pSummaryFilter->IsEmpty() && !IsSummaryFilterDisabled()) {
            CObList more;
            m_pSummaryFilter->CollectTables(more);
            AppendUnique(tables, more);
            pCondition = m_pSummaryFilter->BuildRequestExpr();
        }
        if (pCondition != nullptr) {
            CExpr* pResolved = ResolveForLists(pCondition, 0);
            if (pResolved != pCondition) {
                DeleteUnheld(pCondition);
                pCondition = pResolved;
            }
        }
    } catch (...) {
        DeleteUnheld(pCondition);
        throw;
    }
    if (pCondition == nullptr) return nullptr;
    auto* pFilter = new CRqtSpecSummaryFilter;
    pFilter->SetCondition(pCondition);
    return pFilter;
}

void AtPowerQuery::CheckStoredRequest(CObList* pErrors) {
    CObList tables;
    GetTables(tables);
    const int nTables = static_cast<int>(tables.GetCount());
    CString count;
    count.Format("%d", nTables);
    WORD wLimit = 0;
    auto limitText = [&](WORD w) {
        CString text;
        text.Format("%u", static_cast<unsigned>(w));
        return text;
    };
    if (QueryGovernorSetting(*this, GSE_TABLES_WARNING).GetShortLimit(wLimit) && wLimit != 0 && wLimit < nTables)
        AddError(pErrors, MakeGovLimitError(GetQueryId(), QueryErrorCode::TooManyTablesWarning, count, limitText(wLimit)));
    if (QueryGovernorSetting(*this, GSE_TABLES_LIMIT).GetShortLimit(wLimit) && wLimit != 0 && wLimit < nTables)
        AddError(pErrors, MakeGovLimitError(GetQueryId(), QueryErrorCode::TooManyTablesRefused, count, limitText(wLimit)));
    BOOL bOuterJoin = FALSE;
    if (!tables.IsEmpty()) {
        JoinSource source(*this);
        JoinPath path(source.Root(), source.Map(), tables);
        if (IsCrossProductPath(path))
            CheckPermission(*this, GSE_CROSS_PRODUCTS, QueryErrorCode::PermissionWarning304,
                            QueryErrorCode::PermissionRefused104, pErrors);
        // A FROM list rebuilt for a query of an older build leaves outer
        // joins out when the class denies them, yet the stored text still
        // has them: the catalog's paths tell what the text joins.
        bOuterJoin = path.HasOuterJoin();
    }
    if (const auto* pJoins = dynamic_cast<const CRqtSpecJoin*>(m_pSavedJoin))
        for (int i = 0; i < pJoins->GetChildCount() && !bOuterJoin; ++i)
            if (const auto* pEntry = dynamic_cast<const CRqtSpecTableReference*>(pJoins->GetChild(i));
                pEntry != nullptr && pEntry->GetJoinKind() != CRqtSpecTableReference::PLAIN)
                bOuterJoin = TRUE;
    if (bOuterJoin)
        CheckPermission(*this, GSE_OUTER_JOINS, QueryErrorCode::PermissionWarning306,
                        QueryErrorCode::PermissionRefused105, pErrors);
    // The stored statement carries its author's row conditions; a user with
    // other conditions is refused, since they cannot be added to a text.
    CRqtSpecZelGroupBy scratch;
    CExprHolder current(BuildProfileCondition(nullptr, tables, scratch));
    const CExpr* pStored = AsExpression(m_pSavedFourthPart);
    if (current && !(pStored != nullptr && IsEquivalentExpr(current.Get(), pStored)))
        AddError(pErrors, MakeGovPermissionError(GetQueryId(), QueryErrorCode::PermissionRefused104));
}
