/*
 * Carries out the edits on a meta-query's columns, prompts, grouping and query items. The base
 * class works on the column table alone; the structured kind adds filters, a sort list and a query
 * root on top. Grouping edits go to the grouping model first and to the sort list second, because
 * the sort list is bound to the same models and has to follow their new state. Prompt edits from
 * both classes end in one routine that swaps holders token by token.
 */
#include "MetaQuery.h"

#include <algorithm>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "Cloning.h"
#include "catalog/joins/AtPath.h"
#include "AtExprToken.h"
#include "AtPrompt.h"
#include "ColumnKinds.h"
#include "ColumnMap.h"
#include "PromptManager.h"

// ---------------------------------------------------------------- prompts

BOOL RemapExpressionPrompts(AtExpr* pExpr, const PromptExchange& promptMap) {
    if (pExpr == nullptr) return FALSE;
    std::vector<AtExprToken*> tokens;
    pExpr->FindPromptTokens(&tokens, TRUE);
    BOOL bChanged = FALSE;
    for (AtExprToken* pToken : tokens) {
        if (pToken->GetId() != 41) continue;  // plain prompt tokens; catalog references bind by name
        IExprPromptHolder* pHolder = pToken->GetPromptHolder();
        auto* pPrompt = pHolder != nullptr ? dynamic_cast<AtPrompt*>(pHolder->GetPrompt()) : nullptr;
        AtPrompt* pReplacement = pPrompt != nullptr ? promptMap.FindReplacement(pPrompt) : nullptr;
        // A prompt mapped to itself counts as unchanged, so the result stays FALSE unless some
        // token really gets another prompt.
        if (pReplacement == nullptr || pReplacement == pPrompt) continue;
        AtPromptHolder replacement(pReplacement);
        pToken->SetPromptHolder(&replacement);
        bChanged = TRUE;
    }
    return bChanged;
}

// Works in two passes: the first collects prompt-to-copy pairs from all the expressions, the
// second applies them. A prompt used in several expressions thus ends up as the same copy in each.
void RemapPromptsToCopies(const std::vector<AtExpr*>& expressions, const PromptCopyMap& copies) {
    PromptExchange exchange;
    for (AtExpr* pExpr : expressions) {
        if (pExpr == nullptr) continue;
        std::vector<AtExprToken*> tokens;
        pExpr->FindPromptTokens(&tokens, TRUE);
        for (AtExprToken* pToken : tokens) {
            IExprPromptHolder* pHolder = pToken->GetPromptHolder();
            auto* pPrompt = pHolder != nullptr ? dynamic_cast<AtPrompt*>(pHolder->GetPrompt()) : nullptr;
            if (pPrompt == nullptr) continue;
            const AtPromptHolder copy = copies.FindCopy(AtPromptHolder(pPrompt));
            if (copy.Get() != nullptr) exchange.SetAt(pPrompt, copy.Get());
        }
    }
    for (AtExpr* pExpr : expressions) RemapExpressionPrompts(pExpr, exchange);
}

// ---------------------------------------------------------------- MetaQuery

MetaQuery::MetaQuery() = default;

MetaQuery::~MetaQuery() {
    while (!m_joinPaths.IsEmpty()) static_cast<AtPath*>(m_joinPaths.RemoveHead())->Release();
}

// Appends to the paths already held, so a second call with the same list leaves two copies of each
// path. The clones belong to this object, and the destructor releases them.
void MetaQuery::CopyJoinPaths(const CObList& joins) {
    for (POSITION pos = joins.GetHeadPosition(); pos != nullptr;) {
        const auto* pPath = dynamic_cast<const AtPath*>(joins.GetNext(pos));
        if (pPath == nullptr) continue;
        if (AtPath* pCopy = CloneAs<AtPath>(pPath, ZEL_ARCHIVE_COPY_SHARED_REFS)) m_joinPaths.AddTail(pCopy);
    }
}

LONG MetaQuery::GetChangeCount() const {
    return m_nChangeCount + m_groupingModel.GetChangeCount() + m_accessSettings.m_nChangeCount;
}

void MetaQuery::GetColumnIds(std::vector<LONG>& ids) const {
    for (const auto& entry : m_columns) ids.push_back(entry.first);
}

int MetaQuery::RemapPrompts(const PromptExchange& promptMap) {
    BOOL bAny = FALSE;
    // The remap call stands left of the || on purpose: with bAny first, short-circuiting would
    // skip the remaining columns after the first change.
    for (const auto& entry : m_columns) bAny = RemapExpressionPrompts(entry.second.GetExpression(), promptMap) || bAny;
    return bAny ? 0 : 1;
}

Column MetaQuery::GetColumn(LONG nId) const {
    const auto it = m_columns.find(nId);
    return it != m_columns.end() ? it->second : GetNullColumn();
}

// A column already stored under the same id is replaced.
LONG MetaQuery::AddColumn(const Column& column) {
    m_columns.insert_or_assign(column.GetId(), column);
    return column.GetId();
}

// Only the column table is handled here; grouping, sort list and filters are left as they are. The
// local handle is taken before the erase, so the column can still be inlined into the others and
// returned.
Column MetaQuery::RemoveColumn(LONG nId) {
    const auto it = m_columns.find(nId);
    if (it == m_columns.end()) return GetNullColumn();
    Column removed = it->second;
    for (auto& entry : m_columns) {
        if (entry.first == nId) continue;
        if (AtExpr* pExpr = entry.second.GetExpression(); pExpr != nullptr && pExpr != GetEmptyExpression())
            pExpr->InlineColumnHandle(removed.GetBody());
    }
    m_columns.erase(nId);
    return removed;
}

