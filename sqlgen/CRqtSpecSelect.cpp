/*
 * Builds select statements as trees of nodes and writes their SQL text. A select keeps its clauses
 * in fixed child slots, and GenerateSql visits them in SQL order, taking most clause texts into
 * separate buffers first so that an empty clause leaves no keyword behind. The select list hands
 * out derived columns and reuses an equivalent one unless told otherwise; the select forwards its
 * column requests to that list. Nested selects are reached through the FROM list. The CASE
 * rendering mode is kept outside the nodes and nested selects set it too, so the order of steps in
 * GenerateSql matters.
 */
#include "CRqtSpecSelect.h"

#include <algorithm>
#include <memory>

#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "SqlArchiveFlags.h"
#include "SqlDecode.h"
#include "SqlGenerationRun.h"
#include "SqlText.h"
#include "TransformerSupport.h"
#include "ZelTextIds.h"

// The abstract select is only DYNAMIC because it cannot be created; the SERIAL classes can be
// created by name when an archive is read. Renaming one of them, or changing what its Serialize
// writes, affects archives already stored under schema 0.
IMPLEMENT_DYNAMIC(CRqtSpecAbstractSelect, CRqtSpecTable)
IMPLEMENT_SERIAL(CDerivedColumn, CRqtSpecComposite, 0)
IMPLEMENT_SERIAL(CRqtSpecProject, CRqtSpecComposite, 0)
IMPLEMENT_SERIAL(CRqtSpecSelect, CRqtSpecAbstractSelect, 0)
IMPLEMENT_SERIAL(CRqtSpecOpaqueSelect, CRqtSpecAbstractSelect, 0)
IMPLEMENT_SERIAL(CRqtSpecUnion, CRqtSpecComposite, 0)

namespace {


// Checked downcast: a null node and a node of another class both come back as null, so callers
// need a single test.
CExpr* AsExpr(CRqtSpecNode* pNode) {
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CExpr)) ? static_cast<CExpr*>(pNode) : nullptr;
}

// Only a direct column reference counts. An expression that merely contains a large-object column,
// or a null one, gives FALSE.
BOOL IsLargeObjectColumn(const CExpr* pExpression) {
    return pExpression != nullptr && pExpression->IsKindOf(RUNTIME_CLASS(CExprDbCol)) &&
           static_cast<const CExprDbCol*>(pExpression)->IsLargeObject();
}

// The text a child writes into a buffer of its own.
CString TextOf(CRqtSpecNode* pNode) {
    CString text;
    if (pNode != nullptr) {
        // Reserves the full statement buffer once, then sets the length back to 0, so that the
        // child appends to an empty string without repeated growth.
        text.GetBuffer(kSqlTextReserve);
        text.ReleaseBuffer(0);
        pNode->GenerateSql(text);
    }
    // A null node gives an empty string. GenerateSql relies on this to leave out clauses whose
    // slot is not filled.
    return text;
}

// A grouping that uses "cdate(" is handled like one with CASE text. The search is case-sensitive,
// so it depends on the lower-case spelling in the generated text.
BOOL HasCaseGrouping(const CString& grouping) {
    return HoldsCaseText(grouping) || grouping.Find("cdate(") >= 0;
}

}  // namespace

// ---- CDerivedColumn ---------------------------------------------------------------------

void CDerivedColumn::Init(CExpr* pExpression, CExpr* pName) {
    // The name is made first, so that a failure leaves the expression with
    // the caller.
    CExprHolder name(pName);
    // Without a name the column gets one from the run's counter: number 7 gives "c7". This needs
    // an active generation run, while a caller that passes a name does not.
    if (pName == nullptr) {
        auto* pNameColumn = new CExprDbCol;
        name.Reset(pNameColumn);
        CString text;
        text.Format("c%lu", static_cast<unsigned long>(RequireSqlGenerationRun().NextColumnNumber()));
        pNameColumn->InitText(text);
        // The name column can later serve as an expression in an enclosing select (see
        // CopyAliasesFrom), so it has to carry the large-object mark along for the column
        // placement there.
        if (IsLargeObjectColumn(pExpression)) pNameColumn->SetOtherTypeFlag(TRUE);
    }
    SetChildCount(2);
    SetChild(0, pExpression);
    // From here the slot holds the name; until this point the holder would have released it on a
    // failure.
    SetChild(1, name.Release());
}

