/*
 * Holds a query's result column, whose value comes from an owned expression, a described database
 * name, or a plain name with an SQL type. Its grouping is spread over three fields, kind,
 * association and level, which have to be read together because a column at level 0 is stored in
 * its own way. Placements counted by AddPlacement feed GetPlacementLevel, and that feeds
 * ComputeAutoAssociation, so placements must be recorded before the association is recomputed.
 * Changes that matter to the SQL pass through InvalidateQuery to the query the column belongs to.
 * The column owns its expression, its cached SQL node and its key values; the query, the
 * associated column and the columns in its lists are plain pointers.
 */
#include "AtQCol.h"

#include <algorithm>
#include <cstring>

#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "catalog/model/AtTable.h"
#include "ListHelpers.h"
#include "QColList.h"
#include "QueryColumnSql.h"
#include "QueryClassNames.h"
#include "QuerySnapshotTable.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

// Lets the framework create a column by its run-time class through the default constructor, which
// therefore has to leave every state field set.
IMPLEMENT_SERIAL(AtQCol, ZelObject, 0)

namespace {

// How far references between columns are followed.
constexpr int kMaxReferenceDepth = 64;

// Walks the references depth first. A column's own expression is tested before the depth limit, so
// the column at depth 64 still counts but its references do not. The limit also ends loops: with A
// using B and B using A, the walk stops there instead of recursing without end. A direct reference
// to itself is skipped.
BOOL HasAggregateThroughReferences(const AtQCol& column, int nDepth) {
    const AtExpr* pExpr = column.GetExpression();
    if (pExpr == nullptr) return FALSE;
    if (pExpr->HasAggregateWithoutFor()) return TRUE;
    if (nDepth >= kMaxReferenceDepth) return FALSE;
    std::vector<AtQCol*> referenced;
    pExpr->CollectReferencedValues(referenced);
    return std::any_of(referenced.begin(), referenced.end(), [&](const AtQCol* pOther) {
        return pOther != &column && HasAggregateThroughReferences(*pOther, nDepth + 1);
    });
}

}  // namespace

// ---- construction ------------------------------------------------------------------------

AtQCol::AtQCol() { Reset(); }

// Takes ownership of pExpr. Reset leaves m_pExpr alone, so the initializer's value survives it.
// IsAggregate reads the expression, and the association must be set after Reset, which would put
// it back to None.
AtQCol::AtQCol(AtExpr* pExpr) : m_pExpr(pExpr) {
    Reset();
    if (IsAggregate()) m_nAssociation = QColAssociation::ReportLevel;
}

// The described flag and the names must be stored before MakeDescribedExpression, because it takes
// its name from GetName. While no query is attached, that is the database name and not the alias.
AtQCol::AtQCol(int nDescribedType, const char* lpszDatabaseName, const char* lpszAlias) {
    Reset();
    m_bDescribed = 1;
    m_nDescribedType = nDescribedType;
    m_databaseName = lpszDatabaseName;
    m_alias = lpszAlias;
    m_pExpr = MakeDescribedExpression();
    if (IsAggregate()) m_nAssociation = QColAssociation::Automatic;
}

// A length of 0 keeps the default row layout that Reset has put in place; any other length
// replaces the buffer length and clears scale, precision and row indicator offset. No expression
// is made, so GetName answers m_name.
AtQCol::AtQCol(int nSqlType, const char* lpszName, int nLength) {
    Reset();
    m_name = lpszName;
    m_nSqlType = static_cast<WORD>(nSqlType);
    if (nLength != 0) {
        m_nBufferLength = static_cast<WORD>(nLength);
        m_nScale = 0;
        m_nPrecision = 0;
        m_nRowIndicatorOffset = 0;
    }
}

// Key columns and placement groups are left alone: they belong to others, and only the lists go
// away with the column.
AtQCol::~AtQCol() {
    DeleteKeyValues();
    delete m_pExpr;
    DiscardCachedSqlExpression();
}

// Sets the state fields only. The expression, query pointer, names, cached SQL node, placement
// groups and keys stay as they are, so calling this on a column in use does not free or detach
// anything. The column does get a new id, and whatever looks it up by the old one no longer finds
// it.
void AtQCol::Reset() {
    m_layoutMark = 0;
    m_nPlacements1 = m_nPlacements2 = m_nDetailPlacements = 0;
    m_bSqlGroupable = 1;
    m_bOnlyInDetailCache = 0;
    m_nGroupingKind = QColGrouping::Detail;
    m_nAssociation = QColAssociation::None;
    m_bReportLevelSummary = 0;
    m_nLevel = 0;
    m_flags = 0;
    m_bNullableOverride = 0;
    m_nSortOrder = QColSort::None;
    m_nSortPosition = 0;
    m_bBound = 0;
    m_nSqlType = 0;
    SetRowLayout(RowLayout());
    m_bDescribed = 0;
    m_nDescribedType = 0;
    m_bDetailColumn = 0;
    m_bRemovalMark = 0;
    m_nCopyKind = 0;
    m_bIndirect = m_bMultiValued = m_bPlaceholderOption = 0;
    m_bKeepName = 0;
    AssignNewId();
}

// The column's address goes into the new id, which sets apart columns that exist at the same time.
void AtQCol::AssignNewId() {
    m_id.Reset();
    m_id.Generate(ObjectID::OwnerFromAddress(this));
}