// Drops the earlier map, then pairs by position up to the shorter list: three sources and two
// copies give two entries. A source listed twice keeps its last copy.
void MetaQuery::SetColumnItemMap(const std::vector<CObject*>& sourceItems, const std::vector<CObject*>& copiedItems) {
    m_itemMap.clear();
    for (size_t i = 0; i < sourceItems.size() && i < copiedItems.size(); ++i) m_itemMap[sourceItems[i]] = copiedItems[i];
}

// ---------------------------------------------------------------- StructuredMetaQuery

StructuredMetaQuery::StructuredMetaQuery() { m_sortList.SetModels(&GetGroupingModel(), GetSecondGroupingModel()); }

// This body runs before the root member is destroyed, which is why foreign items can still be
// taken off its list in time.
StructuredMetaQuery::~StructuredMetaQuery() {
    // Only the items the root holds as their parent are the meta-query's;
    // the others belong to the query they were adopted from.
    CObList& children = m_queryRoot.GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the current position is kept for RemoveAt, and removal does not
        // disturb the walk.
        const POSITION at = pos;
        auto* pItem = static_cast<AtMeta*>(children.GetNext(pos));
        if (pItem->GetParent() != &m_queryRoot) children.RemoveAt(at);
    }
}

LONG StructuredMetaQuery::GetChangeCount() const {
    return MetaQuery::GetChangeCount() + m_dataSourceSettings.GetChangeCount() + m_filterSet.GetChangeCount() +
           m_sortList.GetChangeCount() + m_nStructuredChangeCount;
}

// Answers TRUE even for an item that is not groupable; then just the ascending sort is left out.
BOOL StructuredMetaQuery::GroupColumn(LONG nId) {
    const GroupingItem item = GetGroupingModel().GetItem(nId);
    GetGroupingModel().GroupColumn(item);
    if (item.IsGroupable()) m_sortList.Sort(nId, 1);
    return TRUE;
}

BOOL StructuredMetaQuery::UngroupColumn(LONG nId) {
    if (!IsGroupingLevel(nId)) return FALSE;
    GetGroupingModel().UngroupColumn(GetGroupingModel().GetItem(nId));
    // Comes after the ungrouping, so the sort list sees the column as no longer a level.
    m_sortList.ApplyChanges(ColumnChangeSet::Changed(GetColumn(nId)));
    return TRUE;
}

BOOL StructuredMetaQuery::AssociateColumn(LONG nId, LONG nLevelId) {
    GroupingModel& model = GetGroupingModel();
    model.AssociateColumn(model.GetItem(nId), model.GetItem(nLevelId));
    // The level is read back from the model after the association, so the sort list gets the level
    // the column really sits under, which need not be nLevelId.
    m_sortList.OnAssociate(nId, GetLevelOf(nId));
    return TRUE;
}

BOOL StructuredMetaQuery::MakeDetail(LONG nId) {
    GetGroupingModel().MakeDetail(GetGroupingModel().GetItem(nId));
    m_sortList.OnMakeDetail(nId);
    return TRUE;
}

BOOL StructuredMetaQuery::IsGroupingLevel(LONG nId) const {
    const GroupingItem item = GetGroupingModel().GetItem(nId);
    return !item.IsNull() && item.IsGrouped();
}

LONG StructuredMetaQuery::GetLevelOf(LONG nId) const {
    return GetGroupingModel().GetItem(nId).GetParent().GetColumnId();
}

BOOL StructuredMetaQuery::MoveLevel(LONG nId, LONG nTargetId) {
    GroupingModel& model = GetGroupingModel();
    const GroupingItem target = model.GetItem(nTargetId);
    // A target that is not a grouping level is passed on as the null item.
    model.MoveLevel(model.GetItem(nId), model.IsLevel(target) ? target : GroupingItem::Null());
    m_sortList.Sort(nId, 1);
    return TRUE;
}

int StructuredMetaQuery::RemapPrompts(const PromptExchange& promptMap) {
    const int nResult = MetaQuery::RemapPrompts(promptMap);
    if (nResult < 0) return nResult;
    // The base result is inverted, 0 meaning changed. If no column changed (1) but one filter did,
    // the answer is still 0. Unset filters are null and count as unchanged.
    BOOL bAny = nResult == 0;
    for (int nKind = 0; nKind < FilterKind::Count; ++nKind)
        bAny = RemapExpressionPrompts(m_filterSet.GetFilter(nKind), promptMap) || bAny;
    return bAny ? 0 : 1;
}

// Removes one mark only. MarkColumn does not check for duplicates, so an id marked twice is still
// marked after one call.
void StructuredMetaQuery::UnmarkColumn(LONG nId) {
    const auto it = std::find(m_markedColumnIds.begin(), m_markedColumnIds.end(), nId);
    if (it != m_markedColumnIds.end()) m_markedColumnIds.erase(it);
}

BOOL StructuredMetaQuery::IsMarked(LONG nId) const {
    return std::find(m_markedColumnIds.begin(), m_markedColumnIds.end(), nId) != m_markedColumnIds.end();
}

// Shares the item pointers without cloning them or changing their parent, which the destructor
// later uses to tell them apart. Adopting the same root twice adds nothing.
void StructuredMetaQuery::AdoptQueryRootItems(AtQRoot& root) {
    CObList& mine = m_queryRoot.GetChildList();
    for (POSITION pos = root.GetChildList().GetHeadPosition(); pos != nullptr;) {
        CObject* pItem = root.GetChildList().GetNext(pos);
        if (mine.Find(pItem) == nullptr) mine.AddTail(pItem);
    }
}