// Null before Init has made the slots, and also when the slot holds something other than an
// expression.
CExpr* CDerivedColumn::GetExpression() const { return AsExpr(GetChildCount() > 0 ? GetChild(0) : nullptr); }

CExpr* CDerivedColumn::GetName() const { return AsExpr(GetChildCount() > 1 ? GetChild(1) : nullptr); }

void CDerivedColumn::GenerateSql(CString& text) {
    if (CExpr* pExpression = GetExpression()) pExpression->GenerateSql(text);
    text += SqlText(IDS_SQL_AS);
    if (CExpr* pName = GetName()) pName->GenerateSql(text);
}

// ---- CRqtSpecProject ----------------------------------------------------------------------

CDerivedColumn* CRqtSpecProject::GetColumn(int nIndex) const {
    // An index out of range gives null instead of reaching into the child array, so the loops
    // below only have to test the result.
    CRqtSpecNode* pNode = nIndex >= 0 && nIndex < GetChildCount() ? GetChild(nIndex) : nullptr;
    return pNode != nullptr && pNode->IsKindOf(RUNTIME_CLASS(CDerivedColumn)) ? static_cast<CDerivedColumn*>(pNode)
                                                                              : nullptr;
}

// On reuse neither pExpression nor pName is attached, and the found column keeps its own name. A
// caller that needs its own name on the column has to pass bForceNew.
CDerivedColumn* CRqtSpecProject::AddColumn(CExpr* pExpression, CExpr* pName, BOOL bForceNew, BOOL& rbReused) {
    rbReused = FALSE;
    if (!bForceNew)
        if (CDerivedColumn* pFound = FindColumnByExpression(pExpression)) {
            rbReused = TRUE;
            return pFound;
        }
    // A column that cannot take the expression is dropped; the expression
    // stays the caller's.
    auto column = std::make_unique<CDerivedColumn>();
    column->Init(pExpression, pName);
    // The raw pointer is kept because column gives up ownership before the function returns it.
    CDerivedColumn* pColumn = column.get();
    // Only a plain, non-large-object column reference is moved forward. Computed expressions and
    // large-object columns go straight to the end.
    const bool bPlainColumn = pExpression != nullptr && pExpression->IsKindOf(RUNTIME_CLASS(CExprDbCol)) &&
                              !IsLargeObjectColumn(pExpression);
    if (bPlainColumn) {
        // With the list a, blob1, blob2, adding the plain column b gives a, b, blob2, blob1.
        // Positions of existing columns can therefore change, and an index taken before the call
        // may no longer be right.
        for (int i = 0; i < GetChildCount(); ++i) {
            CDerivedColumn* pExisting = GetColumn(i);
            if (pExisting == nullptr || !IsLargeObjectColumn(pExisting->GetExpression())) continue;
            // The plain column takes the place of the first large-object
            // column, which moves to the end.
            CRqtHandle keeper;
            // The keeper holds the displaced column while SetChild takes it out of its slot.
            // Without it the column could be released there, before AddChild attaches it again.
            keeper.AddChild(pExisting);
            SetChild(i, column.release());
            AddChild(pExisting);
            return pColumn;
        }
    }
    AddChild(column.release());
    return pColumn;
}

// Returns the first match in list order. Children that are not derived columns are passed over.
CDerivedColumn* CRqtSpecProject::FindColumnByExpression(const CExpr* pExpression) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (CDerivedColumn* pColumn = GetColumn(i); pColumn != nullptr && IsEquivalentExpr(pColumn->GetExpression(), pExpression))
            return pColumn;
    return nullptr;
}