// Ids must be unique within a query. If the query already lists another column with this id, as
// happens when a copy joins the query of its source, this column takes a new id and the listed one
// keeps its own. Finding itself is no clash. A null pQuery detaches the column.
void AtQCol::SetQuery(AtQuery* pQuery) {
    m_pQuery = pQuery;
    m_queryId = pQuery != nullptr ? pQuery->GetQueryId() : ObjectID::GetNull();
    if (pQuery == nullptr) return;
    const AtQCol* pFound = pQuery->FindColumnById(m_id);
    if (pFound != nullptr && pFound != this) AssignNewId();
}

void AtQCol::ClearQuery() {
    m_pQuery = nullptr;
    m_queryId = ObjectID::GetNull();
}

// The lookup goes by id, so a column that was given a new id after the snapshot was made is not
// matched by its old entry. Null means no query, no usable snapshot table or no match.
AtColumn* AtQCol::FindSnapshotColumn() const {
    if (m_pQuery == nullptr) return nullptr;
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pQuery->GetSnapshotTable());
    return pSnapshot != nullptr ? pSnapshot->FindColumnFor(m_id) : nullptr;
}

// ---- names ---------------------------------------------------------------------------------------

const CString& AtQCol::GetName() const {
    // The alias counts only while a query is attached whose column list is not fixed. In all other
    // cases a described column answers its database name, even if it has an alias.
    if (m_bDescribed != 0) {
        if (m_pQuery != nullptr && !m_pQuery->IsColumnListFixed() && !m_alias.IsEmpty()) return m_alias;
        return m_databaseName;
    }
    if (m_pExpr != nullptr) return m_pExpr->GetName();
    return m_name;
}

// Writes to the place GetName reads from, with one exception: for a described column it sets the
// database name, so GetName goes on answering the alias where that is in use. Unlike
// SetDatabaseName, it does not invalidate the query.
void AtQCol::SetName(const char* lpszName) {
    if (m_bDescribed != 0)
        m_databaseName = lpszName;
    else if (m_pExpr != nullptr)
        m_pExpr->SetName(lpszName);
    else
        m_name = lpszName;
}

void AtQCol::SetDatabaseName(const char* lpszName) {
    m_databaseName = lpszName;
    if (m_bDescribed != 0) InvalidateQuery();
}

void AtQCol::SetAlias(const char* lpszAlias) {
    m_alias = lpszAlias;
    if (m_bDescribed != 0) InvalidateQuery();
}

void AtQCol::ClearDescribedNames() {
    m_databaseName.Empty();
    m_alias.Empty();
}

// A described column has its stored text emptied on the way out, which is why this method is not
// const.
const CString& AtQCol::GetQualifiedName() {
    if (m_bDescribed != 0) m_qualifiedName.Empty();
    return m_qualifiedName;
}

// The level is added for aggregates only. GetLevelName leaves its text untouched when there is no
// level to name, so the empty string passed in is what tells that case apart.
void AtQCol::GetDisplayName(CString& text) const {
    text = GetName();
    if (!IsAggregate()) return;
    CString level;
    GetLevelName(level, FALSE);
    if (level.IsEmpty()) return;
    AfxFormatString2(text, IDS_QCOL_NAME_WITH_LEVEL, GetName(), level);
}

// Writes text only when a name is found, so callers must pass in an empty string. With bSmart the
// level is computed afresh from placements or SQL; without it the stored level is used.
void AtQCol::GetLevelName(CString& text, BOOL bSmart) const {
    if (m_pQuery == nullptr) return;
    BOOL bReportLevel = FALSE;
    int nLevel = 0;
    if (bSmart) {
        nLevel = ComputeSmartLevel(bReportLevel, TRUE);
    } else {
        nLevel = m_nLevel;
        bReportLevel = IsReportLevelAssociate();
    }
    const AtQuery* pGroupSource = m_pQuery;
    // In a crosstab, a column tied to another one and not flagged as a cell takes that column's
    // level. The level then refers to the inner query's groups, so the group list has to come from
    // there too.
    if (m_pQuery->IsXtabQuery() && m_pAssociated != nullptr && m_pAssociated != this && (m_flags & QCOL_XTAB_CELL) == 0) {
        nLevel = m_pAssociated->GetLevel();
        if (auto* pPower = dynamic_cast<AtPowerQuery*>(m_pQuery))
            if (AtQuery* pInner = pPower->GetInnerQuery()) pGroupSource = pInner;
    }
    if (m_nAssociation == QColAssociation::ReportLevel) return;
    if (nLevel == 0) {
        if (bReportLevel) text = ZelGetString(IDS_QCOL_LEVEL_REPORT);
        return;
    }
    std::vector<AtQCol*> groups;
    pGroupSource->GetGroupColumnsByLevel(groups);
    // Levels count from 1 and the vector from 0: level 2 with groups Region and City gives
    // groups[1], City. A level beyond the list, or one whose group is this column itself, gives no
    // name.
    if (nLevel <= static_cast<int>(groups.size())) {
        const AtQCol* pGroup = groups[nLevel - 1];
        if (pGroup != nullptr && pGroup != this) text = pGroup->GetName();
    }
}

// ---- data type and description ---------------------------------------------------------------------

int AtQCol::GetDataType() const {
    // Type 8 derived from the stored SQL type wins over the expression's own type; IsSelectable
    // relies on this to turn such columns away. For other types the expression decides, if there
    // is one.
    if (m_bDescribed != 0) return m_nDescribedType;
    const int nType = ColumnTypeToExprType(m_nSqlType);
    if (m_pExpr == nullptr) return nType;
    return nType == 8 ? 8 : m_pExpr->GetDataType();
}

