/*
 * Carries the state of a meta-query (columns, filters, prompts, grouping, sorting, settings and
 * join paths) into an AtQuery. BuildQuery writes into a replacement copy of the source,
 * ApplyMetaQuery into the query it is given; both choose a writer with BuilderFor, drive it
 * through the fixed steps of Run and then write the join paths. A ColumnMap links column ids to
 * query columns, and the shared lists of added and discarded query columns pass pending changes
 * from the collecting steps to the applying ones. Cloned expressions first hold column references,
 * which become query column references once the new query columns are registered.
 */
#include "AtQueryBuilder.h"

#include <algorithm>
#include <functional>

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "ColumnKinds.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"
#include "ColumnMaking.h"
#include "ColumnMap.h"
#include "ExprTokenEdits.h"
#include "ExprTokenIds.h"
#include "GovernorReading.h"
#include "GroupingVisitors.h"
#include "ListMetaQuery.h"
#include "MetaQueryOwners.h"
#include "MetaQuerySession.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "NotBuilt.h"
#include "AtXtabQueryBuilder.h"
#include "CrosstabMetaQuery.h"
#include "SQLMetaQuery.h"
#include "AtTypeInQuery.h"
#include "query/xtab/AtXtabQuery.h"

namespace {

// The expression refers to the column of the id, directly or through the
// expressions of the columns it refers to.
BOOL ExpressionRefersToColumn(const AtExpr* pExpr, LONG nId, int nDepth = 0) {
    // Columns cannot refer to themselves; the bound only guards damaged data.
    if (pExpr == nullptr || nDepth > 256) return FALSE;
    for (const AtExprToken* pToken : pExpr->GetTokens()) {
        const AtColumnRef* pRef = ColumnRefOfToken(pToken);
        if (pRef == nullptr) continue;
        if (pRef->GetColumnId() == nId) return TRUE;
        // Indirect use counts too: for id 5, an expression that names column 8 answers TRUE when
        // the expression of column 8 names 5. A reference that leads to no column is passed over.
        const Column referred = ColumnOfReference(pRef);
        if (!referred.IsNull() && ExpressionRefersToColumn(referred.GetExpression(), nId, nDepth + 1)) return TRUE;
    }
    return FALSE;
}


// A summary needs the detail rows when it holds an extended aggregate or a
// percentage.
BOOL NeedsDetailRows(const GroupingItem& item) {
    // A column without an expression answers FALSE, so its automatic summary is associated with
    // the current level instead.
    const AtExpr* pExpr = item.GetColumn().GetExpression();
    return pExpr != nullptr && (pExpr->ContainsExtendedAggregate() || pExpr->ContainsPercentage());
}

// Writes the grouping model into the query's columns: the k-th grouped
// item whose query column belongs to the query becomes level k; items under
// a level are associated with it, automatic summaries get the level mode
// their level (and, in a list query, their expression) calls for.
class UpdateGroupingVisitor : public DetailSummaryItemVisitor,
                              public ColumnItemVisitor,
                              public StandardSummaryItemVisitor,
                              public Visitor,
                              public UnGroupableItemVisitor {
public:
    // The callback is copied, but the query is held by reference and must outlive the visitor.
    // Levels are counted from zero, which fits a query whose group levels have just been
    // truncated.
    UpdateGroupingVisitor(const std::function<AtQCol*(LONG)>& queryColumnOf, AtQuery& query, BOOL bTypedSql)
        : m_queryColumnOf(queryColumnOf), m_query(query), m_bTypedSql(bTypedSql) {}

    void Visit(ColumnItem& item) override {
        if (AtQCol* q = QueryColumnOf(item)) GroupOrAssociate(item, q);
    }
    void Visit(UnGroupableItem& item) override {
        AtQCol* q = QueryColumnOf(item);
        // An item of this kind never opens a level, so its grouped flag is not asked for; placed
        // anywhere but at a level, its query column is left as it is.
        if (q != nullptr && item.GetPlacement() == Placement::AtLevel) Associate(q);
    }
    void Visit(DetailSummaryItem& item) override {
        AtQCol* q = QueryColumnOf(item);
        // Grouping or an explicit level wins over the automatic mode, which is set only when
        // neither applied.
        if (q == nullptr || GroupOrAssociate(item, q)) return;
        if (item.GetPlacement() == Placement::Automatic) q->SetLevelMode(QColGrouping::Detail, 0, TRUE);
    }
    void Visit(StandardSummaryItem& item) override {
        AtQCol* q = QueryColumnOf(item);
        if (q == nullptr || GroupOrAssociate(item, q) || item.GetPlacement() != Placement::Automatic) return;
        const GroupingItem self(&item);
        const GroupingItem named(ColumnIds::NamedLevel);
        // With two levels open, a summary tied to the named level gets Detail with 2, one that
        // needs detail rows in a list query gets Detail with 0, and the others get Associated with
        // 2. The named level is tested first, so such a summary keeps level 2 even when it holds a
        // percentage.
        if (self.GetAssociation() == named || self.GetParent() == named)
            q->SetLevelMode(QColGrouping::Detail, m_nLevelCount, TRUE);
        else if (!m_bTypedSql && NeedsDetailRows(self))
            q->SetLevelMode(QColGrouping::Detail, 0, TRUE);
        else
            q->SetLevelMode(QColGrouping::Associated, m_nLevelCount, TRUE);
    }

private:
    AtQCol* QueryColumnOf(const ZelGroupingItem& item) const { return m_queryColumnOf(item.GetColumnId()); }
    void Group(AtQCol* q) {
        m_query.GroupColumn(q, 0, TRUE);
        // The count rises with the new level, so items visited from here on are associated with
        // it: after the second grouped item, Associate passes 2.
        ++m_nLevelCount;
    }
    // Level 0 is passed while no grouped item has been visited. The number is narrowed to a BYTE,
    // which holds levels up to 255.
    void Associate(AtQCol* q) { m_query.AssociateColumn(q, static_cast<BYTE>(m_nLevelCount)); }
    // A grouped item whose query column is still the query's becomes the
    // next level; one placed at a level is associated with the current
    // one. FALSE when neither applies.
    BOOL GroupOrAssociate(const ZelGroupingItem& item, AtQCol* q) {
        // TakeOutOfQuery clears the owner of a removed query column, so a grouped item whose
        // column was discarded opens no level. It can still be associated below when it is placed
        // at a level.
        if (item.IsGrouped() && q->GetQuery() != nullptr) {
            Group(q);
            return TRUE;
        }
        if (item.GetPlacement() != Placement::AtLevel) return FALSE;
        Associate(q);
        return TRUE;
    }

    // The number of levels opened so far, which is also the number of the current level. It
    // follows the visiting order, so the model has to present a grouped item before the items that
    // belong under it.
    LONG m_nLevelCount = 0;
    std::function<AtQCol*(LONG)> m_queryColumnOf;
    AtQuery& m_query;
    BOOL m_bTypedSql;
};

}  // namespace

