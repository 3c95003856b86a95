/*
 * Implements the column bodies behind the handles: their counted lifetime with weak links, the
 * data, reference and SQL columns, the placeholders, and the calculated placeholders. Binding
 * fills a placeholder's list; Expand reads those lists through GetBoundColumns and makes copies of
 * the calculation with the bound columns in the placeholders' places. UpdateGrouping then fits
 * these expansions to the levels of the grouping model. A calculation that refers to another
 * calculated placeholder sees that one's expansions as its bound columns, so the inner one has to
 * be expanded first.
 */
#include "ColumnKinds.h"

#include <algorithm>

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "AtExprTokenFactory.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "ExprTokenEdits.h"
#include "ExprTokenIds.h"
#include "GroupingModel.h"
#include "MetaQuerySession.h"

// ---------------------------------------------------------------- weak links

struct ColumnWeakBlock {
    // Null once the body has died; the block itself stays for the weak links that still point at
    // it.
    ColumnImpl* pBody = nullptr;
    // One for each weak link plus one for the body, so whichever goes last deletes the block. With
    // a single link the count is 2; the body's death makes it 1, the link's end 0.
    LONG nRefs = 0;
};

WeakColumn::WeakColumn(const Column& column) {
    ColumnImpl* pBody = column.GetBody();
    // The null column gets no block. Lock answers the null column for a link without one, so the
    // result is the same.
    if (pBody == nullptr || column.IsNull()) return;
    if (pBody->m_pWeak == nullptr) {
        pBody->m_pWeak = new ColumnWeakBlock;
        pBody->m_pWeak->pBody = pBody;
        pBody->m_pWeak->nRefs = 1;  // the body's own
    }
    Reset(pBody->m_pWeak);
}

WeakColumn::WeakColumn(const WeakColumn& other) { Reset(other.m_pBlock); }

WeakColumn& WeakColumn::operator=(const WeakColumn& other) {
    if (this != &other) Reset(other.m_pBlock);
    return *this;
}

WeakColumn::~WeakColumn() { Reset(nullptr); }

void WeakColumn::Reset(ColumnWeakBlock* pBlock) {
    // Counting the new block first keeps it alive when it is also the old one.
    if (pBlock != nullptr) ++pBlock->nRefs;
    if (m_pBlock != nullptr && --m_pBlock->nRefs == 0) delete m_pBlock;
    m_pBlock = pBlock;
}

// The handle returned holds a real reference, so the body lives at least as long as the caller
// keeps it. A body that is gone reads as the null column, not as an error.
Column WeakColumn::Lock() const {
    if (m_pBlock == nullptr || m_pBlock->pBody == nullptr) return GetNullColumn();
    return Column(m_pBlock->pBody);
}

// ---------------------------------------------------------------- the base

ColumnImpl::ColumnImpl() : m_nId(MetaQuerySession::Current().NextColumnId()) {}

ColumnImpl::~ColumnImpl() {
    if (m_pWeak != nullptr) {
        // Links that outlive the body must find null here, or Lock would wrap a deleted body.
        m_pWeak->pBody = nullptr;
        if (--m_pWeak->nRefs == 0) delete m_pWeak;
    }
}

void ColumnImpl::Release() {
    if (--m_nRefs == 0) delete this;
}

// Kinds without an expression answer the shared empty one. A null test alone therefore does not
// tell whether a column has an expression; the helpers below test the token count as well.
AtExpr* ColumnImpl::GetExpression() const { return GetEmptyExpression(); }

BOOL ColumnImpl::CanBind(const Column&) const { return FALSE; }

BOOL ColumnImpl::IsCalculation() const {
    // The visitor works on handles, which need a non-const body. The temporary handle takes a
    // reference and gives it back, so the count ends where it was.
    Column self(const_cast<ColumnImpl*>(this));
    if (ColumnInfoVisitor(self).IsCalculation()) return TRUE;
    // A column whose kind is not a calculation still counts as one when its expression is of the
    // calculation kind.
    const AtExpr* pExpr = GetExpression();
    return pExpr != nullptr && pExpr->GetKind() == AtExpr::KindCalculation;
}

int ColumnImpl::GetColumnDataType() const {
    return ColumnInfoVisitor(Column(const_cast<ColumnImpl*>(this))).GetDataType();
}

