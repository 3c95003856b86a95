/*
 * Decides which buttons a selection enables on a list query over a snapshot, and runs the page's
 * edits through the shared column helpers. The session's column map and the query's snapshot table
 * together tell stored columns from added ones. Removal goes back through the button rules, so
 * both give the same answer.
 */
#include "dialogs/query/model/SnapshotDataPageModel.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "ListMetaQuery.h"
#include "QuerySnapshotTable.h"
#include "dialogs/query/model/PageColumnEdits.h"

namespace querydlg {

SnapshotDataPageModel::SnapshotDataPageModel(ListMetaQuery& metaQuery, const ColumnMap& map)
    : m_metaQuery(metaQuery), m_map(map) {}

// Follows the id to its query column, then that column's object id to the snapshot table. A break
// at any step answers false, and GetButtons then treats a single selected column as one that may
// be edited and removed.
bool SnapshotDataPageModel::IsStoredInSnapshot(LONG nId) const {
    const AtQCol* pColumn = m_map.GetItem(nId);
    AtQuery* pQuery = m_metaQuery.GetSourceQuery();
    if (pColumn == nullptr || pQuery == nullptr) return false;
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(pQuery->GetSnapshotTable());
    return pSnapshot != nullptr && pSnapshot->FindColumnFor(pColumn->GetObjectID()) != nullptr;
}

SnapshotDataButtons SnapshotDataPageModel::GetButtons(const std::vector<LONG>& selected) const {
    SnapshotDataButtons buttons;
    buttons.bNew = true;
    if (selected.empty()) return buttons;
    buttons.bMark = true;
    if (selected.size() == 1) {
        const LONG nId = selected.front();
        if (IsStoredInSnapshot(nId)) {
            // Only a calculation stored in the snapshot may be defined again.
            const AtExpr* pExpression = m_metaQuery.GetColumn(nId).GetExpression();
            // A stored column without an expression, or with one of another kind, stays locked.
            buttons.bEdit = pExpression != nullptr && pExpression->GetKind() == AtExpr::KindCalculation;
        } else {
            buttons.bEdit = true;
            buttons.bRemove = true;
        }
        return buttons;
    }
    // Several: only when every one of them was added in this dialog.
    buttons.bRemove = true;
    // One column known to the map is enough to refuse the whole selection; nothing is removed in
    // part.
    for (LONG nId : selected)
        if (m_map.GetItem(nId) != nullptr) buttons.bRemove = false;
    return buttons;
}

void SnapshotDataPageModel::ToggleMarks(const std::vector<LONG>& selected) { ToggleColumnMarks(m_metaQuery, selected); }

ColumnChangeSet SnapshotDataPageModel::Remove(const std::vector<LONG>& selected) {
    m_metaQuery.SetModified(TRUE);
    // Asked again here, so a call that does not come from an enabled button cannot delete a stored
    // column.
    if (!GetButtons(selected).bRemove) return ColumnChangeSet();
    return DeleteColumns(m_metaQuery, selected);
}

ColumnChangeSet SnapshotDataPageModel::AddCalculation(std::unique_ptr<AtExpr> pExpression, const CString& name) {
    return AddCalculatedColumn(m_metaQuery, std::move(pExpression), name);
}

}  // namespace querydlg
