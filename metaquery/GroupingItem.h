// The items of the grouping model (GroupingModel.h): one per column of a
// meta-query, telling whether the column is a grouping level, a column
// filed under a level (detail, associated with a grouping column, or
// report-wide), or a summary computed at some level.
//
// Kinds (ZelGroupingItem and below): ColumnItem (plain columns),
// UnGroupableItem (plain columns that never become levels, such as large
// values), StandardSummaryItem and DetailSummaryItem (calculations, the
// latter needing the detail rows), NullItem (no item). GroupingItem is the
// counted value-type handle; handles compare by column id only, so a handle
// made from an id serves as a search key.
//
// Summaries are placed automatically (SmartState: at the grouping column
// they are associated with, or the innermost level) or explicitly
// (ExplicitState: at the detail or detail-summary level); the two state
// objects are shared by every item.
//
// User-interface thread only; nothing here is stored in files.
#pragma once

#include "Column.h"
#include "CString.h"
#include "wintypes.h"

class ColumnItem;
class DetailSummaryItem;
class NullItem;
class StandardSummaryItem;
class SummaryItem;
class SummaryState;
class UnGroupableItem;
class ZelGroupingItem;

// ---- visitors of items (double dispatch by interface)

// The base every visitor derives from; an item converts it to the
// interface of its own kind and is passed by unseen when the visitor does
// not implement it.
class Visitor {
public:
    virtual ~Visitor() = default;
};
class ColumnItemVisitor {
public:
    virtual void Visit(ColumnItem& item) = 0;

protected:
    ~ColumnItemVisitor() = default;
};
class UnGroupableItemVisitor {
public:
    virtual void Visit(UnGroupableItem& item) = 0;

protected:
    ~UnGroupableItemVisitor() = default;
};
class StandardSummaryItemVisitor {
public:
    virtual void Visit(StandardSummaryItem& item) = 0;

protected:
    ~StandardSummaryItemVisitor() = default;
};
class DetailSummaryItemVisitor {
public:
    virtual void Visit(DetailSummaryItem& item) = 0;

protected:
    ~DetailSummaryItemVisitor() = default;
};
// No visitor implements it: null items are never visited.
class NullItemVisitor {
public:
    virtual void Visit(NullItem& item) = 0;

protected:
    ~NullItemVisitor() = default;
};

// Placement modes of a summary.
namespace Placement {
constexpr int Automatic = 0;
constexpr int AtLevel = 1;
constexpr int Fixed = 2;
}  // namespace Placement

class GroupingItem {
public:
    // A new null item.
    GroupingItem();
    // A search key: -1 a new null item; -2 a column item named like the
    // named level and marked grouped; any other id a column item on a
    // reference column of that id. Its parent is the null item.
    explicit GroupingItem(LONG nColumnId);
    // Wraps the item and adds a reference.
    explicit GroupingItem(ZelGroupingItem* pItem);
    // The item factory: the kind follows the column's expression.
    explicit GroupingItem(const Column& column);
    GroupingItem(const GroupingItem& other);
    GroupingItem& operator=(const GroupingItem& other);
    ~GroupingItem();

    bool operator==(const GroupingItem& other) const { return GetColumnId() == other.GetColumnId(); }
    bool operator!=(const GroupingItem& other) const { return GetColumnId() != other.GetColumnId(); }
    bool operator<(const GroupingItem& other) const { return GetColumnId() < other.GetColumnId(); }
    bool operator>(const GroupingItem& other) const { return GetColumnId() > other.GetColumnId(); }

    // The process-wide reserved items (the level ones are marked grouped
    // on every access).
    static const GroupingItem& Null();
    static const GroupingItem& NamedLevel();
    static const GroupingItem& DetailSummaryLevel();
    static const GroupingItem& DetailLevel();
    static const GroupingItem& GroupedMarker();

    // ---- forwarded to the item
    LONG GetColumnId() const;
    CString GetName() const;
    int GetPlacement() const;
    GroupingItem GetParent() const;
    BOOL IsGrouped() const;
    BOOL IsAtLevel() const;
    BOOL IsAutomatic() const;
    BOOL AcceptsDrop(const GroupingItem& item) const;
    void ResetPlacement(const GroupingItem& level) const;
    void PlaceAt(const GroupingItem& level) const;
    void Ungroup(const GroupingItem& level) const;
    GroupingItem GetAssociation() const;
    void Accept(Visitor& visitor) const;
    BOOL RefreshState() const;
    BOOL IsUnderReservedLevel() const;
    BOOL HasLevelParent() const;

