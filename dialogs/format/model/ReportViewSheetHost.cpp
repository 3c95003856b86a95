/*
 * Answers the object sheet's requests from the report view. Positions and parent sizes come from
 * the selection's instances on the current page, while content is measured from the layout object
 * on the view's device context. Where no page, instance or row is at hand, the methods fall back
 * to an empty list, 0 or the width passed in.
 */
#include "dialogs/format/model/ReportViewSheetHost.h"

#include "PrefAccessors.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepObj.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InRepObj.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/InstanceSelection.h"
#include "view/ReportView.h"

namespace fmtdlg {

void ReportViewSheetHost::PushUndo(UINT nTextId, BOOL bClearRedo) {
    if (m_pUndo != nullptr) m_pUndo->PushUndo(nTextId, bClearRedo);
}

std::vector<PlacedInstance> ReportViewSheetHost::CollectInstances() {
    std::vector<PlacedInstance> placed;
    std::vector<InRepObj*> instances;
    InRepFr* pPage = m_view.GetCurrentPageInstance();
    if (pPage == nullptr || !m_selection.CollectInstances(pPage, instances)) return placed;
    for (InRepObj* pInstance : instances) {
        PlacedInstance entry;
        entry.pObject = pInstance->GetLayoutObject();
        entry.rect = CRect(pInstance->GetPageRect());
        // The parent form and its rectangle are filled in only for an instance inside a form; for
        // others the entry keeps its initial values.
        if (InRepObj* pParent = pInstance->GetParent(); pParent != nullptr && pParent->IsFormInstance()) {
            entry.pParentForm = dynamic_cast<AtFormFr*>(pParent->GetLayoutObject());
            entry.parentRect = CRect(pParent->GetPageRect());
        }
        if (entry.pObject != nullptr) placed.push_back(entry);
    }
    return placed;
}

CRect ReportViewSheetHost::GetSelectionRect() { return m_selection.GetUnionRect(); }

int ReportViewSheetHost::MeasureContent(bool bWidth, bool bScan, int nAvailableWidth) {
    std::vector<AtRepObj*> objects;
    if (!m_selection.GetSelectedObjects(objects) || objects.empty()) return 0;
    AtRepObj& object = *objects.front();
    ReportQueryMediator* pMediator = object.FindQueryMediator();
    DWORD dwRow = 0;
    // The early returns all come before GetViewDC, so each call that takes the context also
    // reaches ReleaseViewDC. A new return further down would have to release it first. Without a
    // mediator the object is measured with row 0.
    if (pMediator != nullptr && !pMediator->FetchFirstRow(dwRow)) return 0;
    CDC& dc = m_view.GetViewDC();
    // This start value matters only to GetExtent, which gets the available width when a height is
    // wanted; the two scan branches overwrite it.
    SIZE size{bWidth ? 1 : nAvailableWidth, 1};
    if (bScan && m_pScanRunner != nullptr && IsScannedOverRows(object)) {
        ScanState scan(dwRow, MeasureObjectRows(object, dc, bWidth));
        m_pScanRunner->Run(scan, bWidth, PrefGetMetricUnits() != 0);
        // The scan yields a single figure, so it goes into both members and the return below finds
        // it for a width or a height.
        size = SIZE{scan.Largest(), scan.Largest()};
    } else if (bScan) {
        SIZE largest{0, 0};
        object.MeasureRows(&dc, bWidth ? TRUE : FALSE, bWidth ? FALSE : TRUE, dwRow, largest, object.GetSampleRows(), nullptr);
        size = largest;
    } else {
        object.GetExtent(&dc, dwRow, bWidth ? TRUE : FALSE, bWidth ? FALSE : TRUE, size);
    }
    m_view.ReleaseViewDC();
    return bWidth ? size.cx : size.cy;
}

int ReportViewSheetHost::FitToParent(int nWidth) {
    std::vector<InRepObj*> instances;
    InRepFr* pPage = m_view.GetCurrentPageInstance();
    if (pPage == nullptr || !m_selection.CollectInstances(pPage, instances) || instances.empty()) return nWidth;
    InRepObj* pInstance = instances.front();
    InRepObj* pParent = pInstance->GetParent();
    if (pParent == nullptr) return nWidth;
    const int nParentWidth = pParent->GetSize().cx;
    // In a list frame the width is capped at the parent's, whatever the position. In a form the
    // offset counts too: width 450 at x 100 in a parent of 500 gives 400. Under other parents the
    // width is unchanged.
    if (dynamic_cast<InListFr*>(pParent) != nullptr) return nWidth > nParentWidth ? nParentWidth : nWidth;
    if (pParent->IsFormInstance()) {
        const int nOffset = pInstance->GetPosition().x;
        if (nWidth + nOffset > nParentWidth) return nParentWidth - nOffset;
    }
    return nWidth;
}

bool ReportViewSheetHost::AskTakeProposedName(const CString& typed, const CString& proposal) {
    return ZelMessageBoxById(IDS_OBJECT_NAME_TAKEN, MB_OKCANCEL | MB_ICONSTOP, typed.GetString(), proposal.GetString()) == IDOK;
}

InRepObj* ReportViewSheetHost::CurrentPageInstance() { return m_view.GetCurrentPageInstance(); }

}  // namespace fmtdlg
