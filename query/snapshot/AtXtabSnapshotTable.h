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

class AtPowerQuery;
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

    // A crosstab read back from a report saved with its rows: its columns
    // read the stored tables again, as a build leaves them. This table reads
    // the pivot's file at path, with the columns the report kept with the
    // query (the row id first when the crosstab has column subtotals); the
    // subtotals sum up the detail table, which reads the file at detailPath
    // with the columns that file describes. FALSE, with nothing changed,
    // when the crosstab's columns do not line up with the stored ones (by
    // position, names checked) or a crosstab with subtotals has no readable
    // detail file: the crosstab then builds its pivot afresh when it runs.
    BOOL ReattachStoredRows(AtPowerQuery& crosstab, const CObList& cellSpecs, const CString& path,
                            const CString& detailPath);
    // A crosstab read back without the detail rows of its column subtotals
    // (saved without its rows, or they did not line up): the subtotals'
    // expressions named the detail table of the build they came from, which
    // no file keeps. Until the next build makes them again they stand as
    // null values of their type, so that the crosstab can run.
    void StandInForUnstoredSubtotals(AtPowerQuery& crosstab) const;

private:
    struct Pivot;
    void DeleteOutputColumns();
    // The crosstab query binds its columns to the new snapshot columns.
    BOOL HandOutputColumnsToOwner(const CObList& rowEdges, const CObList& columnEdges, const CObList& cellSpecs);

    std::unique_ptr<AtLocalSnapShotTable> m_pDetailTable;
    // The expressions of the ratio cells among the columns: the cell over
    // its base.
    static void BuildRatioColumns(const CObList& columns, const CObList& cellSpecs);
    // An average cell whose settings name a second column: the cell
    // over the cell of the same combination made for that column (looked
    // for after pos in columns), which gets the removal mark.
    static void BuildAverageOverSecondColumn(const CObList& columns, AtQCol& cell, const AtQCol& second, POSITION pos);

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
