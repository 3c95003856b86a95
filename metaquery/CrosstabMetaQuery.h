// CrosstabMetaQuery: the editable form of a crosstab query that the
// crosstab pages of the query dialog work on. Two edges - the row items and
// the column items, each an ordered list of grouped columns, outermost
// first - and a body of cells, whose values are aggregated where the
// innermost row and column items cross. For every cell the user chooses at
// which outer edge levels (and over a whole edge) it is also summarized,
// and with which aggregate. The crosstab's own query columns (the summary
// columns that compute those totals) are kept apart as crosstab query
// columns.
//
// Every column sits in the meta-query's column table; the lists here name
// them by id. CrosstabMetaQueryBuilder (CrosstabMetaQueryBuilder.h) fills
// it from an AtXtabQuery and AtXtabQueryBuilder writes it back.
//
// User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "MetaQuery.h"

class AtExpr;
class AtQCol;

// Aggregate codes of a cell and of its summaries (6, percentage, for
// summaries only); they are the codes of the crosstab's cell specifications.
namespace CellAggregate {
constexpr int None = 0;
constexpr int Sum = 1;
constexpr int Count = 2;
constexpr int Min = 3;
constexpr int Max = 4;
constexpr int Avg = 5;
constexpr int Percentage = 6;
}  // namespace CellAggregate

// One cell of the crosstab body.
struct CrosstabCell {
    CrosstabCell() = default;
    // Copies every field except the item flags, which start empty.
    CrosstabCell(const CrosstabCell& other);
    CrosstabCell& operator=(const CrosstabCell&) = delete;

    Column column = GetNullColumn();
    // One summary flag per grouping level of the inner query: column-edge
    // levels first (outermost first), then row-edge levels.
    std::vector<BYTE> levels;
    // The same flags keyed by edge item id: 1 = summarized at that level.
    std::map<LONG, int> itemFlags;
    // The second column and option of the cell specification, carried
    // through unchanged.
    Column relatedColumn = GetNullColumn();
    int option = 0;
    int cellAggregate = CellAggregate::Sum;
    int summaryAggregate = CellAggregate::Sum;
    int rowTotal = 1;
    int columnTotal = 1;
};

class CrosstabMetaQuery : public StructuredMetaQuery {
public:
    // 0 none, 1 all, 2 some: the summary state of an edge.
    enum SummaryState { NoSummaries = 0, AllSummaries = 1, SomeSummaries = 2 };

    CrosstabMetaQuery() = default;
    ~CrosstabMetaQuery() override = default;

    LONG GetChangeCount() const override;
    // The placed ids: edge items in the order they were added, then the
    // cells of the last RefreshCellIds.
    void GetColumnIds(std::vector<LONG>& ids) const override;
    virtual void GetColumnEdgeIds(std::vector<LONG>& ids) const;
    virtual void GetRowEdgeIds(std::vector<LONG>& ids) const;
    IPromptMetaQuery::Kind GetPromptKind() const override { return IPromptMetaQuery::CrosstabMetaQuery; }

    // ---- edges; -1 as the id to insert or move before means the end
    void AddRowItem(const Column& column, LONG nBeforeId);
    void AddColumnItem(const Column& column, LONG nBeforeId);
    void RemoveRowItem(LONG nId);
    void RemoveColumnItem(LONG nId);
    void MoveRowItem(LONG nId, LONG nBeforeId);
    void MoveColumnItem(LONG nId, LONG nBeforeId);
    void MoveRowItems(const ColumnList& columns, LONG nBeforeId);
    void MoveColumnItems(const ColumnList& columns, LONG nBeforeId);
    const std::vector<LONG>& GetRowItemIds() const { return m_rowItemIds; }
    const std::vector<LONG>& GetColumnItemIds() const { return m_columnItemIds; }

    // ---- cells
    BOOL AddCell(const Column& column);
    void RemoveCell(LONG nId);
    // The caller passes ids of existing cells.
    void MoveCell(LONG nId, LONG nBeforeId);
    void MoveCells(const ColumnList& columns, LONG nBeforeId);
    CrosstabCell* FindCell(LONG nId) const;
    const std::vector<std::unique_ptr<CrosstabCell>>& GetCells() const { return m_cells; }
    const std::vector<std::unique_ptr<CrosstabCell>>& GetSavedCells() const { return m_savedCells; }
    void AddSavedCell(std::unique_ptr<CrosstabCell> pCell) { m_savedCells.push_back(std::move(pCell)); }
    // A cell the builder made from a cell specification; its column is in
    // the column table already.
    void AppendBuiltCell(std::unique_ptr<CrosstabCell> pCell) { m_cells.push_back(std::move(pCell)); }
    // The saved cells become copies of the current ones.
    void RefreshSavedCells();

