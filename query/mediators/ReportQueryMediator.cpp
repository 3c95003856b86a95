#include "ReportQueryMediator.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "BuildGates.h"
#include "CollArrays.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "InternalLink.h"
#include "QueryErrorDisplay.h"
#include "QueryPromptRun.h"
#include "QueryReferenceScope.h"
#include "QueryRunStatistics.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "query/xtab/AtXtabQuery.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

IMPLEMENT_SERIAL(ReportQueryMediator, ZelObject, 0)

namespace {

IQueryCondition* AsCondition(CObject* pObject) { return dynamic_cast<IQueryCondition*>(pObject); }

// A condition's name: its column's expression name.
CString ConditionName(CObject* pObject) {
    IQueryCondition* pCondition = AsCondition(pObject);
    AtQCol* pColumn = pCondition != nullptr ? pCondition->GetConditionColumn() : nullptr;
    AtExpr* pExpr = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
    return pExpr != nullptr ? CString(pExpr->GetName()) : CString();
}

IQueryMediatorHost* HostOf(CObject* pObject) { return dynamic_cast<IQueryMediatorHost*>(pObject); }

// The hosts from pStart down, level by level.
template <class Visit>
void VisitHostsBelow(IQueryMediatorHost* pStart, Visit&& visit) {
    std::vector<IQueryMediatorHost*> level;
    if (pStart != nullptr) level.push_back(pStart);
    while (!level.empty()) {
        std::vector<IQueryMediatorHost*> next;
        for (IQueryMediatorHost* pHost : level) {
            visit(*pHost);
            pHost->GetChildHosts(next);
        }
        level.swap(next);
    }
}

void AddEntry(IQueryMediatorHost& host, QueryNameList& queries) {
    AtQuery* pQuery = host.GetOwnQueryMediator().GetBoundQuery();
    if (pQuery == nullptr) return;
    const CString name =
        host.IsReportFrame() ? CString(ZelGetString(IDS_REPORT_FRAME_QUERY_NAME)) : host.GetObjectName();
    queries.emplace_back(name, pQuery);
}

// Reads an object of the named class of another layer (the report object,
// a condition holder); while no class of that name is in the program any
// object is refused.
CObject* ReadObjectOfNamedKind(MFCArchive& ar, const char* lpszClassName, BOOL bOwned) {
    const CRuntimeClass* pKind = CRuntimeClass::FromName(lpszClassName);
    if (pKind == nullptr) {
        std::unique_ptr<CObject> pObject(ar.ReadOwnedObject(nullptr));
        if (pObject != nullptr) AfxThrowArchiveException(CArchiveException::badClass, nullptr);
        return nullptr;
    }
    return bOwned ? ar.ReadOwnedObject(pKind) : ar.ReadObjectOfKind(pKind);
}

}  // namespace

// ---- construction --------------------------------------------------------------------------------

ReportQueryMediator::ReportQueryMediator() = default;

ReportQueryMediator::ReportQueryMediator(CObject* pReportObject, int bOwnsQuery)
    : m_pReportObject(pReportObject), m_bOwnsQuery(bOwnsQuery != 0 ? 1 : 0) {
    // While the report object makes its own mediator it has none yet.
    if (IQueryMediatorHost* pHost = HostOf(pReportObject)) {
        ReportQueryMediator& own = pHost->GetOwnQueryMediator();
        if (&own != this) m_pQuery = own.m_pQuery;
    }
}

ReportQueryMediator::ReportQueryMediator(const ReportQueryMediator& other)
    : ZelObject(), m_pQuery(other.m_pQuery), m_pReportObject(other.m_pReportObject) {}

ReportQueryMediator& ReportQueryMediator::operator=(const ReportQueryMediator& other) {
    SetQuery(other.m_pQuery);
    m_pReportObject = other.m_pReportObject;
    m_bOwnsQuery = 0;
    return *this;
}

ReportQueryMediator::~ReportQueryMediator() {
    DeleteColumnCache();
    while (!m_conditions.IsEmpty()) delete m_conditions.RemoveHead();
    if (m_bOwnsQuery != 0) delete m_pQuery;
    m_pQuery = nullptr;
}

void ReportQueryMediator::DeleteColumnCache() {
    while (!m_columnCache.IsEmpty()) delete m_columnCache.RemoveHead();
}

IQueryMediatorHost* ReportQueryMediator::GetHost() const { return HostOf(m_pReportObject); }

int ReportQueryMediator::CreatePowerQuery(BOOL bFixedColumnList) {
    if (m_pQuery != nullptr) return 0;
    m_pQuery = new AtPowerQuery(bFixedColumnList);
    return 1;
}

int ReportQueryMediator::CreateXtabQuery(BOOL bFixedColumnList) {
    if (m_pQuery != nullptr) return 0;
    auto* pInner = new AtPowerQuery(bFixedColumnList);
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pInner->ConvertToClass(RUNTIME_CLASS(AtXtabQuery)));
    if (pCrosstab == nullptr) {
        delete pInner;
        return 0;
    }
    // The list query lives on as the crosstab's inner query.
    pCrosstab->AttachInnerQuery(pInner);
    m_pQuery = pCrosstab;
    return 1;
}

void ReportQueryMediator::DeleteQuery() {
    delete m_pQuery;
    m_pQuery = nullptr;
}

// ---- which query ----------------------------------------------------------------------------------

