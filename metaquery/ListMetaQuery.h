// ListMetaQuery: the meta-query of a list or grouped query. Besides the
// structured parts it keeps the display order of its columns and offers
// the column operations of the query pages: inserting, moving, deleting,
// dropping (also out of a placeholder's bindings) and replacing columns
// (binding them into a placeholder), and re-normalising the summaries.
#pragma once

#include <list>

#include "MetaQuery.h"

class AtQCol;

class ListMetaQuery : public StructuredMetaQuery {
public:
    ListMetaQuery() = default;

    LONG GetChangeCount() const override { return StructuredMetaQuery::GetChangeCount() + m_nListChangeCount; }
    // The column order.
    void GetColumnIds(std::vector<LONG>& ids) const override;

    // Stores the column and puts its id before beforeId in the order (at
    // the end when beforeId is not in the order; -1 means the end).
    void AddColumnAt(const Column& column, LONG nBeforeId);
    // The same, then the grouping model and the sort list learn of it.
    void InsertColumn(const Column& column, LONG nBeforeId);
    void MoveColumn(LONG nId, LONG nBeforeId);
    // The id must be a column (callers test HasColumn first).
    void DeleteColumn(LONG nId);
    // A column of the meta-query is deleted (TRUE); a column bound inside a
    // placeholder is unbound there (FALSE). Calculations follow either way.
    BOOL DropColumn(const Column& column);
    // Binds the new column into the old one when that is a placeholder that
    // takes it; otherwise inserts it in the old one's place and marks it.
    BOOL ReplaceColumn(const Column& newColumn, const Column& oldColumn);
    // The meta-query's column of that id, else the first bound column (in
    // id order of their placeholders) of the same name, else the null column.
    Column FindColumn(const Column& column) const;
    Column FindColumnById(LONG nId) const { return FindColumn(Column(nId)); }
    Column FindColumnForItem(const AtQCol* pQueryItem) const;
    void NormalizeSummaries();
    // Smart grouping switched on: every summary over an aggregate without a
    // for clause goes back to its automatic place (its grouped association,
    // else the innermost level), whatever level it was put at by hand.
    void DeriveGrouping();

    const std::list<LONG>& GetColumnOrder() const { return m_columnOrder; }

private:
    LONG m_nListChangeCount = 0;
    std::list<LONG> m_columnOrder;
};
