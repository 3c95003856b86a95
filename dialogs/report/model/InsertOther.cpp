/*
 * Lists the kinds a report can take and carries out the one chosen, with the view supplying the
 * facts and making the objects. A choice passes the chart check, then the view's creation call,
 * and either can end it with IDCANCEL. The recent list belongs to the caller, which hands it in to
 * be reordered.
 */
#include "dialogs/report/model/InsertOther.h"

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

#include <algorithm>

namespace {

constexpr UINT kKindCalculation = 34439;
constexpr UINT kKindReportTotal = 34458;
constexpr UINT kKindChart = 34435;
constexpr size_t kMaxRecentKinds = 10;

// Frames, charts, pictures and the view's own commands are not kept among
// the recent inserts.
bool IsRecentKind(UINT kind) {
    static const UINT kNotRecent[] = {34431, 34433, 34434, 34435, 34438, 34439, 34440};
    return std::find(std::begin(kNotRecent), std::end(kNotRecent), kind) == std::end(kNotRecent);
}

}  // namespace

std::vector<UINT> InsertOtherKinds(IInsertOtherView& view) {
    const BOOL bData = view.IsLayoutEditAllowed() && !view.IsTypedInSqlQuery();
    std::vector<UINT> kinds;
    for (UINT kind = kFirstInsertKind; kind <= kLastInsertKind; ++kind) {
        if ((kind == kKindCalculation || kind == kKindReportTotal) && !bData) continue;
        kinds.push_back(kind);
    }
    return kinds;
}

int ChooseInsertKind(IInsertOtherView& view, UINT kind, CObList& objects) {
    if (kind == kKindChart && view.IsChartLibraryGone()) {
        ZelMessageBoxById(IDS_INSERT_NO_CHART_LIBRARY, MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    if (!view.CreateInsertObjects(kind, objects)) return IDCANCEL;
    // Reached after a successful insert, so a failed one leaves the recent kinds alone.
    if (IsRecentKind(kind)) view.AddRecentInsertKind(kind);
    return IDOK;
}

void AddRecentKind(std::vector<UINT>& recent, UINT kind) {
    // Removing the kind first keeps it single: {5, 7, 9} with 9 becomes {9, 5, 7}.
    recent.erase(std::remove(recent.begin(), recent.end(), kind), recent.end());
    recent.insert(recent.begin(), kind);
    if (recent.size() > kMaxRecentKinds) recent.resize(kMaxRecentKinds);
}