// Starts the list of query columns to take out for a write. What an
// earlier write of the same edit took out stays listed: it belongs to no
// query any more, and only the list leads the driver to delete it.
DiscardedQueryColumns& StartDiscarding() {
    DiscardedQueryColumns& discarded = DiscardedQueryColumns::Instance();
    // Copied before the list is emptied, because the loop below still needs the earlier entries.
    // Those that belong to a query are dropped here and come back only if this write queues them
    // again.
    const std::vector<AtQCol*> earlier = discarded.GetColumns();
    discarded.RemoveAll();
    for (AtQCol* q : earlier)
        if (q->GetQuery() == nullptr) discarded.Add(q);
    return discarded;
}

void WriteGroupingModel(GroupingModel& model, AtQuery& query, const std::function<AtQCol*(LONG)>& queryColumnOf,
                        BOOL bTypedSql) {
    // The levels are written from scratch: without this, a repeated write would add its levels to
    // those of the previous one, while the visitor counts from zero again.
    query.TruncateGroupLevels(0);
    UpdateGroupingVisitor visitor(queryColumnOf, query, bTypedSql);
    model.Accept(visitor);
    // Runs after the whole model has been visited, when the levels and associations are complete.
    query.NormalizeGrouping();
}

// Takes the column out of the query it belongs to; it belongs to none
// afterwards (the caller keeps it).
void TakeOutOfQuery(AtQuery& query, AtQCol* q) {
    // A column that is already out, or that belongs to another query, is left alone, so a second
    // call for the same column does nothing.
    if (q->GetQuery() != &query) return;
    query.RemoveColumn(q);
    // Later steps read the missing owner as "taken out": StartDiscarding keeps such a column
    // listed, GroupOrAssociate opens no level for it and OrderQueryColumns leaves it out.
    q->ClearQuery();
}

void QueueDiscarded(DiscardedQueryColumns& discarded, AtQCol* q) {
    // Several steps can queue the same column, for example as a placeholder and again as a
    // dependent of a removed column. Listing it once matters because the driver deletes what the
    // list holds.
    const std::vector<AtQCol*> listed = discarded.GetColumns();
    if (std::find(listed.begin(), listed.end(), q) == listed.end()) discarded.Add(q);
}

// ---------------------------------------------------------------- AtQueryBuilder

AtQueryBuilder& AtQueryBuilder::Instance() {
    static AtQueryBuilder builder;
    return builder;
}

// The kind of the query chooses the writer, and the meta-query must be of the matching class. A
// null query, a mismatch or an unhandled kind gives null, which the callers take as nothing to
// write.
std::unique_ptr<AtQueryBuilderBase> AtQueryBuilder::BuilderFor(AtQuery* pQuery, MetaQuery* pMetaQuery,
                                                               ColumnMap& map) {
    if (pQuery == nullptr) return nullptr;
    if (pQuery->IsXtabQuery()) {
        auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pQuery);
        auto* pMeta = dynamic_cast<CrosstabMetaQuery*>(pMetaQuery);
        if (pCrosstab == nullptr || pMeta == nullptr) return nullptr;
        return std::make_unique<AtXtabQueryBuilder>(pCrosstab, pMeta, map);
    }
    if (pQuery->IsTypeInQuery()) {
        auto* pTypeIn = dynamic_cast<AtTypeInQuery*>(pQuery);
        auto* pSql = dynamic_cast<SQLMetaQuery*>(pMetaQuery);
        if (pTypeIn == nullptr || pSql == nullptr) return nullptr;
        return std::make_unique<AtTypeInSQLQueryBuilder>(pTypeIn, pSql, map);
    }
    auto* pList = dynamic_cast<ListMetaQuery*>(pMetaQuery);
    // The static_cast below relies on IsPowerQuery to vouch for the class of the query, whereas
    // the two kinds above are checked with dynamic_cast.
    if (pQuery->IsPowerQuery() && pList != nullptr)
        return std::make_unique<AtPowerQueryBuilder>(static_cast<AtPowerQuery*>(pQuery), pList, map);
    return nullptr;
}

