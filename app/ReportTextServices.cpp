#include "ReportTextServices.h"

#include "ReportDocument.h"
#include "AtExpr.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "data/sql/SqlEnvironment.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/TextSystemValues.h"
#include "prompts/drill/DrillFilter.h"
#include "query/AtPowerQuery.h"
#include "query/mediators/ReportQueryMediator.h"

#include <cstdint>

namespace {

// The document that holds the frame's report, null when none does.
CZelDoc* DocumentOf(AtTextFr& frame) { return CZelDoc::FindByReport(frame.GetReportFrame()); }

// The query that holds the report's data: the document's query frame, else
// (a report no document holds) the report frame's own.
AtQuery* ReportQueryOf(AtTextFr& frame) {
    if (CZelDoc* pDoc = DocumentOf(frame)) return pDoc->GetQuery();
    AtRepObj* pReport = frame.GetReportFrame();
    ReportQueryMediator* pMediator = pReport != nullptr ? pReport->FindQueryMediator() : nullptr;
    return pMediator != nullptr ? pMediator->GetQuery() : nullptr;
}

// The list or grouped query whose filters the report shows: the query
// itself, or a crosstab's inner query; null for a typed-in SQL query.
AtPowerQuery* FilteredQueryOf(AtTextFr& frame) {
    auto* pPower = dynamic_cast<AtPowerQuery*>(ReportQueryOf(frame));
    if (pPower != nullptr && pPower->IsXtabQuery()) return dynamic_cast<AtPowerQuery*>(pPower->GetInnerQuery());
    return pPower;
}

// An expression's text as the report shows it (names, not identifiers).
CString ExpressionText(const AtExpr& expression) {
    CString text;
    expression.BuildText(text, reinterpret_cast<const void*>(std::uintptr_t{1}));
    return text;
}

}  // namespace

BOOL ReportTextFrameServices::GetCatalogValue(UINT nKind, CString& out) {
    CatFile* pCatalog = GetApplicationCatFile();
    if (pCatalog == nullptr) return FALSE;
    switch (nKind) {
    case IDS_SYS_CATALOG_PATH:
        out = pCatalog->GetPathName();
        return TRUE;
    case IDS_SYS_DATABASE_NAME: {
        AtRoot* pRoot = pCatalog->GetRoot<AtRoot>();
        AtDBase* pDatabase = pRoot != nullptr ? pRoot->GetDatabase() : nullptr;
        out = pDatabase != nullptr ? pDatabase->GetName() : CString();
        return TRUE;
    }
    case IDS_SYS_CATALOG_DESCRIPTION:
        out = pCatalog->GetDescription();
        return TRUE;
    case IDS_SYS_USER_CLASS: {
        AtCatalogAdmin* pAdmin = pCatalog->GetCatalogAdmin();
        out = pAdmin != nullptr ? pAdmin->GetActiveProfileName() : CString();
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL ReportTextFrameServices::GetLogonState(CString& user, CString& password) {
    if (GetApplicationCatFile() == nullptr) return FALSE;
    SqlEnvironmentHandle env = GetSqlEnvironment();
    if (env.IsEmpty()) return FALSE;
    BOOL bDatabase = FALSE;
    BOOL bHotFile = FALSE;
    env->GetLogonState(bDatabase, bHotFile, user, password);
    return TRUE;
}

CString ReportTextFrameServices::GetReportPath(AtTextFr& frame) {
    CZelDoc* pDoc = DocumentOf(frame);
    return pDoc != nullptr ? pDoc->GetPathName() : CString();
}

CString ReportTextFrameServices::GetReportCatalogName(AtTextFr& frame) {
    CZelDoc* pDoc = DocumentOf(frame);
    return pDoc != nullptr ? pDoc->GetCatalogName() : CString();
}

void ReportTextFrameServices::GetDataTime(AtTextFr& frame, LONG& date, LONG& time) {
    date = 0;
    time = 0;
    // The query takes its stamp when it is made and keeps it with the report.
    if (AtQuery* pQuery = ReportQueryOf(frame)) {
        date = DateInteger(pQuery->GetCreationTime());
        time = TimeInteger(pQuery->GetCreationTime());
    }
}

CString ReportTextFrameServices::GetFilterText(AtTextFr& frame, UINT nKind) {
    AtPowerQuery* pQuery = FilteredQueryOf(frame);
    if (pQuery == nullptr) return CString();
    switch (nKind) {
    case IDS_SYS_DETAIL_FILTER:
        if (pQuery->GetDetailFilter() == nullptr) return CString();
        if (pQuery->IsDetailFilterDisabled()) return ZelGetString(IDS_FILTER_SWITCHED_OFF);
        return ExpressionText(*pQuery->GetDetailFilter());
    case IDS_SYS_SUMMARY_FILTER:
        if (pQuery->GetSummaryFilter() == nullptr) return CString();
        if (pQuery->IsSummaryFilterDisabled()) return ZelGetString(IDS_FILTER_SWITCHED_OFF);
        return ExpressionText(*pQuery->GetSummaryFilter());
    case IDS_SYS_DRILL_FILTER: {
        auto* pFilter = dynamic_cast<DrillFilter*>(pQuery->GetDrillFilter());
        if (pFilter == nullptr || !pFilter->HasConditions()) return CString();
        CStringList lines;
        pFilter->GetAppliedLines(lines);
        CString text;
        for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) text += lines.GetNext(pos);
        return text;
    }
    default:
        return CString();
    }
}

void InstallReportTextServices() {
    // Lives to the end of the process: text frames keep its fonts.
    static ReportTextFrameServices s_services;
    if (GetTextFrameServices() != &s_services) SetTextFrameServices(&s_services);
}
