/*
 * Builds, stores, compares and writes the aggregate nodes of the SQL tree. Each class's Init
 * passes its operands and flags to InitAggregate, which fills the slots for expression, ordering,
 * for list and at list, and for interval forms a fifth. Later steps change the node in place:
 * ResolveForList settles the for list from the group columns, and SetDatabaseComputed decides
 * whether the database can do the work. GenerateSql depends on that flag: a database aggregate is
 * written under its plain name without lists, while one left to the program gets an X or R prefix
 * and its lists. For a distinct aggregate the at list is derived from the for list and the
 * expression, so it must be rebuilt whenever the for list changes.
 */
#include "CExprAggr.h"

#include "BuildGates.h"
#include "CRqtSpecClauses.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "SqlArchiveFlags.h"
#include "SqlGenerationRun.h"

// The intermediate classes are registered for type tests only. The concrete ones use
// IMPLEMENT_SERIAL, which also lets an archive or NewOfSameClass create them from their runtime
// class.
IMPLEMENT_DYNAMIC(CExprAggr, CExpr)
IMPLEMENT_DYNAMIC(CExprAggrWithR, CExprAggr)
IMPLEMENT_DYNAMIC(CExprAggrWithInterval, CExprAggrWithR)
IMPLEMENT_SERIAL(CExprAggrMin, CExprAggrWithR, 0)
IMPLEMENT_SERIAL(CExprAggrMax, CExprAggrWithR, 0)
IMPLEMENT_SERIAL(CExprAggrSum, CExprAggrWithR, 0)
IMPLEMENT_SERIAL(CExprAggrAvg, CExprAggrWithR, 0)
IMPLEMENT_SERIAL(CExprAggrCount, CExprAggrWithR, 0)
IMPLEMENT_SERIAL(CExprAggrDiff, CExprAggrWithR, 0)
IMPLEMENT_SERIAL(CExprAggrPerc, CExprAggr, 0)
IMPLEMENT_SERIAL(CExprAggrRank, CExprAggr, 0)
IMPLEMENT_SERIAL(CExprAggrStdDev, CExprAggr, 0)
IMPLEMENT_SERIAL(CExprAggrTertile, CExprAggr, 0)
IMPLEMENT_SERIAL(CExprAggrVariance, CExprAggr, 0)
IMPLEMENT_SERIAL(CExprAggrPercentage, CExprAggr, 0)
IMPLEMENT_SERIAL(CExprAggrNTile, CExprAggrWithInterval, 0)
IMPLEMENT_SERIAL(CExprAggrMovSum, CExprAggrWithInterval, 0)
IMPLEMENT_SERIAL(CExprAggrMovAvg, CExprAggrWithInterval, 0)

namespace {



// A missing list counts as an empty one, so callers can loop over it without a null test.
int ItemCount(const CExpr* pList) { return pList != nullptr ? pList->GetOperandCount() : 0; }

// Two optional lists agree: both present and equivalent, or neither holds
// anything.
BOOL ListsAgree(const CExpr* a, const CExpr* b) {
    // Two present lists are compared item by item. If one is missing, the other must be empty:
    // null agrees with a list of no items, although IsEquivalentExpr alone would tell them apart.
    if (a != nullptr && b != nullptr) return IsEquivalentExpr(a, b);
    return ItemCount(a) == 0 && ItemCount(b) == 0;
}

}  // namespace

// ---- CExprAggr: state ------------------------------------------------------------------------

CExprROrderedBy* CExprAggr::GetOrdering() const {
    // An operand of another class in the ordering slot is answered as null, which keeps the cast
    // valid.
    CExpr* pNode = GetOperand(ORDERING);
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExprROrderedBy)) ? static_cast<CExprROrderedBy*>(pNode)
                                                                               : nullptr;
}

