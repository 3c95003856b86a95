/*
 * Decides whether a target file can take the drilled columns or values. A query definition is
 * accepted by its extension alone, without being read. For a report, the column links are read
 * through the environment and each drilled column or value is looked up among them. The lists hold
 * plain pointers and do not free their elements, so links read here must be given back with
 * ReleaseReportColumns.
 */
#include "DrillTargetChecks.h"

#include "ReportColumn.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

CString GetReportExtension() { return ZelGetString(IDS_REPORT_EXTENSION); }

CString GetQueryDefinitionExtension() { return ZelGetString(IDS_QUERY_DEFINITION_EXTENSION); }

BOOL HasExtension(const CString& path, const CString& extension) {
    // The last dot of the whole path counts: for "dir.v2\sales" the text compared is "v2\sales",
    // which matches no plain extension.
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

namespace {

// One unmatched value at any depth refuses the whole filter. With links for A and B, the values A,
// (B, C) fail: A matches, the nested call matches B, but C has no link. An empty nested list fails
// as well.
BOOL AllValuesMatched(const std::vector<DrillFilterElement>& values, const CObList& links) {
    if (values.empty()) return FALSE;
    for (const DrillFilterElement& value : values) {
        if (value.kind == DrillFilterElement::list) {
            if (!AllValuesMatched(value.elements, links)) return FALSE;
            continue;
        }
        BOOL bMatched = FALSE;
        for (POSITION pos = links.GetHeadPosition(); pos != nullptr && !bMatched;)
            bMatched = static_cast<ReportColumn*>(links.GetNext(pos))->MatchesValue(value);
        if (!bMatched) return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL TargetAcceptsValues(IDrillTargetEnvironment& env, const CString& path,
                         const std::vector<DrillFilterElement>& values, CObList& targetLinks) {
    if (HasExtension(path, GetQueryDefinitionExtension())) return TRUE;
    // A filled list is used as it stands, which saves reading the file again for the same target.
    // It must therefore be released and emptied before another target is checked.
    if (targetLinks.IsEmpty()) ReadTargetColumns(env, path, targetLinks);
    if (targetLinks.IsEmpty()) return values.empty() ? TRUE : FALSE;
    return AllValuesMatched(values, targetLinks);
}

void ReleaseReportColumns(CObList& links) {
    while (!links.IsEmpty()) static_cast<ReportColumn*>(links.RemoveHead())->Release();
}
