#include "QueryLayoutUpdate.h"

#include <algorithm>
#include <vector>

#include "AtQCol.h"
#include "AtQuery.h"
#include "ColumnMap.h"
#include "view/commands/CrosstabSubtotalCells.h"
#include "ListMetaQuery.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtRepObj.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"

namespace {

void FillList(CObList& list, const std::vector<AtQCol*>& columns) {
    for (AtQCol* pColumn : columns) list.AddTail(pColumn);
}

AtFrame* TargetOf(QueryLayoutTarget& target) {
    if (target.pTarget == nullptr) target.pTarget = target.report.GetInsertTarget();
    return target.pTarget;
}

// The removed columns' objects go, and the query forgets them.
void RemoveObjectsOfRemovedColumns(AtRepObj& report, AtQuery& query) {
    CObList removed;
    FillList(removed, DiscardedQueryColumns::Instance().GetColumns());
    if (removed.IsEmpty()) return;
    report.RemoveQueryColumns(removed);
    query.Invalidate(TRUE);
}

// The columns the edit bound into placeholders take the places of their
// placeholders' objects (each object shown once for each column bound into
// its placeholder), before the objects of the placeholders the edit
// discarded go. Only this edit's placeholders count: a column bound by an
// earlier edit names a placeholder that is gone.
void ReplacePlaceholderObjects(AtRepObj& report, AtQuery& query) {
    auto* pReport = dynamic_cast<AtRepFr*>(&report);
    if (pReport == nullptr) return;
    const std::vector<AtQCol*> discarded = DiscardedQueryColumns::Instance().GetColumns();
    CObList bound;
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        AtQCol* pPlaceholder = pColumn->GetTemplateColumn();
        if (pPlaceholder != nullptr && std::find(discarded.begin(), discarded.end(), pPlaceholder) != discarded.end())
            bound.AddTail(pColumn);
    }
    if (!bound.IsEmpty()) pReport->RebindToColumns(bound);
}

// The added columns of the query in its column order, in runs of equal
// format: a run is the longest sequence of added columns that all have, or
// all lack, a percentage; columns that were there before do not break it.
std::vector<std::pair<bool, std::vector<AtQCol*>>> AddedColumnRuns(AtQuery& query) {
    std::vector<std::pair<bool, std::vector<AtQCol*>>> runs;
    const AddedQueryColumns& added = AddedQueryColumns::Instance();
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (!added.Contains(pColumn)) continue;
        const bool bPercentage = pColumn->HasPercentage() != FALSE;
        if (runs.empty() || runs.back().first != bPercentage) runs.push_back({bPercentage, {}});
        runs.back().second.push_back(pColumn);
    }
    return runs;
}

// A crosstab's run rebuilds its columns: those it kept are new objects
// with the old ones' identities, and the old ones, which the layout goes on
// showing, are retired with the query. The columns before an edit are the
// retired ones the layout shows, then the remembered ones without those of
// the same identity.
void WithShownRetiredColumns(AtRepObj& report, AtQuery& query, const CObList& remembered, CObList& before) {
    QMedList shown;
    report.CollectColumnMediators(shown);
    const CObList& retired = query.GetCopyOnlyObjects();
    for (POSITION pos = shown.GetHeadPosition(); pos != nullptr;) {
        AtQCol* pColumn = shown.MediatorAt(pos)->GetQCol();
        shown.GetNext(pos);
        if (pColumn != nullptr && retired.Find(pColumn) != nullptr && before.Find(pColumn) == nullptr)
            before.AddTail(pColumn);
    }
    for (POSITION pos = remembered.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(remembered.GetNext(pos));
        bool bSameAsShown = false;
        for (POSITION s = before.GetHeadPosition(); s != nullptr && !bSameAsShown;)
            bSameAsShown = static_cast<AtQCol*>(before.GetNext(s))->GetObjectID() == pColumn->GetObjectID();
        if (!bSameAsShown) before.AddTail(pColumn);
    }
}

}  // namespace

void RememberQueryColumns(AtQuery& query, CObList& columns) {
    columns.AddTail(&query.GetColumnList());
    columns.AddTail(&query.GetExtraColumns());
}

