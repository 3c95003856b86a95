// A report template applied to a report document: the template's layout
// shows the document's query, and the functions of TemplateLayout.h.
#include "ReportDocument.h"
#include "TemplateLayout.h"

#include "AtQuery.h"
#include "ReportOpen.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

// The template is opened in a scratch document and joined there with the current report; this
// document's own report is replaced only once that has succeeded. An empty path stands for a new,
// plain report.
int CZelDoc::ApplyTemplateFile(const CString& templatePath) {
    auto* pCurrent = dynamic_cast<AtRepFr*>(m_pReport);
    if (pCurrent == nullptr || pCurrent->GetQueryMediator()->GetBoundQuery() == nullptr) return TEMPLATE_NOT_APPLIED;
    CZelDoc scratch;
    if (templatePath.IsEmpty()) {
        scratch.SetReport(new AtRepFr(AtRepFr::NewReport{}));
    } else {
        // A template needs no catalog; nothing is asked while it opens.
        if (!scratch.OpenDocument(templatePath, OpenContext())) return TEMPLATE_NOT_APPLIED;
    }
    auto* pTemplate = dynamic_cast<AtRepFr*>(scratch.GetReport());
    if (pTemplate == nullptr || !pTemplate->ApplyTemplateFrom(*pCurrent)) return TEMPLATE_NOT_APPLIED;
    // From here on there is no way back: the old report gives up its content before the new one
    // takes its place.
    pCurrent->ReleaseContent();
    // TakeReport hands the report over, so pTemplate now points to this document's report and is
    // still used below.
    SetReport(scratch.TakeReport());
    CopyOleItemsFrom(scratch);
    SetModifiedFlag(TRUE);
    const BOOL bSameMode = scratch.GetScreenMode() == GetScreenMode();
    // The template's mode wins, and the result tells the caller that the layout was switched.
    if (!bSameMode) SetScreenReport(scratch.GetScreenMode());
    // The report frame lays its pages out as the document shows them.
    pTemplate->SetScreenLayout(GetScreenMode());
    return bSameMode ? TEMPLATE_APPLIED : TEMPLATE_LAYOUT_SWITCHED;
}

// rwScreenReport is written whatever kind comes back, and is 1 unless the load changes it.
int LoadTemplateLayout(CZelDoc& target, int nQueryValue, const CString& templatePath, WORD& rwScreenReport) {
    int nScreenReport = 1;
    const int nKind = target.LoadReportFromTemplate(templatePath, nScreenReport);
    rwScreenReport = static_cast<WORD>(nScreenReport);
    if (AtQuery* pQuery = target.GetQuery()) pQuery->SetDistinct(nQueryValue != 0);
    return nKind;
}

// The picture belongs to scratch: the pointer is good only as long as scratch lives and keeps its
// preview.
const PreviewPicture* GetReportPicture(CZelDoc& scratch, const CString& path) {
    if (!scratch.OpenDocument(path, CZelDoc::OpenContext())) return nullptr;
    return scratch.LoadPreview() ? &scratch.GetPreview() : nullptr;
}

// A query with a fixed column list is refused, as is a report without a bound query.
BOOL CanApplyTemplate(const CZelDoc& doc) {
    const ReportQueryMediator* pMediator = doc.GetReport() != nullptr ? doc.GetReport()->GetQueryMediator() : nullptr;
    if (!CZelDoc::IsLayoutEditAllowed()) return FALSE;
    return pMediator != nullptr && pMediator->GetBoundQuery() != nullptr && !pMediator->IsColumnListFixed();
}

void ResetSizesAfterStyles(CZelDoc& doc) {
    if (auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport())) pReport->ResetContentSizes();
}
