#include "DrillTargetChecks.h"

#include "ReportColumn.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

CString GetReportExtension() { return ZelGetString(IDS_REPORT_EXTENSION); }

CString GetQueryDefinitionExtension() { return ZelGetString(IDS_QUERY_DEFINITION_EXTENSION); }

BOOL HasExtension(const CString& path, const CString& extension) {
    const int nDot = path.ReverseFind('.');
    return nDot >= 0 && path.Mid(nDot + 1).CompareNoCase(extension) == 0;
}

void ReadTargetColumns(IDrillTargetEnvironment& env, const CString& path, CObList& rLinks) {
    if (!HasExtension(path, GetReportExtension())) return;
    CObList links;
    if (env.ReadReportColumns(path, links))
        rLinks.AddTail(&links);
    else
        ReleaseReportColumns(links);
}

BOOL TargetAcceptsColumns(IDrillTargetEnvironment& env, const CString& path, const CObList& drillColumns) {
    if (HasExtension(path, GetQueryDefinitionExtension())) return TRUE;
    CObList offered;
    ReadTargetColumns(env, path, offered);
    BOOL bAccepts = TRUE;
    for (POSITION pos = drillColumns.GetHeadPosition(); pos != nullptr && bAccepts;) {
        auto* pLink = static_cast<ReportColumn*>(drillColumns.GetNext(pos));
        bAccepts = pLink->IsIn(offered);
    }
    ReleaseReportColumns(offered);
    return bAccepts;
}

void ReleaseReportColumns(CObList& links) {
    while (!links.IsEmpty()) static_cast<ReportColumn*>(links.RemoveHead())->Release();
}
