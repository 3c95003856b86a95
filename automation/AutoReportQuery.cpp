// The report document's members that build its query: columns, their
// definitions, grouping, association and sort, the filters and the
// distinct switch, the query's SQL and its collections of query items and
// selected frames.
//
// A client's expression is never taken over: the query receives a copy, so
// the client's object (perhaps a catalog item's value or a link's
// condition) stays its owner's.
#include <memory>

#include "AppAuto.h"
#include "AutoErrors.h"
#include "AutoExpression.h"
#include "AutoQueryItems.h"
#include "AutoReport.h"
#include "AutoVariant.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "expr/AtExpr.h"
#include "query/AtPowerQuery.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

namespace {

// Expression kinds of a query column's definition and of the filters.
constexpr int kColumnDefinitionKind = 5;
constexpr int kDetailFilterKind = 2;
constexpr int kSummaryFilterKind = 3;

// A copy of the expression of an automation expression argument (its
// working copy while it is being edited); null when the argument is none.
std::unique_ptr<AtExpr> CopyExpressionArgument(const VARIANT& argument) {
    IDispatch* pDispatch = nullptr;
    VariantGetDispatch(CopyArgumentShallow(argument), pDispatch);
    auto* pAuto = dynamic_cast<AutoExpression*>(CDispatchTarget::FromIDispatch(pDispatch));
    if (pAuto == nullptr || pAuto->GetExpression() == nullptr) return nullptr;
    const AtExpr* pSource = pAuto->HasWorkingCopy() ? pAuto->GetWorkingCopy() : pAuto->GetExpression();
    return std::make_unique<AtExpr>(*pSource);
}

// Whether an expression that does not check is used all the same. Without
// a user to ask the answer is Cancel: an automated run never waits on a
// box. Cancel raises nCancelled; No answers FALSE.
BOOL AcceptInvalidExpression(UINT nQuestion, const char* lpszInsert, UINT nCancelled) {
    int nAnswer = IDCANCEL;
    CAppAuto* pApp = GetAppAuto();
    if (pApp != nullptr && pApp->Host().Session().IsInteractive())
        nAnswer = ZelMessageBoxById(nQuestion, MB_YESNOCANCEL | MB_ICONEXCLAMATION, lpszInsert);
    if (nAnswer == IDCANCEL) ThrowAutomationError(AUTO_ERROR_ARGUMENT, ZelGetString(nCancelled));
    return nAnswer == IDYES;
}

// The collection members are refused while the program is busy and
// change no call level.
void EnterCollectionCall() {
    if (CAppAuto* pApp = GetAppAuto()) pApp->EnterCall(FALSE, FALSE);
}

}  // namespace

AtQuery& AutoReportDocument::Query() const {
    AtQuery* pQuery = Document().GetQuery();
    if (pQuery == nullptr) ThrowAutomationError(IDS_AUTO_REPORT_HAS_NO_QUERY);
    return *pQuery;
}

void AutoReportDocument::ZqAddQueryColumn(DispatchCall& call) {
    AutomationMemberScope scope;
    CString name;
    if (!GetStringArgument(&call.Arg(0), &name, 1, TRUE) || name.IsEmpty()) ThrowAutomationArgumentError(1);
    short nType = 0;
    if (!GetShortArgument(&call.Arg(1), &nType, 2, TRUE) || nType < 2 || nType > 8) ThrowAutomationArgumentError(2);
    Query();
    auto* pExpr = new AtExpr(kColumnDefinitionKind);
    pExpr->SetDataType(nType);
    auto* pColumn = new AtQCol(pExpr);
    pColumn->SetName(name);
    Document().GetQueryFrame()->AddColumn(ReportQColMediator(pColumn), -1, FALSE, TRUE);
}

void AutoReportDocument::ZqDefineQueryColumn(DispatchCall& call) {
    AutomationMemberScope scope;
    AtQCol* pColumn = GetQueryColumnArgument(&Query(), &call.Arg(0), 1, FALSE);
    std::unique_ptr<AtExpr> pExpr = CopyExpressionArgument(call.Arg(1));
    if (pExpr == nullptr) ThrowAutomationArgumentError(2);
    const CString name = pColumn->GetName();
    pExpr->SetKind(kColumnDefinitionKind);
    if (!pExpr->Parse() &&
        !AcceptInvalidExpression(IDS_AUTO_ASK_COLUMN_INVALID, name, IDS_AUTO_COLUMN_DEFINITION_CANCELLED))
        return;
    const BOOL bAggregate = pExpr->ContainsAggregate();
    pColumn->SetExpression(pExpr.release(), TRUE);
    pColumn->SetName(name);
    if (bAggregate && pColumn->GetEffectiveLevelMode() == QColGrouping::Detail)
        pColumn->SetLevelMode(QColGrouping::Detail, 0, FALSE);
}

void AutoReportDocument::ZqGroupQueryColumn(DispatchCall& call) {
    AutomationMemberScope scope;
    AtQuery& query = Query();
    AtQCol* pColumn = GetQueryColumnArgument(&query, &call.Arg(0), 1, FALSE);
    if (pColumn->GetEffectiveLevelMode() == QColGrouping::Grouped) return;
    query.GroupColumn(pColumn, 0, FALSE);
    query.Invalidate(TRUE);
}