// With bReplaceExpression FALSE an existing expression is kept and only a missing one is made. The
// flag is set first so that GetName, used for the new expression, already answers with the
// described names.
void AtQCol::SetDescribed(BOOL bReplaceExpression) {
    m_bDescribed = 1;
    if (bReplaceExpression) {
        delete m_pExpr;
        m_pExpr = nullptr;
    }
    if (m_pExpr == nullptr) m_pExpr = MakeDescribedExpression();
}

// Wraps the column in an expression of a single operand that points back to this column. The
// result belongs to the caller, which stores it in m_pExpr.
AtExpr* AtQCol::MakeDescribedExpression() {
    const CString name = GetName();
    auto* pItem = new AtDbCol(this, name);
    return new AtExpr(pItem, nullptr, name, 0);
}

// ---- expression -------------------------------------------------------------------------------------

void AtQCol::InvalidateQuery() const {
    if (m_pQuery != nullptr) m_pQuery->Invalidate(TRUE);
}

// Takes ownership of pExpr and deletes the old expression, so the token comparison has to come
// first. An expression with the same tokens replaces the old one without invalidating the query,
// but the cached SQL node is still dropped because it was built from the deleted object. Passing
// the current expression again deletes nothing, yet still ends the described state.
void AtQCol::SetExpression(AtExpr* pExpr, BOOL bRecompute) {
    if (pExpr != m_pExpr) {
        const BOOL bSameTokens = m_pExpr != nullptr && pExpr != nullptr && m_pExpr->HasSameTokens(pExpr);
        if (!bSameTokens) InvalidateQuery();
        delete m_pExpr;
        m_pExpr = pExpr;
        DiscardCachedSqlExpression();
    }
    m_bDescribed = 0;
    if (bRecompute) RecomputeAssociation();
}

// With no expression this returns FALSE and does not touch pToken. Otherwise the expression
// changes in place, so the cached SQL node must go, just as when the expression is replaced.
BOOL AtQCol::WrapInFunction(AtExprToken* pToken) {
    if (m_pExpr == nullptr) return FALSE;
    InvalidateQuery();
    m_pExpr->WrapWith(pToken);
    DiscardCachedSqlExpression();
    return TRUE;
}

BOOL AtQCol::IsAggregate() const { return m_pExpr != nullptr && m_pExpr->HasAggregateWithoutFor(); }

BOOL AtQCol::HasAggregateThroughReferences() const { return ::HasAggregateThroughReferences(*this, 0); }

BOOL AtQCol::IsSummary() const { return m_pExpr != nullptr && m_pExpr->ContainsAggregate(); }

BOOL AtQCol::HasPercentage() const { return m_pExpr != nullptr && m_pExpr->ContainsPercentage(); }

BOOL AtQCol::HasRankOrPercentile() const { return m_pExpr != nullptr && m_pExpr->HasRankOrPercentile(); }

BOOL AtQCol::HasQuantileAggregate() const { return m_pExpr != nullptr && m_pExpr->HasQuantileAggregate(); }

BOOL AtQCol::UsesCatalogColumn() const { return m_pExpr != nullptr && m_pExpr->RefersToCatalogData(); }

BOOL AtQCol::ExpressionRefersToDescribedColumn() const {
    return m_bDescribed == 0 && m_pExpr != nullptr && m_pExpr->RefersToDescribedColumn();
}

BOOL AtQCol::ExpressionUses(const AtValue* pValue) const { return m_pExpr != nullptr && m_pExpr->IsOrUses(pValue); }

BOOL AtQCol::RefersToColumn(const AtQCol* pColumn) const {
    return m_pExpr != nullptr && m_pExpr->RefersToColumn(pColumn);
}

void AtQCol::CollectMetadataColumns(CObList& list) const {
    if (m_pExpr != nullptr) m_pExpr->CollectColumns(list);
}

// When the data comes from a snapshot, that one table stands in for all tables the expression
// names. This applies to a remote snapshot and to data source kinds 1 and 4; in other cases the
// expression's own tables are collected even if a snapshot exists.
void AtQCol::CollectTables(CObList& list) const {
    if (m_pExpr == nullptr || m_pQuery == nullptr) return;
    CObject* pSnapshot = m_pQuery->GetSnapshotTable();
    const int nKind = m_pQuery->GetDataSourceKind();
    if (pSnapshot != nullptr && (m_pQuery->HasRemoteSnapshot() || nKind == 1 || nKind == 4)) {
        AddUnique(list, pSnapshot);
        return;
    }
    m_pExpr->CollectTables(list);
}

BOOL AtQCol::IsAllowed() { return IsAllowedFor(nullptr, TRUE); }

// A described column passes without its expression being looked at. Any other column without an
// expression is refused.
BOOL AtQCol::IsAllowedFor(CObList* pErrors, BOOL bQuiet) {
    if (m_bDescribed != 0) return TRUE;
    return m_pExpr != nullptr && m_pExpr->Validate(pErrors, bQuiet);
}

// ---- SQL nodes --------------------------------------------------------------------------------------

BOOL AtQCol::IsSimpleValue() const { return m_pExpr != nullptr && m_pExpr->IsSingleOperand(); }