    // ---- the handle's own
    const Column& GetColumn() const;
    BOOL IsNull() const { return GetColumnId() == ColumnIds::Null; }
    BOOL IsStandardSummary() const;
    BOOL IsDetailSummary() const;
    BOOL IsSummary() const { return IsStandardSummary() || IsDetailSummary(); }
    // TRUE unless the item is an UnGroupableItem.
    BOOL IsGroupable() const;
    // Places the item at the grouped marker: it is a grouping level then.
    void MarkGrouped() const;
    // The handle gets a new item of the same kind and column (a summary
    // re-derives its state and keeps its level and placement); the model's
    // lists keep the old one.
    void Detach();
    // A standard summary becomes a detail summary, and the reverse; other
    // kinds are left alone.
    void ConvertToDetail();
    void ConvertToStandard();

    ZelGroupingItem* GetItem() const { return m_pItem; }

private:
    // Takes over the creator's reference (the process-wide items).
    GroupingItem(ZelGroupingItem* pItem, int);

    ZelGroupingItem* m_pItem;
};

class ZelGroupingItem {
public:
    ZelGroupingItem(const ZelGroupingItem&) = delete;
    ZelGroupingItem& operator=(const ZelGroupingItem&) = delete;
    virtual ~ZelGroupingItem() = default;

    void AddRef() { ++m_nRefs; }
    void Release();

    virtual LONG GetColumnId() const { return m_column.GetId(); }
    virtual CString GetName() const { return m_column.GetName(); }
    virtual int GetPlacement() const = 0;
    virtual GroupingItem GetParent() const = 0;
    virtual BOOL IsGrouped() const = 0;
    virtual BOOL IsAtLevel() const = 0;
    virtual BOOL IsAutomatic() const { return FALSE; }
    virtual BOOL AcceptsDrop(const GroupingItem& item) const = 0;
    virtual void ResetPlacement(const GroupingItem& level) = 0;
    virtual void PlaceAt(const GroupingItem& level) = 0;
    virtual void Ungroup(const GroupingItem& level) = 0;
    virtual GroupingItem GetAssociation() const;
    virtual void Accept(Visitor& visitor) = 0;
    virtual BOOL RefreshState() { return FALSE; }
    // The parent is the grouped marker (the item is a grouping level).
    virtual BOOL IsUnderReservedLevel() const { return FALSE; }
    // Column items: the parent is neither the detail level nor the grouped
    // marker; summaries: the placement mode is not fixed.
    virtual BOOL HasLevelParent() const { return FALSE; }

    const Column& GetColumn() const { return m_column; }

protected:
    explicit ZelGroupingItem(const Column& column) : m_column(column) {}

private:
    LONG m_nRefs = 1;
    Column m_column;
};

class ColumnItem : public ZelGroupingItem {
public:
    ColumnItem(const Column& column, const GroupingItem& parent) : ZelGroupingItem(column), m_parent(parent) {}

    int GetPlacement() const override { return IsAtLevel() ? Placement::AtLevel : Placement::Fixed; }
    GroupingItem GetParent() const override { return m_parent; }
    BOOL IsGrouped() const override;
    BOOL IsAtLevel() const override;
    BOOL AcceptsDrop(const GroupingItem& item) const override;
    void ResetPlacement(const GroupingItem& level) override;
    void PlaceAt(const GroupingItem& level) override;
    void Ungroup(const GroupingItem& level) override;
    void Accept(Visitor& visitor) override;
    BOOL IsUnderReservedLevel() const override { return IsGrouped(); }
    BOOL HasLevelParent() const override;

protected:
    void SetParent(const GroupingItem& parent) { m_parent = parent; }

private:
    GroupingItem m_parent;
};

class UnGroupableItem : public ColumnItem {
public:
    using ColumnItem::ColumnItem;
    // Takes any level but itself, whether grouped or not.
    void PlaceAt(const GroupingItem& level) override;
    void Accept(Visitor& visitor) override;
};

