// Snapshot tables: the rows of one query kept outside the database and
// shown to the rest of the program as a table of the metadata tree, so that
// later queries select from it with ordinary generated SQL.
//
// AtBaseSnapShotTable is what the local snapshot (a compound file on the
// local disk), the remote snapshot (a result table on the database server)
// and the crosstab snapshot share: the query copy that reads from the
// snapshot, the owner query whose rows it holds, and the building of its
// columns from the owner's result columns. AtSnapShotColumn is one column;
// its column id is the ObjectID of the query column it was made from, the
// key by which query columns find it.
//
// Ownership: the table owns its columns and the query copy, unless the copy
// is the owner query itself or the table did not make or read it; the
// owner query is not owned.
#pragma once

#include "catalog/model/AtTable.h"
#include "ObjectID.h"
#include "QuerySnapshotTable.h"

#include <utility>
#include <vector>

class AtQCol;
class AtQuery;
class AtSnapShotColumn;
class CExprDbCol;

// (SQL type, column name) pairs of stored snapshot data.
using SnapshotColumnNames = std::vector<std::pair<int, CString>>;

class AtBaseSnapShotTable : public AtTable, public IQuerySnapshotTable {
    DECLARE_DYNAMIC(AtBaseSnapShotTable)
public:
    AtBaseSnapShotTable() = default;
    AtBaseSnapShotTable(const char* lpszName, AtParent* pParent, const char* lpszAlias);
    // Marks the table as going first, so code reached from here can tell.
    ~AtBaseSnapShotTable() override;

    // The table part, then the query copy as one object reference.
    void Serialize(MFCArchive& ar) override;
    using AtTable::GetName;
    void GetFullQualifiedName(CString& text) const override { GetSqlTableText(text); }
    void Accept(MetaDataVisitor& visitor) override;
    BOOL IsSnapshotTable() const override { return TRUE; }
    AtTable* CreateAlias(const char* lpszAlias) override { return CreateCopy(lpszAlias); }
    CRqtSpecAtomicTable* CreateRequestSpecNode() override { return BuildRequestTable(); }

    // ---- what each kind of snapshot answers ----
    // Appends the text by which SQL names the table.
    virtual void GetSqlTableText(CString& text) const = 0;
    // A new table of the same kind and source with the given alias and a
    // plain AtColumn copy of each column.
    virtual AtBaseSnapShotTable* CreateCopy(const char* lpszAlias) = 0;
    // A new FROM-list node for the table (the caller owns it).
    virtual CRqtSpecAtomicTable* BuildRequestTable() = 0;
    BOOL HasData() const override = 0;
    // The rows can be read now.
    virtual BOOL HasReadableData() = 0;
    // The columns of the stored data; FALSE when they cannot be read.
    virtual BOOL ReadColumnDescriptions(SnapshotColumnNames& names) = 0;
    // The source file holds column layout but no rows, so its query must
    // run first (reports used as tables).
    virtual BOOL IsLayoutOnlySource() { return FALSE; }
    virtual BOOL RefreshFromSource() { return TRUE; }
    void ResetSource() override {}
    virtual BOOL CollectSourcePrompts(CObList& list, BOOL bMark) {
        (void)list;
        (void)bMark;
        return FALSE;
    }
    virtual BOOL OpenSource() { return TRUE; }
    // The text shown for the snapshot's source.
    virtual CString GetSourceName() = 0;
    // TRUE until destruction has begun.
    virtual BOOL IsAlive() const { return !m_bDestroying; }
    virtual AtQuery* GetQuery() const { return m_pQueryCopy; }

    // ---- queries ----
    // Replaces the query copy (a previous copy of its own that is neither
    // owner nor argument is deleted, its results released) and the owner.
    void SetQuery(AtQuery* pQueryCopy, AtQuery* pOwnerQuery);
    AtQuery* GetOwnerQuery() const { return m_pOwnerQuery; }
    // Forgets the query copy without deleting it.
    void ClearQuery();

    // ---- columns ----
    // The first column whose id is the query column's (the first column
    // with none); null when none matches.
    AtSnapShotColumn* FindColumn(const AtQCol* pColumn) const;
    AtSnapShotColumn* FindColumnById(const ObjectID& id) const;
    // Replaces the columns by one snapshot column per query column.
    void BuildColumns(const CObList& queryColumns) override;
    // Lowers a row index to the owner's sample-row count minus 1 while the
    // owner reads sample rows (data-source kinds 2 and 4).
    void ClampRowIndex(LONG& rnRow) const;
    // What SQL generation asks of the query copy: its report columns.
    void GetQueryReportColumns(CObList& list) const;