AtQuery* ReportQueryMediator::GetQuery() const {
    if (m_pQuery != nullptr) return m_pQuery;
    for (IQueryMediatorHost* pHost = GetHost(); pHost != nullptr; pHost = pHost->GetParentHost()) {
        if (AtQuery* pQuery = pHost->GetOwnQueryMediator().m_pQuery) return pQuery;
    }
    return nullptr;
}

AtQuery& ReportQueryMediator::Query() const {
    AtQuery* pQuery = GetQuery();
    // The forwarders are for mediators that resolve a query.
    if (pQuery == nullptr) AfxThrowInvalidArgException();
    return *pQuery;
}

AtQuery& ReportQueryMediator::Bound() const {
    if (m_pQuery == nullptr) AfxThrowInvalidArgException();
    return *m_pQuery;
}

AtPowerQuery* ReportQueryMediator::Power() const { return dynamic_cast<AtPowerQuery*>(&Query()); }

AtPowerQuery& ReportQueryMediator::PowerOrThrow() const {
    AtPowerQuery* pPower = Power();
    if (pPower == nullptr) AfxThrowInvalidArgException();
    return *pPower;
}

AtXtabQuery& ReportQueryMediator::Crosstab() const {
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(m_pQuery);
    if (pCrosstab == nullptr) AfxThrowInvalidArgException();
    return *pCrosstab;
}

BOOL ReportQueryMediator::IsPowerQuery() const { return dynamic_cast<AtPowerQuery*>(m_pQuery) != nullptr; }
BOOL ReportQueryMediator::IsTypeInQuery() const { return m_pQuery != nullptr && m_pQuery->IsTypeInQuery(); }
BOOL ReportQueryMediator::IsXtabQuery() const { return m_pQuery != nullptr && m_pQuery->IsXtabQuery(); }

BOOL ReportQueryMediator::NeedsRun() const {
    return m_pQuery != nullptr && (!m_pQuery->IsExecuted() || m_pQuery->IsRefreshNeeded());
}

CString ReportQueryMediator::GetName() const {
    IQueryMediatorHost* pHost = GetHost();
    return pHost != nullptr ? pHost->GetObjectName() : CString();
}

ReportQueryMediator ReportQueryMediator::GetInnerQueryMediator() const {
    auto* pPower = dynamic_cast<AtPowerQuery*>(&Bound());
    if (pPower == nullptr || !pPower->IsXtabQuery()) AfxThrowInvalidArgException();
    ReportQueryMediator inner;
    inner.SetQuery(pPower->GetInnerQuery());
    return inner;
}

// ---- data retrieval ---------------------------------------------------------------------------------

namespace {

// The query ran and nothing asked for its rows again since (a change of
// the query clears the executed mark, a refresh sets refresh-needed): the
// run would find nothing to do and answer that the rows can be fetched.
bool HoldsCurrentRows(const AtQuery& query) {
    return query.IsPrepared() && query.IsExecuted() && !query.IsRefreshNeeded() && !query.IsRestarting();
}

// The columns of the query (and its extra columns) as mediators.
QMedList ColumnMediatorsOf(const ReportQueryMediator& mediator) {
    QMedList columns;
    mediator.GetColumns(columns);
    mediator.GetExtraColumns(columns);
    return columns;
}

bool SameColumns(const QMedList& a, const QMedList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition(); pa != nullptr && pb != nullptr;) {
        const ReportQColMediator* pA = a.MediatorAt(pa);
        const ReportQColMediator* pB = b.MediatorAt(pb);
        a.GetNext(pa);
        b.GetNext(pb);
        if (pA->GetQCol() != pB->GetQCol()) return false;
    }
    return true;
}

// The report object whose own mediator holds the query: the outermost from
// the host up, where the layout that shows the query's columns begins.
IQueryMediatorHost* OwnerOf(const AtQuery& query, IQueryMediatorHost* pHost) {
    IQueryMediatorHost* pOwner = nullptr;
    for (IQueryMediatorHost* p = pHost; p != nullptr; p = p->GetParentHost())
        if (p->GetOwnQueryMediator().GetBoundQuery() == &query) pOwner = p;
    return pOwner;
}

}  // namespace

int ReportQueryMediator::EnsureQueryData() {
    AtQuery& query = Bound();
    // The user still looks at the errors of the last attempt.
    if (query.GetErrorWindow() != nullptr) return 0;
    // Held back while its view formats: the rows of its last run stand, and
    // a query without them is neither asked for prompts nor run.
    if (query.IsRunHeldBack()) return HoldsCurrentRows(query) ? 1 : 0;
    query.ClearResetMark();
    // Queries of a document made through automation check the prompt tokens
    // of their expressions against their prompt lists first (the query's
    // own document, whichever report is active).
    ZelLinkDocument* pDocument = query.GetReportDocument();
    if (pDocument != nullptr && pDocument->IsMadeThroughAutomation()) GetQueryPromptRun().SyncWithQuery(query);
    // Asking again while the rows of the run stand would find every prompt
    // answered and the references resolved; it only cost a walk of the
    // query's expressions on every page. (A typed-in query, or one with
    // errors to clear, still goes through the asking.)
    const bool bAsked = m_pPromptsAskedFor == &query && HoldsCurrentRows(query) && !query.IsTypeInQuery() &&
                        query.GetErrorList().IsEmpty();
    m_pPromptsAskedFor = nullptr;
    int nResult = 0;
    if (bAsked || query.AskPrompts(TRUE, FALSE, nullptr)) {
        // A nested frame whose parameters come from an enclosing query with
        // no rows has nothing to show.
        IQueryMediatorHost* pHost = GetHost();
        IQueryMediatorHost* pParent = pHost != nullptr ? pHost->GetParentHost() : nullptr;
        AtQuery* pEnclosing = nullptr;
        for (IQueryMediatorHost* p = pParent; p != nullptr && pEnclosing == nullptr; p = p->GetParentHost())
            pEnclosing = p->GetOwnQueryMediator().GetBoundQuery();
        if (pParent != nullptr && HasParameterPrompts() && pEnclosing != nullptr &&
            pEnclosing->GetFetchedRowCount() == 0) {
            query.ResetExecutionState();
        } else if (HoldsCurrentRows(query)) {
            // Every frame instance of every page asks again: a run that
            // already holds its rows is not run (nor audited) once more.
            nResult = 1;
        } else {
            nResult = Execute(FALSE, TRUE) ? 1 : 0;
        }
    }
    if (nResult == 1 && HoldsCurrentRows(query)) m_pPromptsAskedFor = &query;
    // A crosstab's reset mark is its inner query's; asking it settles that.
    if (query.IsXtabQuery()) (void)query.GetResetMark();
    return nResult;
}