// Compares with the name slot, not the expression. ResolveColumn uses this to get from a name used
// outside to the expression behind it.
CDerivedColumn* CRqtSpecProject::FindColumnByName(const CExpr* pName) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (CDerivedColumn* pColumn = GetColumn(i); pColumn != nullptr && IsEquivalentExpr(pColumn->GetName(), pName))
            return pColumn;
    return nullptr;
}

namespace {
// Searches the node first and then its operands, to any depth. Only column references are compared
// with the target; all other nodes just pass the search on.
BOOL HoldsEquivalentColumn(const CExpr* pNode, const CExpr* pTarget) {
    if (pNode == nullptr) return FALSE;
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprDbCol)) && IsEquivalentExpr(pNode, pTarget)) return TRUE;
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (HoldsEquivalentColumn(pNode->GetOperand(i), pTarget)) return TRUE;
    return FALSE;
}
}  // namespace

// Unlike FindColumnByExpression, which needs the whole expression to match, this also finds a
// column used inside a larger one, such as an argument of an aggregate.
BOOL CRqtSpecProject::RefersToEquivalent(const CExpr* pExpression) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (CDerivedColumn* pColumn = GetColumn(i); pColumn != nullptr && HoldsEquivalentColumn(pColumn->GetExpression(), pExpression))
            return TRUE;
    return FALSE;
}

void CRqtSpecProject::CopyAliasesFrom(const CRqtSpecProject& other) {
    for (int i = 0; i < other.GetChildCount(); ++i) {
        CDerivedColumn* pColumn = other.GetColumn(i);
        // A column without a name cannot be read from outside, so it gets no alias.
        if (pColumn == nullptr || pColumn->GetName() == nullptr) continue;
        // The name column serves as both expression and name (shared).
        CExpr* pName = pColumn->GetName();
        BOOL bReused = FALSE;
        // If other has "x AS c1", this list gets "c1 AS c1". Since bForceNew is FALSE, copying the
        // same list twice adds nothing the second time.
        AddColumn(pName, pName, FALSE, bReused);
    }
}

// Just the number of columns is taken from other. An empty list here passes, since no column of it
// fails the test.
BOOL CRqtSpecProject::IsPlainProjectionOf(const CRqtSpecProject& other) const {
    if (other.GetChildCount() < GetChildCount()) return FALSE;
    for (int i = 0; i < GetChildCount(); ++i) {
        CDerivedColumn* pColumn = GetColumn(i);
        if (pColumn == nullptr || pColumn->GetExpression() == nullptr ||
            !pColumn->GetExpression()->IsKindOf(RUNTIME_CLASS(CExprDbCol)))
            return FALSE;
    }
    return TRUE;
}

// The separator goes in front of every written column but the first, so that a skipped null child
// leaves no stray comma.
void CRqtSpecProject::GenerateSql(CString& text) {
    BOOL bFirst = TRUE;
    for (int i = 0; i < GetChildCount(); ++i) {
        CRqtSpecNode* pColumn = GetChild(i);
        if (pColumn == nullptr) continue;
        if (!bFirst) {
            text += SqlText(IDS_SQL_LIST_COMMA);
            text += SqlText(IDS_SQL_CLAUSE_SEPARATOR);
            text += SqlText(IDS_SQL_COLUMN_CONTINUATION);
        }
        bFirst = FALSE;
        pColumn->GenerateSql(text);
    }
}

// ---- CRqtSpecSelect: slots ----------------------------------------------------------------

void CRqtSpecSelect::Init(BOOL bDistinct, CRqtSpecJoin* pFromList) {
    m_bDistinct = bDistinct ? TRUE : FALSE;
    // Eight covers the Slot values 0 to 7. A new Slot value needs a larger count, as SlotAs gives
    // null for an index beyond it.
    SetChildCount(8);
    SetChild(PROJECTION, new CRqtSpecProject);
    // The select takes the given FROM list as its child. Making an empty one otherwise means
    // AddDerivedTable and similar calls have a list to work on.
    SetChild(FROM_LIST, pFromList != nullptr ? pFromList : new CRqtSpecJoin);
}