// Makes a new node on each call, which the caller has to release. Summaries and single operands
// are built in full; any other expression yields a deferred node that stands for this column and
// is resolved later, as in GetCachedSqlExpression.
CExpr* AtQCol::BuildSqlExpression() {
    if (m_pExpr == nullptr) return nullptr;
    if (IsSummary() || IsSimpleValue()) {
        CExpr* pNode = m_pExpr->BuildRequestExpr();
        if (pNode != nullptr) SetSqlNodeColumn(pNode, this);
        return pNode;
    }
    return MakeDeferredSqlNode(this);
}

// The node returned stays with the column and must not be released by the caller; it is valid
// until DiscardCachedSqlExpression runs. A build that gives null is not remembered, so the next
// call tries again.
CExpr* AtQCol::GetCachedSqlExpression() {
    if (m_pExpr == nullptr) return nullptr;
    if (m_pCachedSql != nullptr) return m_pCachedSql;
    CExpr* pNode = m_pExpr->BuildRequestExpr();
    // A deferred node stands for another column: take that column's node.
    for (int nDepth = 0; pNode != nullptr && nDepth < kMaxReferenceDepth; ++nDepth) {
        // The other column must be read from the deferred node before that node is released. Its
        // cached node belongs to it, so a copy is taken. The loop ends at a node that is not
        // deferred or that stands for this column itself.
        AtQCol* pOther = DeferredSqlNodeColumn(pNode);
        if (pOther == nullptr || pOther == this) break;
        CExpr* pOtherNode = pOther->GetCachedSqlExpression();
        ReleaseSqlNode(pNode);
        pNode = pOtherNode != nullptr ? CopySqlNode(pOtherNode) : nullptr;
    }
    // A node copied from another column has to be marked as this column's.
    if (pNode != nullptr) SetSqlNodeColumn(pNode, this);
    m_pCachedSql = pNode;
    return m_pCachedSql;
}

BOOL AtQCol::HasSameIdentifier(const ISqlQueryColumn& other) const {
    const auto* pOther = dynamic_cast<const AtQCol*>(&other);
    return pOther != nullptr && pOther->m_id == m_id;
}

// The null test matters for a column without a query: a null source would otherwise equal its null
// m_pQuery.
BOOL AtQCol::IsCopiedWith(const CObject* pCloneSource) const {
    return pCloneSource != nullptr && (pCloneSource == this || pCloneSource == m_pQuery);
}

// The member is cleared before the release, so the column never points to a released node.
void AtQCol::DiscardCachedSqlExpression() {
    CExpr* pNode = m_pCachedSql;
    m_pCachedSql = nullptr;
    ReleaseSqlNode(pNode);
}

// ---- grouping ---------------------------------------------------------------------------------------

int AtQCol::GetEffectiveLevelMode() const {
    // An associated column at level 0 is stored with kind Detail, and only its association sets it
    // apart from a real detail column. For example, SetLevelMode(Associated, 0) stores Detail,
    // Explicit, 0 and is answered here as Associated. Code that tests m_nGroupingKind directly
    // sees Detail for it.
    if (m_nGroupingKind == QColGrouping::Detail && m_nLevel == 0 &&
        (m_nAssociation == QColAssociation::Explicit || m_nAssociation == QColAssociation::Automatic))
        return QColGrouping::Associated;
    return m_nGroupingKind;
}

BOOL AtQCol::IsReportLevelAssociate() const {
    return GetEffectiveLevelMode() == QColGrouping::Associated && m_nLevel == 0;
}

// nLevel is stored in a byte. With bRecompute FALSE, an aggregate set to Detail is just marked
// Automatic, and its level stays as given until a later recompute.
void AtQCol::SetLevelMode(int nKind, int nLevel, BOOL bRecompute) {
    const int nOldKind = m_nGroupingKind;
    const int nOldLevel = m_nLevel;
    const BOOL bOldAssociated = m_nAssociation != QColAssociation::None;
    // The same kind again changes only the level and keeps the association: Associated, Explicit
    // at level 2 set to level 0 becomes Detail, Explicit, 0. Detail is left out on purpose of this
    // shortcut, so setting Detail again does recompute the association, which
    // SetReportLevelSummary needs.
    if (nKind == m_nGroupingKind && nKind != QColGrouping::Detail) {
        m_nLevel = static_cast<BYTE>(nLevel);
        if (nLevel == 0) m_nGroupingKind = QColGrouping::Detail;
    } else {
        m_nGroupingKind = nKind;
        m_nLevel = static_cast<BYTE>(nLevel);
        switch (nKind) {
            case QColGrouping::Detail:
                m_nAssociation = QColAssociation::None;
                if (bRecompute)
                    RecomputeAssociation();
                else if (IsAggregate())
                    m_nAssociation = QColAssociation::Automatic;
                break;
            case QColGrouping::Grouped:
                m_nAssociation = QColAssociation::None;
                break;
            case QColGrouping::Associated:
                m_nAssociation = QColAssociation::Explicit;
                if (nLevel == 0) m_nGroupingKind = QColGrouping::Detail;
                break;
            default:
                break;
        }
    }
    // The association is compared only as present or absent. A change from Automatic to Explicit
    // at the same kind and level therefore does not invalidate the query.
    if (m_nGroupingKind != nOldKind || m_nLevel != nOldLevel ||
        (m_nAssociation != QColAssociation::None) != bOldAssociated)
        InvalidateQuery();
}