namespace {

// The query's own joins become copies of the meta-query's; the other
// objects a file kept with them stay.
void WriteJoinPaths(AtQuery& query, const MetaQuery& metaQuery) {
    CObList& joins = query.GetJoinObjects();
    for (POSITION pos = joins.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on to the following object, so the current position is kept for
        // RemoveAt. Removing it afterwards does not disturb the walk.
        const POSITION at = pos;
        auto* pPath = dynamic_cast<AtPath*>(joins.GetNext(pos));
        if (pPath == nullptr) continue;
        // The path leaves the list before its reference is released, so the list is not left
        // holding a pointer to an object that may be gone.
        joins.RemoveAt(at);
        pPath->Release();
    }
    for (POSITION pos = metaQuery.GetJoinPaths().GetHeadPosition(); pos != nullptr;) {
        const auto* pPath = static_cast<const AtPath*>(metaQuery.GetJoinPaths().GetNext(pos));
        // The query gets copies and the meta-query keeps its own paths, so the same meta-query can
        // be written again. A path that yields no copy is left out.
        if (AtPath* pCopy = CloneAs<AtPath>(pPath, ZEL_ARCHIVE_COPY_SHARED_REFS)) joins.AddTail(pCopy);
    }
}

}  // namespace

// The order matters. Filters, grouping and sorting look up query columns that WriteColumns
// registers, and grouping also needs to know which columns have been taken out. Finish comes last
// because it removes placeholder columns that are still in the query.
void AtQueryBuilder::Run(AtQueryBuilderBase& writer) {
    writer.Begin();
    writer.WriteColumns();
    writer.WriteFilters();
    writer.WritePrompts();
    writer.WriteGrouping();
    writer.WriteSortOrder();
    writer.WriteAccessSettings();
    writer.WriteDataSource();
    writer.Finish();
}

AtQuery* AtQueryBuilder::BuildQuery(MetaQuery& metaQuery) {
    // Set by an earlier build: the copy is made once, and later builds write into that same copy
    // again.
    AtQuery* pTarget = metaQuery.GetReplacementQuery();
    MetaQueryOfQueryScope ofQuery(pTarget != nullptr ? pTarget : metaQuery.GetSourceQuery());
    ColumnMap& map = ColumnMap::Instance();
    if (pTarget == nullptr) {
        AtQuery* pSource = metaQuery.GetSourceQuery();
        auto* pCopy = dynamic_cast<AtQuery*>(Clone(pSource, ZEL_ARCHIVE_DEEP_COPY, 0));
        if (pCopy == nullptr) AfxThrowMemoryException();
        // The working copy runs against the source's catalog.
        if (pSource->HasOwnCatalogSession()) pCopy->SetCatalogSession(&pSource->GetCatalogSession());
        // The copy keeps its own copies of the source's local items: the
        // meta-query's root only refers to the source's, which the source
        // still owns.
        pCopy->Invalidate(TRUE);
        // The two lists are used as parallel ones: the k-th copied column stands for the k-th
        // source column, so both must be read in list order before the write changes the copy.
        std::vector<AtQCol*> copied = QueryColumnsOf(pCopy->GetColumnList());
        const std::vector<AtQCol*> source = QueryColumnsOf(pSource->GetColumnList());
        // The copied columns must name the copy as their owner, since TakeOutOfQuery and
        // OrderQueryColumns compare the owner with the query being written.
        for (AtQCol* pColumn : copied) pColumn->SetQuery(pCopy);
        // From here on the ids lead to the copy's columns. If the map still held the source's
        // columns, the writer would change the source query instead.
        map.Rekey(copied, source);
        // A crosstab's edges and cells are columns of its inner query: the
        // copy's inner query takes their ids.
        if (pSource->IsXtabQuery()) {
            AtQuery* pSourceInner = static_cast<AtPowerQuery*>(pSource)->GetInnerQuery();
            AtQuery* pCopyInner = static_cast<AtPowerQuery*>(pCopy)->GetInnerQuery();
            // A crosstab meta-query is made only of a crosstab with its
            // inner query, and a deep copy copies every inner column: a
            // copy without them failed like a copy that gave nothing.
            if (pSourceInner == nullptr || pCopyInner == nullptr ||
                pSourceInner->GetColumnList().GetCount() != pCopyInner->GetColumnList().GetCount()) {
                delete pCopy;
                AfxThrowMemoryException();
            }
            map.Rekey(QueryColumnsOf(pCopyInner->GetColumnList()), QueryColumnsOf(pSourceInner->GetColumnList()));
        }
        // What the lists hold dates from before this copy, so a new copy starts with nothing to
        // add or discard.
        AddedQueryColumns::Instance().RemoveAll();
        DiscardedQueryColumns::Instance().RemoveAll();
        // Storing the copy is what makes the next BuildQuery skip this branch.
        metaQuery.SetReplacementQuery(pCopy);
        metaQuery.SetColumnItemMap(std::vector<CObject*>(source.begin(), source.end()),
                                   std::vector<CObject*>(copied.begin(), copied.end()));
        pTarget = pCopy;
    }
    // Without a matching writer the target is returned as it stands, with neither its columns nor
    // its joins written.
    std::unique_ptr<AtQueryBuilderBase> pWriter = BuilderFor(pTarget, &metaQuery, map);
    if (pWriter) {
        Run(*pWriter);
        WriteJoinPaths(*pTarget, metaQuery);
    }
    return pTarget;
}