template <class T>
T* CRqtSpecSelect::SlotAs(int nIndex) const {
    // The count test lets the getters below answer null on a select that has not been through
    // Init. A node of the wrong class in a slot also reads as null.
    CRqtSpecNode* pNode = nIndex < GetChildCount() ? GetChild(nIndex) : nullptr;
    return pNode != nullptr && pNode->IsKindOf(T::GetThisClass()) ? static_cast<T*>(pNode) : nullptr;
}

CRqtSpecProject* CRqtSpecSelect::GetProjection() const { return SlotAs<CRqtSpecProject>(PROJECTION); }
CRqtSpecJoin* CRqtSpecSelect::GetFromList() const { return SlotAs<CRqtSpecJoin>(FROM_LIST); }
CRqtSpecGroupBy* CRqtSpecSelect::GetGroupBy() const { return SlotAs<CRqtSpecGroupBy>(GROUP_BY); }
CRqtSpecSummaryFilter* CRqtSpecSelect::GetSummaryFilter() const { return SlotAs<CRqtSpecSummaryFilter>(SUMMARY_FILTER); }
CRqtSpecDataFilter* CRqtSpecSelect::GetDataFilter() const { return SlotAs<CRqtSpecDataFilter>(DATA_FILTER); }
CRqtSpecHaving* CRqtSpecSelect::GetHaving() const { return SlotAs<CRqtSpecHaving>(HAVING); }
CRqtSpecOrderBy* CRqtSpecSelect::GetOrderBy() const { return SlotAs<CRqtSpecOrderBy>(ORDER_BY); }
CRqtSpecZelGroupBy* CRqtSpecSelect::GetLocalGroupBy() const { return SlotAs<CRqtSpecZelGroupBy>(LOCAL_GROUP_BY); }

// A missing filter and a filter without a condition look the same to the caller: both give null.
CRqtSpecNode* CRqtSpecSelect::GetSummaryCondition() const {
    CRqtSpecSummaryFilter* pFilter = GetSummaryFilter();
    return pFilter != nullptr ? pFilter->GetCondition() : nullptr;
}

CRqtSpecNode* CRqtSpecSelect::GetDataCondition() const {
    CRqtSpecDataFilter* pFilter = GetDataFilter();
    return pFilter != nullptr ? pFilter->GetCondition() : nullptr;
}

// A higher level means finer grouping. Detail rows get 0x7FFF so that they compare as finer than
// the levels below it, which RefinesGrouping and FindRefiningDerivedSelect depend on.
WORD CRqtSpecSelect::GetGroupLevel() const {
    CRqtSpecGroupBy* pGroupBy = GetGroupBy();
    return pGroupBy != nullptr ? pGroupBy->GetGroupLevel() : 0x7FFF;
}

// Goes up from the select to the derived table, its table reference, the FROM list and the select
// above. A node can have several parents; the first derived table among them decides. A select not
// held by one gives null.
CRqtSpecSelect* CRqtSpecSelect::GetOuterSelect() const {
    for (const ParentLink& link : GetParentLinks())
        if (link.pComposite != nullptr && link.pComposite->IsKindOf(RUNTIME_CLASS(CRqtSpecDerivedTable)))
            return static_cast<CRqtSpecDerivedTable*>(link.pComposite)->GetOuterSelect();
    return nullptr;
}

// Needs exactly one FROM entry. With two entries, or with an outer join as the only entry, the
// answer is null.
CRqtSpecSelect* CRqtSpecSelect::GetSingleDerivedSelect() const {
    CRqtSpecJoin* pFrom = GetFromList();
    if (pFrom == nullptr || pFrom->GetChildCount() != 1) return nullptr;
    CRqtSpecNode* pEntry = pFrom->GetChild(0);
    return pEntry != nullptr && pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTableReference))
               ? static_cast<CRqtSpecTableReference*>(pEntry)->GetDerivedSelect()
               : nullptr;
}

BOOL CRqtSpecSelect::ProjectsAggregate() const {
    CRqtSpecProject* pProjection = GetProjection();
    if (pProjection == nullptr) return FALSE;
    for (int i = 0; i < pProjection->GetColumnCount(); ++i)
        if (CDerivedColumn* pColumn = pProjection->GetColumn(i))
            if (HasAggregate(pColumn->GetExpression())) return TRUE;
    return FALSE;
}

