// The Insert Other choice without windows: the kinds of report object the
// report view can insert, each named by its text id, the kinds offered for
// the active report, and what choosing one does through the view.
#pragma once

#include "wintypes.h"

#include <vector>

class CObList;

// What the Insert Other dialog needs of the report view it inserts into.
class IInsertOtherView {
public:
    virtual ~IInsertOtherView() = default;
    virtual BOOL IsLayoutEditAllowed() = 0;
    // The report's query is a typed-in SQL query.
    virtual BOOL IsTypedInSqlQuery() = 0;
    // The application found the charting engine gone.
    virtual BOOL IsChartLibraryGone() = 0;
    // Makes the objects of the kind into the list (or starts the view's own
    // command of the kind); FALSE when nothing was made.
    virtual BOOL CreateInsertObjects(UINT kind, CObList& objects) = 0;
    // The kind goes to the front of the view's recent inserts.
    virtual void AddRecentInsertKind(UINT kind) = 0;
};

// The first and last kind (text ids of the object names).
constexpr UINT kFirstInsertKind = 34431;
constexpr UINT kLastInsertKind = 34459;

// The kinds the list offers, in order: every kind, except the calculation
// (34439) and the report total (34458) when the report's layout may not be
// edited or its query is typed-in SQL.
std::vector<UINT> InsertOtherKinds(IInsertOtherView& view);

// OK with the kind chosen: IDOK when the view made something, IDCANCEL
// otherwise (also for a chart while the charting engine is gone, after its
// message). Kinds other than frames, charts, pictures and the view's own
// commands become recent inserts.
int ChooseInsertKind(IInsertOtherView& view, UINT kind, CObList& objects);

// The recent-insert list of a view: the kind first, each kind once, at
// most ten.
void AddRecentKind(std::vector<UINT>& recent, UINT kind);