// Takes over the operands it is given. InitRunning belongs before this call in the classes that
// have running flags.
void CExprAggr::InitAggregate(const char* lpszName, CExpr* pExpression, CExpr* pForList, CExpr* pAtList,
                              BOOL bDistinct, BOOL bPrefilter, CExpr* pOrdering, int nOperands, CExpr* pInterval) {
    m_name = lpszName;
    m_bDistinct = bDistinct ? TRUE : FALSE;
    m_bPrefilter = bPrefilter ? TRUE : FALSE;
    const int nKind = GetKind();
    SetOperandCount(nOperands);
    SetKind(nKind);
    SetOperand(EXPRESSION, pExpression);
    SetOperand(ORDERING, pOrdering);
    // Records how the aggregate was built: an ordering node without operands counts as empty, just
    // like a null one.
    m_bOrderingWasEmpty = pOrdering == nullptr || pOrdering->GetOperandCount() == 0;
    SetForList(pForList);
    // A distinct aggregate does not keep the caller's at list: the holder deletes it at the end of
    // the block and a derived list takes its place. For list (a, b) with expression e gives at
    // list (a, b, e).
    if (m_bDistinct) {
        CExprHolder given(pAtList);
        pAtList = BuildDistinctAtList(pExpression, pForList);
    }
    SetAtList(pAtList);
    // Only nodes with five operands have an interval slot. The four-operand Init methods pass null
    // here, so nothing is left without an owner.
    if (nOperands > INTERVAL) SetOperand(INTERVAL, pInterval);
}

BOOL CExprAggr::HasStarForList() const {
    const CExpr* pFor = GetForList();
    return pFor != nullptr && pFor->IsKindOf(RUNTIME_CLASS(CExprColList)) &&
           static_cast<const CExprColList*>(pFor)->IsStarList();
}

// A percentage aggregate needs resolving whatever its for list is; the others only while they hold
// a star list that is not yet resolved.
BOOL CExprAggr::NeedsForListResolution() const {
    if (IsKindOf(RUNTIME_CLASS(CExprAggrPercentage))) return TRUE;
    return HasStarForList() && !static_cast<const CExprColList*>(GetForList())->IsResolved();
}

// Answers a new list, owned by the caller, of copies of the for items followed by the expression.
// Copying stops at the first item equivalent to the expression, so it never appears twice: (a, b)
// with e gives (a, b, e), but (a, e, b) gives (a, e).
CExprColList* CExprAggr::BuildDistinctAtList(const CExpr* pExpression, const CExpr* pForList) {
    auto* pList = new CExprColList;
    CExprHolder list(pList);
    CObList items;
    BOOL bFound = FALSE;
    // The items of an unresolved column list are not final, so they are left out and the result
    // holds the expression alone. ResolveStarForList builds the list again once the columns are
    // known.
    const bool bUsable = pForList != nullptr &&
                         !(pForList->IsKindOf(RUNTIME_CLASS(CExprColList)) &&
                           !static_cast<const CExprColList*>(pForList)->IsResolved());
    for (int i = 0; bUsable && i < pForList->GetOperandCount() && !bFound; ++i) {
        const CExpr* pItem = pForList->GetOperand(i);
        if (pItem == nullptr) continue;
        items.AddTail(pItem->DeepCopy());
        if (IsEquivalentExpr(pItem, pExpression)) bFound = TRUE;
    }
    if (!bFound && pExpression != nullptr) items.AddTail(pExpression->DeepCopy());
    pList->SetItems(items);
    return static_cast<CExprColList*>(list.Release());
}

// Answers the flag as it stands afterwards, so a caller asking for TRUE must check the result.
BOOL CExprAggr::SetDatabaseComputed(BOOL bFlag) {
    // Database text has no place for an at list, so one is accepted only if DISTINCT says the
    // same. With expression e, for list (a) and at list (a, e), the node becomes a distinct
    // database aggregate; with at list (a, b) the flags stay as they were.
    if (bFlag && ItemCount(GetAtList()) > 0 && !m_bDistinct) {
        if (GetExpression() != nullptr) {
            CExprHolder distinct(BuildDistinctAtList(GetExpression(), GetForList()));
            if (IsEquivalentExpr(distinct.Get(), GetAtList())) {
                m_bDatabase = TRUE;
                m_bDistinct = TRUE;
            }
        }
        return m_bDatabase;
    }
    m_bDatabase = bFlag ? TRUE : FALSE;
    return m_bDatabase;
}