BOOL ColumnImpl::IsPlaceHolderColumn() const {
    return ColumnInfoVisitor(Column(const_cast<ColumnImpl*>(this))).IsPlaceHolder();
}

// ---------------------------------------------------------------- data and reference columns

DataColumn::DataColumn(AtExpr* pExpr) : m_pExpr(pExpr) {}

DataColumn::~DataColumn() {
    if (m_pExpr != nullptr) m_pExpr->Release();
}

CString DataColumn::GetName() const { return m_pExpr != nullptr ? CString(m_pExpr->GetName()) : CString(); }

void DataColumn::SetExpression(AtExpr* pExpr) {
    // The column takes over the caller's reference without adding one. Setting the same expression
    // again must do nothing, since releasing it could destroy the very object being set.
    if (pExpr == m_pExpr) return;
    if (m_pExpr != nullptr) m_pExpr->Release();
    m_pExpr = pExpr;
}

void DataColumn::Accept(ColumnVisitor& visitor) { visitor.VisitData(*this); }

RefColumn::RefColumn(LONG nId, const CString& name) : m_name(name) {
    // The counter moved on all the same; the reference takes the id given.
    SetReferenceId(nId);
}

void RefColumn::Accept(ColumnVisitor& visitor) { visitor.VisitRef(*this); }

void SQLColumn::Accept(ColumnVisitor& visitor) { visitor.VisitSQL(*this); }

// ---------------------------------------------------------------- placeholders

PlaceHolder::PlaceHolder(const CString& name, const CString& promptText, int nDataType, BOOL bDirect)
    : m_bDirect(bDirect ? 1 : 0), m_nDataType(nDataType), m_name(name), m_promptText(promptText) {}

BOOL PlaceHolder::AcceptsType(const Column& column) const {
    // Data type 0 accepts every column; any other value must equal the data type of the column's
    // expression exactly.
    if (m_nDataType == 0) return TRUE;
    const AtExpr* pExpr = column.GetExpression();
    return pExpr != nullptr && pExpr->GetDataType() == m_nDataType;
}

BOOL SinglePlaceHolder::CanBind(const Column& column) const { return !IsBound() && AcceptsType(column); }

void SinglePlaceHolder::Accept(ColumnVisitor& visitor) { visitor.VisitSingle(*this); }

void SinglePlaceHolder::GetBoundColumns(ColumnList& list) const {
    if (IsBound()) list.push_back(m_bound);
}

BOOL SinglePlaceHolder::Bind(const Column& column) {
    // A single placeholder never replaces its column silently: the bound one has to be unbound
    // first. The link set below lets the column lead back to its placeholder.
    if (IsBound() || !AcceptsType(column)) return FALSE;
    m_bound = column;
    column.SetLinkedColumn(Column(this));
    return TRUE;
}

BOOL SinglePlaceHolder::Unbind(const Column& column) {
    // Ids are compared, so a handle made from the id alone is enough to unbind.
    if (!IsBound() || m_bound.GetId() != column.GetId()) return FALSE;
    m_bound = GetNullColumn();
    return TRUE;
}

void MultiplePlaceHolder::Accept(ColumnVisitor& visitor) { visitor.VisitMultiple(*this); }

void MultiplePlaceHolder::GetBoundColumns(ColumnList& list) const {
    list.insert(list.end(), m_bound.begin(), m_bound.end());
}

// Duplicates are not filtered: a column bound twice is listed twice, and each Unbind takes out
// only the first match. The order of binding matters, because Expand pairs the lists by position.
BOOL MultiplePlaceHolder::Bind(const Column& column) {
    if (!AcceptsType(column)) return FALSE;
    m_bound.push_back(column);
    column.SetLinkedColumn(Column(this));
    return TRUE;
}

BOOL MultiplePlaceHolder::Unbind(const Column& column) {
    auto it = std::find(m_bound.begin(), m_bound.end(), column);
    if (it == m_bound.end()) return FALSE;
    m_bound.erase(it);
    return TRUE;
}

// ---------------------------------------------------------------- calculated placeholders

void CollectColumnReferences(const AtExpr* pExpr, ColumnList& list) {
    // Columns come in token order and are repeated when referred to more than once. A reference
    // that holds none of our columns adds the null column.
    if (pExpr == nullptr) return;
    for (const AtExprToken* pToken : pExpr->GetTokens())
        if (const AtColumnRef* pRef = ColumnRefOfToken(pToken)) list.push_back(ColumnOfReference(pRef));
}

