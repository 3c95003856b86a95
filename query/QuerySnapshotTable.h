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
class AtQuery;
class CObList;
class CObject;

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
};

// The interface of a snapshot object, or null.
IQuerySnapshotTable* QuerySnapshotOf(CObject* pTable);

// While a query reads its snapshot table: whether the owner is a crosstab
// query (the snapshot reader asks).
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