// Such results cannot be derived from the same aggregate's group results. Groups {1, 2} and {2, 3}
// have two distinct values each, yet three together, not four.
BOOL CExprAggr::NeedsRowsBelowGroups() const {
    return m_bDistinct || IsKindOf(RUNTIME_CLASS(CExprAggrStdDev)) || IsKindOf(RUNTIME_CLASS(CExprAggrVariance));
}

// Recognises distinct by shape when the flag is not set: the at list has one item more than the
// for list, and that last item is the expression. With two for items, the at list needs three, and
// index 2 is compared. The earlier items are not compared.
BOOL CExprAggr::IsDistinctForm() const {
    if (m_bDistinct) return TRUE;
    const CExpr* pExpression = GetExpression();
    if (pExpression == nullptr) return FALSE;
    const int k = ItemCount(GetForList());
    const CExpr* pAt = GetAtList();
    return ItemCount(pAt) == k + 1 && IsEquivalentExpr(pAt->GetOperand(k), pExpression);
}

// Looks below this node only, so the aggregate does not count itself. Sort keys are reached
// through their specifications, because the expression sits inside each one.
BOOL CExprAggr::HasNestedAggregate() const {
    for (const CExpr* pList : {GetForList(), GetAtList()})
        for (int i = 0; i < ItemCount(pList); ++i)
            if (HasAggregate(pList->GetOperand(i))) return TRUE;
    if (const CExprROrderedBy* pOrdering = GetOrdering())
        for (int i = 0; i < pOrdering->GetSpecCount(); ++i)
            if (const CExprRSortSpec* pKey = pOrdering->GetSpec(i); pKey != nullptr && HasAggregate(pKey->GetExpression()))
                return TRUE;
    return HasAggregate(GetExpression());
}

// A database aggregate writes no lists, so their items do not matter. Otherwise one item that is
// not a CExprDbCol is enough.
BOOL CExprAggr::HasComputedGroupingItem() const {
    if (m_bDatabase) return FALSE;
    for (const CExpr* pList : {GetForList(), GetAtList()})
        for (int i = 0; i < ItemCount(pList); ++i)
            if (const CExpr* pItem = pList->GetOperand(i); pItem != nullptr && !pItem->IsKindOf(RUNTIME_CLASS(CExprDbCol)))
                return TRUE;
    return FALSE;
}

BOOL CExprAggr::HasOnlyNestedAggregates() const { return HasNestedAggregate() && !ContainsPlainAggregate(this); }

// The new node is default constructed, without name or operands, and belongs to the caller. The
// class must be one that supports dynamic creation.
CExprAggr* CExprAggr::NewOfSameClass() const { return static_cast<CExprAggr*>(GetRuntimeClass()->CreateObject()); }

// ---- CExprAggr: stored form and text ------------------------------------------------------------

void CExprAggr::Serialize(MFCArchive& ar) {
    // Reading must follow the order of writing exactly, with the base part first.
    CExpr::Serialize(ar);
    if (ar.IsStoring()) {
        WriteFlag16(ar, m_bDistinct);
        WriteFlag16(ar, m_bDatabase);
        WriteFlag16(ar, m_bPrefilter);
        ar.WriteString(m_name);
        WriteFlag16(ar, m_bOrderingWasEmpty);
        return;
    }
    m_bDistinct = ReadFlag16(ar);
    m_bDatabase = ReadFlag16(ar);
    m_bPrefilter = ReadFlag16(ar);
    ar.ReadString(m_name);
    // Older builds did not store this flag. Reading it from them would consume bytes of whatever
    // follows and shift the rest of the archive.
    m_bOrderingWasEmpty = IsReportBuildOlderThan(ar, 15138) ? FALSE : ReadFlag16(ar);
}

