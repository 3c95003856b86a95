/*
 * Models the columns, summaries and reserved levels of a grouping layout as reference-counted
 * items behind GroupingItem handles. A handle built from a column picks the item class from the
 * column's expression, and each placed item holds its parent level as another handle. Copied
 * handles share one item, so a move made through one shows in all until Detach gives a handle its
 * own. Summaries leave resetting and ungrouping to one of two shared state objects, chosen by
 * whether the expression has an aggregate without For.
 */
#include "GroupingItem.h"

#include "AtExpr.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

BOOL HasAggregateWithoutFor(const Column& column) {
    const AtExpr* pExpr = column.GetExpression();
    return pExpr != nullptr && pExpr->HasAggregateWithoutFor();
}

// The expression needs the detail rows: an extended aggregate or a
// percentage.
BOOL NeedsDetailRows(const Column& column) {
    const AtExpr* pExpr = column.GetExpression();
    return pExpr != nullptr && (pExpr->ContainsExtendedAggregate() || pExpr->ContainsPercentage());
}

// A new item of a reserved level: a column item on a reference column.
ZelGroupingItem* NewReservedItem(LONG nId, const CString& name) {
    return new ColumnItem(Column(nId, name), GroupingItem());
}

// The level items are shared, so this marks the same item at every call. Only the first call has
// an effect, because a column item that is already grouped ignores PlaceAt.
const GroupingItem& MarkedLevel(const GroupingItem& level) {
    level.MarkGrouped();
    return level;
}

// A summary of the kind with its state, level and mode.
template <class Kind>
ZelGroupingItem* NewSummary(const Column& column, const GroupingItem& level, int nMode, BOOL bSmart) {
    auto* pItem = new Kind(column);
    if (bSmart)
        pItem->SetState(&SmartState::Instance());
    else
        pItem->SetState(&ExplicitState::Instance());
    // The mode must be set after the state, because SetState makes it Automatic for the smart
    // state and would overwrite the caller's choice.
    pItem->SetLevel(level);
    pItem->SetMode(nMode);
    return pItem;
}

// The detail-row test comes before the single-value test, so a percentage or extended aggregate
// always becomes a detail summary. Of the remaining expressions, a single value reference becomes
// a column or ungroupable item on the detail level. Anything else becomes a standard summary:
// automatic with no level yet if it has an aggregate without For, otherwise fixed on the detail
// level.
ZelGroupingItem* MakeItemFor(const Column& column) {
    const AtExpr* pExpr = column.GetExpression();
    if (pExpr == nullptr || pExpr->GetKind() == AtExpr::KindNone) return new ColumnItem(column, GroupingItem());
    const BOOL bSmart = HasAggregateWithoutFor(column);
    if (NeedsDetailRows(column))
        return NewSummary<DetailSummaryItem>(column, GroupingItem::DetailSummaryLevel(),
                                             bSmart ? Placement::Automatic : Placement::Fixed, bSmart);
    if (pExpr->IsSingleValueReference()) {
        if (pExpr->GetDataType() == 8) return new UnGroupableItem(column, GroupingItem::DetailLevel());
        return new ColumnItem(column, GroupingItem::DetailLevel());
    }
    if (bSmart) return NewSummary<StandardSummaryItem>(column, GroupingItem(), Placement::Automatic, TRUE);
    return NewSummary<StandardSummaryItem>(column, GroupingItem::DetailLevel(), Placement::Fixed, FALSE);
}

}  // namespace

// ---------------------------------------------------------------- the handle

GroupingItem::GroupingItem() : m_pItem(new NullItem) {}

// Builds a fresh item for a reserved id instead of sharing the one behind the static levels; the
// tests in the items compare column ids, so both count as the same level. Of these, only the named
// level is marked as grouped at once.
GroupingItem::GroupingItem(LONG nColumnId) {
    if (nColumnId == ColumnIds::Null) {
        m_pItem = new NullItem;
    } else if (nColumnId == ColumnIds::NamedLevel) {
        m_pItem = NewReservedItem(nColumnId, ZelGetString(IDS_METAQUERY_NAMED_LEVEL));
        MarkGrouped();
    } else {
        m_pItem = NewReservedItem(nColumnId, CString());
    }
}

