/*
 * Keeps grouping items in two linked structures, m_lists (level to members) and m_order (level
 * sequence), while m_innermost names the level that placements are reset against. Refiling goes in
 * steps: FindFiled notes the place, the item gets its new parent, AddItem appends it under that
 * parent, and EraseFiled drops the old entry. Grouping turns a member into a key and ungrouping
 * turns it back. Refresh takes column changes in and ends in ApplySummaryDefaults, whose visitors
 * come back through RemoveItem and AddItem while Accept is walking the model.
 */
#include "GroupingModel.h"

#include <algorithm>

#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "GroupingVisitors.h"

GroupingModel::GroupingModel() { Reset(); }

GroupingModel& GroupingModel::operator=(const GroupingModel& other) {
    if (this == &other) return *this;
    m_nChangeCount = other.m_nChangeCount;
    m_innermost = other.m_innermost;
    m_bGroupingFlag = other.m_bGroupingFlag;
    m_lists = other.m_lists;
    m_order = other.m_order;
    return *this;
}

void GroupingModel::Reset() {
    m_lists.clear();
    m_order.clear();
    const GroupingItem& named = GroupingItem::NamedLevel();
    const GroupingItem& detailSummary = GroupingItem::DetailSummaryLevel();
    const GroupingItem& detail = GroupingItem::DetailLevel();
    m_lists[named];
    m_lists[detailSummary];
    m_lists[detail];
    m_order = {named, detail, detailSummary};
    m_innermost = named;
}

// ---------------------------------------------------------------- lookups

BOOL GroupingModel::FindFiled(LONG nColumnId, Filed& filed) const {
    // Only list members are searched, not keys, so a grouping level is reported as not filed.
    for (const auto& [level, items] : m_lists) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].GetColumnId() == nColumnId) {
                filed.level = level;
                filed.index = i;
                filed.item = items[i];
                return TRUE;
            }
    }
    return FALSE;
}

// Erases by position without comparing the item, so callers may append to the list after FindFiled
// but must not insert or erase before the index.
void GroupingModel::EraseFiled(const Filed& filed) {
    auto it = m_lists.find(filed.level);
    if (it == m_lists.end() || filed.index >= it->second.size()) return;
    it->second.erase(it->second.begin() + static_cast<std::ptrdiff_t>(filed.index));
}

std::vector<GroupingItem>::iterator GroupingModel::FindInOrder(const GroupingItem& level) {
    return std::find(m_order.begin(), m_order.end(), level);
}

GroupingItem GroupingModel::GetItem(LONG nColumnId) const {
    const GroupingItem key(nColumnId);
    const auto level = m_lists.find(key);
    if (level != m_lists.end()) return level->first;
    Filed filed;
    if (FindFiled(nColumnId, filed)) return filed.item;
    return GroupingItem::Null();
}

const GroupingItem& GroupingModel::GetNamedLevelItem() const {
    const auto it = m_lists.find(GroupingItem::NamedLevel());
    return it != m_lists.end() ? it->first : GroupingItem::Null();
}

GroupingItem GroupingModel::GetPreviousLevel(const GroupingItem& level) const {
    const auto it = std::find(m_order.begin(), m_order.end(), level);
    if (it == m_order.end() || it == m_order.begin()) return GroupingItem::Null();
    return *(it - 1);
}

GroupingItem GroupingModel::GetPreviousSummaryItem(const GroupingItem& item) const {
    const auto it = std::find(m_order.begin(), m_order.end(), item);
    // With the order named, A, B, detail, detail-summary, B gives A and A gives the named level,
    // while the named level itself, being first, gives the detail-summary level.
    if (it == m_order.end() || it == m_order.begin() || !IsLevel(item)) return GroupingItem::DetailSummaryLevel();
    return *(it - 1);
}

int GroupingModel::GetLevelIndex(const GroupingItem& level) const {
    const auto it = std::find(m_order.begin(), m_order.end(), level);
    return it == m_order.end() ? -1 : static_cast<int>(it - m_order.begin());
}

int GroupingModel::FirstGroupingLevel() const {
    return m_order.size() > 1 && m_order[1] != GroupingItem::DetailLevel() ? 1 : 0;
}

int GroupingModel::InnermostLevelPosition() const { return GetLevelIndex(m_innermost); }

const GroupingModel::ItemList& GroupingModel::GetLevelItems(const GroupingItem& level) const {
    // One shared empty list lets a reference be returned for an unknown level, and makes
    // LevelItemsBegin and LevelItemsEnd yield iterators of the same container.
    static const ItemList none;
    const auto it = m_lists.find(level);
    return it != m_lists.end() ? it->second : none;
}