// Narrower than ProjectsAggregate: aggregates the database can compute do not count here.
BOOL CRqtSpecSelect::ProjectsLocalAggregate() const {
    for (int i = 0; i < ColumnCount(*this); ++i)
        if (HasProgramOnlyAggregate(ColumnAt(*this, i)->GetExpression())) return TRUE;
    return FALSE;
}

// ---- CRqtSpecSelect: the aggregates of the select list ----------------------------------------------

namespace {

const CExprAggrWithR* AsRunningForm(const CExprAggr& aggregate) {
    return aggregate.IsKindOf(RUNTIME_CLASS(CExprAggrWithR)) ? static_cast<const CExprAggrWithR*>(&aggregate)
                                                             : nullptr;
}

// The class alone does not decide this, since a CExprAggrWithR object may be set not to run. Such
// an aggregate counts as non-running.
BOOL IsRunningForm(const CExprAggr& aggregate) {
    const CExprAggrWithR* pRunning = AsRunningForm(aggregate);
    return pRunning != nullptr && pRunning->IsRunning();
}

// Pending means that the aggregate is running, does not follow the result order, has not had its
// ordering applied, and has at least one ordering entry. An empty ordering list leaves nothing to
// apply.
BOOL IsPendingOrderedRunning(const CExprAggr& aggregate) {
    const CExprAggrWithR* pRunning = AsRunningForm(aggregate);
    if (pRunning == nullptr || !pRunning->IsRunning() || FollowsResultOrder(*pRunning) ||
        pRunning->IsOrderingApplied())
        return FALSE;
    const CExprROrderedBy* pOrdering = pRunning->GetOrdering();
    return pOrdering != nullptr && pOrdering->GetSpecCount() > 0;
}

}  // namespace

// The collectors below share this walk and differ in their test. It appends to the caller's list
// without clearing it.
template <class Test>
void CRqtSpecSelect::CollectColumnAggregates(std::vector<CExprAggr*>& list, Test test) const {
    for (int i = 0; i < ColumnCount(*this); ++i) {
        std::vector<CExprAggr*> all;
        CollectAllAggregates(ColumnAt(*this, i)->GetExpression(), all);
        // Duplicates are found by address, so a node shared by two columns is listed once, while
        // two separate but equal aggregates are both listed.
        for (CExprAggr* pAggregate : all)
            if (test(*pAggregate) && std::find(list.begin(), list.end(), pAggregate) == list.end())
                list.push_back(pAggregate);
    }
}

void CRqtSpecSelect::CollectResultOrderAggregates(std::vector<CExprAggr*>& list) const {
    CollectColumnAggregates(list, [](const CExprAggr& a) { return FollowsResultOrder(a); });
}

BOOL CRqtSpecSelect::HasResultOrderAggregate() const {
    std::vector<CExprAggr*> list;
    CollectResultOrderAggregates(list);
    return !list.empty();
}

void CRqtSpecSelect::CollectOrderedRunningAggregates(std::vector<CExprAggr*>& list) const {
    CollectColumnAggregates(list, IsPendingOrderedRunning);
}

void CRqtSpecSelect::CollectNonRunningAggregates(std::vector<CExprAggr*>& list) const {
    CollectColumnAggregates(list, [](const CExprAggr& a) { return !IsRunningForm(a); });
}

// Also TRUE for a select list without any aggregate, so callers that need at least one have to
// check that separately.
BOOL CRqtSpecSelect::HasOnlyRunningAggregates() const {
    std::vector<CExprAggr*> list;
    CollectNonRunningAggregates(list);
    return list.empty();
}