int ReportQueryMediator::EnsureQueryRan() {
    AtQuery* pQuery = IsQuery(nullptr) ? GetBoundQuery() : nullptr;
    if (pQuery == nullptr) return 1;
    if (!pQuery->IsExecuted()) return EnsureQueryData();
    // A crosstab run by its query alone (not through a mediator) made its
    // columns anew while the layout kept showing those it replaced, whose
    // places in the fetched rows are another run's: the layout follows the
    // run's columns before any cell is read.
    if (pQuery->IsXtabQuery() && !FollowColumnsOfLastRun(*pQuery)) return -1;
    return 1;
}

namespace {

std::set<const AtQCol*> RetiredColumnsOf(AtQuery& query) {
    std::set<const AtQCol*> retired;
    for (POSITION pos = query.GetCopyOnlyObjects().GetHeadPosition(); pos != nullptr;)
        if (const auto* pColumn = dynamic_cast<const AtQCol*>(query.GetCopyOnlyObjects().GetNext(pos)))
            retired.insert(pColumn);
    return retired;
}

// The retired columns of the query that the layout from the owner down
// still shows.
std::vector<const AtQCol*> ShownRetiredColumns(AtQuery& query, IQueryMediatorHost& owner) {
    const std::set<const AtQCol*> retired = RetiredColumnsOf(query);
    std::vector<const AtQCol*> shown;
    if (retired.empty()) return shown;
    QMedList columns;
    owner.CollectColumnMediators(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const AtQCol* pColumn = columns.MediatorAt(pos)->GetQCol();
        columns.GetNext(pos);
        if (pColumn != nullptr && retired.count(pColumn) != 0 &&
            std::find(shown.begin(), shown.end(), pColumn) == shown.end())
            shown.push_back(pColumn);
    }
    return shown;
}

}  // namespace

BOOL ReportQueryMediator::FollowColumnsOfLastRun(AtQuery& query) const {
    IQueryMediatorHost* pOwner = OwnerOf(query, GetHost());
    if (pOwner == nullptr) return TRUE;
    const std::vector<const AtQCol*> stale = ShownRetiredColumns(query, *pOwner);
    if (stale.empty()) return TRUE;
    // The columns as they stood before the run: each column the run
    // replaced in the place of the one that took its identity, then those
    // the run dropped (their objects go, as after a run through the
    // mediator).
    const std::vector<AtQCol*> retired = [&] {
        std::vector<AtQCol*> columns;
        for (POSITION pos = query.GetCopyOnlyObjects().GetHeadPosition(); pos != nullptr;)
            if (auto* pColumn = dynamic_cast<AtQCol*>(query.GetCopyOnlyObjects().GetNext(pos))) columns.push_back(pColumn);
        return columns;
    }();
    std::set<const AtQCol*> taken;
    QMedList before;
    const QMedList now = ColumnMediatorsOf(*this);
    for (POSITION pos = now.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pNow = now.MediatorAt(pos);
        now.GetNext(pos);
        AtQCol* pOld = nullptr;
        for (AtQCol* pRetired : retired)
            if (taken.count(pRetired) == 0 && pNow->GetQCol() != nullptr && pRetired->GetObjectID() == pNow->GetQCol()->GetObjectID()) {
                pOld = pRetired;
                break;
            }
        if (pOld != nullptr) {
            taken.insert(pOld);
            before.AddQCol(pOld);
        } else {
            before.AddColumn(*pNow);
        }
    }
    for (AtQCol* pRetired : retired)
        if (taken.count(pRetired) == 0 && std::find(stale.begin(), stale.end(), pRetired) != stale.end())
            before.AddQCol(pRetired);
    pOwner->RebindLayoutColumns(pOwner->GetOwnQueryMediator(), before);
    return ShownRetiredColumns(query, *pOwner).empty() ? TRUE : FALSE;
}

void ReportQueryMediator::FollowRebuiltColumns(AtQuery& query, const QMedList& before) const {
    const QMedList after = ColumnMediatorsOf(*this);
    // A run without rows leaves no columns: the layout keeps its frames for
    // the next run that has some.
    if (after.IsEmpty() || SameColumns(before, after)) return;
    IQueryMediatorHost* pOwner = OwnerOf(query, GetHost());
    if (pOwner != nullptr) pOwner->RebindLayoutColumns(pOwner->GetOwnQueryMediator(), before);
}

// ---- rows -----------------------------------------------------------------------------------------