    // ---- IQuerySnapshotTable ----
    const CString& GetSnapshotName() const override { return AtMeta::GetName(); }
    void SetOwnerQuery(AtQuery* pQuery) override { m_pOwnerQuery = pQuery; }
    AtQuery* GetSourceQuery() const override { return GetQuery(); }
    void BindQueries(AtQuery* pSource, AtQuery* pOwner) override { SetQuery(pSource, pOwner); }
    void ReleaseQueryBinding() override { ClearQuery(); }
    BOOL IsLocalSnapshot() const override { return FALSE; }
    BOOL IsRemoteSnapshot() const override { return FALSE; }
    void KeepFile() override {}
    AtColumn* FindColumnFor(const ObjectID& columnId) override;
    void ClearHasData() override {}
    BOOL LoadSourceReport() override { return OpenSource(); }
    BOOL CollectReportPromptExpressions(CObList& list, BOOL bAdd) override { return CollectSourcePrompts(list, bAdd); }
    // Tables without a file of their own (remote snapshots) cannot be
    // attached to one or written.
    void AttachFile(const char* lpszPath) override { (void)lpszPath; }
    BOOL FetchIntoNewFile(CStringList* pPromptAnswers, BOOL bShowStatus) override {
        (void)pPromptAnswers;
        (void)bShowStatus;
        return FALSE;
    }
    BOOL WriteHeader(const CObList* pColumns, IStorage* pStorage, BOOL bRebuild, BOOL bLayoutOnly) override {
        (void)pColumns;
        (void)pStorage;
        (void)bRebuild;
        (void)bLayoutOnly;
        return FALSE;
    }
    BOOL WriteBytes(const void* pBytes, UINT nCount) override {
        (void)pBytes;
        (void)nCount;
        return FALSE;
    }
    BOOL Close(BOOL bFillRowCount) override {
        (void)bFillRowCount;
        return FALSE;
    }
    // A table without a file of its own has nothing to delete.
    BOOL Discard() override { return TRUE; }
    CRqtSpecTable* MakeTableEntry() override;
    CExpr* MakeColumnReference(const ObjectID* pColumnId) override;

protected:
    // A FROM-list node over the table's SQL text and correlation name (the
    // caller owns it).
    CRqtSpecAtomicTable* MakeRequestTable() const;
    // Gives the copy this table's qualifier value and weight and a plain
    // column copy of every column.
    void CopyColumnsAndSettingsTo(AtBaseSnapShotTable& copy) const;
    // Puts another query in the copy's place for a while: nothing is
    // handed over or deleted. rbOwns: whether the table owns the new copy;
    // answers the old state in the same way.
    AtQuery* ExchangeQueryCopy(AtQuery* pQuery, BOOL& rbOwns);
    // The query copy is the table's to delete.
    BOOL OwnsQueryCopy() const { return m_pQueryCopy != nullptr && m_bOwnsQueryCopy && m_pQueryCopy != m_pOwnerQuery; }

private:
    void DeleteQueryCopy();

    AtQuery* m_pQueryCopy = nullptr;
    AtQuery* m_pOwnerQuery = nullptr;  // not owned
    BOOL m_bOwnsQueryCopy = TRUE;
    BOOL m_bDestroying = FALSE;
};

class AtSnapShotColumn : public AtColumn {
    DECLARE_SERIAL(AtSnapShotColumn)
public:
    AtSnapShotColumn() = default;
    // Registers with the table.
    AtSnapShotColumn(const char* lpszName, AtTable* pTable, const ObjectID& columnId, int nSqlType, WORD wBufferSize,
                     WORD wPrecision, WORD wScale, BOOL bNullable);

    void Serialize(MFCArchive& ar) override;
    void Accept(MetaDataVisitor& visitor) override;
    BOOL IsSnapShotColumn() const override { return TRUE; }

    // A new database-column expression for the column: its SQL text and its
    // metadata address (the caller owns it).
    CExprDbCol* MakeColumnExpr() const;

    const ObjectID& GetColumnId() const { return m_columnId; }
    WORD GetBufferSize() const { return m_wBufferSize; }
    WORD GetPrecision() const { return m_wPrecision; }
    WORD GetScale() const { return m_wScale; }
    BOOL IsNullable() const { return m_bNullable; }

private:
    ObjectID m_columnId;
    WORD m_wBufferSize = 0;
    WORD m_wPrecision = 0;
    WORD m_wScale = 0;
    BOOL m_bNullable = FALSE;
};

// The class name older builds stored every snapshot table under. It has no
// objects of its own: reading one makes a crosstab snapshot while a crosstab
// query reads its table (IsReadingCrosstabSnapshot), else a local snapshot.
class AtSnapShotTable : public AtBaseSnapShotTable {
    DECLARE_DYNCREATE(AtSnapShotTable)
};