void AtQueryBuilder::ApplyMetaQuery(AtQuery* pQuery, MetaQuery& metaQuery, ColumnMap& map) {
    MetaQueryOfQueryScope ofQuery(pQuery);
    MetaQuerySession& session = MetaQuerySession::Current();
    // The session takes ownership of the writer, so it remains available after this call. When no
    // writer fits, the held one becomes null and the query is left unwritten.
    session.SetHeldWriter(BuilderFor(pQuery, &metaQuery, map));
    if (AtQueryBuilderBase* pWriter = session.GetHeldWriter()) {
        Run(*pWriter);
        WriteJoinPaths(*pQuery, metaQuery);
    }
}

// ---------------------------------------------------------------- AtQueryAccessBuilder

void AtQueryAccessBuilder::WritePrompts() {
    MetaQueryPromptOwner source(*GetMetaQuery());
    // The manager works through a pointer to source, so source must live as long as the manager
    // does. The prompt holders it gathers from the meta-query are handed to the query.
    PromptManager manager(&source, kAllPromptTypes, TRUE);
    AtQueryPromptOwner target(*GetQuery());
    target.SetPromptHolders(manager.GetPromptHolders());
}

void AtQueryAccessBuilder::WriteAccessSettings() {
    AtQuery* pQuery = GetQuery();
    // With an inner query present, the settings go to that one, and the kind passed along below is
    // then the inner query's and not the outer one's.
    if (auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery); pPower != nullptr && pPower->GetInnerQuery() != nullptr)
        pQuery = pPower->GetInnerQuery();
    ::WriteAccessSettings(GetMetaQuery()->GetAccessSettings(), *pQuery, pQuery->IsPowerQuery());
}

// ---------------------------------------------------------------- AtQueryStructuredBuilder

BOOL AtQueryStructuredBuilder::IsTemplate() const { return GetStructuredMetaQuery()->IsTemplate(); }

void AtQueryStructuredBuilder::WriteFilters() {
    AtPowerQuery& query = *GetStructuredQuery();
    const QueryFilterSet& filters = GetStructuredMetaQuery()->GetFilterSet();
    // The distinct option goes back only when the governor imposes it.
    if (filters.GetOptionFree() == 0) query.SetDistinct(filters.GetOptionValue() != 0);
    query.SetDetailFilterDisabled(filters.IsDisabled(FilterKind::Detail));
    query.SetSummaryFilterDisabled(filters.IsDisabled(FilterKind::Summary));
    // Entered also when only the query has a filter, so that a filter removed from the meta-query
    // is not simply left behind. When neither side has one, the setter is not called.
    if (AtExpr* pFilter = filters.GetFilter(FilterKind::Detail); pFilter != nullptr || query.GetDetailFilter() != nullptr) {
        // The meta-query keeps its own expression with column references; the copy is rebound to
        // query columns before the query receives it.
        AtExpr* pCopy = CloneExpression(pFilter);
        RebindExpression(pCopy, nullptr);
        query.SetDetailFilter(pCopy, TRUE);
    }
    if (AtExpr* pFilter = filters.GetFilter(FilterKind::Summary);
        pFilter != nullptr || query.GetSummaryFilter() != nullptr) {
        AtExpr* pCopy = CloneExpression(pFilter);
        RebindExpression(pCopy, nullptr);
        query.SetSummaryFilter(pCopy, TRUE);
    }
}

void AtQueryStructuredBuilder::WritePrompts() { AtQueryAccessBuilder::WritePrompts(); }