void CRqtSpecSelect::Serialize(MFCArchive& ar) {
    CRqtSpecAbstractSelect::Serialize(ar);
    // The four flags have to be read in the order they are written. The owning query is not
    // stored, so a select just read counts as not crosstab until SetQuery is called.
    if (ar.IsStoring()) {
        WriteFlag16(ar, m_bDistinct);
        WriteFlag16(ar, m_bRunningSortDone);
        WriteFlag16(ar, m_bSqlGrouped);
        WriteFlag16(ar, m_bReserved);
        return;
    }
    m_bDistinct = ReadFlag16(ar);
    m_bRunningSortDone = ReadFlag16(ar);
    m_bSqlGrouped = ReadFlag16(ar);
    m_bReserved = ReadFlag16(ar);
}

// ---- CRqtSpecSelect: text -------------------------------------------------------------------

void CRqtSpecSelect::GenerateSql(CString& text) {
    const CString S = SqlText(IDS_SQL_CLAUSE_SEPARATOR);
    const BOOL bFlat = IsFlatSelect();
    const BOOL bCrosstab = m_pQuery != nullptr && m_pQuery->IsCrosstabQuery();
    CRqtSpecZelGroupBy* pLocal = GetLocalGroupBy();

    text += SqlText(IDS_SQL_SELECT);
    // A local grouping means the program groups the rows itself, so outside a crosstab DISTINCT is
    // enough for the database. In a crosstab the local grouping may be written as a clause further
    // down.
    if (m_bDistinct || (pLocal != nullptr && !bCrosstab)) text += SqlText(IDS_SQL_DISTINCT);

    // The grouping text is made before the select list, although it comes later in the statement,
    // because its content decides the CASE mode of the select list. The text is kept and appended
    // after WHERE.
    CString grouping;
    if (CRqtSpecGroupBy* pGroupBy = GetGroupBy()) {
        SetCaseRenderingMode(bFlat ? 0 : 1);
        grouping = TextOf(pGroupBy);
    }
    const BOOL bCaseGrouping = HasCaseGrouping(grouping);
    const BOOL bSubquery = ContainsOpaqueSubquery(GetDataFilter()) || ContainsOpaqueSubquery(GetSummaryFilter());

    // A select over derived tables uses mode 1. A flat one uses 2 when its grouping has CASE text
    // or a filter holds an opaque sub-query, and 0 otherwise.
    SetCaseRenderingMode(!bFlat ? 1 : (bCaseGrouping || bSubquery) ? 2 : 0);
    if (CRqtSpecProject* pProjection = GetProjection()) pProjection->GenerateSql(text);

    text += S;
    text += SqlText(IDS_SQL_FROM);
    if (CRqtSpecJoin* pFrom = GetFromList()) pFrom->GenerateFromList(text);
    text += S;

    // A nested select sets the mode for itself while the FROM list is
    // written, so it is set again here.
    SetCaseRenderingMode(!bFlat ? 1 : bCaseGrouping ? 2 : 0);
    // Plain joins have their conditions written here for the WHERE clause; outer joins have
    // already written theirs as ON in the FROM list.
    CString joinConditions;
    if (CRqtSpecJoin* pFrom = GetFromList()) {
        joinConditions.GetBuffer(kSqlTextReserve);
        joinConditions.ReleaseBuffer(0);
        pFrom->GenerateJoinConditions(joinConditions);
    }
    const CString dataFilter = TextOf(GetDataFilter());
    const CString summaryFilter = TextOf(GetSummaryFilter());

    BOOL bWhere = FALSE;
    // WHERE appears only when at least one of the three parts has text. With just a data filter
    // the result is WHERE followed by the filter in parentheses, with no AND.
    if (!joinConditions.IsEmpty() || !dataFilter.IsEmpty() || !summaryFilter.IsEmpty()) {
        bWhere = TRUE;
        text += SqlText(IDS_SQL_WHERE);
        BOOL bWritten = FALSE;
        if (!joinConditions.IsEmpty()) {
            text += joinConditions;
            bWritten = TRUE;
        }
        for (const CString* pPart : {&dataFilter, &summaryFilter}) {
            if (pPart->IsEmpty()) continue;
            // The join conditions arrive with their own parentheses, while each filter gets a pair
            // here, so that an OR inside a filter cannot bind across the AND.
            if (bWritten) {
                text += S;
                text += SqlText(IDS_SQL_WHERE_AND);
            }
            text += SqlText(IDS_SQL_OPEN_PAREN);
            text += *pPart;
            text += SqlText(IDS_SQL_CLOSE_PAREN);
            bWritten = TRUE;
        }
        text += S;
    }

    if (!grouping.IsEmpty()) {
        // Only a nested select without WHERE gets this extra separator in front of its grouping.
        if (!bWhere && !bFlat) text += S;
        text += grouping;
        // The local grouping is a fallback: it is written only for a crosstab whose SQL grouping
        // produced no text. SetOutput comes before its text is taken.
        text += S;
    } else if (pLocal != nullptr && bCrosstab && !pLocal->GetGroupingColumns().empty()) {
        pLocal->SetOutput(TRUE);
        const CString localGrouping = TextOf(pLocal);
        if (!localGrouping.IsEmpty()) {
            text += localGrouping;
            text += S;
        }
    }

    // The HAVING node supplies its whole clause, whereas for ORDER BY the keyword is added here
    // and the node gives only the list.
    const CString having = TextOf(GetHaving());
    if (!having.IsEmpty()) {
        text += having;
        text += S;
    }
    const CString orderBy = TextOf(GetOrderBy());
    if (!orderBy.IsEmpty()) {
        text += SqlText(IDS_SQL_ORDER_BY);
        text += orderBy;
        text += S;
    }
}

