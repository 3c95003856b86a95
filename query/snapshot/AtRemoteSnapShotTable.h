// AtRemoteSnapShotTable: a query result that a batch run stored on the
// database server, read back through a subquery instead of running the
// query again. The rows live in a result table with one column per result
// column (C1, C2, ...) and a column BI_RETAIN_ORDER that numbers them;
// columns that did not fit live in overflow tables named after the result
// table with "_" and a two-digit number.
//
// The result table's name and the overflow map arrive from automation or a
// report file: outside input. A name part that is no plain identifier goes
// into the SQL as a quoted identifier, overflow entries that are not a
// two-digit number and a column alias are ignored, and the overflow count is
// bounded to 0..99, so none of them can change what the statement does.
#pragma once

#include "query/snapshot/AtBaseSnapShotTable.h"

#include "CollLists.h"

// The five connection texts of the batch that made a result.
struct RemoteConnectionTexts {
    CString database;
    CString location;
    CString type;
    CString user;
    CString password;  // never stored
};

class AtRemoteSnapShotTable : public AtBaseSnapShotTable {
    DECLARE_SERIAL(AtRemoteSnapShotTable)
public:
    AtRemoteSnapShotTable() = default;
    AtRemoteSnapShotTable(const char* lpszName, AtParent* pParent, const char* lpszAlias, const char* lpszResultTable,
                          const char* lpszOverflowMap, LONG nOverflowCount, const CStringList& columnNames,
                          const RemoteConnectionTexts& connection);

    // The base part, the result table, the overflow map, the overflow count
    // and the five connection texts (the password written empty).
    void Serialize(MFCArchive& ar) override;
    BOOL IsRemoteSnapshotTable() const override { return TRUE; }

    void GetSqlTableText(CString& text) const override;
    AtBaseSnapShotTable* CreateCopy(const char* lpszAlias) override;
    CRqtSpecAtomicTable* BuildRequestTable() override;
    BOOL HasData() const override { return TRUE; }
    BOOL HasReadableData() override { return TRUE; }
    BOOL ReadColumnDescriptions(SnapshotColumnNames& names) override {
        names.clear();
        return FALSE;
    }
    CString GetSourceName() override { return m_sourceName; }
    BOOL IsRemoteSnapshot() const override { return TRUE; }

    // The 1-based position of the column among the table's columns; -1 for
    // a column that is not one of them (or none).
    int GetColumnPosition(const AtColumn* pColumn) const;

    const CString& GetResultTable() const { return m_resultTable; }
    const CString& GetOverflowMap() const { return m_overflowMap; }
    LONG GetOverflowCount() const { return m_nOverflowCount; }
    const CStringList& GetColumnNames() const { return m_columnNames; }
    const RemoteConnectionTexts& GetConnection() const { return m_connection; }

private:
    CString m_sourceName;
    CString m_resultTable;
    CString m_overflowMap;
    LONG m_nOverflowCount = 0;
    CStringList m_columnNames;
    RemoteConnectionTexts m_connection;
};