BOOL ReportQueryMediator::FetchFirstRow(DWORD& rdwRow) const { return Query().FetchFirstRow(rdwRow); }
BOOL ReportQueryMediator::FetchAllRows(DWORD& rdwLast) const { return Query().FetchAllRows(rdwLast); }
BOOL ReportQueryMediator::FetchNextRow(DWORD dwRow, DWORD& rdwNext, BOOL bShowRowCount) const {
    return Query().FetchNextRow(dwRow, rdwNext, bShowRowCount);
}
BOOL ReportQueryMediator::FetchRowsTo(DWORD n, DWORD* pdwCount) const { return Query().FetchRowsTo(n, pdwCount); }
BOOL ReportQueryMediator::GetPreviousRow(DWORD dwRow, DWORD& rdwPrevious) const {
    return Query().GetPreviousRow(dwRow, rdwPrevious);
}
DWORD ReportQueryMediator::GetFetchedRowCount() const { return Query().GetFetchedRowCount(); }
BOOL ReportQueryMediator::IsBreakAtLevel(int nLevel, DWORD dwRow) const { return Query().BreaksAtLevel(nLevel, dwRow); }
BOOL ReportQueryMediator::IsGroupBreakFor(const ReportQColMediator& column, DWORD dwRow) const {
    const AtQCol* pColumn = column.GetQCol();
    return Query().BreaksAtLevel(pColumn != nullptr ? pColumn->GetLevel() : 0, dwRow);
}
BOOL ReportQueryMediator::FindNextGroupBreak(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow,
                                             BOOL& rbCancelled) const {
    return Query().FindNextGroupBreak(column.GetQCol(), dwFrom, rdwRow, rbCancelled);
}
BOOL ReportQueryMediator::FindLastGroupBreak(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow,
                                             BOOL& rbCancelled) const {
    return Query().FindLastGroupBreak(column.GetQCol(), dwFrom, rdwRow, rbCancelled);
}
BOOL ReportQueryMediator::FindGroupEnd(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow,
                                       BOOL& rbCancelled) const {
    return Query().FindGroupEnd(column.GetQCol(), dwFrom, rdwRow, rbCancelled);
}
BOOL ReportQueryMediator::FindPreviousGroupBreak(const ReportQColMediator& column, DWORD dwFrom, DWORD& rdwRow,
                                                 BOOL& rbCancelled) const {
    return Query().FindPreviousGroupBreak(column.GetQCol(), dwFrom, rdwRow, rbCancelled);
}
BYTE ReportQueryMediator::GetGroupBreakLevel(DWORD dwRow) const { return Query().GetGroupBreakLevel(dwRow); }

// ---- columns --------------------------------------------------------------------------------------

void ReportQueryMediator::GetColumns(QMedList& list) const { list.AddColumns(MakeQMedList(Query().GetColumnList())); }

void ReportQueryMediator::GetExtraColumns(QMedList& list) const {
    list.AddColumns(MakeQMedList(Query().GetExtraColumns()));
}

void ReportQueryMediator::GetColumnAt(int nIndex, QMedList& list) const {
    if (AtQCol* pColumn = Query().GetColumnAt(nIndex + 1)) list.AddQCol(pColumn);
}

void ReportQueryMediator::GetColumnPointers(CObArray& pointers) {
    DeleteColumnCache();
    CObList& columns = Query().GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pMediator = new ReportQColMediator(static_cast<AtQCol*>(columns.GetNext(pos)));
        m_columnCache.AddTail(pMediator);
        pointers.Add(pMediator);
    }
}

BOOL ReportQueryMediator::FindColumnById(const ObjectID& id, ReportQColMediator& out) const {
    out.SetQCol(Query().FindColumnById(id));
    return out.IsBound();
}

void ReportQueryMediator::AddColumn(const ReportQColMediator& column, int nIndex, BOOL bExtra,
                                    BOOL bInvalidate) const {
    Query().AddColumn(column.GetQCol(), nIndex, bExtra, bInvalidate);
}

void ReportQueryMediator::RemoveColumn(const ReportQColMediator& column) const { Query().RemoveColumn(column.GetQCol()); }

int ReportQueryMediator::IndexOfColumn(const ReportQColMediator& column) const {
    return Query().GetColumnIndex(column.GetQCol());
}

void ReportQueryMediator::GroupColumn(const ReportQColMediator& column, int nLevel, BOOL bNormalize) const {
    Query().GroupColumn(column.GetQCol(), nLevel, bNormalize);
}

BOOL ReportQueryMediator::NormalizeGrouping() const { return Query().NormalizeGrouping(); }
void ReportQueryMediator::SetOptionFlag(BOOL bFlag) const { Query().SetOptionFlag(bFlag); }

BOOL ReportQueryMediator::CoversGroupColumns(const QMedList& list) const {
    AtQuery* pQuery = &Query();
    if (pQuery->IsXtabQuery()) {
        if (auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery); pPower != nullptr && pPower->GetInnerQuery() != nullptr)
            pQuery = pPower->GetInnerQuery();
    }
    std::vector<AtQCol*> levels;
    pQuery->GetGroupColumnsByLevel(levels);
    BOOL bGrouped = FALSE;
    for (AtQCol* pColumn : levels) bGrouped = bGrouped || pColumn != nullptr;
    if (!bGrouped || pQuery->IsDetailQuery()) return TRUE;
    CObList details;
    pQuery->GetDetailColumns(details);
    for (POSITION pos = details.GetHeadPosition(); pos != nullptr;) {
        ReportQColMediator probe(static_cast<AtQCol*>(details.GetNext(pos)));
        if (list.Find(probe) == nullptr) return FALSE;
    }
    return TRUE;
}

