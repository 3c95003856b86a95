/*
 * Selects the report objects that show exactly one column when a drill path starts from that
 * column, and clears the selection again at the end. Start only arms the timer, Select does the
 * work on its tick, and End undoes it; m_bShown links the three, so that a second Start or Select
 * does nothing until End has run.
 */
#include "view/commands/DrillSpots.h"

#include "view/ViewCommandTarget.h"

#include "AtQCol.h"
#include "layout/model/AtRepFr.h"
#include "prompts/drill/DrillDownPath.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"

#include <algorithm>
#include <vector>

namespace {

// The result can hold null entries, for mediators without a query column.
std::vector<AtQCol*> ColumnsOf(AtRepObj& object) {
    QMedList list;
    object.CollectColumnMediators(list, FALSE, 0);
    std::vector<AtQCol*> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        columns.push_back(list.MediatorAt(pos)->GetQCol());
        list.GetNext(pos);
    }
    return columns;
}

// The report's columns that one of its drill-through paths drills from.
std::vector<AtQCol*> DrillColumns(AtRepFr& report) {
    std::vector<AtQCol*> drill;
    for (AtQCol* pColumn : ColumnsOf(report)) {
        // Leaving nulls out here also keeps an object whose only column is null from matching in
        // Select.
        if (pColumn == nullptr) continue;
        CObList& paths = report.GetDrillPaths();
        for (POSITION pos = paths.GetHeadPosition(); pos != nullptr;) {
            if (static_cast<DrillDownPath*>(paths.GetNext(pos))->MatchesColumn(*pColumn)) {
                drill.push_back(pColumn);
                // One matching path is enough; going on would add the column again for each
                // further path.
                break;
            }
        }
    }
    return drill;
}

}  // namespace

void DrillSpots::Start(IDrillSpotTimer& timer) const {
    if (!m_bShown) timer.StartDrillSpotTimer(kDrillSpotDelay);
}

void DrillSpots::Select(const ViewCommandTarget& target, IDrillSpotTimer& timer) {
    // The timer is stopped before anything else, so no further tick follows even when Select
    // returns early.
    timer.KillDrillSpotTimer();
    if (m_bShown) return;
    m_bShown = true;
    AtRepFr& report = target.Report();
    const std::vector<AtQCol*> drill = DrillColumns(report);
    if (drill.empty()) return;
    CObList objects;
    report.CollectObjects(objects);
    bool bAny = false;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = static_cast<AtRepObj*>(objects.GetNext(pos));
        const std::vector<AtQCol*> own = ColumnsOf(*pObject);
        // Columns are compared by pointer. An object with two columns is passed over even if both
        // are drill columns.
        if (own.size() != 1 || std::find(drill.begin(), drill.end(), own.front()) == drill.end()) continue;
        target.Selection().SelectAllOf(pObject);
        bAny = true;
    }
    if (bAny) timer.RepaintSelection();
}

void DrillSpots::End(const ViewCommandTarget& target, IDrillSpotTimer& timer) {
    if (m_bShown) {
        m_bShown = false;
        target.Selection().Clear();
        timer.RepaintSelection();
    }
    timer.KillDrillSpotTimer();
}
