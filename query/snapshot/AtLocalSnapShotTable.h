// AtLocalSnapShotTable: a query's result rows in a local compound file (the
// snapshot file of data/snapfile), read by the database layer as the table
// QSS."path". The same file serves as the working copy of a query's
// results (a new temporary file each run), as a hotfile, inside a report
// saved with its data, and, for a report saved without data that lists only
// its column layout, as a source whose query is run first into a temporary
// refresh file (AtLocalSnapShotTableSource.cpp).
//
// The table's name is the full path of its file. A temporary file is held
// by every table that reads it (the table it was made for, its in-memory
// copies) and deleted when the last of them discards it or goes
// (SnapshotTempFiles.h); a file the user named is never deleted that way.
//
// User-interface thread.
#pragma once

#include "data/snapfile/SnapshotFileWriter.h"
#include "data/snapfile/SnapshotTempFiles.h"
#include "query/snapshot/AtBaseSnapShotTable.h"

#include <vector>

class AtQCol;
class AtQuery;

class AtLocalSnapShotTable : public AtBaseSnapShotTable {
    DECLARE_SERIAL(AtLocalSnapShotTable)
public:
    // An empty name gives the table a new temporary file name.
    AtLocalSnapShotTable();
    AtLocalSnapShotTable(const char* lpszName, AtParent* pParent, const char* lpszAlias);
    // Deletes the source query and the refresh file of a report source, and
    // lets go of the table's temporary file.
    ~AtLocalSnapShotTable() override;

    // The base part; in in-memory copies also the has-data and owns-file
    // flags (in files nothing more: the rows live in the snapshot file). A
    // copy shares the hold on a temporary file.
    void Serialize(MFCArchive& ar) override;
    using AtBaseSnapShotTable::GetName;
    // The source name, with the alias before it in parentheses when set.
    void GetName(CString& text) const override;
    BOOL IsLocalSnapshotTable() const override { return TRUE; }

    // QSS." + the refresh file (or else the table's name) + ", with
    // quotes inside the path doubled so that it stays one identifier.
    void GetSqlTableText(CString& text) const override;
    AtBaseSnapShotTable* CreateCopy(const char* lpszAlias) override;
    // Refreshes a report source first.
    CRqtSpecAtomicTable* BuildRequestTable() override;
    BOOL HasData() const override { return m_bHasData; }
    BOOL HasReadableData() override;
    BOOL ReadColumnDescriptions(SnapshotColumnNames& names) override;
    BOOL IsLayoutOnlySource() override;
    BOOL RefreshFromSource() override;
    void ResetSource() override;
    BOOL CollectSourcePrompts(CObList& list, BOOL bMark) override;
    BOOL OpenSource() override;
    // The file's display name (registered with the source index), cached
    // as the header text.
    CString GetSourceName() override;

    // ---- IQuerySnapshotTable ----
    BOOL IsLocalSnapshot() const override { return TRUE; }
    // Discard leaves the file alone (a temporary one still goes when its
    // last holder does).
    void KeepFile() override { m_bOwnsFile = FALSE; }
    void ClearHasData() override { m_bHasData = FALSE; }
    void SetHasData(BOOL bHasData) { m_bHasData = bHasData; }

    // ---- files ----
    // The table's name becomes the path of a file with rows (a report with
    // data is being opened).
    void AttachFile(const char* lpszPath) override;
    // The next free temporary file path (not held: the caller deletes it).
    static CString MakeTempName();
    // The table's name becomes a new temporary file of its own, which it
    // holds.
    void TakeNewTempFile();
    BOOL OwnsFile() const { return m_bOwnsFile; }
    const CString& GetRefreshFile() const { return m_refreshFile; }
    const CString& GetHeaderText() const { return m_headerText; }
    void SetHeaderText(const char* lpszText) { m_headerText = lpszText; }