void AtQueryStructuredBuilder::WriteSortOrder() {
    AtPowerQuery& query = *GetStructuredQuery();
    const StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    // Sort positions start at 1 and have no gaps; 0 is given to columns that are not sorted.
    int nPosition = 1;
    BOOL bChanged = FALSE;
    auto sort = [&](AtQCol* q, int nKind) {
        const int nOrder = nKind == 0 ? QColSort::None : nKind == 1 ? QColSort::Ascending : QColSort::Descending;
        const int nPos = nKind == 0 ? 0 : nPosition;
        // Compared before SetSort overwrites the old values, because the result decides whether
        // the query is invalidated at the end.
        if (q->GetSortOrder() != nOrder || q->GetSortPosition() != nPos) bChanged = TRUE;
        q->SetSort(nOrder, nPos);
    };
    // For the entries (7, 1), (9, 0) and (4, 2), column 7 becomes ascending at position 1, column
    // 9 loses its sorting with position 0, and column 4 becomes descending at position 2.
    for (const MetaQuerySortList::Entry& entry : metaQuery.GetSortList().GetEntries()) {
        const auto [nId, nDirection] = entry;
        AtQCol* q = m_map.GetItem(nId);
        if (q == nullptr) continue;
        if (!q->IsDescribedColumn() || IsTemplate()) {
            sort(q, nDirection);
        } else {
            // In a report, a described column is represented by the query columns made for it.
            // They all get the direction and the position of this one entry, since the position
            // moves on only after the loop.
            const auto it = m_queryColumnsOfColumns.find(Column(nId));
            if (it != m_queryColumnsOfColumns.end())
                for (AtQCol* pMade : it->second) sort(pMade, nDirection);
        }
        if (nDirection != 0) ++nPosition;
    }
    if (bChanged) query.Invalidate(TRUE);
}

void AtQueryStructuredBuilder::WriteDataSource() {
    WriteDataSourceChoice(GetStructuredMetaQuery()->GetDataSourceSettings(), *GetStructuredQuery());
}

void AtQueryStructuredBuilder::Finish() {
    // A template keeps its placeholders. In a report, a placeholder's query column that is still
    // listed after the earlier steps is taken out now and queued for deletion.
    if (IsTemplate()) return;
    AtQuery& query = *GetStructuredQuery();
    const StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    // The loop runs over a vector taken from the list, so removing columns from the query does not
    // upset it.
    for (AtQCol* q : QueryColumnsOf(query.GetColumnList())) {
        const LONG nId = m_map.GetId(q);
        // A query column that the map does not know has a negative id and is left in place.
        if (nId < 0 || !metaQuery.HasColumn(nId)) continue;
        if (ColumnInfoVisitor(metaQuery.GetColumn(nId)).IsPlaceHolder()) {
            TakeOutOfQuery(query, q);
            QueueDiscarded(DiscardedQueryColumns::Instance(), q);
        }
    }
}

// Changes no membership yet: it refreshes the existing query columns, has a visitor make new ones,
// and fills the added and discarded lists that ApplyQueuedItems works through later.
void AtQueryStructuredBuilder::WriteQueryColumns() {
    UpdateExpressions();
    if (IsTemplate()) {
        TemplateQColVisitor visitor(m_queryColumnsOfColumns);
        VisitWritableColumns(visitor);
        CollectNewItems(visitor);
    } else {
        ReportQColVisitor visitor(m_queryColumnsOfColumns);
        VisitWritableColumns(visitor);
        // Only a report fills these pairs. They are the second place FindQueryItemForColumn
        // searches when the map has no query column for an id.
        visitor.GetColumnPairs(m_columnPairs);
        CollectNewItems(visitor);
    }
    // Comes last because it unregisters ids. Done earlier, CollectNewItems would see those columns
    // as having no query column and could register made ones in their place.
    CollectRemovedItems();
}

void AtQueryStructuredBuilder::UpdateExpressions() {
    const StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    for (const auto& [nId, column] : metaQuery.GetColumnTable()) {
        AtQCol* q = m_map.GetItem(nId);
        // A column without a query column is new to the query; CollectNewItems deals with it.
        if (q == nullptr) continue;
        if (!q->IsDescribedColumn()) {
            // Still with column references; RebindAllExpressions turns them
            // back.
            q->SetExpression(CloneColumnExpression(column), FALSE);
            continue;
        }
        // A described column gets its description refreshed here and keeps its expression
        // untouched.
        const ColumnInfoVisitor info(column);
        q->SetDatabaseName(info.GetName());
        q->SetAlias(info.GetPromptText());
        q->SetDescribedType(info.GetDataType());
        q->SetIndirect(!info.IsDirectColumn());
        q->SetMultiValued(!info.IsSingleValued());
        q->SetPlaceholderOption(info.IsPlaceHolderOption());
    }
}

void AtQueryStructuredBuilder::VisitWritableColumns(ColumnVisitor& visitor) {
    // Only a crosstab calculation that is new and not dropped is held back; once dropped, it goes
    // to the visitor like the others.
    for (const auto& entry : GetStructuredMetaQuery()->GetColumnTable()) {
        const Column& column = entry.second;
        // The crosstab writer adds its new calculations itself.
        if (column.IsCrosstabCalculation() && column.IsNew() && !column.IsDropped()) continue;
        column.Accept(visitor);
    }
}