class SummaryItem : public ZelGroupingItem {
public:
    int GetPlacement() const override { return IsGrouped() ? Placement::Fixed : m_nMode; }
    GroupingItem GetParent() const override { return m_level; }
    BOOL IsGrouped() const override;
    BOOL IsAtLevel() const override { return m_nMode != Placement::Fixed; }
    BOOL IsAutomatic() const override;
    BOOL AcceptsDrop(const GroupingItem& item) const override;
    void PlaceAt(const GroupingItem& level) override;
    GroupingItem GetAssociation() const override { return m_association; }
    // The state follows whether the expression holds an aggregate without
    // a for clause; TRUE when it changed. The level stays.
    BOOL RefreshState() override;
    BOOL IsUnderReservedLevel() const override { return IsGrouped(); }
    BOOL HasLevelParent() const override { return m_nMode != Placement::Fixed; }

    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }
    // Sets the level directly: no grouped test, the mode stays.
    void SetLevel(const GroupingItem& level) { m_level = level; }
    void SetAssociation(const GroupingItem& association) { m_association = association; }
    // The smart state sets the mode to automatic first.
    void SetState(SummaryState* pState);
    SummaryState* GetState() const { return m_pState; }

protected:
    explicit SummaryItem(const Column& column) : ZelGroupingItem(column) {}

private:
    int m_nMode = Placement::Automatic;
    GroupingItem m_level;
    GroupingItem m_association;
    SummaryState* m_pState = nullptr;  // shared, not owned
};

class StandardSummaryItem : public SummaryItem {
public:
    explicit StandardSummaryItem(const Column& column) : SummaryItem(column) {}
    void ResetPlacement(const GroupingItem& level) override;
    void Ungroup(const GroupingItem& level) override;
    void Accept(Visitor& visitor) override;
};

class DetailSummaryItem : public SummaryItem {
public:
    explicit DetailSummaryItem(const Column& column) : SummaryItem(column) {}
    void ResetPlacement(const GroupingItem& level) override;
    void Ungroup(const GroupingItem& level) override;
    void Accept(Visitor& visitor) override;
};

class NullItem : public ZelGroupingItem {
public:
    NullItem();
    LONG GetColumnId() const override { return ColumnIds::Null; }
    CString GetName() const override { return CString(); }
    int GetPlacement() const override { return Placement::AtLevel; }
    GroupingItem GetParent() const override { return GroupingItem(); }
    BOOL IsGrouped() const override { return FALSE; }
    BOOL IsAtLevel() const override { return FALSE; }
    BOOL AcceptsDrop(const GroupingItem&) const override { return FALSE; }
    void ResetPlacement(const GroupingItem&) override {}
    void PlaceAt(const GroupingItem&) override {}
    void Ungroup(const GroupingItem&) override {}
    void Accept(Visitor& visitor) override;
};

// How a summary is placed when it is reset or its level is ungrouped.
class SummaryState {
public:
    virtual ~SummaryState() = default;
    virtual void ResetDetail(SummaryItem& item) = 0;
    virtual void ResetStandard(SummaryItem& item, const GroupingItem& level) = 0;
    virtual void UngroupDetail(SummaryItem& item) = 0;
    virtual void UngroupStandard(SummaryItem& item, const GroupingItem& level) = 0;
};

// Automatic: at the grouped association, else report-wide (standard) or at
// the detail-summary level (detail); without association at the given
// (innermost) level.
class SmartState : public SummaryState {
public:
    static SmartState& Instance();
    void ResetDetail(SummaryItem& item) override;
    void ResetStandard(SummaryItem& item, const GroupingItem& level) override;
    void UngroupDetail(SummaryItem& item) override;
    void UngroupStandard(SummaryItem& item, const GroupingItem& level) override;

private:
    static GroupingItem DetailTarget(const SummaryItem& item);
    static GroupingItem StandardTarget(const SummaryItem& item, const GroupingItem& level);
};

// Fixed: at the detail level (standard) or the detail-summary level (detail).
class ExplicitState : public SummaryState {
public:
    static ExplicitState& Instance();
    void ResetDetail(SummaryItem& item) override;
    void ResetStandard(SummaryItem& item, const GroupingItem& level) override;
    void UngroupDetail(SummaryItem& item) override;
    void UngroupStandard(SummaryItem& item, const GroupingItem& level) override;
};