BOOL GroupingModel::HasDetailColumns() const { return !GetLevelItems(GroupingItem::DetailLevel()).empty(); }

BOOL GroupingModel::AreSummariesAutomatic() const {
    for (const auto& entry : m_lists)
        for (const GroupingItem& item : entry.second)
            if (item.IsSummary() && item.IsAutomatic() && item.GetPlacement() != Placement::Automatic) return FALSE;
    return TRUE;
}

// ---------------------------------------------------------------- filing

void GroupingModel::AddItem(const GroupingItem& item) {
    if (item.IsGrouped()) {
        // GroupColumn finds its item through FindFiled, so the item is filed under the detail
        // level first; GroupColumn then erases that entry.
        m_lists[GroupingItem::DetailLevel()].push_back(item);
        GroupColumn(item);
    } else {
        GroupingItem parent = item.GetParent();
        if (parent.IsNull()) {
            item.ResetPlacement(m_innermost);
            parent = item.GetParent();
        }
        const auto it = m_lists.find(parent);
        if (it != m_lists.end()) it->second.push_back(item);
    }
    ++m_nChangeCount;
}

void GroupingModel::RemoveItem(const GroupingItem& item) {
    // A grouping level is in no list, so it is first ungrouped into an ordinary member, which the
    // loop below can erase.
    if (IsLevel(item) && item.GetColumnId() >= 0) UngroupColumn(GetItem(item.GetColumnId()));
    for (auto& [level, items] : m_lists) {
        const auto it = std::find(items.begin(), items.end(), item);
        if (it != items.end()) items.erase(it);
    }
    ++m_nChangeCount;
}

void GroupingModel::GroupColumn(const GroupingItem& item) {
    if (!item.IsGroupable()) return;
    Filed filed;
    if (!FindFiled(item.GetColumnId(), filed)) {
        Refresh(ColumnChangeSet());
        return;
    }
    const GroupingItem g = filed.item;
    // Marking comes before a summary is reset below, because the automatic placement goes to the
    // association only when that is grouped.
    g.MarkGrouped();
    m_lists[g];
    EraseFiled(filed);
    MoveLevel(g, GroupingItem::Null());
    // An automatic summary that waited at the named level for this column
    // moves under it (the first one only).
    ItemList& named = m_lists[GroupingItem::NamedLevel()];
    // AddItem may append to this same list; the reference stays valid because map elements do not
    // move, and the copied handle outlives a reallocation.
    for (size_t i = 0; i < named.size(); ++i) {
        const GroupingItem summary = named[i];
        if (summary.IsNull() || summary.GetPlacement() != Placement::Automatic || summary.GetAssociation() != g)
            continue;
        summary.ResetPlacement(g);
        const Filed old{GroupingItem::NamedLevel(), i, summary};
        AddItem(summary);
        EraseFiled(old);
        break;
    }
    // A grouping is an edit of the model even when nothing else moved.
    ++m_nChangeCount;
}

void GroupingModel::UngroupColumn(const GroupingItem& item) {
    if (!item.IsGroupable()) return;
    if (IsLevel(item) && item.GetColumnId() >= 0) {
        const GroupingItem k = m_lists.find(item)->first;
        const auto at = FindInOrder(k);
        if (at != m_order.end()) {
            const GroupingItem before = at != m_order.begin() ? *(at - 1) : GroupingItem::Null();
            // With the order named, A, B, ungrouping B makes A innermost, and ungrouping A after
            // that makes the named level innermost. This is settled before the resets below, which
            // place items by m_innermost.
            if (k == m_innermost) m_innermost = before;
            m_order.erase(at);
        }
        k.Ungroup(m_innermost);
        std::vector<LONG> ids;
        for (const GroupingItem& member : m_lists[k]) ids.push_back(member.GetColumnId());
        for (LONG nId : ids) {
            const GroupingItem member = GetItem(nId);
            if (!member.IsNull()) MakeDetail(member);
        }
        AddItem(k);
        m_lists[k].clear();
        m_lists.erase(k);
        ++m_nChangeCount;
    }
    Refresh(ColumnChangeSet());
}