int ReportQueryMediator::GetMaxGroupLevel() const { return Query().GetMaxGroupLevel(); }
void ReportQueryMediator::TruncateGroupLevels(int nLevel) const { Bound().TruncateGroupLevels(nLevel); }

void ReportQueryMediator::GetGroupColumnsByLevel(QMedList& list) const {
    std::vector<AtQCol*> levels;
    Query().GetGroupColumnsByLevel(levels);
    for (AtQCol* pColumn : levels) list.AddQCol(pColumn);
}

void ReportQueryMediator::GetGroupedColumns(QMedList& list) const {
    CObList& columns = Query().GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pColumn->GetGroupingKind() == QColGrouping::Grouped) list.AddQCol(pColumn);
    }
}

BOOL ReportQueryMediator::FindGroupColumnAtLevel(const ReportQColMediator& column, ReportQColMediator& out) const {
    const AtQCol* pGiven = column.GetQCol();
    if (pGiven == nullptr || pGiven->GetSortOrder() == QColSort::Descending) return FALSE;
    CObList& columns = Bound().GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pColumn->GetGroupingKind() == QColGrouping::Grouped && pColumn->GetLevel() == pGiven->GetLevel()) {
            out.SetQCol(pColumn);
            return TRUE;
        }
    }
    return FALSE;
}

void ReportQueryMediator::PurgeRetiredColumns() const { Query().PurgeRetiredColumns(); }

void ReportQueryMediator::AddSummaryColumns(IQuerySummaryLayout& layout, const ReportQColMediator& column,
                                            const AtExprToken* pAggregate) const {
    PowerOrThrow().AddSummaryColumns(layout, column.GetQCol(), pAggregate);
}

void ReportQueryMediator::AddSummaryColumnsAtLevels(IQuerySummaryLayout& layout, const ReportQColMediator& column,
                                                    const AtExprToken* pAggregate, const QMedList& groupsByLevel,
                                                    BOOL bReportLevel) const {
    std::vector<AtQCol*> groups;
    for (POSITION pos = groupsByLevel.GetHeadPosition(); pos != nullptr;)
        groups.push_back(static_cast<ReportQColMediator*>(groupsByLevel.GetNext(pos))->GetQCol());
    PowerOrThrow().AddSummaryColumnsAtLevels(layout, column.GetQCol(), pAggregate, groups, bReportLevel);
}

BOOL ReportQueryMediator::HasSummaryOf(const ReportQColMediator& column) const {
    return PowerOrThrow().HasSummaryOf(column.GetQCol());
}

// ---- conditions -----------------------------------------------------------------------------------

CObject* ReportQueryMediator::FindConditionByName(const char* lpszName) const {
    for (POSITION pos = m_conditions.GetHeadPosition(); pos != nullptr;) {
        CObject* pCondition = m_conditions.GetNext(pos);
        if (ConditionName(pCondition) == lpszName) return pCondition;
    }
    return nullptr;
}

void ReportQueryMediator::AddCondition(CObject* pCondition) {
    if (pCondition != nullptr) m_conditions.AddTail(pCondition);
}

void ReportQueryMediator::MergeConditions(CObList& other) {
    for (POSITION pos = other.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        CObject* pCondition = other.GetNext(pos);
        if (FindConditionByName(ConditionName(pCondition)) != nullptr) continue;
        other.RemoveAt(here);
        m_conditions.AddTail(pCondition);
    }
}

void ReportQueryMediator::RemoveConditionsNamed(const char* lpszName) {
    std::vector<AtQCol*> columns;
    for (POSITION pos = m_conditions.GetHeadPosition(); pos != nullptr;) {
        const POSITION here = pos;
        CObject* pCondition = m_conditions.GetNext(pos);
        if (lpszName != nullptr && ConditionName(pCondition) != lpszName) continue;
        IQueryCondition* pHolder = AsCondition(pCondition);
        AtQCol* pColumn = pHolder != nullptr ? pHolder->GetConditionColumn() : nullptr;
        if (pColumn != nullptr && std::find(columns.begin(), columns.end(), pColumn) == columns.end())
            columns.push_back(pColumn);
        m_conditions.RemoveAt(here);
        delete pCondition;
    }
    AtQuery* pQuery = GetQuery();
    for (AtQCol* pColumn : columns) {
        if (pQuery != nullptr) pQuery->RemoveColumn(pColumn);
        delete pColumn;
    }
}

void ReportQueryMediator::RemoveAllConditions() { RemoveConditionsNamed(nullptr); }

void ReportQueryMediator::RemapConditions(const std::map<const ReportQColMediator*, ReportQColMediator*>& map) {
    for (POSITION pos = m_conditions.GetHeadPosition(); pos != nullptr;) {
        IQueryCondition* pCondition = AsCondition(m_conditions.GetNext(pos));
        if (pCondition == nullptr) continue;
        ReportQColMediator old(pCondition->GetConditionColumn());
        ReportQColMediator* pNew = nullptr;
        if (old.FindInMap(map, pNew) && pNew != nullptr) pCondition->SetConditionColumn(pNew->GetQCol());
    }
}

// ---- prompts --------------------------------------------------------------------------------------

BOOL ReportQueryMediator::AskPrompts(BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) const {
    return Query().AskPrompts(bOnlyMissing, bAsNested, lpszReportName);
}

BOOL ReportQueryMediator::HasParameterPrompts() const {
    AtQuery* pQuery = GetQuery();
    return pQuery != nullptr && GetQueryPromptRun().HasParameterPrompts(*pQuery);
}

