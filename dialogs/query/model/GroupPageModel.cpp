/*
 * Lists the grouping of a meta-query as rows, derives the state of two buttons from the selected
 * columns, and carries out the buttons and drops on the meta-query. The model keeps no selection:
 * callers pass the column ids each time, and the predicates IsLevel, IsAssociable and IsAssociated
 * sort them for display and editing alike. The editing methods first mark the meta-query as
 * changed, and manual ones also switch smart grouping off before they touch a column.
 */
#include "GroupPageModel.h"

#include <algorithm>
#include <map>

#include "Column.h"
#include "DisplayVisitors.h"
#include "GroupingItem.h"
#include "ListMetaQuery.h"
#include "MetaQuery.h"

namespace querydlg {

namespace {

// Collects what the grouping display visitor shows, in its order.
class RowCollector : public IGroupingTree {
public:
    // The item itself is returned as the handle of its row. Rows hold the visitor's pointers, not
    // copies of the items; a null item adds no row.
    void* AddObject(ZelGroupingItem* pItem, const CString& text, ZelGroupingItem*, int nImage, int, BOOL, int, BOOL,
                    DWORD, BOOL, BOOL) override {
        if (pItem == nullptr) return nullptr;
        GroupPageModel::Row row;
        row.pItem = pItem;
        row.nId = pItem->GetColumnId();
        row.text = text.GetString();
        row.nImage = nImage;
        rows.push_back(row);
        return pItem;
    }
    std::vector<GroupPageModel::Row> rows;
};

}  // namespace

std::vector<GroupPageModel::Row> GroupPageModel::Rows() const {
    RowCollector collector;
    GroupingDisplayVisitor visitor(collector, m_metaQuery);
    m_metaQuery.GetGroupingModel().Accept(visitor);
    // A column sits below the row of the grouping level it belongs to; the
    // visitor shows every level before the columns filed under it.
    std::map<LONG, ZelGroupingItem*> levels;
    // One pass is enough only while a level comes before its columns: a level missing from the map
    // at this point leaves the row's pParent unset.
    for (Row& row : collector.rows) {
        if (IsLevel(row.nId)) {
            levels[row.nId] = row.pItem;
            continue;
        }
        const auto level = levels.find(m_metaQuery.GetLevelOf(row.nId));
        if (level != levels.end()) row.pParent = level->second;
    }
    return collector.rows;
}

bool GroupPageModel::IsLevel(LONG nId) const { return nId >= 0 && m_metaQuery.IsGroupingLevel(nId) != FALSE; }

bool GroupPageModel::IsAssociable(LONG nId) const {
    // Without a real level as base item there is nothing to associate with, so no column passes.
    return nId >= 0 && m_metaQuery.HasColumn(nId) && !IsLevel(nId) && m_metaQuery.GetBaseItem().GetColumnId() >= 0;
}

bool GroupPageModel::IsAssociated(LONG nId) const {
    // Placement alone is not enough: the level found must also be a real column, with an id of 0
    // or more.
    return IsAssociable(nId) && m_metaQuery.GetGroupingItem(nId).GetPlacement() == Placement::AtLevel &&
           m_metaQuery.GetLevelOf(nId) >= 0;
}

bool GroupPageModel::CanGroup(LONG nId) const {
    const GroupingItem item = m_metaQuery.GetGroupingItem(nId);
    return !item.IsNull() && item.IsGroupable() != FALSE;
}

GroupPageModel::Selection GroupPageModel::Classify(const std::vector<LONG>& selected) const {
    if (selected.empty()) return Selection::None;
    // The base item falls together with the named level when the query has no grouping levels.
    const bool bNoLevels = m_metaQuery.GetBaseItem().GetColumnId() == m_metaQuery.GetNamedLevelItem().GetColumnId();
    Selection kind = Selection::None;
    for (LONG nId : selected) {
        Selection one = Selection::Other;
        if (IsLevel(nId))
            one = Selection::Levels;
        else if (IsAssociable(nId))
            one = IsAssociated(nId) ? Selection::Associated : Selection::NotAssociated;
        else if (bNoLevels)
            one = Selection::NoLevels;
        // None means that no id has been read yet, since a column's own kind is never None. Two
        // levels give Levels; a level and an associated column give Mixed at the second id.
        if (kind == Selection::None)
            kind = one;
        else if (kind != one)
            return Selection::Mixed;
    }
    return kind;
}

GroupPageModel::Buttons GroupPageModel::ButtonsFor(const std::vector<LONG>& selected) const {
    Buttons buttons;
    // Only the last selected column decides whether grouping is enabled; Levels and Mixed enable
    // the first button without asking.
    const bool bLastCanGroup = !selected.empty() && CanGroup(selected.back());
    switch (Classify(selected)) {
    case Selection::None:
        break;
    case Selection::Other:
    case Selection::NotAssociated:
        buttons = {bLastCanGroup, Caption::Group, true, Caption::Associate};
        break;
    case Selection::Levels:
        buttons = {true, Caption::Ungroup, false, Caption::Associate};
        break;
    case Selection::Associated:
        buttons = {bLastCanGroup, Caption::Group, true, Caption::MakeDetail};
        break;
    case Selection::NoLevels:
        buttons = {bLastCanGroup, Caption::Group, false, Caption::Associate};
        break;
    case Selection::Mixed:
        buttons = {true, Caption::Group, true, Caption::Associate};
        break;
    }
    return buttons;
}

// Does both steps a change needs, the modified mark and the change count, and runs ahead of the
// change itself.
void GroupPageModel::Edited() {
    m_metaQuery.SetModified(TRUE);
    m_metaQuery.IncrementChangeCount();
}

// A grouping made by hand replaces the derived one, so the manual actions call this first.
void GroupPageModel::SmartOff() {
    if (m_metaQuery.IsSmartGrouping()) m_metaQuery.SetSmartGrouping(FALSE);
}

void GroupPageModel::GroupButton(const std::vector<LONG>& selected, bool bGroup) {
    Edited();
    SmartOff();
    for (LONG nId : selected) {
        if (bGroup)
            m_metaQuery.GroupColumn(nId);
        else
            m_metaQuery.UngroupColumn(nId);
    }
}

LONG GroupPageModel::AssociationTarget(LONG nId) const {
    const GroupingItem association = m_metaQuery.GetGroupingItem(nId).GetAssociation();
    // The remembered association counts only while its column is still a level; it may have been
    // ungrouped since.
    if (!association.IsNull() && IsLevel(association.GetColumnId())) return association.GetColumnId();
    return ColumnIds::Null;  // the innermost level
}

void GroupPageModel::AssociateButton(const std::vector<LONG>& selected, bool bAssociate) {
    Edited();
    SmartOff();
    for (LONG nId : selected) {
        if (!bAssociate) {
            m_metaQuery.MakeDetail(nId);
            continue;
        }
        // A column already at a level goes to the innermost one, which happens when a mixed
        // selection is associated; others return to their remembered level.
        m_metaQuery.AssociateColumn(nId, IsAssociated(nId) ? ColumnIds::Null : AssociationTarget(nId));
    }
}

void GroupPageModel::ToggleSmartGrouping() {
    Edited();
    m_metaQuery.SetSmartGrouping(!m_metaQuery.IsSmartGrouping());
    // Switching off keeps the grouping as it stands; switching on derives it anew, for list
    // queries only.
    if (!m_metaQuery.IsSmartGrouping()) return;
    if (auto* pList = dynamic_cast<ListMetaQuery*>(&m_metaQuery)) pList->DeriveGrouping();
}

// The dragged column decides what kind of drop this is, then the whole selection is moved,
// skipping columns that do not fit. Changes are marked and smart grouping is switched off even
// when the target then takes nothing.
void GroupPageModel::Drop(const std::vector<LONG>& selected, LONG nDragged, LONG nTarget) {
    if (selected.empty() || nDragged < 0) return;
    Edited();
    SmartOff();
    const GroupingModel& model = m_metaQuery.GetGroupingModel();
    if (nTarget >= 0) {
        if (IsLevel(nTarget) && IsLevel(nDragged)) {
            // Both positions are read before the first move, as each MoveLevel can shift them. The
            // direction is measured from the first selected column, not from the dragged one.
            const int nFirst = model.GetLevelIndex(m_metaQuery.GetGroupingItem(selected.front()));
            const int nAt = model.GetLevelIndex(m_metaQuery.GetGroupingItem(nTarget));
            // Moving outward, the first of the selection takes the target's
            // place and the others follow it; moving inward, the last does.
            std::vector<LONG> order = selected;
            // With levels A, B, C, D at 0 to 3, dropping A and B on D (3 > 0) calls MoveLevel for
            // B first, then for A.
            if (nAt > nFirst) std::reverse(order.begin(), order.end());
            // A drop of the first selected level on its own place moves nothing.
            if (nAt == nFirst) order.clear();
            for (LONG nId : order)
                if (IsLevel(nId) && nId != nTarget) m_metaQuery.MoveLevel(nId, nTarget);
        } else if (IsLevel(nTarget) && IsAssociable(nDragged) &&
                   m_metaQuery.GetLevelOf(nDragged) != ColumnIds::DetailSummaryLevel) {
            for (LONG nId : selected)
                if (IsAssociable(nId)) m_metaQuery.AssociateColumn(nId, nTarget);
        }
        // A target that is no level ends here too and does not fall through to the named level.
        return;
    }
    // Without a target column the drop goes to the named level, if that accepts the dragged item.
    const GroupingItem named = m_metaQuery.GetNamedLevelItem();
    if (named.IsNull() || !named.AcceptsDrop(m_metaQuery.GetGroupingItem(nDragged))) return;
    // IsAssociable fails for every column while there are no levels, so the second test lets
    // summaries through in that case.
    for (LONG nId : selected)
        if (IsAssociable(nId) || m_metaQuery.GetGroupingItem(nId).IsSummary())
            m_metaQuery.AssociateColumn(nId, named.GetColumnId());
}

}  // namespace querydlg
