/*
 * Reduces the selection to its distinct columns and, when exactly one is left, walks the report's
 * drill paths in list order until a matching one can be opened for a single row.
 */
#include "view/DrillDoubleClick.h"

#include "view/ViewCommandTarget.h"

#include "layout/model/AtRepFr.h"
#include "prompts/drill/DrillDownPath.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

bool DrillOnDoubleClick(ViewCommandTarget& target, IDrillTargetOpener& opener) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    // The selection's columns, each once.
    QMedList columns;
    // Two selected frames that show the same column add it once, so together they still pass the
    // test for exactly one column below.
    for (AtRepObj* pObject : objects) {
        QMedList own;
        pObject->CollectColumnMediators(own, FALSE, 0);
        for (POSITION pos = own.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator& column = *own.MediatorAt(pos);
            own.GetNext(pos);
            if (columns.Find(column) == nullptr) columns.AddColumn(column);
        }
    }
    if (columns.GetCount() != 1) return false;
    const ReportQColMediator column = *columns.MediatorAt(columns.GetHeadPosition());
    AtQCol* pColumn = column.GetQCol();
    if (pColumn == nullptr) return false;
    const CString name = column.GetName();
    // The query comes from the first selected object, even when several show the column. Without a
    // query a report target still opens, but with an empty set of linked columns.
    ReportQueryMediator* pMediator = objects.front()->FindQueryMediator();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;

    bool bResult = false;
    CObList& paths = target.Report().GetDrillPaths();
    for (POSITION pos = paths.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = dynamic_cast<DrillDownPath*>(paths.GetNext(pos));
        if (pPath == nullptr || !pPath->MatchesColumn(*pColumn)) continue;
        // Set before the row check, so the double click is consumed even when the row span then
        // keeps the target closed.
        bResult = true;
        DWORD dwFirst = 0, dwLast = 0;
        // Several rows, or a whole column, open nothing.
        if (!target.Selection().GetRowSpan(dwFirst, dwLast) || dwFirst != dwLast) continue;
        if (pPath->IsQueryDefinition()) {
            opener.OpenQueryDefinitionTarget(pPath->GetTargetPath(), dwFirst, name);
        } else {
            DrillSourceColumns linked;
            if (pQuery != nullptr) pPath->CollectLinkedColumns(linked, *pQuery, name);
            opener.OpenDrillTarget(pPath->GetTargetPath(), linked, dwFirst);
        }
        break;
    }
    return bResult;
}