void AtQueryStructuredBuilder::CollectNewItems(ReportQColVisitor& visitor) {
    AddedQueryColumns& added = AddedQueryColumns::Instance();
    // Emptied on each write, so that AddQueuedItems does not add the columns of an earlier write
    // again.
    added.RemoveAll();
    const BOOL bTemplate = IsTemplate();
    for (const auto& [nId, column] : GetStructuredMetaQuery()->GetColumnTable()) {
        if (column.IsCrosstabMember()) continue;
        AtQCol* q = m_map.GetItem(nId);
        // In a template, a column that has a query column needs nothing more. In a report it is
        // still handled when that query column is a described one or when the visitor saw a
        // calculation.
        if (q != nullptr && (bTemplate || !(q->IsDescribedColumn() || visitor.SawCalculation()))) continue;
        std::vector<AtQCol*> made;
        visitor.GetQueryColumnsOf(column, made);
        for (AtQCol* pMade : made) {
            if (pMade == nullptr) continue;
            // An id that already has a query column keeps that registration, and the made columns
            // are only queued for adding.
            if (q == nullptr) m_map.Register(nId, pMade);
            added.Add(pMade);
        }
    }
}

void AtQueryStructuredBuilder::CollectRemovedItems() {
    DiscardedQueryColumns& discarded = StartDiscarding();
    const StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    for (AtQCol* q : QueryColumnsOf(GetStructuredQuery()->GetColumnList())) {
        const LONG nId = m_map.GetId(q);
        if (!metaQuery.HasColumn(nId)) {
            // The meta-query no longer has this column, so its id must stop leading to the query
            // column that is about to go.
            m_map.Unregister(nId, q);
            QueueDiscarded(discarded, q);
            continue;
        }
        if (IsTemplate()) continue;
        const Column column = metaQuery.GetColumn(nId);
        const ColumnInfoVisitor info(column);
        if (!info.IsPlaceHolder() && !info.IsCalculation()) continue;
        std::vector<Column> bound;
        column.GetBoundColumns(bound);
        // The query column is queued either way, but its id is given up only when nothing is bound
        // and the column is not direct. Otherwise lookups by id go on finding it.
        if (bound.empty() && !info.IsDirectColumn()) m_map.Unregister(nId, q);
        QueueDiscarded(discarded, q);
    }
}

void AtQueryStructuredBuilder::RebindAllExpressions() {
    const StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    const BOOL bTemplate = IsTemplate();
    for (const auto& [nId, column] : metaQuery.GetColumnTable()) {
        if (column.IsNew()) continue;
        AtQCol* q = m_map.GetItem(nId);
        const ColumnInfoVisitor info(column);
        // A calculation in a report is rebound through the query columns made for it, other
        // columns through their own. Described columns that are no calculations are not rebound
        // here.
        if (q != nullptr && !q->IsDescribedColumn() && (!info.IsCalculation() || bTemplate)) {
            RebindColumnExpression(q);
        } else if (info.IsCalculation() && !bTemplate) {
            const auto it = m_queryColumnsOfColumns.find(column);
            if (it != m_queryColumnsOfColumns.end())
                for (AtQCol* pMade : it->second) RebindColumnExpression(pMade);
        }
    }
}

void AtQueryStructuredBuilder::RebindColumnExpression(AtQCol* pColumn) {
    RebindExpression(pColumn->GetExpression(), nullptr);
}

AtQCol* AtQueryStructuredBuilder::FindQueryItemForColumn(const Column& column) const {
    const ColumnInfoVisitor info(column);
    Column target = column;
    // A placeholder is answered by its first bound column: bound to 8 and 9, it leads to the query
    // column of 8. With nothing bound, the search goes on with the null column.
    if (info.IsPlaceHolder()) target = info.GetBoundColumns().empty() ? GetNullColumn() : info.GetBoundColumns().front();
    if (AtQCol* q = m_map.GetItem(target.GetId())) return q;
    const auto it = m_columnPairs.find(target);
    return it != m_columnPairs.end() ? it->second : nullptr;
}

// Works in two passes, so the tokens are not changed while they are being walked: the first
// collects the query column references, the second puts them in place. The expression is changed
// directly, so callers pass a copy when the original must stay.
void ReplaceColumnReferences(AtExpr& expr, const ColumnMap& map,
                             const std::function<AtQCol*(const AtColumnRef&)>& queryColumnFor) {
    // The query column each column reference stands for, in token order.
    std::vector<AtExprToken*> replacements;
    for (const AtExprToken* pToken : expr.GetTokens()) {
        const AtColumnRef* pRef = ColumnRefOfToken(pToken);
        if (pRef == nullptr) continue;
        AtQCol* pItem = queryColumnFor(*pRef);
        // A reference whose column has no query column anywhere stays a
        // column reference: a query reference needs a query column.
        if (pItem == nullptr) {
            replacements.push_back(nullptr);
            continue;
        }
        replacements.push_back(
            CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::QueryColumn, pItem)));
    }
    // Each replacement takes the place of the first column reference still
    // left that names its query column's column (any when it has no id).
    for (AtExprToken* pNew : replacements) {
        if (pNew == nullptr) continue;
        const LONG nId = map.GetId(QueryColumnOfToken(pNew));
        // Read anew for each replacement, because the one before changed the expression. With
        // references to 5, 8 and 5, the third replacement finds the second 5, as the first is no
        // longer a column reference.
        const std::vector<AtExprToken*> tokens = expr.GetTokens();
        size_t nAt = tokens.size();
        for (size_t i = 0; i < tokens.size(); ++i) {
            const AtColumnRef* pRef = ColumnRefOfToken(tokens[i]);
            if (pRef != nullptr && (nId == -1 || pRef->GetColumnId() == nId)) {
                nAt = i;
                break;
            }
        }
        ReplaceExprToken(expr, nAt, pNew);
    }
}

