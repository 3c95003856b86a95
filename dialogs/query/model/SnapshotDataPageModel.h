// SnapshotDataPageModel: what the query dialog's snapshot data page decides
// without a window, for a list query that reads its rows from a snapshot.
// The snapshot's columns are fixed: the page adds calculated columns, edits
// a column's definition, marks columns and removes only the columns added
// in this dialog. Columns stored in the snapshot are those whose query
// column (through the session's column map) has a column in the query's
// snapshot table.
#pragma once

#include <memory>
#include <vector>

#include "ColumnMap.h"
#include "wintypes.h"

class AtExpr;
class ListMetaQuery;

namespace querydlg {

// The page's buttons: new calculation, edit definition, remove, mark.
struct SnapshotDataButtons {
    bool bNew = false;
    bool bEdit = false;
    bool bRemove = false;
    bool bMark = false;
};

class SnapshotDataPageModel {
public:
    SnapshotDataPageModel(ListMetaQuery& metaQuery, const ColumnMap& map);

    // The buttons for the selected columns (ids in display order).
    SnapshotDataButtons GetButtons(const std::vector<LONG>& selected) const;
    // The column's query column has a column in the snapshot.
    bool IsStoredInSnapshot(LONG nId) const;

    // Each command sets the meta-query's modified flag.
    // Marks each selected column that is not marked and unmarks the others.
    void ToggleMarks(const std::vector<LONG>& selected);
    // Removes the selected columns when the remove button allows it; the
    // change set records what went (empty when nothing did).
    ColumnChangeSet Remove(const std::vector<LONG>& selected);
    // A new calculated column over the expression (taken), last.
    ColumnChangeSet AddCalculation(std::unique_ptr<AtExpr> pExpression, const CString& name);

private:
    ListMetaQuery& m_metaQuery;
    const ColumnMap& m_map;
};

}  // namespace querydlg