namespace {

// The column references of an expression as values, in token order.
std::vector<AtColumnRef*> ReferenceValues(const AtExpr* pExpr) {
    // Returns the reference values themselves, not their columns, because Expand needs the names
    // they carry and matches two such lists by position.
    std::vector<AtColumnRef*> refs;
    if (pExpr == nullptr) return refs;
    for (const AtExprToken* pToken : pExpr->GetTokens())
        if (AtColumnRef* pRef = ColumnRefOfToken(pToken)) refs.push_back(pRef);
    return refs;
}

AtExprToken* MakeColumnToken(const Column& column) {
    return CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody()));
}

BOOL UsesColumnAt(const Column& column, const Column& target, int nDepth) {
    // Calculations may refer to each other in a circle; the depth limit ends the search, and
    // anything deeper counts as not used.
    if (nDepth > kMaxExprReferenceDepth) return FALSE;
    const AtExpr* pExpr = column.GetExpression();
    if (pExpr == nullptr || pExpr->GetTokenCount() == 0) return FALSE;
    ColumnList refs;
    CollectColumnReferences(pExpr, refs);
    for (const Column& ref : refs) {
        if (ref.GetId() == target.GetId()) return TRUE;
        if (UsesColumnAt(ref, target, nDepth + 1)) return TRUE;
    }
    return FALSE;
}

// Declared ahead because ReferencesBound and IsBoundAt call each other, one step deeper for each
// nested calculation.
BOOL IsBoundAt(const Column& column, int nDepth);

BOOL ReferencesBound(const AtExpr* pExpr, int nDepth) {
    // With nothing to refer to there is nothing left unbound, so a missing or empty expression
    // counts as bound.
    if (pExpr == nullptr || pExpr->GetTokenCount() == 0) return TRUE;
    ColumnList refs;
    CollectColumnReferences(pExpr, refs);
    for (const Column& ref : refs)
        if (!IsBoundAt(ref, nDepth + 1)) return FALSE;
    return TRUE;
}

BOOL IsBoundAt(const Column& column, int nDepth) {
    // Beyond the limit the answer is not bound, so calculations that refer to each other in a
    // circle are never reported as bound, and Expand refuses them.
    if (nDepth > kMaxExprReferenceDepth) return FALSE;
    if (ColumnInfoVisitor(column).IsCalculation()) return ReferencesBound(column.GetExpression(), nDepth);
    return column.IsBound();
}

}  // namespace

CalcPlaceHolder::CalcPlaceHolder(AtExpr* pExpr) : m_pExpr(pExpr) {}

CalcPlaceHolder::~CalcPlaceHolder() {
    if (m_pExpr != nullptr) m_pExpr->Release();
}

CString CalcPlaceHolder::GetName() const { return m_pExpr != nullptr ? CString(m_pExpr->GetName()) : CString(); }

void CalcPlaceHolder::SetExpression(AtExpr* pExpr) {
    if (pExpr == m_pExpr) return;
    if (m_pExpr != nullptr) m_pExpr->Release();
    m_pExpr = pExpr;
}

void CalcPlaceHolder::Accept(ColumnVisitor& visitor) { visitor.VisitCalc(*this); }

// Worked out from the references on each call, so it follows binding and unbinding without being
// told.
BOOL CalcPlaceHolder::IsBound() const { return ReferencesBound(m_pExpr, 0); }

void CalcPlaceHolder::GetBoundColumns(ColumnList& list) const {
    // The expansions play the part of bound columns, which lets an outer calculation expand over
    // them.
    list.insert(list.end(), m_expansions.begin(), m_expansions.end());
}

BOOL CalcPlaceHolder::UsesColumn(const Column& column, const Column& target) { return UsesColumnAt(column, target, 0); }