// Grouped columns are left as they are, and so is an aggregate with an explicit level. An
// associated column that is no longer an aggregate becomes Explicit, which keeps its level from
// being recomputed.
void AtQCol::RecomputeAssociation() {
    switch (m_nGroupingKind) {
        case QColGrouping::Detail:
            if (IsAggregate() && !IsExcludedFromAutoAssociation())
                ComputeAutoAssociation();
            else
                m_nAssociation = QColAssociation::None;
            break;
        case QColGrouping::Associated:
            if (!IsAggregate())
                m_nAssociation = QColAssociation::Explicit;
            else if (m_nAssociation == QColAssociation::Automatic || m_nAssociation == QColAssociation::ReportLevel)
                ComputeAutoAssociation();
            break;
        default:
            break;
    }
}

void AtQCol::ComputeAutoAssociation() {
    // The report-level flag decides before placements are looked at. The kind stays Associated
    // here, unlike the other level 0 cases, which are stored as Detail.
    if (m_bReportLevelSummary != 0) {
        m_nAssociation = QColAssociation::ReportLevel;
        m_nLevel = 0;
        m_nGroupingKind = QColGrouping::Associated;
        return;
    }
    // First pass: from the placements alone. It leaves kind, association and
    // level for the second pass, which starts from the column's own level
    // once the column is associated.
    BOOL bReportLevel = FALSE;
    int nLevel = GetPlacementLevel(bReportLevel, FALSE);
    // Without a placement of kind 1 or 2, GetPlacementLevel would answer the deepest level or the
    // column's own. Setting 0 here leaves detail placements to the second pass.
    if (m_nPlacements1 == 0 && m_nPlacements2 == 0) nLevel = 0;
    if (nLevel != 0) {
        m_nGroupingKind = QColGrouping::Associated;
        m_nAssociation = QColAssociation::Automatic;
        m_nLevel = static_cast<BYTE>(nLevel);
    } else if (m_nAssociation == QColAssociation::Explicit) {
        m_nGroupingKind = QColGrouping::Associated;
    } else {
        m_nGroupingKind = QColGrouping::Detail;
        m_nAssociation = QColAssociation::None;
    }
    // Second pass: the smart level decides.
    bReportLevel = FALSE;
    // Reads the fields the first pass has just written, so the two must not be swapped. Placed in
    // groups of levels 2 and 1, the column gets level 1 in the first pass, and a plain aggregate
    // is answered that same 1 here. Placed only in the detail under three groups, it gets 0 first
    // and then 3.
    nLevel = m_pQuery != nullptr ? ComputeSmartLevel(bReportLevel, FALSE) : 0;
    if (nLevel == 0) {
        m_nGroupingKind = QColGrouping::Detail;
        m_nAssociation = bReportLevel ? QColAssociation::Automatic : QColAssociation::None;
        m_nLevel = 0;
    } else {
        m_nGroupingKind = QColGrouping::Associated;
        m_nAssociation = QColAssociation::Automatic;
        m_nLevel = static_cast<BYTE>(nLevel);
    }
}

// Finds the outermost level at which the column is placed. A detail placement counts as the
// deepest level and a null group as level 0, the whole report. With three groups, a detail
// placement and groups at levels 2 and 1 give 1. A grouped column always answers its own level; an
// associated or explicit one does so only when bKeepOwn is FALSE.
int AtQCol::GetPlacementLevel(BOOL& rbReportLevel, BOOL bKeepOwn) const {
    rbReportLevel = FALSE;
    if ((!bKeepOwn && (m_nGroupingKind == QColGrouping::Associated || m_nAssociation == QColAssociation::Explicit)) ||
        m_nGroupingKind == QColGrouping::Grouped)
        return m_nLevel;
    const int nMaxLevel = m_pQuery != nullptr ? m_pQuery->GetMaxGroupLevel() : 0;
    BOOL bSeen = FALSE;
    int nLevel = 0;
    if (m_nDetailPlacements != 0) {
        nLevel = nMaxLevel;
        bSeen = TRUE;
    }
    for (POSITION pos = m_placementGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<AtQCol*>(m_placementGroups.GetNext(pos));
        if (pGroup == nullptr)
            nLevel = 0;
        else if (pGroup->GetGroupingKind() == QColGrouping::Grouped && (!bSeen || pGroup->GetLevel() < nLevel))
            nLevel = pGroup->GetLevel();
        bSeen = TRUE;
    }
    // No placement at all means the deepest level and is not reported as report level.
    if (!bSeen) return nMaxLevel;
    if (nLevel == 0) rbReportLevel = TRUE;
    return nLevel;
}

// Only extended aggregates have their level worked out from the SQL; others go by their
// placements, as does an aggregate whose SQL leaves the level undetermined. Only the placement
// route can set rbReportLevel, so a 0 from the SQL route comes with FALSE.
int AtQCol::ComputeSmartLevel(BOOL& rbReportLevel, BOOL bKeepOwn) const {
    rbReportLevel = FALSE;
    if (m_pQuery == nullptr || !m_pQuery->IsPowerQuery()) return 0;
    if (m_pExpr == nullptr || !m_pExpr->ContainsExtendedAggregate()) return GetPlacementLevel(rbReportLevel, bKeepOwn);
    BOOL bUndetermined = FALSE;
    const int nLevel = ComputeSqlGroupLevel(const_cast<AtQCol*>(this), bKeepOwn, bUndetermined);
    if (bUndetermined && IsAggregate() && !rbReportLevel) return GetPlacementLevel(rbReportLevel, bKeepOwn);
    return nLevel;
}