// Each list is written to its own buffer first, so the word at or for appears only when there is
// text to follow it. At list d and for list c give " at d for c".
void CExprAggr::WriteLists(CString& text) const {
    for (const auto& [pList, lpszWord] : {std::pair<CExpr*, const char*>{GetAtList(), " at "},
                                          std::pair<CExpr*, const char*>{GetForList(), " for "}}) {
        if (pList == nullptr) continue;
        CString items;
        pList->GenerateSql(items);
        if (items.IsEmpty()) continue;
        text += lpszWord;
        text += items;
    }
}

void CExprAggr::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    CExpr* pExpression = GetExpression();
    // A count without an expression counts rows. Both texts leave the parenthesis open, because
    // the lists still have to go inside it.
    if (pExpression == nullptr && IsKindOf(RUNTIME_CLASS(CExprAggrCount))) {
        text += m_bDatabase ? "COUNT(*" : "XCOUNT('a'";
    } else {
        // For SUM over e with for list c, the database form is SUM(e), or SUM(DISTINCT e) when
        // distinct. The program form is XSUM(e for c), or RSUM(e for c) when running.
        if (!m_bDatabase) text += IsRunning() ? "R" : "X";
        text += m_name;
        text += '(';
        if (m_bDatabase && m_bDistinct) text += "DISTINCT ";
        if (pExpression != nullptr) pExpression->GenerateSql(text);
    }
    if (!m_bDatabase) WriteLists(text);
    text += ')';
    WriteOrdering(text);
}

// Unlike the base operation, this copies the aggregate whole and does not ask the operands for
// rewritten copies.
BOOL CExprAggr::BuildRewrittenCopy(CExpr*& rpCopy) const {
    rpCopy = DeepCopy();
    return TRUE;
}

BOOL CExprAggr::IsEquivalent(const CExpr* pOther) const {
    // The other node must be of this node's class or derived from it, which also makes the cast
    // below valid.
    if (pOther == nullptr || !pOther->IsKindOf(GetRuntimeClass())) return FALSE;
    const auto* pAggr = static_cast<const CExprAggr*>(pOther);
    const CExpr* a = GetExpression();
    const CExpr* b = pAggr->GetExpression();
    if ((a == nullptr) != (b == nullptr) || (a != nullptr && !IsEquivalentExpr(a, b))) return FALSE;
    if (!ListsAgree(GetForList(), pAggr->GetForList()) || !ListsAgree(GetAtList(), pAggr->GetAtList()) ||
        !ListsAgree(GetOrdering(), pAggr->GetOrdering()))
        return FALSE;
    if (m_bDatabase != pAggr->m_bDatabase) return FALSE;
    // Only what shows in the text is compared: DISTINCT for database aggregates, the running
    // prefix for the others, whose at lists have already been compared.
    if (m_bDatabase ? m_bDistinct != pAggr->m_bDistinct : IsRunning() != pAggr->IsRunning()) return FALSE;
    return m_bPrefilter == pAggr->m_bPrefilter;
}

// ---- CExprAggr: for-list resolution and ordering ---------------------------------------------------

void CExprAggr::ResolveStarForList(const CExpr& groupColumns, ISqlQueryColumn* pColumn) {
    if (HasStarForList()) static_cast<CExprColListStar*>(GetForList())->Resolve(groupColumns);
    const int nGroup = groupColumns.GetOperandCount();
    // Replaces any for list the aggregate had. With group columns (year, month, day) it becomes
    // (year, month); a single group column leaves an empty list, so the aggregate covers all rows.
    // A null column is treated as one that has a level.
    if (IsWithinGroupAggregate() && nGroup > 0 && (pColumn == nullptr || pColumn->GetSqlEffectiveLevelMode() != 0)) {
        // A running total, rank or percentile starts again at each group of
        // the next coarser level: all group columns but the innermost.
        auto* pShorter = new CExprColList;
        CExprHolder shorter(pShorter);
        pShorter->SetOperandCount(nGroup - 1);
        for (int i = 0; i + 1 < nGroup; ++i)
            if (const CExpr* pItem = groupColumns.GetOperand(i)) pShorter->SetOperand(i, pItem->DeepCopy());
        SetForList(shorter.Release());
    }
    // Must come last, since the at list is derived from the for list just settled. One built from
    // an unresolved star list holds only the expression.
    if (m_bDistinct && GetExpression() != nullptr) SetAtList(BuildDistinctAtList(GetExpression(), GetForList()));
}

