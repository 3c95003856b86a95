// GroupingModel: the grouping and summary model of a meta-query, behind the
// grouping page of the query dialog. It holds one grouping item for every
// column: which columns are grouping levels and in which order (outermost
// first), which are associated with a level, which stay on the detail rows,
// and where each summary is computed. Every model has three reserved
// levels: the named level (report-wide), the detail level and the
// detail-summary level.
//
// Invariants the operations keep: the level order is the named level, the
// grouping levels from outermost to innermost, the detail level, the
// detail-summary level; every grouping level is a key of the level lists
// and is in no list; the innermost level is the last grouping level, or the
// named level when there is none; every other item is in the list of the
// level it sits under. Items are found by column id.
//
// The model never reads its grouping flag: the builders copy it from and to
// the query, the meta-query reads and sets it.
#pragma once

#include <map>
#include <vector>

#include "GroupingItem.h"
#include "wintypes.h"

class ColumnChangeSet;

class GroupingModel {
public:
    using ItemList = std::vector<GroupingItem>;

    GroupingModel();
    GroupingModel(const GroupingModel& other) = default;
    // Copies the count, the flag, the innermost level, the lists and the
    // order; the items themselves are shared.
    GroupingModel& operator=(const GroupingModel& other);

    // Empties the lists and the order and files the reserved levels again
    // (the count and the flag stay).
    void Reset();

    void AddItem(const GroupingItem& item);
    void RemoveItem(const GroupingItem& item);
    void GroupColumn(const GroupingItem& item);
    void UngroupColumn(const GroupingItem& item);
    // Moves a level to the place of the target level; with the null item
    // it becomes the innermost level.
    void MoveLevel(const GroupingItem& level, const GroupingItem& target);
    void AssociateColumn(const GroupingItem& item, const GroupingItem& target);
    void MakeDetail(const GroupingItem& item);
    void Refresh(const ColumnChangeSet& changes);
    void ApplySummaryDefaults();
    // Every level in the level order and every item filed under it; ids are
    // copied first, so a visitor may change the model while it runs.
    void Accept(Visitor& visitor);

    // The model's own item of a column (a level first), else the null item.
    GroupingItem GetItem(LONG nColumnId) const;
    const GroupingItem& GetNamedLevelItem() const;
    const GroupingItem& GetInnermostLevel() const { return m_innermost; }
    // The level before it in the level order; the null item when it is
    // first or absent.
    GroupingItem GetPreviousLevel(const GroupingItem& level) const;
    // For the sort list: the level before a grouping level in the level
    // order; the detail-summary level for the first level and for an item
    // that is no level.
    GroupingItem GetPreviousSummaryItem(const GroupingItem& item) const;
    // Its position in the level order (0 for the named level), -1 when absent.
    int GetLevelIndex(const GroupingItem& level) const;
    // Positions in the level order: the outermost grouping level (the
    // named level when there is none), and the innermost level.
    int FirstGroupingLevel() const;
    int InnermostLevelPosition() const;
    const std::vector<GroupingItem>& GetLevelOrder() const { return m_order; }
    // The items filed under a level of the model.
    const ItemList& GetLevelItems(const GroupingItem& level) const;
    ItemList::const_iterator LevelItemsBegin(const GroupingItem& level) const { return GetLevelItems(level).begin(); }
    ItemList::const_iterator LevelItemsEnd(const GroupingItem& level) const { return GetLevelItems(level).end(); }
    BOOL IsLevel(const GroupingItem& item) const { return m_lists.count(item) != 0; }
    BOOL HasDetailColumns() const;
    // Whether every summary sits where the smart placement put it.
    BOOL AreSummariesAutomatic() const;

    LONG GetChangeCount() const { return m_nChangeCount; }
    void IncrementChangeCount() { ++m_nChangeCount; }
    BOOL GetGroupingFlag() const { return m_bGroupingFlag; }
    void SetGroupingFlag(BOOL bFlag) { m_bGroupingFlag = bFlag ? 1 : 0; }

private:
    // Where an item is filed: the level key and the position in its list.
    struct Filed {
        GroupingItem level;
        size_t index = 0;
        GroupingItem item;
    };
    BOOL FindFiled(LONG nColumnId, Filed& filed) const;
    // Erases the entry at the place, which must still hold the item.
    void EraseFiled(const Filed& filed);
    std::vector<GroupingItem>::iterator FindInOrder(const GroupingItem& level);

    LONG m_nChangeCount = 0;
    GroupingItem m_innermost;
    BYTE m_bGroupingFlag = 0;
    std::map<GroupingItem, ItemList> m_lists;
    std::vector<GroupingItem> m_order;
};