    // ---- columns that are neither edge items nor cells
    LONG AddPlainColumn(const Column& column) { return AddColumn(column); }
    // A crosstab query column, made from the query column when one is given.
    void AddQueryColumn(const Column& column, AtQCol* pQueryColumn);
    void GetQueryColumnIds(std::vector<LONG>& ids) const;
    // For a crosstab query column: the meta-query column of the inner
    // column it summarizes, else the null column.
    Column FindSummarizedColumn(const Column& column) const;
    // The crosstab query columns are made again from the query's columns
    // (after a run gave the crosstab new ones); new ones are kept while
    // their expressions still parse.
    void ResyncQueryColumns();

    // ---- summaries
    SummaryState GetRowSummaryState();
    SummaryState GetColumnSummaryState();
    void SetRowSummaries(int nState);
    void SetColumnSummaries(int nState);
    // The codes of a cell from its expression: an aggregate keeps its own;
    // a plain number becomes a sum and anything else a count of itself
    // (renamed), unless the user just edited a numeric definition.
    void InitCellAggregate(AtExpr* pExpr, CrosstabCell& cell, BOOL bEdited);
    void ReinitCellAggregate(AtExpr* pExpr, LONG nId, BOOL bEdited);

    // ---- level flags and layout
    void StoreCellLevelFlags();
    void LoadCellLevelFlags();
    void RefreshCellIds(std::vector<LONG>& ids);
    void RebuildEdgeGrouping();
    void RebuildEdgeSorts();
    GroupingModel& GetEdgeGroupingModel() { return m_edgeGroupingModel; }

    void SetRebuildFlag(BOOL bFlag) { m_bRebuildQuery = bFlag ? 1 : 0; }
    BOOL GetRebuildFlag() const { return m_bRebuildQuery; }

    // The edges or the summaries changed since the crosstab page opened (or
    // since the working query was last built): what works on the built
    // query builds it again first, and the layout follows the new edges.
    void SetLayoutChanged(BOOL bFlag) { m_bLayoutChanged = bFlag ? 1 : 0; }
    BOOL HasLayoutChanged() const { return m_bLayoutChanged; }
    // A column's definition was edited in the crosstab's pages.
    void SetDefinitionsChanged(BOOL bFlag) { m_bDefinitionsChanged = bFlag ? 1 : 0; }
    BOOL HaveDefinitionsChanged() const { return m_bDefinitionsChanged; }

private:
    struct Edge {
        std::vector<LONG>& ids;
        int CrosstabCell::*pTotal;
    };
    Edge RowEdge() { return {m_rowItemIds, &CrosstabCell::rowTotal}; }
    Edge ColumnEdge() { return {m_columnItemIds, &CrosstabCell::columnTotal}; }
    void AddEdgeItem(Edge edge, const Column& column, LONG nBeforeId);
    void RemoveEdgeItem(Edge edge, LONG nId);
    void MoveEdgeItem(Edge edge, LONG nId, LONG nBeforeId);
    SummaryState GetSummaryState(Edge edge);
    void SetSummaries(Edge edge, int nState);
    void SetItemFlag(LONG nItemId, int nFlag);
    void SetDefaultSummaryAggregate(CrosstabCell& cell, int nState) const;
    std::vector<LONG> EdgeItemOrder() const;

    std::vector<std::unique_ptr<CrosstabCell>> m_cells;
    std::vector<std::unique_ptr<CrosstabCell>> m_savedCells;
    int m_bRebuildQuery = 0;
    BYTE m_bLayoutChanged = 0;
    BYTE m_bDefinitionsChanged = 0;
    std::vector<LONG> m_rowItemIds;
    std::vector<LONG> m_columnItemIds;
    std::vector<LONG> m_placedIds;
    std::vector<LONG> m_queryColumnIds;
    std::map<LONG, AtQCol*> m_queryColumnItems;  // not owned
    GroupingModel m_edgeGroupingModel;
    std::vector<LONG> m_cellIds;
};