// Changes the node in place and answers the node itself, not a new one, so the caller gains no
// second object to free.
CExpr* CExprAggr::ResolveForList(const CExpr& groupColumns, ISqlQueryColumn* pColumn, BOOL bKindZeroUses,
                                 int nLevelLimit) {
    (void)bKindZeroUses;
    (void)nLevelLimit;
    ResolveStarForList(groupColumns, pColumn);
    return this;
}

// By default an aggregate asks for no row order and leaves the given ordering untouched.
BOOL CExprAggr::MergeRequiredOrdering(CExprROrderedBy& ordering) const {
    (void)ordering;
    return TRUE;
}

// An empty list places no demand on the order. The at list is not tried once the for list has
// failed to merge.
BOOL CExprAggr::ConflictsWithOrderBy(CRqtSpecOrderBy& orderBy) const {
    for (const CExpr* pList : {GetForList(), GetAtList()})
        if (ItemCount(pList) > 0 && !orderBy.MergeWithColumns(*pList)) return TRUE;
    return FALSE;
}

// ---- running forms -----------------------------------------------------------------------------------

void CExprAggrWithR::SetRunning(BOOL bFlag) {
    // An explicit running form stays as it was built. Otherwise both flags move together, which
    // marks a running form set here as implicit.
    if (IsExplicitRunning()) return;
    m_bRunning = bFlag ? TRUE : FALSE;
    m_bImplicitRunning = m_bRunning;
}

// Finds out by trying: SetDatabaseComputed is asked for TRUE and the database flag is then put
// back, so asking does not hand the aggregate to the database.
BOOL CExprAggrWithR::MustComputeInProgram() {
    if (m_bDatabase) return FALSE;
    if (IsExplicitRunning()) return TRUE;
    const BOOL bWas = m_bDatabase;
    const BOOL bProbe = SetDatabaseComputed(TRUE);
    m_bDatabase = bWas;
    return !bProbe;
}

// An ordering that has already been applied no longer counts, so WriteOrdering leaves it out of
// the text.
BOOL CExprAggrWithR::HasExplicitOrdering() const {
    const CExprROrderedBy* pOrdering = GetOrdering();
    return IsExplicitRunning() && pOrdering != nullptr && pOrdering->GetSpecCount() > 0 && !m_bOrderingApplied;
}

// An ordering taken from a sort-by does not count as missing, even when no keys are stored here.
BOOL CExprAggrWithR::IsUnorderedExplicitRunning() const {
    const CExprROrderedBy* pOrdering = GetOrdering();
    return IsExplicitRunning() && !m_bOrderingFromSortBy && (pOrdering == nullptr || pOrdering->GetSpecCount() == 0);
}

void CExprAggrWithR::WriteOrdering(CString& text) const {
    if (HasExplicitOrdering()) GetOrdering()->GenerateSql(text);
}

// An explicit running form depends on its own sort node, so its for and at lists are not tested.
// Without an order-by as sort node there is nothing to conflict with.
BOOL CExprAggrWithR::ConflictsWithOrderBy(CRqtSpecOrderBy& orderBy) const {
    if (!IsExplicitRunning()) return CExprAggr::ConflictsWithOrderBy(orderBy);
    CRqtSpecNode* pSort = GetSortNode();
    if (pSort == nullptr || !pSort->IsKindOf(RUNTIME_CLASS(CRqtSpecOrderBy))) return FALSE;
    return !orderBy.MergeWith(*static_cast<CRqtSpecOrderBy*>(pSort));
}

BOOL CExprAggrWithR::BuildRewrittenCopy(CExpr*& rpCopy) const {
    rpCopy = nullptr;
    // An implicit running form other than a count refuses the rewrite. The out node is null by
    // then, and the refusal makes the base operation of an enclosing expression fail too.
    if (IsImplicitRunning() && !IsKindOf(RUNTIME_CLASS(CExprAggrCount))) return FALSE;
    rpCopy = DeepCopy();
    return TRUE;
}