BOOL ReportQueryMediator::HasCommonPrompts(const ReportQueryMediator& other) const {
    AtQuery* pQuery = GetQuery();
    AtQuery* pOther = other.GetQuery();
    if (pQuery == nullptr || pOther == nullptr || pQuery == pOther) return FALSE;
    return GetQueryPromptRun().SharesParameterPrompts(*pQuery, *pOther);
}

void ReportQueryMediator::PropagateRowToParameters(DWORD dwRow) const {
    if (m_pQuery == nullptr) return;
    // Asked for every row band and page: only the queries matter here, not
    // their display names, and where every host below is bound to this
    // query (a report frame and its list) no prompt can take a value.
    std::vector<AtQuery*> others;
    std::size_t nBound = 0;
    VisitHostsBelow(GetHost(), [&](IQueryMediatorHost& host) {
        AtQuery* pQuery = host.GetOwnQueryMediator().GetBoundQuery();
        if (pQuery == nullptr) return;
        ++nBound;
        if (pQuery != m_pQuery) others.push_back(pQuery);
    });
    if (nBound <= 1 || others.empty()) return;
    GetQueryPromptRun().PropagateRowToParameters(*m_pQuery, dwRow, others);
}

void ReportQueryMediator::SetPromptAnswers(CStringList* pAnswers, POSITION* pCursor) const {
    Bound().AttachPromptAnswers(pAnswers, pCursor);
}

IQueryPromptList& ReportQueryMediator::GetPromptHolders() const { return Query().GetPromptList(); }

// ---- crosstab editing -----------------------------------------------------------------------------

namespace {

ReportQueryMediator FreeStandingOver(AtQuery* pQuery) {
    ReportQueryMediator mediator;
    mediator.SetQuery(pQuery);
    return mediator;
}

// The columns of the mediators of a list, for the query operations that
// take columns.
class ColumnsOf {
public:
    explicit ColumnsOf(const QMedList& mediators) { CollectQCols(mediators, m_columns); }
    operator const CObList&() const { return m_columns; }

private:
    CObList m_columns;
};

}  // namespace

ReportQueryMediator ReportQueryMediator::RevertToInnerQuery() {
    AtQuery* pInner = AtXtabQuery::RevertToInnerQuery(&Crosstab());
    // The crosstab is gone; a pointer left to it would be deleted again by
    // an owning mediator.
    m_pQuery = pInner;
    return FreeStandingOver(pInner);
}

BOOL ReportQueryMediator::MakeCrosstab(const QMedList& rows, const QMedList& columnItems, CObList& cells,
                                       ReportQueryMediator* pMade) {
    const CrosstabMakeResult made =
        AtXtabQuery::MakeCrosstab(&Bound(), ColumnsOf(rows), ColumnsOf(columnItems), cells);
    // The made crosstab owns the list query it was made of, and a crosstab
    // made of a crosstab deletes its source: either way this mediator must
    // hold the new crosstab, or an owning one would delete a query twice.
    // When none was made, the bound query came back as it was.
    if (made.bMade) m_pQuery = made.pQuery;
    if (pMade != nullptr) *pMade = FreeStandingOver(m_pQuery);
    return made.bMade;
}

ReportQueryMediator ReportQueryMediator::UpdateCrosstab(const QMedList& rows, const QMedList& columnItems,
                                                        CObList& cells, BOOL bForce) const {
    return FreeStandingOver(
        AtXtabQuery::UpdateCrosstab(&Crosstab(), ColumnsOf(rows), ColumnsOf(columnItems), cells, bForce));
}

CObList& ReportQueryMediator::GetRowItems() const { return Crosstab().GetRowItems(); }
CObList& ReportQueryMediator::GetCellSpecs() const { return Crosstab().GetCellSpecs(); }

BOOL ReportQueryMediator::GetCellGroupColumns(const ReportQColMediator& column, BOOL& rbColumnOverall,
                                              CObArray& groups) const {
    return Crosstab().GetCellGroupColumns(column.GetQCol(), rbColumnOverall, groups);
}

AtExprToken* ReportQueryMediator::GetCellAggregate(const ReportQColMediator& column) const {
    return Crosstab().GetCellAggregate(column.GetQCol());
}

// ---- queries of the layout ------------------------------------------------------------------------

void ReportQueryMediator::CollectQueriesAbove(QueryNameList& queries) const {
    for (IQueryMediatorHost* pHost = GetHost(); pHost != nullptr; pHost = pHost->GetParentHost())
        AddEntry(*pHost, queries);
}

void ReportQueryMediator::CollectQueriesBelow(IQueryMediatorHost* pStart, QueryNameList& queries) {
    VisitHostsBelow(pStart, [&](IQueryMediatorHost& host) { AddEntry(host, queries); });
}

BOOL ReportQueryMediator::HasSeveralQueriesBelow(IQueryMediatorHost* pStart) {
    QueryNameList queries;
    CollectQueriesBelow(pStart, queries);
    return queries.size() > 1;
}

BOOL ReportQueryMediator::CollectQueryUsers() const {
    IQueryMediatorHost* pHost = GetHost();
    return pHost != nullptr && HasSeveralQueriesBelow(pHost->GetReportFrameHost());
}

// ---- forwarded query state ------------------------------------------------------------------------