    // ---- writing ----
    // The header stream and the column part of the data stream, into the
    // given storage or the table's file; the data stream stays open for
    // rows. Columns: the given list, else the query copy's report columns
    // (the owner's without a copy); with bRebuild the table's columns are
    // built from them first.
    BOOL WriteHeader(const CObList* pColumns, IStorage* pStorage, BOOL bRebuild, BOOL bLayoutOnly) override;
    // Appends the query copy's fetched rows from nFirst to nLast (-1: all).
    // FALSE on a file error. A write the user stopped keeps the rows written
    // by then; the status bar says it stopped, with the rows fetched.
    BOOL WriteRows(LONG nFirst, LONG nLast, BOOL bShowStatus);
    // One row of values of the columns in use.
    BOOL WriteRow(const CObList& columns, DWORD dwRow);
    // One cell of a row put together cell by cell (a crosstab row takes its
    // cells from several result rows): the value of a column in a row, a
    // null cell, or a 32-bit number.
    struct Cell {
        const AtQCol* pColumn = nullptr;
        DWORD dwRow = 0;
        BOOL bNull = FALSE;
        BOOL bNumber = FALSE;
        LONG nNumber = 0;
        // A value worked out by the writer, in the column's row layout
        // (written when not empty and not null).
        std::vector<BYTE> value;
    };
    // A row of one cell per column in use; a cell without a column is null.
    BOOL WriteCells(const std::vector<Cell>& cells);
    BOOL WriteBytes(const void* pBytes, UINT nCount) override;
    // Finishes the file: the row count is written when asked. A failure is
    // shown (IDS_SNAPSHOT_CLOSE_FAILED) and the earlier file stays.
    BOOL Close(BOOL bFillRowCount) override;
    // A complete snapshot of the query's results (see the .cpp).
    BOOL WriteSnapshot(const char* lpszName, const char* lpszHeaderText, AtQuery* pQuery, IStorage* pStorage,
                       BOOL bLayoutOnly, const CObList* pColumns, LONG nFirst, LONG nLast, BOOL bFillRowCount);
    BOOL WriteSnapshotWithProgress(const char* lpszName, const char* lpszHeaderText, AtQuery* pQuery,
                                   IStorage* pStorage, BOOL bLayoutOnly, const CObList* pColumns, LONG nFirst,
                                   LONG nLast, BOOL bFillRowCount);
    // Runs the query copy and writes all its rows into a new temporary file.
    BOOL FetchIntoNewFile(CStringList* pPromptAnswers, BOOL bShowStatus) override;
    // Ends any write and lets go of the file when the table owns it: a
    // temporary file is deleted once no copy holds it, any other owned file
    // at once.
    BOOL Discard() override;
    // The data stream of another compound file becomes this table's.
    BOOL CopyDataStream(IStorage* pSource);
    BOOL CopyDataStreamFromFile(const AtLocalSnapShotTable* pTable, const char* lpszPath);
    DWORD GetRowCount() const { return m_dwRowCount; }
    // The columns whose values the last header was written for.
    const CObList& GetColumnsInUse() const { return *m_pColumnsInUse; }

    // ---- files as the hotfile dialogs see them ----
    static BOOL HasValidDataStream(const char* lpszPath);
    static BOOL IsLayoutOnlyFile(const char* lpszPath);
    static BOOL ReadColumnDescriptionsFromFile(const char* lpszPath, SnapshotColumnNames& names);

    // The rows written, in the status bar for 5 seconds.
    static void ShowRowCountStatus(BOOL bStopped, DWORD dwRowCount);

    // Report sources: 0 none, 1 the report cannot be opened, 2 its query is
    // a crosstab query, 3 the refresh file could not be written.
    int GetSourceErrorState() const { return m_nErrorState; }
    AtQuery* GetSourceQuery() const override { return GetQuery(); }
    AtQuery* GetReportSourceQuery() const { return m_pSourceQuery; }
    BOOL IsRefreshed() const { return m_bRefreshed; }

private:
    // The value of one column in a row, in its width.
    void AppendCell(std::vector<BYTE>& row, const AtQCol* pColumn, DWORD dwRow, const SnapshotColumnEntry& entry);
    void DeleteReportSource();
    [[noreturn]] void ReportSourceFailure(UINT nMessageId);

    const CObList* m_pColumnsInUse = &m_reportColumns;
    CObList m_reportColumns;
    SnapshotFileWriter m_writer;
    SnapshotColumnList m_entries;  // of the header being written
    BOOL m_bHasData = FALSE;
    DWORD m_dwRowCount = 0;
    CString m_headerText;
    BOOL m_bOwnsFile = TRUE;
    // The temporary file at the table's name, shared with the other tables
    // that read it; null for a file of another kind.
    SnapshotTempFileHold m_tempFile;
    // Report sources.
    CString m_refreshFile;
    AtQuery* m_pSourceQuery = nullptr;  // owned
    BOOL m_bRefreshed = FALSE;
    int m_nErrorState = 0;
    int m_nLayoutOnlyState = 0;  // 0 not examined, 1 layout only, 2 not
};

// The column records of the table's columns: the SQL type (1 for the long
// types), the width (for the long types by the query's long-text limit:
// 256 without a limit, at most 32000), precision, scale and the nullable
// flag.
SnapshotColumnList MakeSnapshotColumnEntries(const AtBaseSnapShotTable& table, LONG nBlobTextLimit);