void AtQueryStructuredBuilder::RebindExpression(AtExpr* pExpr, const CObList* pList) {
    if (pExpr == nullptr) return;
    ReplaceColumnReferences(*pExpr, m_map, [&](const AtColumnRef& ref) -> AtQCol* {
        AtQCol* pItem = m_map.GetItem(ref.GetColumnId());
        // A registered query column that is not described is the answer at once. A described one
        // is only the fallback for when the wider search finds nothing.
        if (pItem != nullptr && !pItem->IsDescribedColumn()) return pItem;
        AtQCol* pFound = FindQueryItemForColumn(ColumnOfReference(&ref));
        if (pFound == nullptr) return pItem;
        // Without a list, what was found is good enough. With one, a column of that list is
        // preferred: first the found column itself, then one with its object id, then one with its
        // name.
        if (pList == nullptr || pList->Find(pFound) != nullptr) return pFound;
        for (AtQCol* pCandidate : QueryColumnsOf(*pList))
            if (pCandidate->GetObjectID() == pFound->GetObjectID()) return pCandidate;
        // A second loop, so that a name matches only after the whole list has been searched for
        // the object id. With neither match, the found column is used although it is not in the
        // list.
        for (AtQCol* pCandidate : QueryColumnsOf(*pList))
            if (pCandidate->GetName() == pFound->GetName()) return pCandidate;
        return pFound;
    });
}

void AtQueryStructuredBuilder::ApplyQueuedItems() {
    AtPowerQuery& query = *GetStructuredQuery();
    StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    // Removal comes before adding, and ordering comes last because it rebuilds the column list
    // from what the query owns by then.
    RemoveQueuedItems(query);
    AddQueuedItems(query);
    const std::vector<LONG> marked(metaQuery.GetMarkedColumnIds().begin(), metaQuery.GetMarkedColumnIds().end());
    MarkUsedItems(marked);
    metaQuery.ClearMarkedColumns();
    OrderQueryColumns();
}

void AtQueryStructuredBuilder::AddQueuedItems(AtQuery& query) {
    const StructuredMetaQuery& metaQuery = *GetStructuredMetaQuery();
    for (AtQCol* q : AddedQueryColumns::Instance().GetColumns()) {
        const LONG nId = m_map.GetId(q);
        // A made column may have no id of its own in the map. It is added without asking the
        // meta-query, which is consulted only for ids that are not negative.
        if (nId >= 0 && metaQuery.GetColumn(nId).IsCrosstabMember()) continue;
        query.AddColumn(q, -1, FALSE, TRUE);
    }
}

// ---------------------------------------------------------------- AtPowerQueryBuilder

AtPowerQueryBuilder::AtPowerQueryBuilder(AtPowerQuery* pQuery, ListMetaQuery* pMetaQuery, ColumnMap& map)
    : AtQueryStructuredBuilder(map), m_pQuery(pQuery), m_pMetaQuery(pMetaQuery) {}

AtQuery* AtPowerQueryBuilder::GetTargetQuery() const { return m_pQuery; }
AtQuery* AtPowerQueryBuilder::GetQuery() const { return m_pQuery; }
MetaQuery* AtPowerQueryBuilder::GetMetaQuery() const { return m_pMetaQuery; }
StructuredMetaQuery* AtPowerQueryBuilder::GetStructuredMetaQuery() const { return m_pMetaQuery; }

void AtQueryStructuredBuilder::MoveOwnedRootItems(AtPowerQuery& query) {
    // The items the meta-query's root owns (those added while editing) move
    // into the query; those it took over from the source query stay the
    // source's, and the target has them already (it is the source or a
    // copy of it), so every item keeps exactly one owner.
    AtQRoot& root = GetStructuredMetaQuery()->GetQueryRoot();
    AtQRoot& target = *static_cast<AtQRoot*>(query.GetItemRoot());
    CObList& items = root.GetChildList();
    for (POSITION pos = items.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        auto* pItem = static_cast<AtMeta*>(items.GetNext(pos));
        // The parent tells owned items from borrowed ones. Moved items leave this list, so a later
        // write finds only what was added since.
        if (pItem->GetParent() != &root) continue;
        items.RemoveAt(at);
        pItem->SetParent(&target);
        target.GetChildList().AddTail(pItem);
    }
}

void AtPowerQueryBuilder::Begin() {
    MoveOwnedRootItems(*m_pQuery);
    // What an earlier run of this writer made must not be taken for columns of this write, so both
    // lookups start empty.
    m_queryColumnsOfColumns.clear();
    m_columnPairs.clear();
}

void AtPowerQueryBuilder::WriteColumns() {
    WriteQueryColumns();
    // Has to stand between the two other steps: references resolve only once the new query columns
    // are registered, and this turns the column references left by UpdateExpressions into query
    // column references before the queued changes are applied.
    RebindAllExpressions();
    ApplyQueuedItems();
}