void CExprAggrWithR::Serialize(MFCArchive& ar) {
    CExprAggr::Serialize(ar);
    if (ar.IsStoring()) {
        WriteFlag16(ar, m_bRunning);
        WriteFlag16(ar, m_bImplicitRunning);
        WriteFlag16(ar, m_bOrderingApplied);
        WriteFlag16(ar, m_bOrderingFromSortBy);
        return;
    }
    m_bRunning = ReadFlag16(ar);
    m_bImplicitRunning = ReadFlag16(ar);
    m_bOrderingApplied = ReadFlag16(ar);
    // Files from before this build do not hold the flag, so it is taken as FALSE and nothing is
    // read.
    m_bOrderingFromSortBy = IsFileBuildOlderThan(ar, 15168) ? FALSE : ReadFlag16(ar);
}

// ---- interval forms ---------------------------------------------------------------------------------

void CExprAggrWithInterval::InitInterval(const char* lpszName, CExpr* pExpression, CExpr* pInterval, CExpr* pForList,
                                         CExpr* pAtList, BOOL bDistinct, BOOL bPrefilter, BOOL bRunning) {
    InitRunning(bRunning, FALSE);
    // Interval forms start without an ordering and need the fifth operand slot for the interval.
    InitAggregate(lpszName, pExpression, pForList, pAtList, bDistinct, bPrefilter, nullptr, 5, pInterval);
}

// Ignores the database and running flags: the prefix is X and the lists are written in either
// case. Expression e, interval 3 and for list c give XMOVINGSUM(e,3 for c).
void CExprAggrWithInterval::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    text += 'X';
    text += GetName();
    text += '(';
    if (CExpr* pExpression = GetExpression()) pExpression->GenerateSql(text);
    text += ',';
    if (CExpr* pInterval = GetInterval()) pInterval->GenerateSql(text);
    WriteLists(text);
    text += ')';
    WriteOrdering(text);
}

// The base comparison must run first: it rejects null and nodes of other classes, so the cast is
// reached only for an interval aggregate.
BOOL CExprAggrWithInterval::IsEquivalent(const CExpr* pOther) const {
    return CExprAggr::IsEquivalent(pOther) &&
           IsEquivalentExpr(GetInterval(), static_cast<const CExprAggrWithInterval*>(pOther)->GetInterval());
}

// ---- the classes' Init --------------------------------------------------------------------------------

#define ZEL_IMPLEMENT_RUNNING_INIT(class_name, name)                                                        \
    void class_name::Init(CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bRunning, BOOL bDistinct, \
                          BOOL bPrefilter, CExpr* pOrdering, BOOL bImplicitRunning) {                       \
        InitRunning(bRunning, bImplicitRunning);                                                            \
        InitAggregate(name, pExpression, pForList, pAtList, bDistinct, bPrefilter, pOrdering, 4, nullptr);  \
    }
// The names are stored without a prefix, because GenerateSql adds X or R only when the database
// does not compute the aggregate.
ZEL_IMPLEMENT_RUNNING_INIT(CExprAggrMin, "MIN")
ZEL_IMPLEMENT_RUNNING_INIT(CExprAggrMax, "MAX")
ZEL_IMPLEMENT_RUNNING_INIT(CExprAggrSum, "SUM")
ZEL_IMPLEMENT_RUNNING_INIT(CExprAggrAvg, "AVG")
ZEL_IMPLEMENT_RUNNING_INIT(CExprAggrCount, "COUNT")
#undef ZEL_IMPLEMENT_RUNNING_INIT

void CExprAggrDiff::Init(CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bDistinct, BOOL bPrefilter) {
    // DIFF is running by nature, not by implication, so it passes TRUE and FALSE instead of
    // leaving the choice to the caller.
    InitRunning(TRUE, FALSE);
    InitAggregate("DIFF", pExpression, pForList, pAtList, bDistinct, bPrefilter, nullptr, 4, nullptr);
}