BOOL CalcPlaceHolder::Expand() {
    if (m_pExpr == nullptr) return FALSE;
    // The columns referred to with their bound columns, in token order.
    struct Entry {
        Column column;
        ColumnList bound;
    };
    std::vector<Entry> table;
    ColumnList refs;
    CollectColumnReferences(m_pExpr, refs);
    for (const Column& ref : refs) {
        // One unbound reference stops the whole expansion before anything is made.
        if (!IsBoundAt(ref, 0)) return FALSE;
        ColumnList bound;
        ref.GetBoundColumns(bound);
        // A reference without bound columns stays out of the table, and its token is kept as it is
        // in every copy.
        if (!bound.empty()) table.push_back({ref, bound});
    }
    if (table.empty()) return FALSE;
    // The i-th bound columns of every column bound more than once are
    // paired, as far as the shortest of those lists goes; a column bound
    // once takes part in every expansion.
    size_t nCount = 0;
    // With A bound to a1, a2, a3, B to b1, b2 and C to c1, the count goes from 3 to 2 and C does
    // not affect it. The expansions are a1 b1 c1 and a2 b2 c1; a3 has no partner and is left out.
    for (const Entry& entry : table)
        if (entry.bound.size() > 1) nCount = nCount == 0 ? entry.bound.size() : std::min(nCount, entry.bound.size());
    // Every list had one column, so there is exactly one combination.
    if (nCount == 0) nCount = 1;

    const std::vector<AtColumnRef*> ownRefs = ReferenceValues(m_pExpr);
    BOOL bCreated = FALSE;
    for (size_t i = 0; i < nCount; ++i) {
        ColumnList combination;
        for (const Entry& entry : table) combination.push_back(entry.bound.size() == 1 ? entry.bound[0] : entry.bound[i]);
        // Combinations are compared by column ids. Calling Expand again after more columns were
        // bound adds only the new combinations and keeps the existing expansions with their ids.
        const bool bKnown = std::any_of(m_expansionMap.begin(), m_expansionMap.end(), [&](const auto& made) {
            return made.second == combination;
        });
        if (bKnown) continue;

        AtExpr* pCopy = CloneExpression(m_pExpr);
        // The combination is not recorded, so a later call tries it again.
        if (pCopy == nullptr) continue;
        // Walks by index and reads the list afresh each time, because tokens are replaced during
        // the walk.
        for (size_t t = 0; t < pCopy->GetTokens().size(); ++t) {
            const AtColumnRef* pRef = ColumnRefOfToken(pCopy->GetTokens()[t]);
            if (pRef == nullptr) continue;
            const Column referred = ColumnOfReference(pRef);
            const ColumnInfoVisitor info(referred);
            if (!info.IsPlaceHolder() && !info.IsCalculation()) continue;
            const auto entry = std::find_if(table.begin(), table.end(),
                                            [&](const Entry& e) { return e.column.GetId() == referred.GetId(); });
            if (entry == table.end()) continue;
            const Column& bound = entry->bound.size() == 1 ? entry->bound[0] : entry->bound[i];
            ReplaceExprToken(*pCopy, t, MakeColumnToken(bound));
        }
        // The name: every placeholder's name in the calculation's name gives
        // way to the name of the column bound in its place.
        CString name = GetName();
        const std::vector<AtColumnRef*> copyRefs = ReferenceValues(pCopy);
        // The k-th reference of the copy stands where the k-th of the original stood, as each
        // replacement puts one column token in the place of another. A calculation named "Share of
        // X" with X bound to a column named Sales yields "Share of Sales". A name that does not
        // contain the placeholder's name stays unchanged.
        for (size_t k = 0; k < ownRefs.size() && k < copyRefs.size(); ++k) {
            const Column own = ColumnOfReference(ownRefs[k]);
            const bool bInTable = std::any_of(table.begin(), table.end(),
                                              [&](const Entry& e) { return e.column.GetId() == own.GetId(); });
            if (!bInTable) continue;
            const CString from = ownRefs[k]->GetName();
            const int nAt = from.IsEmpty() ? -1 : name.Find(from);
            if (nAt < 0) continue;
            name = name.Left(nAt) + CString(copyRefs[k]->GetName()) + name.Mid(nAt + from.GetLength());
        }
        pCopy->SetName(name);
        // The empty name keeps the one just set on the copy. Without forcing, the factory makes a
        // data column unless the copy still refers to a placeholder.
        Column expansion(pCopy, CString(), FALSE);
        expansion.SetLinkedColumn(Column(this));
        m_expansions.push_back(expansion);
        m_expansionMap[expansion] = combination;
        bCreated = TRUE;
    }
    return bCreated;
}

