// SnapshotCrosstabPageModel: what the query dialog's snapshot crosstab page
// decides without a window, for a crosstab query that reads its rows from
// a snapshot. The snapshot's columns are fixed, so the page only
// rearranges them: drops reorder a tree or move items between the two
// edges, and the totals boxes switch the row and column totals of every
// cell. The crosstab is complete (OK, the conversion and the advanced
// dialog offered) while its row edge and its cells are both non-empty.
#pragma once

#include <vector>

#include "ColumnMap.h"
#include "wintypes.h"

class CrosstabMetaQuery;

namespace querydlg {

enum class CrosstabTree { ColumnEdge, RowEdge, Cells };

// The three-state totals boxes: 0 off, 1 on, 2 mixed.
constexpr int kTotalsMixed = 2;

struct CrosstabDropResult {
    bool bHandled = false;          // the MetaQuery changed
    std::vector<CrosstabTree> refill;
    // An item moved between the edges is one column changed (it keeps its
    // id and every use of it), never one removed and one added.
    ColumnChangeSet changes;
};

class SnapshotCrosstabPageModel {
public:
    explicit SnapshotCrosstabPageModel(CrosstabMetaQuery& metaQuery);

    // A completed drop of the source tree's selected items onto the target
    // tree before the item of nTargetId (-1: below the last item).
    CrosstabDropResult Drop(CrosstabTree source, CrosstabTree target, const std::vector<LONG>& dragged,
                            LONG nTargetId);
    // A click on a totals box showing the state; answers the box's new
    // state (a mixed box ends unchecked, switching the totals off).
    int ClickRowTotals(int nShownState);
    int ClickColumnTotals(int nShownState);
    int GetRowTotalsState();
    int GetColumnTotalsState();
    bool IsComplete() const;

private:
    CrosstabMetaQuery& m_metaQuery;
};

}  // namespace querydlg