// The flag must be set before SetLevelMode, whose recompute reads it. Explicit and grouped columns
// take the flag but keep their level.
void AtQCol::SetReportLevelSummary(BOOL bFlag, BOOL bRecompute) {
    m_bReportLevelSummary = bFlag ? 1 : 0;
    if (IsAggregate() && m_nAssociation != QColAssociation::Explicit && m_nGroupingKind != QColGrouping::Grouped)
        SetLevelMode(QColGrouping::Detail, 0, bRecompute);
}

// An automatic association is turned into ReportLevel rather than removed, so RecomputeAssociation
// still sees an aggregate it may compute again. An explicit one is dropped. The query is not
// invalidated here.
void AtQCol::ClearGrouping() {
    m_nSortOrder = QColSort::None;
    m_nSortPosition = 0;
    m_nLevel = 0;
    if (m_nGroupingKind == QColGrouping::Associated && m_nAssociation == QColAssociation::Explicit) {
        m_nGroupingKind = QColGrouping::Detail;
        m_nAssociation = QColAssociation::None;
    } else if (m_nGroupingKind == QColGrouping::Associated) {
        m_nAssociation = QColAssociation::ReportLevel;
    } else {
        m_nGroupingKind = QColGrouping::Detail;
        m_nAssociation = QColAssociation::None;
    }
}

// Skips over one link so that chains do not form: if B is associated with A, associating C with B
// stores A. Null removes the association.
void AtQCol::SetAssociatedColumn(AtQCol* pColumn) {
    m_pAssociated = (pColumn != nullptr && pColumn->m_pAssociated != nullptr) ? pColumn->m_pAssociated : pColumn;
}

// ---- placements --------------------------------------------------------------------------------------

void AtQCol::AddPlacement(int nKind, AtQCol* pGroupColumn) {
    // Placements concern the query only for groupable summaries, since only their SQL can depend
    // on where they stand. The test also covers m_pQuery being null, which the cases below rely on
    // when they use the pointer.
    const BOOL bQueryCares = m_pQuery != nullptr && !m_pQuery->IsTypeInQuery() && m_bSqlGroupable != 0 && IsSummary();
    switch (nKind) {
        case 0:
            ++m_nDetailPlacements;
            if (bQueryCares) InvalidateQuery();
            break;
        case 1:
            ++m_nPlacements1;
            // A group is listed once however often the column is placed in it, while the counter
            // goes up each time. A null group stands for the report level and is listed too.
            if (!ListContains(m_placementGroups, pGroupColumn)) m_placementGroups.AddHead(pGroupColumn);
            if (bQueryCares && m_bDescribed == 0 && m_pQuery->HasRequestOrIsPrepared()) InvalidateQuery();
            break;
        case 2:
            ++m_nPlacements2;
            if (!ListContains(m_placementGroups, pGroupColumn)) m_placementGroups.AddHead(pGroupColumn);
            // The placement is already counted and listed at this point, so the check covers the
            // new group as well.
            if (bQueryCares && m_pQuery->HasRequestOrIsPrepared() && !IsPlacementGroupable(FALSE)) InvalidateQuery();
            break;
        default:
            break;
    }
}

void AtQCol::ResetPlacements() {
    m_nPlacements1 = m_nPlacements2 = m_nDetailPlacements = 0;
    m_placementGroups.RemoveAll();
}

int AtQCol::GetUseCount() const {
    return static_cast<WORD>(m_nPlacements1 + m_nPlacements2 + m_nDetailPlacements);
}

BOOL AtQCol::IsOnlyInDetail() const {
    return m_nDetailPlacements != 0 && m_nPlacements1 == 0 && m_nPlacements2 == 0;
}

BOOL AtQCol::IsPlacedInOwnGroup() const {
    return m_nPlacements1 != 0 && ListContains(m_placementGroups, this);
}

// Also TRUE for a column that has no placements at all.
BOOL AtQCol::HasOnlyReportLevelPlacements() const {
    if (m_nDetailPlacements != 0) return FALSE;
    for (POSITION pos = m_placementGroups.GetHeadPosition(); pos != nullptr;)
        if (m_placementGroups.GetNext(pos) != nullptr) return FALSE;
    return TRUE;
}

// Level 0 gives TRUE at once. Otherwise the group is in use if it stands in its own group through
// a kind 1 placement, or if a column of the query is placed in it.
BOOL AtQCol::IsGroupWithoutPlacements() const {
    if (m_nLevel == 0) return TRUE;
    if (IsPlacedInOwnGroup()) return FALSE;
    if (m_pQuery != nullptr &&
        FindQCol(m_pQuery->GetColumnList(), [&](AtQCol* c) { return ListContains(c->GetPlacementGroups(), this); }))
        return FALSE;
    return TRUE;
}

// The strict form decides from counts alone: a summary placed in more than one group passes only
// as a report-level associate. The other form builds the column's SQL node and compares its levels
// with the placements, which costs more.
BOOL AtQCol::IsPlacementGroupable(BOOL bStrict) {
    if (bStrict) {
        if (m_nPlacements1 != 0 || m_nDetailPlacements != 0) return FALSE;
        if (IsSummary() && m_placementGroups.GetCount() > 1) return IsReportLevelAssociate();
        return TRUE;
    }
    return m_nPlacements1 == 0 && m_nDetailPlacements == 0 && CanAggregateAtPlacementLevels();
}