// Shares an item someone else holds, hence the added reference; the overload with the extra int
// takes over the reference a new item starts with.
GroupingItem::GroupingItem(ZelGroupingItem* pItem) : m_pItem(pItem) { m_pItem->AddRef(); }

GroupingItem::GroupingItem(const Column& column) : m_pItem(MakeItemFor(column)) {}

GroupingItem::GroupingItem(const GroupingItem& other) : m_pItem(other.m_pItem) { m_pItem->AddRef(); }

GroupingItem& GroupingItem::operator=(const GroupingItem& other) {
    // The new reference is taken before the old one is dropped. In a self-assignment with a count
    // of 1, releasing first would delete the item that is about to be kept.
    other.m_pItem->AddRef();
    ZelGroupingItem* pOld = m_pItem;
    m_pItem = other.m_pItem;
    pOld->Release();
    return *this;
}

GroupingItem::~GroupingItem() { m_pItem->Release(); }

const GroupingItem& GroupingItem::Null() {
    // The handle is allocated once and never deleted, so it stays valid for code that runs while
    // static objects are being destroyed at exit.
    static const GroupingItem* pItem = new GroupingItem(new NullItem, 0);
    return *pItem;
}

const GroupingItem& GroupingItem::NamedLevel() {
    static const GroupingItem* pItem =
        new GroupingItem(NewReservedItem(ColumnIds::NamedLevel, ZelGetString(IDS_METAQUERY_NAMED_LEVEL)), 0);
    return MarkedLevel(*pItem);
}

const GroupingItem& GroupingItem::DetailSummaryLevel() {
    static const GroupingItem* pItem = new GroupingItem(NewReservedItem(ColumnIds::DetailSummaryLevel, CString()), 0);
    return MarkedLevel(*pItem);
}

const GroupingItem& GroupingItem::DetailLevel() {
    static const GroupingItem* pItem = new GroupingItem(NewReservedItem(ColumnIds::DetailLevel, CString()), 0);
    return MarkedLevel(*pItem);
}

// Returned without being marked: marking places an item at this very level, so doing it here would
// call back into this function.
const GroupingItem& GroupingItem::GroupedMarker() {
    static const GroupingItem* pItem = new GroupingItem(NewReservedItem(ColumnIds::GroupedMarker, CString()), 0);
    return *pItem;
}

// The int only selects this overload. No reference is added, so the handle owns the one the new
// item came with.
GroupingItem::GroupingItem(ZelGroupingItem* pItem, int) : m_pItem(pItem) {}

LONG GroupingItem::GetColumnId() const { return m_pItem->GetColumnId(); }
CString GroupingItem::GetName() const { return m_pItem->GetName(); }
int GroupingItem::GetPlacement() const { return m_pItem->GetPlacement(); }
GroupingItem GroupingItem::GetParent() const { return m_pItem->GetParent(); }
BOOL GroupingItem::IsGrouped() const { return m_pItem->IsGrouped(); }
BOOL GroupingItem::IsAtLevel() const { return m_pItem->IsAtLevel(); }
BOOL GroupingItem::IsAutomatic() const { return m_pItem->IsAutomatic(); }
BOOL GroupingItem::AcceptsDrop(const GroupingItem& item) const { return m_pItem->AcceptsDrop(item); }
void GroupingItem::ResetPlacement(const GroupingItem& level) const { m_pItem->ResetPlacement(level); }
void GroupingItem::PlaceAt(const GroupingItem& level) const { m_pItem->PlaceAt(level); }
void GroupingItem::Ungroup(const GroupingItem& level) const { m_pItem->Ungroup(level); }
GroupingItem GroupingItem::GetAssociation() const { return m_pItem->GetAssociation(); }
void GroupingItem::Accept(Visitor& visitor) const { m_pItem->Accept(visitor); }
BOOL GroupingItem::RefreshState() const { return m_pItem->RefreshState(); }
BOOL GroupingItem::IsUnderReservedLevel() const { return m_pItem->IsUnderReservedLevel(); }
BOOL GroupingItem::HasLevelParent() const { return m_pItem->HasLevelParent(); }
const Column& GroupingItem::GetColumn() const { return m_pItem->GetColumn(); }