// Searches like FindQueryItemForColumn but does not swap a placeholder for its bound column, so a
// grouping item is matched by its own id.
AtQCol* AtPowerQueryBuilder::FindQueryColumn(const Column& column) const {
    if (AtQCol* q = m_map.GetItem(column.GetId())) return q;
    const auto it = m_columnPairs.find(column);
    return it != m_columnPairs.end() ? it->second : nullptr;
}

void AtPowerQueryBuilder::WriteGrouping() {
    GroupingModel& model = m_pMetaQuery->GetGroupingModel();
    // The query keeps no grouping flag of its own (its levels say whether
    // it groups), so the model's flag has nowhere to go.
    WriteGroupingModel(model, *m_pQuery, [&](LONG nId) { return FindQueryColumn(Column(nId)); }, FALSE);
}

void AtPowerQueryBuilder::CollectRemovedItems() {
    DiscardedQueryColumns& discarded = StartDiscarding();
    // Ids whose dependents must go as well. They are gathered first and handled after the loop,
    // once the map has lost the unregistered columns.
    std::vector<LONG> removedIds;
    const BOOL bTemplate = IsTemplate();
    for (AtQCol* q : QueryColumnsOf(m_pQuery->GetColumnList())) {
        const LONG nId = m_map.GetId(q);
        if (!m_pMetaQuery->HasColumn(nId)) {
            m_map.Unregister(nId, q);
            QueueDiscarded(discarded, q);
            removedIds.push_back(nId);
            continue;
        }
        if (bTemplate) continue;
        const Column column = m_pMetaQuery->GetColumn(nId);
        const ColumnInfoVisitor info(column);
        std::vector<Column> bound;
        column.GetBoundColumns(bound);
        // An indirect placeholder with two bound columns loses its own query column, but its id is
        // not listed as removed, so columns that use it stay. With none bound, its dependents go
        // too. A calculation that has bound columns and is no placeholder is not queued at all.
        if (info.IsPlaceHolder() && !info.IsDirectColumn()) {
            if (bound.empty()) {
                m_map.Unregister(nId, q);
                removedIds.push_back(nId);
            }
            QueueDiscarded(discarded, q);
        } else if (info.IsPlaceHolder() || (info.IsCalculation() && bound.empty())) {
            // The pair of a direct placeholder or of a calculated placeholder
            // without expansions stays registered.
            QueueDiscarded(discarded, q);
            removedIds.push_back(nId);
        }
    }
    DiscardDependentColumns(removedIds);
}

void AtPowerQueryBuilder::DiscardDependentColumns(const std::vector<LONG>& ids) {
    DiscardedQueryColumns& discarded = DiscardedQueryColumns::Instance();
    for (LONG nId : ids)
        for (auto it = m_map.Begin(); it != m_map.End(); ++it) {
            AtQCol* q = it->second;
            // This works because the expressions still hold column references here;
            // RebindAllExpressions runs later. Chains are followed: if 9 uses 8 and 8 uses the
            // removed 5, both are queued. The check for listed columns goes by object id, while
            // QueueDiscarded compares pointers.
            if (ExpressionRefersToColumn(q->GetExpression(), nId) && discarded.FindByObjectID(q) == nullptr)
                QueueDiscarded(discarded, q);
        }
}

void AtPowerQueryBuilder::RemoveQueuedItems(AtQuery& query) {
    // The columns stay in the discarded list after leaving the query, and those that an earlier
    // write took out are passed over.
    for (AtQCol* q : DiscardedQueryColumns::Instance().GetColumns()) TakeOutOfQuery(query, q);
}

void AtPowerQueryBuilder::MarkUsedItems(const std::vector<LONG>& ids) {
    AddedQueryColumns& added = AddedQueryColumns::Instance();
    // The list changes its role here, from columns waiting to be added to the query columns of the
    // marked ids. It may be emptied only because AddQueuedItems has already run.
    added.RemoveAll();
    for (LONG nId : ids)
        if (AtQCol* q = m_map.GetItem(nId)) added.Add(q);
}

void AtPowerQueryBuilder::OrderQueryColumns() {
    std::vector<LONG> ids;
    m_pMetaQuery->GetColumnIds(ids);
    CObList& list = m_pQuery->GetColumnList();
    // Empties the list but leaves the owner of each column as it is, which the check further down
    // depends on.
    list.RemoveAll();
    const BOOL bTemplate = IsTemplate();
    for (LONG nId : ids) {
        AtQCol* q = m_map.GetItem(nId);
        // An id without a registered query column adds nothing, not even the columns made for it.
        if (q == nullptr) continue;
        const Column column = m_pMetaQuery->GetColumn(nId);
        const ColumnInfoVisitor info(column);
        // In a report, a calculation is replaced at its own place by its made columns: for ids 4,
        // 6 and 5, where 6 has two made columns, the list becomes 4, the two made ones, then 5.
        if ((info.IsPlaceHolder() || info.IsCalculation()) && !bTemplate) {
            const auto it = m_queryColumnsOfColumns.find(column);
            if (it != m_queryColumnsOfColumns.end())
                for (AtQCol* pMade : it->second) list.AddTail(pMade);
        } else if (q->GetQuery() == m_pQuery) {
            // A query column taken out in this write (one that used a removed
            // column) stays out: the driver deletes it with the others.
            list.AddTail(q);
        }
    }
}