BOOL AtQCol::CanAggregateAtPlacementLevels() {
    CExpr* pNode = BuildSqlExpression();
    // The node is built for this check only, and the guard releases it on every way out.
    struct NodeGuard {
        CExpr*& p;
        ~NodeGuard() { ReleaseSqlNode(p); }
    } guard{pNode};
    if (pNode != nullptr && SqlNodeHoldsPercentage(pNode)) return FALSE;
    if (m_nPlacements1 != 0 || m_nDetailPlacements != 0) return FALSE;
    if (pNode == nullptr || !SqlNodeHoldsAggregate(pNode)) return TRUE;
    int nLowest = 0;
    if (AnalyzeSqlGroupLevels(this, pNode, nLowest)) return TRUE;
    for (POSITION pos = m_placementGroups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<AtQCol*>(m_placementGroups.GetNext(pos));
        if (pGroup == nullptr) continue;
        // A group at level 0 is treated as deeper than any real level. With a lowest level of 2, a
        // group at level 1 passes, while one at level 3 or 0 refuses the column.
        const SHORT nGroupLevel = pGroup->GetLevel() == 0 ? SHORT(32767) : static_cast<SHORT>(pGroup->GetLevel());
        if (nGroupLevel > static_cast<SHORT>(nLowest)) return FALSE;
    }
    return TRUE;
}

// Asking can change the answer for good: once the column is grouped, or associated above the
// deepest level, the flag is cleared and nothing here sets it again. With three groups, an
// associated column at level 3 stays a detail column and one at level 2 does not.
BOOL AtQCol::IsDetailColumn() {
    if (m_bDetailColumn != 0 && m_pQuery != nullptr && !m_pQuery->IsXtabQuery()) {
        const int nMode = GetEffectiveLevelMode();
        const BOOL bGrouped = nMode == QColGrouping::Grouped ||
                              (nMode == QColGrouping::Associated && m_nLevel < m_pQuery->GetMaxGroupLevel());
        m_bDetailColumn = bGrouped ? 0 : 1;
    }
    return m_bDetailColumn != 0;
}

BOOL AtQCol::IsOutsideXtabCell(const AtQuery* pQuery) const {
    // No associated column means the column stands for itself.
    return pQuery != nullptr && pQuery->IsXtabQuery() && m_nLevel != 0 && m_pAssociated != nullptr &&
           m_pAssociated != this;
}

BOOL AtQCol::IsXtabCellOfListQuery(const AtQuery* pQuery) const {
    if (pQuery == nullptr || !pQuery->IsXtabQuery() || m_pAssociated == nullptr || m_pAssociated == this) return FALSE;
    const auto* pPower = dynamic_cast<const AtPowerQuery*>(pQuery);
    const AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr;
    return pInner != nullptr && pInner->IsPowerQuery();
}

// In a crosstab a column can be selected only if the inner query has its id or the outer query
// lists it as missing from the inner one.
BOOL AtQCol::IsSelectable() const {
    if (GetDataType() == 8 || m_pQuery == nullptr) return FALSE;
    if (!m_pQuery->IsXtabQuery()) return TRUE;
    const auto* pPower = dynamic_cast<const AtPowerQuery*>(m_pQuery);
    const AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr;
    return pInner != nullptr && (pInner->FindColumnById(m_id) != nullptr || pPower->IsMissingFromInner(this));
}

// A column without a query counts as excluded, so recomputing a detail aggregate before SetQuery
// gives it no association.
BOOL AtQCol::IsExcludedFromAutoAssociation() const {
    if (m_pQuery == nullptr) return TRUE;
    if (!m_pQuery->IsXtabQuery()) return FALSE;
    const auto* pPower = dynamic_cast<const AtPowerQuery*>(m_pQuery);
    return pPower != nullptr && pPower->IsMissingFromInner(this);
}

// ---- order ------------------------------------------------------------------------------------------------

BOOL AtQCol::SameGrouping(const AtQCol& other) const {
    const int nMine = GetEffectiveLevelMode();
    if (nMine != other.GetEffectiveLevelMode() || m_nLevel != other.m_nLevel) return FALSE;
    // Explicit and Automatic associations of the same level count as equal; only ReportLevel is
    // kept apart.
    if (nMine == QColGrouping::Associated)
        return (m_nAssociation == QColAssociation::ReportLevel) == (other.m_nAssociation == QColAssociation::ReportLevel);
    return TRUE;
}

// TRUE means that this column sorts after the other. The order is by rising level, with a grouped
// column ahead of the associated ones of its level, then detail columns, then ReportLevel ones:
// Grouped 1, Associated 1, Grouped 2, Detail, ReportLevel. An Automatic or Explicit associate at
// level 0 comes ahead of Grouped 1.
BOOL AtQCol::GroupsBefore(const AtQCol& other) const {
    const int nMine = GetEffectiveLevelMode();
    const int nTheirs = other.GetEffectiveLevelMode();
    const BOOL bOtherDetail = nTheirs == QColGrouping::Detail;
    const BOOL bOtherReport = nTheirs == QColGrouping::Associated && other.m_nAssociation == QColAssociation::ReportLevel;
    switch (nMine) {
        case QColGrouping::Detail:
            return !bOtherDetail && !bOtherReport;
        case QColGrouping::Grouped:
            return !bOtherDetail && other.m_nLevel < m_nLevel && !bOtherReport;
        case QColGrouping::Associated:
            if (m_nAssociation == QColAssociation::ReportLevel) return !bOtherReport;
            return !bOtherDetail && !bOtherReport &&
                   (other.m_nLevel < m_nLevel || (nTheirs == QColGrouping::Grouped && other.m_nLevel == m_nLevel));
        default:
            return FALSE;
    }
}