BOOL GroupingItem::IsStandardSummary() const { return dynamic_cast<StandardSummaryItem*>(m_pItem) != nullptr; }
BOOL GroupingItem::IsDetailSummary() const { return dynamic_cast<DetailSummaryItem*>(m_pItem) != nullptr; }
// True for every other item, the null item included.
BOOL GroupingItem::IsGroupable() const { return dynamic_cast<UnGroupableItem*>(m_pItem) == nullptr; }

void GroupingItem::MarkGrouped() const { m_pItem->PlaceAt(GroupedMarker()); }

// Swaps the shared item for a private copy of the same kind, so that later moves through this
// handle no longer reach the other handles. The column is a reference obtained from the old item,
// which is therefore released only after the copy is built.
void GroupingItem::Detach() {
    ZelGroupingItem* pNew = nullptr;
    const Column& column = m_pItem->GetColumn();
    if (auto* pSummary = dynamic_cast<SummaryItem*>(m_pItem)) {
        SummaryItem* pCopy = nullptr;
        if (dynamic_cast<DetailSummaryItem*>(m_pItem) != nullptr)
            pCopy = new DetailSummaryItem(column);
        else
            pCopy = new StandardSummaryItem(column);
        const int nPlacement = pSummary->GetPlacement();
        // The state is worked out again from the expression instead of being copied. It is set
        // before the mode, so that a summary placed by hand does not fall back to Automatic.
        pCopy->SetState(HasAggregateWithoutFor(column) ? static_cast<SummaryState*>(&SmartState::Instance())
                                                       : &ExplicitState::Instance());
        pCopy->SetLevel(pSummary->GetParent());
        pCopy->SetMode(nPlacement);
        pCopy->SetAssociation(pSummary->GetAssociation());
        pNew = pCopy;
    } else if (dynamic_cast<UnGroupableItem*>(m_pItem) != nullptr) {
        pNew = new UnGroupableItem(column, m_pItem->GetParent());
    } else if (dynamic_cast<ColumnItem*>(m_pItem) != nullptr) {
        pNew = new ColumnItem(column, m_pItem->GetParent());
    } else {
        pNew = new NullItem;
    }
    ZelGroupingItem* pOld = m_pItem;
    m_pItem = pNew;
    pOld->Release();
}

namespace {

// The replacement of a summary by one of the other kind: the column,
// association and placement stay, the state follows the expression.
template <class Kind>
ZelGroupingItem* ConvertedSummary(const SummaryItem& old, const GroupingItem& automaticLevel) {
    const Column& column = old.GetColumn();
    const int nPlacement = old.GetPlacement();
    const GroupingItem level = old.GetParent();
    auto* pItem = new Kind(column);
    pItem->SetAssociation(old.GetAssociation());
    if (HasAggregateWithoutFor(column)) {
        // Only a smart summary that was still automatic moves to the automatic level. One placed
        // at a level by hand keeps that level, so a conversion does not undo the user's placement.
        pItem->SetLevel(nPlacement == Placement::Automatic ? automaticLevel : level);
        pItem->SetState(&SmartState::Instance());
    } else {
        pItem->SetLevel(level);
        pItem->SetState(&ExplicitState::Instance());
    }
    // Comes after SetState, which may have changed the mode to Automatic.
    pItem->SetMode(nPlacement);
    return pItem;
}

}  // namespace

// Does nothing unless the item is a standard summary. Only this handle gets the new item; others
// that shared the old one keep it.
void GroupingItem::ConvertToDetail() {
    auto* pOld = dynamic_cast<StandardSummaryItem*>(m_pItem);
    if (pOld == nullptr) return;
    ZelGroupingItem* pNew = ConvertedSummary<DetailSummaryItem>(*pOld, DetailSummaryLevel());
    m_pItem = pNew;
    // The conversion reads the old item, so it is let go last.
    pOld->Release();
}

void GroupingItem::ConvertToStandard() {
    auto* pOld = dynamic_cast<DetailSummaryItem*>(m_pItem);
    if (pOld == nullptr) return;
    // Automatic: no level yet, so that filing places it again.
    ZelGroupingItem* pNew = ConvertedSummary<StandardSummaryItem>(*pOld, GroupingItem());
    m_pItem = pNew;
    pOld->Release();
}

// ---------------------------------------------------------------- items

void ZelGroupingItem::Release() {
    if (--m_nRefs == 0) delete this;
}

