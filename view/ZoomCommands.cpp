#include "ZoomCommands.h"

#include "NotBuilt.h"
#include "ZelTextIds.h"
#include "view/ReportView.h"

#include <algorithm>

namespace {

// The report dialog on its zoom page (the Ctrl form of every zoom command).
[[noreturn]] void OpenZoomPage() { ZEL_NOT_BUILT(); }

}  // namespace

bool IsZoomCommand(UINT nCommand) {
    return nCommand == kCommandZoomFitWidth || nCommand == kCommandZoomFitPage || nCommand == kCommandZoomActualSize ||
           nCommand == kCommandZoomIn || nCommand == kCommandZoomOut;
}

bool IsZoomCommandEnabled(const ReportView& view, UINT nCommand) {
    const int nPercent = view.GetZoom().percent;
    if (nCommand == kCommandZoomIn) return nPercent < 176;
    if (nCommand == kCommandZoomOut) return nPercent > 44;
    return IsZoomCommand(nCommand);
}

void RunZoomCommand(ReportView& view, IReportViewDocument& document, IReportViewUndo* pUndo, UINT nCommand, bool bCtrl) {
    if (!IsZoomCommand(nCommand)) return;
    if (bCtrl) OpenZoomPage();
    if (pUndo != nullptr) pUndo->PushUndo(IDS_UNDO_ZOOM, TRUE);
    // Zooming a report whose layout may not change does not mark it.
    if (!document.IsLayoutEditAllowed()) document.SetModifiedFlag(FALSE);
    ReportZoom zoom = view.GetZoom();
    switch (nCommand) {
    case kCommandZoomFitWidth: zoom = ReportZoom{kZoomFitWidth, 0}; break;
    case kCommandZoomFitPage:
        // The whole page shows from its top.
        view.Scroll().ScrollToDevicePosition(CPoint(view.Scroll().DevicePosition().x, 0));
        zoom = ReportZoom{kZoomFitPage, 0};
        break;
    case kCommandZoomActualSize: zoom = ReportZoom{kZoomPercent, 100}; break;
    default: {
        const int nStep = nCommand == kCommandZoomIn ? kZoomStep : -kZoomStep;
        zoom = ReportZoom{kZoomPercent, std::clamp(zoom.percent + nStep, 20, 200)};
        break;
    }
    }
    view.SetZoom(zoom);
}
