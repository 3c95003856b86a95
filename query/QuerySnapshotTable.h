// A query's snapshot table (local, remote or crosstab snapshot) as the
// query model sees it. The snapshot tables are metadata tables of the data
// layer, which sits beside the query model and implements this interface;
// the query holds the table as a counted persistent object and reaches it
// through QuerySnapshotOf.
#pragma once

#include "CString.h"
#include "ObjectID.h"
#include "wintypes.h"

class AtColumn;
class AtParent;
class AtQuery;
class CExpr;
class CRqtSpecTable;
class CObList;
class CObject;
class CStringList;
class IStorage;

// The stored class every snapshot table derives from.
constexpr const char* kSnapshotTableClassName = "AtBaseSnapShotTable";

class IQuerySnapshotTable {
public:
    virtual ~IQuerySnapshotTable() = default;
    virtual const CString& GetSnapshotName() const = 0;
    // The query that owns the table (set after reading and when a query
    // takes the table).
    virtual void SetOwnerQuery(AtQuery* pQuery) = 0;
    // The query whose rows the table keeps (another query, or the owner),
    // or null.
    virtual AtQuery* GetSourceQuery() const = 0;
    virtual void BindQueries(AtQuery* pSource, AtQuery* pOwner) = 0;
    virtual void ReleaseQueryBinding() = 0;
    virtual BOOL IsLocalSnapshot() const = 0;
    virtual BOOL IsRemoteSnapshot() const = 0;
    // Local snapshots: keep the file when the table is cleaned up.
    virtual void KeepFile() = 0;
    // The table's column that stands for the query column, or null.
    virtual AtColumn* FindColumnFor(const ObjectID& columnId) = 0;
    // Local snapshots: the table holds no rows any more.
    virtual void ClearHasData() = 0;
    // Local tables built from reports: loads the report the table is built
    // from; FALSE when it cannot.
    virtual BOOL LoadSourceReport() = 0;
    // Local tables built from reports: the prompt expressions of that
    // report (appended once each with bAdd); TRUE when there are any.
    virtual BOOL CollectReportPromptExpressions(CObList& list, BOOL bAdd) = 0;
    // Local tables built from reports: forgets the rows made from the
    // report, so that the next read runs its query again (new answers).
    virtual void ResetSource() = 0;

    // What a query's data source needs of its snapshot table.
    // The table holds result rows.
    virtual BOOL HasData() const = 0;
    // Replaces the table's columns by one column per query column.
    virtual void BuildColumns(const CObList& queryColumns) = 0;
    // Local snapshots: the file at the path holds the rows (a report with
    // data was opened).
    virtual void AttachFile(const char* lpszPath) = 0;
    // Local snapshots: runs the source query and writes its rows into a new
    // temporary file; TRUE when the table holds the rows now.
    virtual BOOL FetchIntoNewFile(CStringList* pPromptAnswers, BOOL bShowStatus) = 0;
    // Local snapshots: rows given byte by byte (sample rows of a template):
    // the header for the columns, the rows' bytes, the end.
    virtual BOOL WriteHeader(const CObList* pColumns, IStorage* pStorage, BOOL bRebuild, BOOL bLayoutOnly) = 0;
    virtual BOOL WriteBytes(const void* pBytes, UINT nCount) = 0;
    virtual BOOL Close(BOOL bFillRowCount) = 0;
    // Local snapshots: closes the file and deletes it when the table owns
    // it (the end of a working copy of results).
    virtual BOOL Discard() = 0;

    // What SQL generation needs of a snapshot read as a table.
    // A new FROM-list entry that reads the table (owned by the caller).
    virtual CRqtSpecTable* MakeTableEntry() = 0;
    // A new reference to the table's column that stands for the query
    // column of the id (the first column without one); null when there is
    // no such column.
    virtual CExpr* MakeColumnReference(const ObjectID* pColumnId) = 0;
};

// The crosstab snapshot as the crosstab query sees it: it runs the inner
// query (its source query) and pivots the rows into its own file and a
// detail table.
class IQueryXtabSnapshot {
public:
    virtual ~IQueryXtabSnapshot() = default;
    // Builds the crosstab from the inner query: rows and column edges are
    // inner columns, the cells DetailSpec objects. TRUE on success.
    virtual BOOL Build(const CObList& rowColumns, const CObList& columnColumns, const CObList& cellSpecs) = 0;
    // The detail table of the last build with column subtotals, or null.
    virtual CObject* GetDetailTable() const = 0;
    // A new empty detail table in place of the old one.
    virtual void MakeDetailTable() = 0;
};

// The crosstab interface of a snapshot object, or null.
IQueryXtabSnapshot* QueryXtabSnapshotOf(CObject* pTable);

// Makes the snapshot tables a query asks for. The data layer installs its
// factory at start-up (InstallSnapshotServices); until then making one is
// not built.
class IQuerySnapshotFactory {
public:
    virtual ~IQuerySnapshotFactory() = default;
    // An empty local snapshot with a temporary file name (counted object,
    // one reference for the caller).
    virtual CObject* CreateLocalSnapshot() = 0;
    // A remote snapshot over the query's batched result: its result table,
    // overflow map and count, the names of its report columns and its
    // connection texts.
    virtual CObject* CreateRemoteSnapshot(AtQuery& query) = 0;
    // An empty crosstab snapshot.
    virtual CObject* CreateXtabSnapshot() = 0;
    // A local snapshot table that reads the local data file at the path,
    // registered as a child of the parent, which owns it; the file is not
    // the table's own (it is kept when the table goes).
    virtual CObject* CreateHotFileTable(const char* lpszPath, AtParent* pParent) = 0;
};

// The installed factory; raises the not-built error when the snapshot
// tables are not installed.
IQuerySnapshotFactory& GetQuerySnapshotFactory();
// Installs the factory (not owned; null uninstalls it); answers the one
// before.
IQuerySnapshotFactory* SetQuerySnapshotFactory(IQuerySnapshotFactory* pFactory);

// The interface of a snapshot object, or null.
IQuerySnapshotTable* QuerySnapshotOf(CObject* pTable);

// While a query reads its snapshot table: whether the owner is a crosstab
// query (the snapshot reader asks). Per thread.
BOOL IsReadingCrosstabSnapshot();
class CrosstabSnapshotReadScope {
public:
    explicit CrosstabSnapshotReadScope(BOOL bCrosstab);
    ~CrosstabSnapshotReadScope();
    CrosstabSnapshotReadScope(const CrosstabSnapshotReadScope&) = delete;
    CrosstabSnapshotReadScope& operator=(const CrosstabSnapshotReadScope&) = delete;

private:
    BOOL m_bPrevious;
};