void GroupingModel::MoveLevel(const GroupingItem& level, const GroupingItem& target) {
    GroupingItem displaced = GroupingItem::Null();
    if (target.IsNull()) {
        // A level already in the order moves rather than standing twice.
        const auto existing = FindInOrder(level);
        if (existing != m_order.end()) {
            if (level == m_innermost) return;
            m_order.erase(existing);
            ++m_nChangeCount;
        }
        if (!ColumnInfoVisitor(m_innermost.GetColumn()).IsPlaceHolder()) displaced = m_innermost;
        // Inserting before the detail level keeps the reserved levels at the end: named, A,
        // detail, detail-summary becomes named, A, B, detail, detail-summary.
        const auto detail = FindInOrder(GroupingItem::DetailLevel());
        m_order.insert(detail, level);
        m_innermost = level;
    } else {
        const int nLevel = GetLevelIndex(level);
        const int nTarget = GetLevelIndex(target);
        if (nLevel < 0 || nTarget < 0 || nLevel == nTarget) return;
        if (nTarget < nLevel) {
            if (level == m_innermost) {
                // Moving C to A in named, A, B, C: the positions are 3 and 1, so B at position 2
                // becomes innermost and the order ends as named, C, A, B.
                m_innermost = m_order[static_cast<size_t>(nLevel) - 1];
                displaced = level;
            }
        } else if (target == m_innermost) {
            // Moving A to C in named, A, B, C: after the erase C stands at 2 and A is inserted at
            // 3, giving named, B, C, A, so A is innermost.
            m_innermost = m_order[static_cast<size_t>(nLevel)];
            displaced = target;
        }
        const GroupingItem moved = m_order[static_cast<size_t>(nLevel)];
        m_order.erase(m_order.begin() + nLevel);
        m_order.insert(m_order.begin() + nTarget, moved);
        ++m_nChangeCount;
    }
    if (displaced.IsNull() || !IsLevel(displaced)) return;
    // Automatic summaries of the level that stopped being innermost are
    // placed again for the new innermost level.
    std::vector<LONG> ids;
    for (const GroupingItem& member : m_lists[displaced]) ids.push_back(member.GetColumnId());
    for (LONG nId : ids) {
        const GroupingItem member = GetItem(nId);
        // Column items never report automatic placement and so stay put; a summary associated with
        // the moved level is skipped too.
        if (member.IsNull() || member.GetPlacement() != Placement::Automatic || member.GetAssociation() == level) continue;
        MakeDetail(member);
    }
}

void GroupingModel::AssociateColumn(const GroupingItem& item, const GroupingItem& target) {
    const GroupingItem destination = IsLevel(target) ? m_lists.find(target)->first : m_innermost;
    Filed filed;
    if (!FindFiled(item.GetColumnId(), filed)) return;
    filed.item.PlaceAt(destination);
    // Appending before erasing also works within one list: with x at index 0 of x, y the list
    // becomes x, y, x and then y, x.
    AddItem(filed.item);
    EraseFiled(filed);
}

void GroupingModel::MakeDetail(const GroupingItem& item) {
    Filed filed;
    if (!FindFiled(item.GetColumnId(), filed)) return;
    filed.item.ResetPlacement(m_innermost);
    AddItem(filed.item);
    EraseFiled(filed);
}

void GroupingModel::Refresh(const ColumnChangeSet& changes) {
    for (const Column& column : changes.added) AddItem(GroupingItem(column));
    for (const Column& column : changes.removed) RemoveItem(GroupingItem(column.GetId()));
    for (const Column& column : changes.changed) GetItem(column.GetId()).RefreshState();
    ApplySummaryDefaults();
}

void GroupingModel::ApplySummaryDefaults() {
    // Whether the detail level's list is empty decides the direction of the conversion, so this
    // has to run again after a refiling that may fill or empty that list.
    if (HasDetailColumns()) {
        ChangeToDetailVisitor visitor(*this);
        Accept(visitor);
    } else {
        ChangeToStandardVisitor visitor(*this);
        Accept(visitor);
    }
}

void GroupingModel::Accept(Visitor& visitor) {
    std::vector<LONG> levels;
    for (const GroupingItem& level : m_order) levels.push_back(level.GetColumnId());
    for (LONG nLevel : levels) {
        const GroupingItem level = GetItem(nLevel);
        if (level.IsNull()) continue;
        level.Accept(visitor);
        // The visit may have ungrouped the level, and m_lists[level] would then create a stray
        // key.
        if (!IsLevel(level)) continue;
        // Members are listed when their level's turn comes, so an item the visitor refiles under a
        // later level is met again there; a summary just converted is then of the other kind, and
        // the converting visitor passes it by.
        std::vector<LONG> ids;
        for (const GroupingItem& member : m_lists[level]) ids.push_back(member.GetColumnId());
        for (LONG nId : ids) {
            const GroupingItem member = GetItem(nId);
            if (!member.IsNull()) member.Accept(visitor);
        }
    }
}