// ---- CRqtSpecSelect: the table interface ----------------------------------------------------

CDerivedColumn* CRqtSpecSelect::AddColumn(CExpr* pExpression, CExpr* pName, BOOL bForceNew, BOOL& rbReused) {
    CRqtSpecProject* pProjection = GetProjection();
    if (pProjection == nullptr) {
        rbReused = FALSE;
        return nullptr;
    }
    return pProjection->AddColumn(pExpression, pName, bForceNew, rbReused);
}

// One derived table anywhere in the FROM list, also on a side of an outer join, is enough.
// IsFlatSelect is the opposite, so a select without a FROM list is flat.
BOOL CRqtSpecSelect::ContainsDerivedTable() const {
    CRqtSpecJoin* pFrom = GetFromList();
    if (pFrom == nullptr) return FALSE;
    for (int i = 0; i < pFrom->GetChildCount(); ++i)
        if (CRqtSpecNode* pEntry = pFrom->GetChild(i); pEntry != nullptr && pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTable)) &&
                                                      static_cast<CRqtSpecTable*>(pEntry)->ContainsDerivedTable())
            return TRUE;
    return FALSE;
}

// Descends to the flat selects and collects those that group. FALSE means a nested select on the
// way projects an aggregate; entries added before that point stay in the list, so it should be
// used only after TRUE.
BOOL CRqtSpecSelect::CollectGroupingSelects(CObList& list) {
    if (IsFlatSelect()) {
        // AddHead puts the select found last at the front. A flat select that does not group is
        // left out but does not stop the search.
        if (GetGroupLevel() != 0x7FFF || m_bSqlGrouped) list.AddHead(this);
        return TRUE;
    }
    if (ProjectsAggregate()) return FALSE;
    CRqtSpecJoin* pFrom = GetFromList();
    for (int i = 0; pFrom != nullptr && i < pFrom->GetChildCount(); ++i)
        if (CRqtSpecNode* pEntry = pFrom->GetChild(i); pEntry != nullptr && pEntry->IsKindOf(RUNTIME_CLASS(CRqtSpecTable)) &&
                                                      !static_cast<CRqtSpecTable*>(pEntry)->CollectGroupingSelects(list))
            return FALSE;
    return TRUE;
}

// The owner is the select whose list defines the name. It is set even if the column found has no
// expression, in which case the return value is null.
CExpr* CRqtSpecSelect::ResolveColumn(const CExpr& nameColumn, CRqtSpecTable*& rpOwner) const {
    rpOwner = nullptr;
    CRqtSpecProject* pProjection = GetProjection();
    CDerivedColumn* pColumn = pProjection != nullptr ? pProjection->FindColumnByName(&nameColumn) : nullptr;
    if (pColumn == nullptr) return nullptr;
    rpOwner = const_cast<CRqtSpecSelect*>(this);
    return pColumn->GetExpression();
}

