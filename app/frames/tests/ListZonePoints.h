// A point of a report window that lies in one of a list's selection zones,
// for window tests that click there: the view is scanned point by point,
// each point taken through the view's mapping into the list's client space
// and asked of the list's own zones, so that the click lands where the
// list says the zone is.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <vector>

#include "GdiDC.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ReportPageView.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "view/ReportView.h"

namespace zonetest {

struct ZonePoint {
    wxPoint device{-1, -1};  // -1 when none was found
    POINT client{};          // the list's client space
};

// The first instance of the kind (a list, a crosstab list) on the window's
// current page; null when none.
template <class Instance>
Instance* FirstOnPage(ChildFrame& window) {
    ReportView* pCore = window.View().Core();
    InRepFr* pPage = pCore != nullptr ? pCore->GetCurrentPageInstance() : nullptr;
    if (pPage == nullptr) return nullptr;
    std::vector<InRepObj*> instances;
    pPage->CollectInstances(instances);
    for (InRepObj* pInstance : instances)
        if (auto* pFound = dynamic_cast<Instance*>(pInstance)) return pFound;
    return nullptr;
}

// The first point of the window's view, from x = nFromX on, in the list's
// zone nWantedZone (LIST_ZONE_ROW, LIST_ZONE_COLUMN) that passes check.
inline ZonePoint FindZonePoint(ChildFrame& window, InListFr& list, int nWantedZone, int nFromX,
                               const std::function<bool(const POINT&)>& check) {
    ZonePoint found;
    ReportView* pCore = window.View().Core();
    if (pCore == nullptr) return found;
    const SIZE bar = list.GetSelectionZoneBar();
    const wxSize size = window.View().GetClientSize();
    CDC& dc = pCore->GetViewDC();
    for (int y = 0; y < size.GetHeight() && found.device.x < 0; y += 2)
        for (int x = nFromX; x < size.GetWidth() && found.device.x < 0; ++x) {
            POINT point{x, y};
            dc.DPtoLP(&point, 1);
            list.FromPagePoint(point);
            int nZone = -1;
            if (list.HitSelectionZone(point, bar, nZone) && nZone == nWantedZone && check(point)) {
                found.device = wxPoint(x, y);
                found.client = point;
            }
        }
    pCore->ReleaseViewDC();
    return found;
}

// The row band of the list under a client point, null between rows.
inline RowInst* ListRowAt(InListFr& list, const POINT& client) {
    const RECT body = list.GetBodyRect();
    const POINT offset = list.GetScrollOffset();
    return list.RowAt(POINT{client.x - offset.x, client.y - body.top - offset.y});
}

// A client point over a row, in its middle, clear of the lines between
// rows.
inline bool IsInRowMiddle(InListFr& list, const POINT& client) {
    RowInst* pRow = ListRowAt(list, client);
    return pRow != nullptr && ListRowAt(list, POINT{client.x, client.y - 3}) == pRow &&
           ListRowAt(list, POINT{client.x, client.y + 3}) == pRow;
}

}  // namespace zonetest