ObjectID ReportQueryMediator::GetQueryId() const { return Bound().GetQueryId(); }
BOOL ReportQueryMediator::HasQueryId(const ObjectID& id) const { return m_pQuery != nullptr && m_pQuery->GetQueryId() == id; }
CTime ReportQueryMediator::GetCreationTime() const { return Bound().GetCreationTime(); }
BOOL ReportQueryMediator::GetSqlText(CString& text) const { return Bound().GetSqlText(text); }
BOOL ReportQueryMediator::GetSourceSqlText(CString& text) const { return Bound().GetSourceSqlText(text); }
BOOL ReportQueryMediator::GenerateSqlText(CString& text) const { return Bound().BuildSqlText(text); }
BOOL ReportQueryMediator::GenerateCheckedSqlText(CString& text) const {
    AtQuery& query = Bound();
    return query.GenerateSql(text, &query.GetErrorList());
}
BOOL ReportQueryMediator::Execute(BOOL bFirstRowOnly, BOOL bShowRowCount) const {
    AtQuery& query = Bound();
    // A crosstab's run makes its columns anew from the rows, each taking the
    // identity of the column it replaces: the layout, which still shows the
    // columns of before, follows them.
    const bool bCrosstab = query.IsXtabQuery() != FALSE;
    const QMedList before = bCrosstab ? ColumnMediatorsOf(*this) : QMedList();
    const BOOL bRan = query.Execute(bFirstRowOnly, bShowRowCount);
    if (bCrosstab && bRan) FollowRebuiltColumns(query, before);
    return bRan;
}
void ReportQueryMediator::ResetExecutionState() const { Bound().ResetExecutionState(); }
BOOL ReportQueryMediator::ReleaseResult() const { return Bound().CloseResult(); }
void ReportQueryMediator::EnterReportReferenceScope(AtQuery*& rpSaved) const {
    ::EnterReportReferenceScope(&Bound(), rpSaved);
}
void ReportQueryMediator::LeaveReportReferenceScope(AtQuery* pSaved) const {
    ::LeaveReportReferenceScope(&Bound(), pSaved);
}
BOOL ReportQueryMediator::ShowErrors() const { return ::ShowErrors(Bound()); }
void ReportQueryMediator::Invalidate(BOOL bRebuild) const { Bound().Invalidate(bRebuild); }
void ReportQueryMediator::InvalidateResults(BOOL bRebuild) const { Bound().InvalidateResults(bRebuild); }
void ReportQueryMediator::InvalidateForChange() const { Bound().InvalidateForChange(); }
void ReportQueryMediator::ClearResultsAndInvalidate() const { Bound().ClearResultsAndInvalidate(); }
void ReportQueryMediator::SetResultsValid(BOOL b) const { Bound().SetResultsValid(b); }
void ReportQueryMediator::SetPrepared(BOOL b) const { Bound().SetPrepared(b); }
BOOL ReportQueryMediator::GetRetrievalFlag() const {
    auto* pPower = dynamic_cast<AtPowerQuery*>(m_pQuery);
    return pPower == nullptr || pPower->GetPreferenceFlag();
}
void ReportQueryMediator::SetRetrievalFlag(BOOL bOn) const {
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(m_pQuery)) pPower->SetRetrievalFlag(bOn);
}
void ReportQueryMediator::SetRefreshNeeded() const { Bound().SetRefreshNeeded(); }
int ReportQueryMediator::GetDataSourceKind() const { return Query().GetDataSourceKind(); }
void ReportQueryMediator::SetDataSourceKind(int nSetting, BOOL bBind) const {
    Bound().SetDataSourceKind(nSetting, bBind);
}
BOOL ReportQueryMediator::ReadsFromSnapshot() const { return Query().UsesSnapshotSource(); }
CObject* ReportQueryMediator::GetSnapshotTable() const { return Query().GetSnapshotTable(); }
BOOL ReportQueryMediator::HasRemoteSnapshot() const { return Query().HasRemoteSnapshot(); }
BOOL ReportQueryMediator::HasSameSnapshot(const ReportQueryMediator& other) const {
    AtQuery* pOther = other.GetQuery();
    return pOther != nullptr && Query().HasSameSnapshot(*pOther);
}
void ReportQueryMediator::UpdateLocalSnapshot() const { Query().RefreshLocalSnapshots(); }
DWORD ReportQueryMediator::GetGovernorValue() const { return Query().GetIncrementalRetrievalSetting(); }
BOOL ReportQueryMediator::HasFetchBuffer() const { return Query().HasFetchBuffer(); }
BOOL ReportQueryMediator::HasLargeValues() const { return Query().HasLargeValues(); }
BOOL ReportQueryMediator::NeedsReopen() const { return Query().IsReopenAllowed(); }
BOOL ReportQueryMediator::GetResetMark() const { return Query().GetResetMark(); }
CObList& ReportQueryMediator::GetErrorList() const { return Bound().GetErrorList(); }
BOOL ReportQueryMediator::IsColumnListFixed() const { return Query().IsColumnListFixed(); }
void ReportQueryMediator::SetColumnListFixed(BOOL bFixed) const { Bound().SetColumnListFixed(bFixed); }
BOOL ReportQueryMediator::HasDescribedColumns() const { return Query().HasDescribedColumns(); }
AtExpr* ReportQueryMediator::GetDetailFilter() const { return Query().GetDetailFilter(); }
AtExpr* ReportQueryMediator::GetSummaryFilter() const { return Query().GetSummaryFilter(); }

void ReportQueryMediator::SetDetailFilter(AtExpr* pExpr, BOOL bForce) const {
    PowerOrThrow().SetDetailFilter(pExpr, bForce);
}

void ReportQueryMediator::SetSummaryFilter(AtExpr* pExpr, BOOL bForce) const {
    PowerOrThrow().SetSummaryFilter(pExpr, bForce);
}