void UpdateListReport(QueryLayoutTarget& target, AtQuery& query, bool bLayout) {
    AtFrame* pTarget = TargetOf(target);
    if (DiscardedQueryColumns::Instance().GetCount() > 0) {
        // Prompts that only the removed columns used go with them.
        AtQueryPromptOwner owner(query);
        PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
        manager.RemoveUnusedPrompts();
    }
    ReplacePlaceholderObjects(target.report, query);
    RemoveObjectsOfRemovedColumns(target.report, query);
    if (bLayout && pTarget != nullptr) {
        for (const auto& [bPercentage, run] : AddedColumnRuns(query)) {
            CObList columns;
            FillList(columns, run);
            target.report.AddColumnFrames(columns, pTarget, bPercentage ? CString("0.00%") : CString(), nullptr,
                                          FALSE);
        }
    }
    // The aliases are generated again from the edited column list.
    if (!query.IsColumnListFixed()) {
        CObList& columns = query.GetColumnList();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            static_cast<AtQCol*>(columns.GetNext(pos))->SetAlias("");
    }
    query.Invalidate(TRUE);
}

void UpdateCrosstabReport(QueryLayoutTarget& target, AtQuery& query, const CObList& remembered, bool bLayout) {
    AtFrame* pTarget = TargetOf(target);
    AtRepObj& bound = pTarget != nullptr ? static_cast<AtRepObj&>(*pTarget) : target.report;
    // The layout's columns follow the crosstab's rebuilt columns: those it
    // kept stay bound, those it dropped lose their objects, its new ones
    // get frames (in the frame the crosstab's query belongs to). The
    // follow-up deletes the crosstab's retired columns, so it must start
    // from the columns the layout shows as well.
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(&query);
    CObList before;
    WithShownRetiredColumns(target.report, query, remembered, before);
    bound.ReplaceQueryColumns(before);
    RemoveObjectsOfRemovedColumns(target.report, query);
    // The rows' summaries follow the cells' row summaries: only a list
    // shows them, and only an edit that may lay out (not a drop's).
    auto* pList = dynamic_cast<AtListFr*>(bound.GetDataFrame());
    if (bLayout && pCrosstab != nullptr && pList != nullptr && pList->HasColumns() &&
        !pCrosstab->GetCellSpecs().IsEmpty()) {
        // The summaries read the columns the pivot makes, so the crosstab
        // runs first (the layout following its new columns); a run that
        // fails reports itself when the view runs it again.
        ReportQueryMediator* pMediator = pList->FindQueryMediator();
        if (pMediator != nullptr && pMediator->GetQuery() == &query && pMediator->EnsureQueryData() == 1)
            RebuildCrosstabSubtotalCells(*pList, *pCrosstab);
    }
    query.Invalidate(TRUE);
}

void UpdateSqlReport(QueryLayoutTarget& target, AtQuery& query) {
    TargetOf(target);
    RemoveObjectsOfRemovedColumns(target.report, query);
    query.Invalidate(TRUE);
}

std::vector<AtQCol*> ShownColumnsTheEditDrops(AtRepObj& report, AtQuery& query, const MetaQuery& metaQuery) {
    std::vector<AtQCol*> dropped;
    if (dynamic_cast<const ListMetaQuery*>(&metaQuery) == nullptr || query.IsXtabQuery()) return dropped;
    QMedList shown;
    report.CollectColumnMediators(shown);
    const ColumnMap& map = ColumnMap::Instance();
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        const LONG nId = map.GetId(pColumn);
        // A column the map does not pair was not read into the edit: the
        // write leaves it alone.
        if (nId < 0 || metaQuery.HasColumn(nId)) continue;
        for (POSITION at = shown.GetHeadPosition(); at != nullptr;) {
            const ReportQColMediator* pShown = shown.MediatorAt(at);
            shown.GetNext(at);
            if (pShown->GetQCol() == pColumn) {
                dropped.push_back(pColumn);
                break;
            }
        }
    }
    return dropped;
}
