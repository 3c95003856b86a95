// AtXtabSnapshotTable: the local snapshot of a crosstab query. Its query
// copy is the crosstab's inner query (a grouped list query); a build runs
// that query and pivots its grouped rows: one output row per combination of
// row-edge values, and after the row-edge columns one cell column per
// combination of column-edge values and cell column. Column subtotals that
// no single inner row holds go into a second snapshot, the detail table
// (correlation name T2), from which the report sums them up; both tables
// then start with the XtabSnapShotRowID column, the number of the output
// row.
//
// The generated output columns are clones of inner columns, associated with
// the column they were cloned from; the table owns them until the crosstab
// query takes them over.
//
// User-interface thread.
#pragma once

#include "query/snapshot/AtLocalSnapShotTable.h"

#include <memory>
#include <vector>

class AtQCol;
class CObList;
class DetailSpec;

class AtXtabSnapshotTable : public AtLocalSnapShotTable {
    DECLARE_SERIAL(AtXtabSnapshotTable)
public:
    AtXtabSnapshotTable();
    ~AtXtabSnapshotTable() override;

    // Runs the inner query and builds both snapshots from its rows. Rows and
    // column edges: inner columns (AtQCol) ordered by level; cells:
    // DetailSpec objects. FALSE (with the has-data flag cleared and both
    // files discarded) when there are no row edges, the query fails, the
    // user stops or a file cannot be written.
    BOOL Build(const CObList& rowEdges, const CObList& columnEdges, const CObList& cellSpecs);
    // The part of Build after the query ran: the pivot of the rows the inner
    // query holds.
    BOOL BuildFromFetchedRows(const CObList& rowEdges, const CObList& columnEdges, const CObList& cellSpecs);

    AtLocalSnapShotTable* GetDetailTable() const { return m_pDetailTable.get(); }
    // A new empty detail table in place of the old one.
    void MakeDetailTable();
    // The columns of the last build, in output order: row-edge columns by
    // level, then the cell columns (each subtotal block after the
    // combinations it covers, the grand total last).
    const CObList& GetOutputColumns() const { return m_outputColumns; }
    const CObList& GetMainColumns() const { return m_mainColumns; }
    const CObList& GetDetailColumns() const { return m_detailColumns; }

private:
    struct Pivot;
    void DeleteOutputColumns();
    // The crosstab query binds its columns to the new snapshot columns.
    BOOL HandOutputColumnsToOwner(const CObList& rowEdges, const CObList& columnEdges, const CObList& cellSpecs);

    std::unique_ptr<AtLocalSnapShotTable> m_pDetailTable;
    // The expressions of the ratio cells: the cell over its base.
    void BuildRatioColumns(const CObList& cellSpecs);
    // An average cell whose settings name a second column: the cell
    // over the cell of the same combination made for that column (looked
    // for after pos), which gets the removal mark.
    void BuildAverageOverSecondColumn(AtQCol& cell, const AtQCol& second, POSITION pos);

    CObList m_outputColumns;  // owned
    CObList m_extraOutputColumns;  // not owned: the extra ones among them
    CObList m_mainColumns;    // not owned: output columns and the row id
    CObList m_detailColumns;  // not owned: output columns and the row id
    AtQCol* m_pRowIdColumn = nullptr;  // owned
};

// The name of the first column of both tables of a build with subtotals.
inline constexpr const char* kXtabRowIdColumnName = "XtabSnapShotRowID";

// A grouped column in the row-edge list, or an associated column below
// nLevels at the level of a row-edge column.
BOOL IsRowEdgeColumn(const AtQCol& column, int nLevels, const CObList& rowEdges);
// FALSE for a grouped column and an associated column below nLevels.
BOOL IsBelowRowEdge(const AtQCol& column, int nLevels);
// Before the first column of a higher level, else at the end.
void InsertByLevel(CObList& list, AtQCol* pColumn);