// Equal grouping gives FALSE both ways, as a sort comparison requires.
BOOL AtQCol::LessThan(const AtQCol& other) const { return !GroupsBefore(other) && !SameGrouping(other); }

// ---- crosstab keys ---------------------------------------------------------------------------------------

void AtQCol::GetKeyColumns(CObList& list) const {
    list.RemoveAll();
    list.AddTail(const_cast<CObList*>(&m_keyColumns));
}

// The caller gets the pointers, not copies: the values still belong to this column and must not be
// deleted through the list. The cast is needed because AddTail takes a non-const list, which it
// only reads.
void AtQCol::GetKeyValues(CPtrList& list) const {
    list.RemoveAll();
    list.AddTail(const_cast<CPtrList*>(&m_keyValues));
}

// Order matters: the same key columns in another sequence do not match. Key columns are compared
// by pointer, values by null flag, length and bytes.
BOOL AtQCol::HasSameKeys(const AtQCol& other) const {
    if (m_keyColumns.GetCount() != other.m_keyColumns.GetCount()) return FALSE;
    for (POSITION pa = m_keyColumns.GetHeadPosition(), pb = other.m_keyColumns.GetHeadPosition();
         pa != nullptr && pb != nullptr;)
        if (m_keyColumns.GetNext(pa) != other.m_keyColumns.GetNext(pb)) return FALSE;
    if (m_keyValues.GetCount() != other.m_keyValues.GetCount()) return FALSE;
    for (POSITION pa = m_keyValues.GetHeadPosition(), pb = other.m_keyValues.GetHeadPosition();
         pa != nullptr && pb != nullptr;) {
        const auto* pA = static_cast<const AtQColKeyValue*>(m_keyValues.GetNext(pa));
        const auto* pB = static_cast<const AtQColKeyValue*>(other.m_keyValues.GetNext(pb));
        if (pA->bNull != pB->bNull || pA->nLength != pB->nLength) return FALSE;
        // Null and zero-length values have no bytes to compare, so their data pointers are not
        // looked at. A missing buffer for a value with a length counts as a difference.
        if (!pA->bNull && pA->nLength != 0 &&
            (pA->pData == nullptr || pB->pData == nullptr || std::memcmp(pA->pData, pB->pData, pA->nLength) != 0))
            return FALSE;
    }
    return TRUE;
}

void AtQCol::RemoveKeyColumn(AtQCol* pColumn) {
    // Key columns and key values run in parallel by index, so both entries must go or the later
    // values would slide to the wrong columns. An index at or past the count means the column is
    // not a key. The value list may be shorter; FindIndex then gives null.
    const INT_PTR nIndex = IndexOf(m_keyColumns, pColumn);
    if (nIndex >= m_keyColumns.GetCount()) return;
    m_keyColumns.RemoveAt(m_keyColumns.FindIndex(nIndex));
    if (POSITION pos = m_keyValues.FindIndex(nIndex)) {
        delete static_cast<AtQColKeyValue*>(m_keyValues.GetAt(pos));
        m_keyValues.RemoveAt(pos);
    }
}

void AtQCol::DeleteKeyValues() {
    while (!m_keyValues.IsEmpty()) delete static_cast<AtQColKeyValue*>(m_keyValues.RemoveHead());
}

// ---- row layout ---------------------------------------------------------------------------------------------

AtQCol::RowLayout AtQCol::GetRowLayout() const {
    // This and SetRowLayout must copy the same fields: one missing from either is lost when a
    // layout is saved and put back.
    RowLayout layout;
    layout.nRowValueOffset = m_nRowValueOffset;
    layout.nFetchValueOffset = m_nFetchValueOffset;
    layout.nRowIndicatorOffset = m_nRowIndicatorOffset;
    layout.nFetchIndicatorOffset = m_nFetchIndicatorOffset;
    layout.nBufferLength = m_nBufferLength;
    layout.nDescribedLength = m_nDescribedLength;
    layout.nScale = m_nScale;
    layout.nPrecision = m_nPrecision;
    return layout;
}

void AtQCol::SetRowLayout(const RowLayout& layout) {
    m_nRowValueOffset = layout.nRowValueOffset;
    m_nFetchValueOffset = layout.nFetchValueOffset;
    m_nRowIndicatorOffset = layout.nRowIndicatorOffset;
    m_nFetchIndicatorOffset = layout.nFetchIndicatorOffset;
    m_nBufferLength = layout.nBufferLength;
    m_nDescribedLength = layout.nDescribedLength;
    m_nScale = layout.nScale;
    m_nPrecision = layout.nPrecision;
}

// ---- free helpers ------------------------------------------------------------------------------------------

AtQCol* FindColumnWithSameId(const CObList& columns, const AtQCol* pColumn) {
    // Compares ids and not pointers, so a copy that kept its id is found in another query's list.
    // The result can be pColumn itself.
    if (pColumn == nullptr) return nullptr;
    return FindQCol(columns, [&](AtQCol* c) { return c->GetObjectID() == pColumn->GetObjectID(); });
}