// These forms take neither a caller's ordering nor an interval: four operands, with the ordering
// slot empty.
#define ZEL_IMPLEMENT_PLAIN_INIT(class_name, name)                                                           \
    void class_name::Init(CExpr* pExpression, CExpr* pForList, CExpr* pAtList, BOOL bDistinct, BOOL bPrefilter) { \
        InitAggregate(name, pExpression, pForList, pAtList, bDistinct, bPrefilter, nullptr, 4, nullptr);       \
    }
ZEL_IMPLEMENT_PLAIN_INIT(CExprAggrPerc, "PERC")
ZEL_IMPLEMENT_PLAIN_INIT(CExprAggrRank, "RANK")
ZEL_IMPLEMENT_PLAIN_INIT(CExprAggrPercentage, "RATIO")
ZEL_IMPLEMENT_PLAIN_INIT(CExprAggrStdDev, "STDDEV")
ZEL_IMPLEMENT_PLAIN_INIT(CExprAggrTertile, "TERTILE")
ZEL_IMPLEMENT_PLAIN_INIT(CExprAggrVariance, "VARIANCE")
#undef ZEL_IMPLEMENT_PLAIN_INIT

void CExprAggrNTile::Init(CExpr* pExpression, CExpr* pInterval, CExpr* pForList, CExpr* pAtList, BOOL bDistinct,
                          BOOL bPrefilter) {
    InitInterval("NTILE", pExpression, pInterval, pForList, pAtList, bDistinct, bPrefilter, FALSE);
}

void CExprAggrMovSum::Init(CExpr* pExpression, CExpr* pInterval, CExpr* pForList, CExpr* pAtList, BOOL bDistinct,
                           BOOL bPrefilter) {
    // A moving sum or average is marked as running, which NTILE is not, although GenerateSql
    // writes X for all three.
    InitInterval("MOVINGSUM", pExpression, pInterval, pForList, pAtList, bDistinct, bPrefilter, TRUE);
}

void CExprAggrMovAvg::Init(CExpr* pExpression, CExpr* pInterval, CExpr* pForList, CExpr* pAtList, BOOL bDistinct,
                           BOOL bPrefilter) {
    InitInterval("MOVINGAVG", pExpression, pInterval, pForList, pAtList, bDistinct, bPrefilter, TRUE);
}

// ---- rank and percentile order -----------------------------------------------------------------------

namespace {
// Collects the order the aggregate needs in a local list before touching the caller's. A rank of e
// for c needs c first and then e, so that the values are sorted within each group.
BOOL MergeRankOrdering(const CExprAggr& aggregate, CExprROrderedBy& ordering) {
    CExprROrderedBy required;
    required.SetSortSpecs({});
    if (!required.ExtendWithAggregateLists(aggregate)) return FALSE;
    BOOL bHasExpression = FALSE;
    for (int i = 0; i < required.GetSpecCount(); ++i)
        if (IsEquivalentExpr(required.GetSpec(i)->GetExpression(), aggregate.GetExpression())) bHasExpression = TRUE;
    // The expression becomes the last key unless the lists already supplied it; a second key on
    // the same value would sort nothing further.
    if (!bHasExpression && aggregate.GetExpression() != nullptr) {
        auto* pKey = new CExprRSortSpec;
        CExprHolder key(pKey);
        pKey->Init(aggregate.GetExpression()->DeepCopy(), 1);
        required.AppendSortSpec(static_cast<CExprRSortSpec*>(key.Release()));
    }
    return ordering.MergeFrom(required);
}
}  // namespace

// Rank and percentile depend on the order in which rows arrive, so they replace the base answer,
// which asks for none.
BOOL CExprAggrRank::MergeRequiredOrdering(CExprROrderedBy& ordering) const { return MergeRankOrdering(*this, ordering); }
BOOL CExprAggrPerc::MergeRequiredOrdering(CExprROrderedBy& ordering) const { return MergeRankOrdering(*this, ordering); }