// The answer for items that keep no association; callers test it with IsNull.
GroupingItem ZelGroupingItem::GetAssociation() const { return GroupingItem(); }

// Being grouped is not a separate flag: an item is grouped exactly when its parent is the grouped
// marker.
BOOL ColumnItem::IsGrouped() const { return m_parent.GetColumnId() == ColumnIds::GroupedMarker; }

BOOL ColumnItem::IsAtLevel() const {
    // A null parent counts as being at a level too, as for a new column without an expression.
    return m_parent.GetColumnId() != ColumnIds::DetailLevel && !IsGrouped();
}

BOOL ColumnItem::AcceptsDrop(const GroupingItem& item) const {
    // Only the named level takes drops, and only of summaries; both sides must be grouped or at a
    // level, so nothing on the detail level takes part.
    return (IsGrouped() || IsAtLevel()) && (item.IsGrouped() || item.IsAtLevel()) &&
           GetColumnId() == ColumnIds::NamedLevel && item.IsSummary();
}

void ColumnItem::ResetPlacement(const GroupingItem&) {
    if (IsAtLevel()) m_parent = GroupingItem::DetailLevel();
}

void ColumnItem::PlaceAt(const GroupingItem& level) {
    // A grouped item stays where it is until Ungroup sends it back to the detail level. This also
    // keeps marked reserved levels from being moved.
    if (!IsGrouped()) m_parent = level;
}

void ColumnItem::Ungroup(const GroupingItem&) {
    if (IsGrouped()) m_parent = GroupingItem::DetailLevel();
}

// The visitor is asked whether it handles this kind of item. One that does not implement the
// matching interface is passed over silently, so a visitor needs only the interfaces of the kinds
// it cares about.
void ColumnItem::Accept(Visitor& visitor) {
    if (auto* pVisitor = dynamic_cast<ColumnItemVisitor*>(&visitor)) pVisitor->Visit(*this);
}

BOOL ColumnItem::HasLevelParent() const {
    const LONG nParent = m_parent.GetColumnId();
    return nParent != ColumnIds::DetailLevel && nParent != ColumnIds::GroupedMarker;
}

void UnGroupableItem::PlaceAt(const GroupingItem& level) {
    // A level with the item's own id is ignored, since the item would become its own parent.
    if (level.GetColumnId() != GetColumnId()) SetParent(level);
}

void UnGroupableItem::Accept(Visitor& visitor) {
    if (auto* pVisitor = dynamic_cast<UnGroupableItemVisitor*>(&visitor)) pVisitor->Visit(*this);
}

BOOL SummaryItem::IsGrouped() const { return m_level.GetColumnId() == ColumnIds::GroupedMarker; }

// Goes by the state and not by the mode: a smart summary placed by hand has mode AtLevel but is
// still automatic here.
BOOL SummaryItem::IsAutomatic() const { return m_pState == &SmartState::Instance(); }

BOOL SummaryItem::AcceptsDrop(const GroupingItem&) const { return IsGrouped(); }

// Placing always sets the mode to AtLevel, so callers that want Automatic or Fixed must set it
// afterwards.
void SummaryItem::PlaceAt(const GroupingItem& level) {
    if (IsGrouped()) return;
    m_level = level;
    m_nMode = Placement::AtLevel;
}

void SummaryItem::SetState(SummaryState* pState) {
    // Turning smart makes the placement automatic again; turning explicit leaves the mode alone.
    if (pState == &SmartState::Instance()) m_nMode = Placement::Automatic;
    m_pState = pState;
}

// Brings the state in line with the expression after an edit and returns TRUE only if it changed.
// The level is not touched, so an item that gains an aggregate without For becomes automatic but
// stays put until it is reset or placed.
BOOL SummaryItem::RefreshState() {
    const BOOL bSmart = HasAggregateWithoutFor(GetColumn());
    if (bSmart && m_pState == &ExplicitState::Instance()) {
        SetState(&SmartState::Instance());
        return TRUE;
    }
    if (!bSmart && m_pState == &SmartState::Instance()) {
        m_pState = &ExplicitState::Instance();
        return TRUE;
    }
    return FALSE;
}

void StandardSummaryItem::ResetPlacement(const GroupingItem& level) {
    // The state decides the target. The level passed in counts only for a smart summary without an
    // association.
    if (IsAtLevel() && GetState() != nullptr) GetState()->ResetStandard(*this, level);
}