void CRqtSpecSelect::CollectAtomicTables(CObList& list) {
    if (CRqtSpecJoin* pFrom = GetFromList()) pFrom->CollectAtomicTables(list);
}

// Lists the direct entries as they stand, in FROM order; CollectAtomicTables goes down to the
// database tables instead.
void CRqtSpecSelect::CollectFromEntries(CObList& list) const {
    CRqtSpecJoin* pFrom = GetFromList();
    for (int i = 0; pFrom != nullptr && i < pFrom->GetChildCount(); ++i)
        if (CRqtSpecNode* pEntry = pFrom->GetChild(i)) list.AddTail(pEntry);
}

// Level 3 can refine level 2 if the lists agree, but equal levels never do. A select of detail
// rows has no list to compare and refines any level below 0x7FFF. A local grouping rules it out,
// even when level and lists fit.
BOOL CRqtSpecSelect::RefinesGrouping(const CRqtSpecSelect* pOther) const {
    if (pOther == nullptr || GetGroupLevel() <= pOther->GetGroupLevel()) return FALSE;
    CRqtSpecGroupBy* pMine = GetGroupBy();
    CRqtSpecGroupBy* pTheirs = pOther->GetGroupBy();
    if (pMine != nullptr && !ListsPrefixEquivalent(pMine, pTheirs)) return FALSE;
    return !HasLocalGroupBy();
}

// ---- opaque select and union ------------------------------------------------------------------

CRqtSpecOpaqueSelect::CRqtSpecOpaqueSelect() {
    // Reserves room for a long statement at once and leaves the text empty.
    m_text.GetBuffer(kSqlTextReserve);
    m_text.ReleaseBuffer(0);
}

void CRqtSpecOpaqueSelect::SetSql(const char* lpszText, BOOL bBraces) {
    m_text = lpszText;
    m_bBraces = bBraces ? TRUE : FALSE;
}

void CRqtSpecOpaqueSelect::Serialize(MFCArchive& ar) {
    CRqtSpecAbstractSelect::Serialize(ar);
    // Text first, then the flag; reading has to follow the same order.
    if (ar.IsStoring()) {
        ar.WriteString(m_text);
        WriteFlag16(ar, m_bBraces);
        return;
    }
    ar.ReadString(m_text);
    m_bBraces = ReadFlag16(ar);
}

// No clause separator is added and the text is not parsed, so the caller gets exactly what SetSql
// or the archive supplied.
void CRqtSpecOpaqueSelect::GenerateSql(CString& text) {
    if (m_bBraces) text += '{';
    text += m_text;
    if (m_bBraces) text += '}';
}

// Each side writes its complete statement, including its own closing separators, before the next
// separator is added.
void CRqtSpecUnion::GenerateSql(CString& text) {
    const CString S = SqlText(IDS_SQL_CLAUSE_SEPARATOR);
    if (GetChildCount() > 0 && GetChild(0) != nullptr) GetChild(0)->GenerateSql(text);
    text += S;
    text += SqlText(IDS_SQL_UNION);
    text += S;
    if (GetChildCount() > 1 && GetChild(1) != nullptr) GetChild(1)->GenerateSql(text);
    text += S;
}

BOOL ContainsOpaqueSubquery(const CRqtSpecNode* pNode) {
    if (pNode == nullptr) return FALSE;
    // The sub-query test comes before the composite test, so a match ends the search without a
    // look at its children. A node that is not composite has no children and ends its branch.
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprOpaqueSubquery))) return TRUE;
    if (!pNode->IsKindOf(RUNTIME_CLASS(CRqtSpecComposite))) return FALSE;
    const auto* pComposite = static_cast<const CRqtSpecComposite*>(pNode);
    for (int i = 0; i < pComposite->GetChildCount(); ++i)
        if (ContainsOpaqueSubquery(pComposite->GetChild(i))) return TRUE;
    return FALSE;
}