void AutoReportDocument::ZqAssociateQueryColumn(DispatchCall& call) {
    AutomationMemberScope scope;
    AtQuery& query = Query();
    AtQCol* pColumn = GetQueryColumnArgument(&query, &call.Arg(0), 1, FALSE);
    int nLevel = 0;
    if (AtQCol* pGroup = GetQueryColumnArgument(&query, &call.Arg(1), 2, TRUE)) {
        if (pGroup->GetEffectiveLevelMode() != QColGrouping::Grouped) ThrowAutomationArgumentError(2);
        nLevel = pGroup->GetLevel();
    }
    query.AssociateColumn(pColumn, nLevel);
    query.Invalidate(TRUE);
}

void AutoReportDocument::ZqSortQueryColumn(DispatchCall& call) {
    AutomationMemberScope scope;
    AtQuery& query = Query();
    AtQCol* pColumn = GetQueryColumnArgument(&query, &call.Arg(0), 1, FALSE);
    BOOL bAscending = TRUE;
    GetBoolArgument(&call.Arg(1), &bAscending, 2, TRUE);
    // After every sorted column, this one's own position included.
    pColumn->SetSort(bAscending ? QColSort::Ascending : QColSort::Descending, query.GetMaxSortPosition() + 1);
    query.Invalidate(TRUE);
}

void AutoReportDocument::DefineFilter(DispatchCall& call, BOOL bSummary) {
    AutomationMemberScope scope;
    std::unique_ptr<AtExpr> pExpr = CopyExpressionArgument(call.Arg(0));
    if (pExpr == nullptr) ThrowAutomationArgumentError(1);
    auto* pQuery = dynamic_cast<AtPowerQuery*>(&Query());
    if (pQuery == nullptr) ThrowAutomationError(IDS_AUTO_REPORT_HAS_NO_QUERY);
    pExpr->SetKind(bSummary ? kSummaryFilterKind : kDetailFilterKind);
    if (!pExpr->Parse() &&
        !AcceptInvalidExpression(bSummary ? IDS_AUTO_ASK_SUMMARY_FILTER_INVALID : IDS_AUTO_ASK_DETAIL_FILTER_INVALID,
                                 nullptr, bSummary ? IDS_AUTO_SUMMARY_FILTER_CANCELLED : IDS_AUTO_DETAIL_FILTER_CANCELLED))
        return;
    if (bSummary)
        pQuery->SetSummaryFilter(pExpr.release(), FALSE);
    else
        pQuery->SetDetailFilter(pExpr.release(), FALSE);
}

void AutoReportDocument::ZqDefineDetailFilter(DispatchCall& call) { DefineFilter(call, FALSE); }

void AutoReportDocument::ZqDefineSummaryFilter(DispatchCall& call) { DefineFilter(call, TRUE); }

void AutoReportDocument::ZqSetDistinct(DispatchCall& call) {
    AutomationMemberScope scope;
    BOOL bDistinct = FALSE;
    if (!GetBoolArgument(&call.Arg(0), &bDistinct, 1, TRUE)) ThrowAutomationArgumentError(1);
    Query().SetDistinct(bDistinct);
}

void AutoReportDocument::ZqValidateQuery(DispatchCall& call) {
    AutomationMemberScope scope;
    // Automatic associations go; those a user chose stay.
    Query().NormalizeGrouping();
    call.result = VARIANT::Bool(TRUE);
}

void AutoReportDocument::GetSql(DispatchCall& call) {
    AutomationMemberScope scope;
    CString text;
    if (ReportQueryMediator* pFrame = Document().GetQueryFrame()) pFrame->GetSqlText(text);
    call.result = VARIANT::Bstr(text);
}

void AutoReportDocument::GetInternalSql(DispatchCall& call) {
    AutomationMemberScope scope;
    CString text;
    if (ReportQueryMediator* pFrame = Document().GetQueryFrame()) pFrame->GetSourceSqlText(text);
    call.result = VARIANT::Bstr(text);
}

void AutoReportDocument::GetQueryItems(DispatchCall& call) {
    EnterCollectionCall();
    Query();
    call.result = VARIANT::Dispatch(MakeQueryItemCollection(*this), FALSE);
}

void AutoReportDocument::GetSelectedFrames(DispatchCall& call) {
    EnterCollectionCall();
    call.result = VARIANT::Dispatch(MakeSelectedFrameCollection(*this, FALSE), FALSE);
}

void AutoReportDocument::GetAllSelectedFrames(DispatchCall& call) {
    EnterCollectionCall();
    call.result = VARIANT::Dispatch(MakeSelectedFrameCollection(*this, TRUE), FALSE);
}

// The dialog is the program's (a program without windows shows none); the
// member answers FALSE whatever the dialog ended with.
void AutoReportDocument::QueryDialog(DispatchCall& call) {
    AutomationMemberScope scope;
    CZelDoc& document = Document();
    CAppAuto* pApp = GetAppAuto();
    if (pApp != nullptr && document.GetQueryFrame() != nullptr) pApp->Host().EditQueryInDialog(document);
    call.result = VARIANT::Bool(FALSE);
}