void StandardSummaryItem::Ungroup(const GroupingItem& level) {
    if (IsGrouped() && GetState() != nullptr) GetState()->UngroupStandard(*this, level);
}

void StandardSummaryItem::Accept(Visitor& visitor) {
    if (auto* pVisitor = dynamic_cast<StandardSummaryItemVisitor*>(&visitor)) pVisitor->Visit(*this);
}

// The level is ignored: the target comes from the association or is the detail summary level.
void DetailSummaryItem::ResetPlacement(const GroupingItem&) {
    if (IsAtLevel() && GetState() != nullptr) GetState()->ResetDetail(*this);
}

void DetailSummaryItem::Ungroup(const GroupingItem&) {
    if (IsGrouped() && GetState() != nullptr) GetState()->UngroupDetail(*this);
}

void DetailSummaryItem::Accept(Visitor& visitor) {
    if (auto* pVisitor = dynamic_cast<DetailSummaryItemVisitor*>(&visitor)) pVisitor->Visit(*this);
}

NullItem::NullItem() : ZelGroupingItem(GetNullColumn()) {}

void NullItem::Accept(Visitor& visitor) {
    if (auto* pVisitor = dynamic_cast<NullItemVisitor*>(&visitor)) pVisitor->Visit(*this);
}

// ---------------------------------------------------------------- summary states

SmartState& SmartState::Instance() {
    // There must be just one object, because the code recognises the state by comparing its
    // address.
    static SmartState state;
    return state;
}

// A summary follows its association only while that is grouped; otherwise it goes to the common
// detail summary level.
GroupingItem SmartState::DetailTarget(const SummaryItem& item) {
    const GroupingItem association = item.GetAssociation();
    if (!association.IsNull() && association.IsGrouped()) return association;
    return GroupingItem::DetailSummaryLevel();
}

// Three outcomes: without an association the given level, with a grouped association that item
// itself, and with an ungrouped one the named level.
GroupingItem SmartState::StandardTarget(const SummaryItem& item, const GroupingItem& level) {
    const GroupingItem association = item.GetAssociation();
    if (association.IsNull()) return level;
    return association.IsGrouped() ? association : GroupingItem::NamedLevel();
}

void SmartState::ResetDetail(SummaryItem& item) {
    item.PlaceAt(DetailTarget(item));
    // PlaceAt has just set AtLevel, so Automatic must be restored here or the summary would count
    // as placed by hand.
    item.SetMode(Placement::Automatic);
}

void SmartState::ResetStandard(SummaryItem& item, const GroupingItem& level) {
    item.PlaceAt(StandardTarget(item, level));
    item.SetMode(Placement::Automatic);
}

void SmartState::UngroupDetail(SummaryItem& item) {
    // SetLevel is used because the item is still grouped at this point, and PlaceAt would return
    // without moving it.
    item.SetLevel(DetailTarget(item));
    item.SetMode(Placement::Automatic);
}

void SmartState::UngroupStandard(SummaryItem& item, const GroupingItem& level) {
    item.SetLevel(StandardTarget(item, level));
    item.SetMode(Placement::Automatic);
}

ExplicitState& ExplicitState::Instance() {
    static ExplicitState state;
    return state;
}

// Unlike the smart state, this one pays no attention to an association: the target is fixed and so
// is the mode.
void ExplicitState::ResetDetail(SummaryItem& item) {
    item.PlaceAt(GroupingItem::DetailSummaryLevel());
    item.SetMode(Placement::Fixed);
}

// The requested level is ignored, so an explicit summary returns to the detail level even when the
// caller offers another.
void ExplicitState::ResetStandard(SummaryItem& item, const GroupingItem&) {
    item.PlaceAt(GroupingItem::DetailLevel());
    item.SetMode(Placement::Fixed);
}

void ExplicitState::UngroupDetail(SummaryItem& item) {
    item.SetLevel(GroupingItem::DetailSummaryLevel());
    item.SetMode(Placement::Fixed);
}

void ExplicitState::UngroupStandard(SummaryItem& item, const GroupingItem&) {
    // Set directly for the same reason as in the smart state: a grouped item does not react to
    // PlaceAt.
    item.SetLevel(GroupingItem::DetailLevel());
    item.SetMode(Placement::Fixed);
}
