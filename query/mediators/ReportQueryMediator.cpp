#include "ReportQueryMediator.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "BuildGates.h"
#include "CollArrays.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "QueryPromptRun.h"
#include "QueryRunStatistics.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(ReportQueryMediator, ZelObject, 0)

namespace {

// Builds of the report file that changed the mediator's stored form.
constexpr WORD kBuildReportObject = 15883;
constexpr WORD kBuildConditions = 15891;
constexpr WORD kBuildPromptList = 15898;

IQueryCondition* AsCondition(CObject* pObject) { return dynamic_cast<IQueryCondition*>(pObject); }

// A condition's name: its column's expression name.
CString ConditionName(CObject* pObject) {
    IQueryCondition* pCondition = AsCondition(pObject);
    AtQCol* pColumn = pCondition != nullptr ? pCondition->GetConditionColumn() : nullptr;
    AtExpr* pExpr = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
    return pExpr != nullptr ? CString(pExpr->GetName()) : CString();
}

IQueryMediatorHost* HostOf(CObject* pObject) { return dynamic_cast<IQueryMediatorHost*>(pObject); }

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
    m_pQuery = other.m_pQuery;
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

// ---- queries of the layout ------------------------------------------------------------------------

void ReportQueryMediator::CollectQueriesAbove(QueryNameList& queries) const {
    for (IQueryMediatorHost* pHost = GetHost(); pHost != nullptr; pHost = pHost->GetParentHost())
        AddEntry(*pHost, queries);
}

void ReportQueryMediator::CollectQueriesBelow(IQueryMediatorHost* pStart, QueryNameList& queries) {
    std::vector<IQueryMediatorHost*> level;
    if (pStart != nullptr) level.push_back(pStart);
    while (!level.empty()) {
        std::vector<IQueryMediatorHost*> next;
        for (IQueryMediatorHost* pHost : level) {
            AddEntry(*pHost, queries);
            pHost->GetChildHosts(next);
        }
        level.swap(next);
    }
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
void ReportQueryMediator::Invalidate(BOOL bRebuild) const { Bound().Invalidate(bRebuild); }
void ReportQueryMediator::InvalidateResults(BOOL bRebuild) const { Bound().InvalidateResults(bRebuild); }
void ReportQueryMediator::InvalidateForChange() const { Bound().InvalidateForChange(); }
void ReportQueryMediator::ClearResultsAndInvalidate() const { Bound().ClearResultsAndInvalidate(); }
void ReportQueryMediator::SetResultsValid(BOOL b) const { Bound().SetResultsValid(b); }
void ReportQueryMediator::SetPrepared(BOOL b) const { Bound().SetPrepared(b); }
void ReportQueryMediator::SetRefreshNeeded() const { Bound().SetRefreshNeeded(); }
int ReportQueryMediator::GetDataSourceKind() const { return Query().GetDataSourceKind(); }
BOOL ReportQueryMediator::ReadsFromSnapshot() const { return Query().UsesSnapshotSource(); }
CObject* ReportQueryMediator::GetSnapshotTable() const { return Query().GetSnapshotTable(); }
BOOL ReportQueryMediator::HasRemoteSnapshot() const { return Query().HasRemoteSnapshot(); }
BOOL ReportQueryMediator::HasSameSnapshot(const ReportQueryMediator& other) const {
    AtQuery* pOther = other.GetQuery();
    return pOther != nullptr && Query().HasSameSnapshot(*pOther);
}
BOOL ReportQueryMediator::GetResetMark() const { return Query().GetResetMark(); }
CObList& ReportQueryMediator::GetErrorList() const { return Bound().GetErrorList(); }
BOOL ReportQueryMediator::IsColumnListFixed() const { return Query().IsColumnListFixed(); }
void ReportQueryMediator::SetColumnListFixed(BOOL bFixed) const { Bound().SetColumnListFixed(bFixed); }
BOOL ReportQueryMediator::HasDescribedColumns() const { return Query().HasDescribedColumns(); }
AtExpr* ReportQueryMediator::GetDetailFilter() const { return Query().GetDetailFilter(); }
AtExpr* ReportQueryMediator::GetSummaryFilter() const { return Query().GetSummaryFilter(); }

void ReportQueryMediator::SetDetailFilter(AtExpr* pExpr, BOOL bForce) const {
    AtPowerQuery* pPower = Power();
    if (pPower == nullptr) AfxThrowInvalidArgException();
    pPower->SetDetailFilter(pExpr, bForce);
}

void ReportQueryMediator::SetSummaryFilter(AtExpr* pExpr, BOOL bForce) const {
    AtPowerQuery* pPower = Power();
    if (pPower == nullptr) AfxThrowInvalidArgException();
    pPower->SetSummaryFilter(pExpr, bForce);
}

BOOL ReportQueryMediator::IsDetailFilterDisabled() const { return Query().IsDetailFilterDisabled(); }
BOOL ReportQueryMediator::IsSummaryFilterDisabled() const { return Query().IsSummaryFilterDisabled(); }
BOOL ReportQueryMediator::DetailFilterAccepts() const { return Query().DetailFilterAccepts(); }
BOOL ReportQueryMediator::SummaryFilterAccepts() const { return Query().SummaryFilterAccepts(); }
BOOL ReportQueryMediator::HasDrillFilter() const { return Query().HasDrillFilter(); }

void ReportQueryMediator::ApplyDrillFilter(CObject* pDrillFilter) const {
    AtPowerQuery* pPower = Power();
    if (pPower == nullptr) AfxThrowInvalidArgException();
    pPower->ApplyDrillFilter(pDrillFilter);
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

void ReportQueryMediator::BindExpressionToColumn(AtExpr* pExpr, CObList* pList, int nIndex, BOOL bOffset) const {
    AtPowerQuery* pPower = Power();
    if (pPower == nullptr) AfxThrowInvalidArgException();
    pPower->BindExpressionToColumn(pExpr, pList, nIndex, bOffset);
}

void ReportQueryMediator::SetExtraExpressions(CObList* pList) const {
    AtPowerQuery* pPower = Power();
    if (pPower == nullptr) AfxThrowInvalidArgException();
    pPower->SetExtraExpressions(pList);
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
    const BOOL bBeforeConditions = IsFileBuildOlderThan(kBuildConditions);
    // Only the report object's own mediator owns the query it reads.
    CObject* pQuery =
        m_bOwnsQuery != 0 ? ar.ReadOwnedObject(RUNTIME_CLASS(AtQuery)) : ar.ReadObjectOfKind(RUNTIME_CLASS(AtQuery));
    if (m_bOwnsQuery != 0 && m_pQuery != nullptr && m_pQuery != pQuery) delete m_pQuery;
    m_pQuery = static_cast<AtQuery*>(pQuery);
    if (bBeforeConditions && IsFileBuildOlderThan(kBuildReportObject))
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
    if (m_pQuery != nullptr && IsFileBuildOlderThan(kBuildPromptList))
        GetQueryPromptRun().AddDataSetPromptsOfExpressions(*m_pQuery);
}