BOOL ReportQueryMediator::IsDetailFilterDisabled() const { return Query().IsDetailFilterDisabled(); }
BOOL ReportQueryMediator::IsSummaryFilterDisabled() const { return Query().IsSummaryFilterDisabled(); }
BOOL ReportQueryMediator::DetailFilterAccepts() const { return Query().DetailFilterAccepts(); }
BOOL ReportQueryMediator::SummaryFilterAccepts() const { return Query().SummaryFilterAccepts(); }
BOOL ReportQueryMediator::HasDrillFilter() const { return Query().HasDrillFilter(); }

void ReportQueryMediator::ApplyDrillFilter(CObject* pDrillFilter) const {
    PowerOrThrow().ApplyDrillFilter(pDrillFilter);
}

CObject* ReportQueryMediator::GetDrillFilterOfData() const {
    AtQuery& query = Bound();
    if (query.IsXtabQuery()) {
        auto* pPower = dynamic_cast<AtPowerQuery*>(&query);
        AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr;
        if (pInner != nullptr) return pInner->GetDrillFilter();
    }
    return query.GetDrillFilter();
}

void ReportQueryMediator::AddFiltersFromValues(const QueryColumnValues& values, BOOL bCopyFlag,
                                               int nConditionKind) const {
    PowerOrThrow().AddFiltersFromValues(values, bCopyFlag, nConditionKind);
}

void ReportQueryMediator::BindExpressionToColumn(AtExpr* pExpr, CObList* pList, int nIndex, BOOL bOffset) const {
    PowerOrThrow().BindExpressionToColumn(pExpr, pList, nIndex, bOffset);
}

void ReportQueryMediator::SetExtraExpressions(CObList* pList) const {
    PowerOrThrow().SetExtraExpressions(pList);
}

const QueryRunStatistics& ReportQueryMediator::GetExecutionStatistics() const { return Query().GetRunRecord(0); }
const QueryRunStatistics& ReportQueryMediator::GetRowStatistics() const { return Query().GetRunRecord(1); }

void ReportQueryMediator::SetBatchedResult(const char* lpszTable, const char* lpszOverflowMap, int nOverflowTables,
                                           const char* lpszSql) const {
    Bound().SetBatchedResult(lpszTable, lpszOverflowMap, nOverflowTables, lpszSql);
}

void ReportQueryMediator::SetBatchedConnection(const char* lpszName, const char* lpszLocation, const char* lpszType,
                                               const char* lpszUser, const char* lpszPassword) const {
    Bound().SetBatchedConnection(lpszName, lpszLocation, lpszType, lpszUser, lpszPassword);
}

DWORD ReportQueryMediator::GetFeatureFlags() const { return IsXtabQuery() ? 4 : 0; }
BOOL ReportQueryMediator::CanEditAsSql() const { return !IsTypeInQuery(); }

void ReportQueryMediator::GetSortPositionRange(int& rnLowest, int& rnHighest) const {
    rnLowest = rnHighest = 0;
    CObList& columns = Query().GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pColumn->GetSortOrder() == QColSort::None) continue;
        const int n = pColumn->GetSortPosition();
        if (rnLowest == 0 || n < rnLowest) rnLowest = n;
        if (n > rnHighest) rnHighest = n;
    }
}

void ReportQueryMediator::UnsortAbove(int nPosition) const { Query().ClearSortsAbove(nPosition); }

// ---- stored form ----------------------------------------------------------------------------------

void ReportQueryMediator::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pQuery);
        ar.WriteObject(m_pReportObject);
        SerializeObList(ar, m_conditions, TRUE);
        return;
    }
    const BOOL bBeforeConditions = IsFileBuildOlderThan(ar, ZEL_BUILD_MEDIATOR_CONDITIONS);
    // Only the report object's own mediator owns the query it reads.
    CObject* pQuery =
        m_bOwnsQuery != 0 ? ar.ReadOwnedObject(RUNTIME_CLASS(AtQuery)) : ar.ReadObjectOfKind(RUNTIME_CLASS(AtQuery));
    if (m_bOwnsQuery != 0 && m_pQuery != nullptr && m_pQuery != pQuery) delete m_pQuery;
    m_pQuery = static_cast<AtQuery*>(pQuery);
    if (bBeforeConditions && IsFileBuildOlderThan(ar, ZEL_BUILD_MEDIATOR_REPORT_OBJECT))
        m_pReportObject = nullptr;
    else
        m_pReportObject = ReadObjectOfNamedKind(ar, kReportObjectClassName, FALSE);
    if (!bBeforeConditions) {
        CObList read;
        try {
            SerializeObList(ar, read, TRUE);
            for (POSITION pos = read.GetHeadPosition(); pos != nullptr;)
                if (AsCondition(read.GetNext(pos)) == nullptr)
                    AfxThrowArchiveException(CArchiveException::badClass, nullptr);
        } catch (CException&) {
            while (!read.IsEmpty()) delete read.RemoveHead();
            throw;
        }
        // A condition whose name is taken already is dropped.
        while (!read.IsEmpty()) {
            CObject* pCondition = read.RemoveHead();
            if (FindConditionByName(ConditionName(pCondition)) != nullptr)
                delete pCondition;
            else
                m_conditions.AddTail(pCondition);
        }
    }
    if (m_pQuery != nullptr && IsFileBuildOlderThan(ar, ZEL_BUILD_MEDIATOR_PROMPT_LIST))
        GetQueryPromptRun().AddDataSetPromptsOfExpressions(*m_pQuery);
}