BOOL CalcPlaceHolder::RemoveExpansionsUsing(const Column& placeHolder, ColumnChangeSet& changes) {
    ColumnList noted;
    // Matches are gathered first and erased afterwards, since erasing here would upset the
    // iteration. They are also handed to the caller through the change set.
    for (const Column& expansion : m_expansions)
        if (UsesColumn(expansion, placeHolder)) {
            noted.push_back(expansion);
            changes.removed.push_back(expansion);
        }
    for (const Column& column : noted)
        m_expansions.erase(std::remove(m_expansions.begin(), m_expansions.end(), column), m_expansions.end());
    return !noted.empty();
}

BOOL CalcPlaceHolder::UpdateGrouping(GroupingModel* pModel, const MetaQueryColumnTable& columns) {
    if (pModel == nullptr) return FALSE;
    const GroupingItem item = pModel->GetItem(GetId());
    const GroupingItem level = item.GetParent();
    const GroupingItem& named = pModel->GetNamedLevelItem();
    // At an ordinary level the expansions have to sit at the levels of the columns bound to the
    // level's column. The named level is handled further down, and detail summaries are left
    // alone.
    if (item.IsAtLevel() && level != named && !item.IsDetailSummary()) {
        const auto found = columns.find(level.GetColumnId());
        if (found == columns.end()) return FALSE;
        const ColumnList levelColumns = ColumnInfoVisitor(found->second).GetBoundColumns();
        ColumnList removed;
        std::vector<GroupingItem> removedLevels;
        ColumnList added;
        BOOL bCopied = FALSE;
        for (const Column& x : m_expansions) {
            GroupingItem gx = pModel->GetItem(x.GetId());
            BOOL bCopiedX = FALSE;
            for (const Column& y : levelColumns) {
                GroupingItem gy = pModel->GetItem(y.GetId());
                // A bound column of the level may not be in the model yet; it must be there as a
                // grouped level before anything can be placed at it.
                if (gy.IsNull()) {
                    gy = GroupingItem(y);
                    gy.MarkGrouped();
                    pModel->AddItem(gy);
                }
                // The item is looked up once for each expansion, so it stays null for all level
                // columns and each of them gets its own copy. Two expansions without items at a
                // level with three bound columns give six copies, and the two originals go.
                if (gx.IsNull()) {
                    Column copy(CloneExpression(x.GetExpression()), CString(), FALSE);
                    copy.SetLinkedColumn(x.GetLinkedColumn());
                    added.push_back(copy);
                    GroupingItem gc(copy);
                    gc.PlaceAt(gy);
                    pModel->AddItem(gc);
                    bCopied = bCopiedX = TRUE;
                } else {
                    const GroupingItem gxLevel = gx.GetParent();
                    const bool bInLevel = std::any_of(levelColumns.begin(), levelColumns.end(), [&](const Column& c) {
                        return c.GetId() == gxLevel.GetColumnId();
                    });
                    // The expansion sits at a level that is no longer among the bound columns, so
                    // it leaves the model; its old level is noted and taken out after the loop.
                    if (!bInLevel) {
                        pModel->RemoveItem(gx);
                        removed.push_back(x);
                        removedLevels.push_back(gxLevel);
                    }
                }
            }
            // An expansion without an item gives way to the copies made of it.
            if (gx.IsNull() && bCopiedX) removed.push_back(x);
        }
        for (const Column& column : removed)
            m_expansions.erase(std::remove(m_expansions.begin(), m_expansions.end(), column), m_expansions.end());
        for (const GroupingItem& levelItem : removedLevels) {
            // The reserved levels stay in every model.
            if (levelItem.GetColumnId() <= ColumnIds::Null) continue;
            pModel->RemoveItem(levelItem);
        }
        // Appended only now, because the loop above walks this same list. TRUE tells the caller
        // that new columns were made, not merely that items moved.
        m_expansions.insert(m_expansions.end(), added.begin(), added.end());
        return bCopied;
    }
    // At the named level no copies are needed: each expansion is placed there itself, and one that
    // already has an item is skipped, so repeated calls add nothing.
    if (level == named) {
        for (const Column& x : m_expansions) {
            if (!pModel->GetItem(x.GetId()).IsNull()) continue;  // filed once
            GroupingItem gx(x);
            gx.PlaceAt(named);
            pModel->AddItem(gx);
        }
    }
    return FALSE;
}
