#include "QueryEditModel.h"

#include <cstdlib>
#include <stdexcept>

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtQRef.h"
#include "AtQueryBuilder.h"
#include "Column.h"
#include "ColumnMap.h"
#include "ExprTokenIds.h"
#include "GroupingModel.h"
#include "ListMetaQuery.h"
#include "MetaQueryBuilder.h"

namespace querydlg {

namespace {

// Query column data type of numbers.
constexpr int kNumberType = 2;

int TokenOf(Comparison comparison) {
    switch (comparison) {
        case Comparison::Equal: return TokId::Equal;
        case Comparison::NotEqual: return TokId::NotEqual;
        case Comparison::Less: return TokId::LessThan;
        case Comparison::LessEqual: return TokId::LessEqual;
        case Comparison::Greater: return TokId::GreaterThan;
        case Comparison::GreaterEqual: return TokId::GreaterEqual;
    }
    return TokId::Equal;
}

bool ReadsAsNumber(const std::string& text) {
    if (text.empty()) return false;
    char* pEnd = nullptr;
    std::strtod(text.c_str(), &pEnd);
    return pEnd != nullptr && *pEnd == '\0';
}

AtExprToken* ColumnToken(const Column& column) {
    return CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
}

}  // namespace

QueryEditModel::QueryEditModel(AtPowerQuery& query, IGovernedDocument* pDocument) : m_query(query) {
    MetaQueryBuildRequest request;
    request.pQuery = &query;
    request.pDocument = pDocument;
    ::MetaQuery* pBuilt = MetaQueryBuilder::Instance().BuildMetaQuery(request);
    m_pMetaQuery.reset(dynamic_cast<ListMetaQuery*>(pBuilt));
    if (!m_pMetaQuery) {
        delete pBuilt;
        throw std::runtime_error("the query is no list query");
    }
}

QueryEditModel::~QueryEditModel() {
    // The working query a page built belongs to the edit, never to the
    // report.
    delete GetWorkingCopy();
    m_pMetaQuery.reset();
    ColumnMap::Instance().Reset();
    AddedQueryColumns::Instance().RemoveAll();
    DiscardedQueryColumns::Instance().DeleteAll();
}

bool QueryEditModel::IsModified() const { return m_pMetaQuery->IsModified() != FALSE; }

std::vector<ColumnEntry> QueryEditModel::Columns() const {
    std::vector<LONG> ids;
    m_pMetaQuery->GetColumnIds(ids);
    std::vector<ColumnEntry> entries;
    for (LONG nId : ids) {
        ColumnEntry entry;
        entry.nId = nId;
        entry.name = std::string(m_pMetaQuery->GetColumn(nId).GetName());
        entry.bGrouped = m_pMetaQuery->IsGroupingLevel(nId) != FALSE;
        entry.nSortDirection = m_pMetaQuery->GetSortList().GetDirection(nId);
        entries.push_back(entry);
    }
    return entries;
}

LONG QueryEditModel::AddCatalogColumn(AtExpr& item, LONG nBeforeId) {
    auto* pExpr = new AtExpr(new AtQCatRef(&item), nullptr, item.GetName(), 0);
    pExpr->Parse();
    Column column(pExpr, "", FALSE);
    m_pMetaQuery->InsertColumn(column, nBeforeId);
    m_pMetaQuery->SetModified(TRUE);
    return column.GetId();
}

bool QueryEditModel::RemoveColumn(LONG nId) {
    if (!m_pMetaQuery->HasColumn(nId)) return false;
    m_pMetaQuery->DeleteColumn(nId);
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

bool QueryEditModel::SetGrouped(LONG nId, bool bGrouped) {
    if (!m_pMetaQuery->HasColumn(nId)) return false;
    const BOOL bDone = bGrouped ? m_pMetaQuery->GroupColumn(nId) : m_pMetaQuery->UngroupColumn(nId);
    if (bDone) m_pMetaQuery->SetModified(TRUE);
    return bDone != FALSE;
}

bool QueryEditModel::SetDetailFilter(LONG nId, Comparison comparison, const std::string& value) {
    if (!m_pMetaQuery->HasColumn(nId)) return false;
    const Column column = m_pMetaQuery->GetColumn(nId);
    const AtExpr* pColumnExpr = column.GetExpression();
    const bool bNumber = pColumnExpr != nullptr && pColumnExpr->GetDataType() == kNumberType && ReadsAsNumber(value);
    auto* pFilter = new AtExpr(AtExpr::KindFilter);
    pFilter->AddToken(ColumnToken(column));
    pFilter->AddToken(CreateExprToken(TokenOf(comparison)));
    if (bNumber)
        pFilter->AddToken(new AtExprNumberConstant(value.c_str()));
    else
        pFilter->AddToken(new AtExprStringConstant(value.c_str()));
    pFilter->Parse();
    m_pMetaQuery->GetFilterSet().SetFilter(FilterKind::Detail, pFilter);
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

void QueryEditModel::ClearDetailFilter() {
    if (!HasDetailFilter()) return;
    m_pMetaQuery->GetFilterSet().SetFilter(FilterKind::Detail, nullptr);
    m_pMetaQuery->SetModified(TRUE);
}

bool QueryEditModel::HasDetailFilter() const {
    return m_pMetaQuery->GetFilterSet().GetFilter(FilterKind::Detail) != nullptr;
}

bool QueryEditModel::SetSortDirection(LONG nId, int nDirection) {
    if (!m_pMetaQuery->HasColumn(nId) || nDirection < 0 || nDirection > 2) return false;
    m_pMetaQuery->GetSortList().SetDirection(nId, nDirection);
    m_pMetaQuery->SetModified(TRUE);
    return true;
}

bool QueryEditModel::GeneratedSql(std::string& sql) {
    // The copy stays the meta-query's: the column map pairs the meta-query's
    // columns with the copy's columns from now on.
    auto* pList = dynamic_cast<AtPowerQuery*>(AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery));
    if (pList == nullptr) {
        sql = "the query could not be built";
        return false;
    }
    CString text;
    CObList errors;
    const BOOL bOk = pList->GenerateSql(text, &errors);
    while (!errors.IsEmpty()) delete errors.RemoveHead();
    sql = std::string(text);
    return bOk != FALSE;
}

QueryEditModel::Applied QueryEditModel::Apply() {
    if (GetWorkingCopy() != nullptr) {
        AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery);
        m_pMetaQuery->SetModified(FALSE);
        return Applied::IntoWorkingCopy;
    }
    if (!IsModified()) return Applied::Nothing;
    AtQueryBuilder::Instance().ApplyMetaQuery(&m_query, *m_pMetaQuery, ColumnMap::Instance());
    m_pMetaQuery->SetModified(FALSE);
    return Applied::IntoQuery;
}

AtQuery* QueryEditModel::GetWorkingCopy() const {
    AtQuery* pCopy = m_pMetaQuery->GetReplacementQuery();
    return pCopy != &m_query ? pCopy : nullptr;
}

std::unique_ptr<AtQuery> QueryEditModel::TakeWorkingCopy() {
    std::unique_ptr<AtQuery> pCopy(GetWorkingCopy());
    m_pMetaQuery->SetReplacementQuery(nullptr);
    return pCopy;
}

}  // namespace querydlg
