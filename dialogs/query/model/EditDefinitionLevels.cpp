/*
 * Offers the levels a list query's column can be filed under and files it there on Apply.
 * OnExpressionChanged rebuilds two parallel lists, the texts shown and the grouping items behind
 * them, and works out the selection from the grouping model. OnLevelChanged only records the
 * choice; the meta-query stays untouched until Apply looks up the chosen item by the same index.
 */
#include "dialogs/query/model/EditDefinitionLevels.h"

#include "GroupingModel.h"
#include "ListMetaQuery.h"
#include "MetaQuery.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace querydlg {

namespace {

CString TextWith(UINT nId, const CString& argument) {
    CString text;
    AfxFormatString1(text, nId, argument);
    return text;
}

const GroupingItem& DetailLevelItem() { return GroupingItem::DetailLevel(); }

}  // namespace

EditDefinitionLevels::EditDefinitionLevels(MetaQuery& metaQuery, LONG nColumnId)
    : m_metaQuery(metaQuery), m_nColumnId(nColumnId) {
    const GroupingModel& model = metaQuery.GetGroupingModel();
    m_bGroupingFlag = model.GetGroupingFlag() != 0;
    // The test for the column comes before its grouping item is asked for.
    m_bUsed = dynamic_cast<ListMetaQuery*>(&metaQuery) != nullptr && metaQuery.HasColumn(nColumnId) &&
              !model.IsLevel(model.GetItem(nColumnId));
}

// Both lists grow together here, because m_nSelection indexes the one for display and the other in
// Apply.
void EditDefinitionLevels::Add(const CString& text, const GroupingItem& item) {
    m_entries.push_back(text);
    m_items.push_back(item);
}

void EditDefinitionLevels::OnExpressionChanged(bool bSummary, bool bDetailAggregate) {
    if (!m_bUsed) return;
    const GroupingModel& model = m_metaQuery.GetGroupingModel();
    const GroupingItem current = model.GetItem(m_nColumnId);
    const GroupingItem parent = current.GetParent();
    m_entries.clear();
    m_items.clear();
    // Worked out anew on each call, so an entry chosen before the expression changed is not
    // carried over.
    int nSelection = 0;
    if (bSummary) {
        if (bDetailAggregate && current.IsDetailSummary()) {
            Add(ZelGetString(IDS_DATADEF_LEVEL_NATURAL), DetailLevelItem());
        } else {
            // Named after the level the summary sits at, else the report.
            const bool bAtLevel = !parent.IsNull() && parent.GetColumnId() >= 0 && model.IsLevel(parent);
            Add(TextWith(IDS_DATADEF_LEVEL_NATURAL_AT, bAtLevel ? parent.GetName() : model.GetNamedLevelItem().GetName()),
                DetailLevelItem());
        }
        Add(ZelGetString(IDS_QCOL_LEVEL_REPORT), GroupingItem::NamedLevel());
    } else {
        Add(ZelGetString(IDS_DATADEF_LEVEL_DETAIL), GroupingItem::Null());
    }
    // The grouping levels in the order of the column table.
    std::vector<LONG> ids;
    m_metaQuery.GetColumnIds(ids);
    for (LONG nId : ids) {
        const GroupingItem item = model.GetItem(nId);
        // Only real columns that are levels pass. With two of them, a summary's levels are entries
        // 2 and 3, a plain column's 1 and 2.
        if (item.IsNull() || nId < 0 || !model.IsLevel(item)) continue;
        Add(item.GetName(), item);
        // A column filed under the level by hand shows it chosen.
        if (parent == item && (!current.IsSummary() || current.GetPlacement() == Placement::AtLevel))
            nSelection = static_cast<int>(m_entries.size()) - 1;
    }
    // Only a plain column gets here, as a summary starts with two entries. The added entry has a
    // null item like the first, so Apply treats both alike.
    if (m_entries.size() == 1) {
        Add(ZelGetString(IDS_DATADEF_LEVEL_NO_LEVELS), GroupingItem::Null());
        if (m_bGroupingFlag) nSelection = 1;
    }
    // The special levels are not among the entries added by the loop, so they are mapped here: 0
    // is the natural level, 1 the report. A column the model still holds as plain keeps the loop's
    // result.
    if (bSummary && current.IsSummary()) {
        if (current.GetAssociation() == GroupingItem::NamedLevel())
            nSelection = 0;
        else if (parent == GroupingItem::NamedLevel())
            nSelection = current.GetPlacement() == Placement::AtLevel ? 1 : 0;
        else if (parent == GroupingItem::DetailSummaryLevel())
            nSelection = 0;
    }
    m_nSelection = nSelection;
}

void EditDefinitionLevels::OnLevelChanged(int nEntry) {
    // Choosing the entry already shown is no change, so Apply then has nothing new to file.
    if (nEntry == m_nSelection || nEntry < 0 || nEntry >= static_cast<int>(m_entries.size())) return;
    m_nSelection = nEntry;
    m_bChanged = true;
    // The flag is only noted here and switched off in Apply, so Cancel leaves the meta-query's
    // grouping as it was.
    if (m_bGroupingFlag) m_bClearsGroupingFlag = true;
}

void EditDefinitionLevels::Apply() {
    if (!m_bUsed || !m_bChanged || m_nSelection < 0 || m_nSelection >= static_cast<int>(m_items.size())) return;
    if (!m_metaQuery.HasColumn(m_nColumnId)) return;
    const GroupingItem& chosen = m_items[static_cast<size_t>(m_nSelection)];
    // The null item (each row, no levels) and the detail level marker of the natural entry both
    // lead to MakeDetail.
    if (chosen.IsNull() || chosen == DetailLevelItem())
        m_metaQuery.MakeDetail(m_nColumnId);
    else if (chosen == GroupingItem::NamedLevel())
        m_metaQuery.AssociateColumn(m_nColumnId, m_metaQuery.GetNamedLevelItem().GetColumnId());
    else
        m_metaQuery.AssociateColumn(m_nColumnId, chosen.GetColumnId());
    if (m_bClearsGroupingFlag) m_metaQuery.SetGroupingEnabled(FALSE);
    // Runs after the column has been filed, so the summaries are normalized in their new places.
    if (auto* pList = dynamic_cast<ListMetaQuery*>(&m_metaQuery)) pList->NormalizeSummaries();
    m_metaQuery.SetModified(TRUE);
}

}  // namespace querydlg
