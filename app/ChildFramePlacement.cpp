#include "ChildFramePlacement.h"

#include "ReportCommands.h"
#include "ReportDocument.h"

ChildFramePlacement GetChildFramePlacement(CZelDoc& doc, bool bPreferMaximized) {
    ChildFramePlacement placement;
    placement.bMaximized = bPreferMaximized;
    if (doc.m_bNeverSaved) return placement;
    BOOL bMaximized = FALSE;
    BOOL bMinimized = FALSE;
    GetReportWindowPlacement(doc, placement.rect, bMaximized, bMinimized);
    // An empty rectangle (a file that kept none) leaves the place to the
    // window system.
    placement.bHasRect = placement.rect.right > placement.rect.left && placement.rect.bottom > placement.rect.top;
    return placement;
}
