/*
 * Writes a query's fetched rows as fixed-width records into a compound file and keeps the table
 * that stands for that file in step with it. A write has a fixed order: WriteHeader sets the
 * columns in use, the entries and the open data stream, WriteRows or WriteCells append records
 * laid out by those entries, and Close finishes the file. FetchIntoNewFile follows that order for
 * a fresh temporary file, WriteSnapshot for a chosen target. The table's name, ownership flag and
 * temporary-file hold together decide what Discard deletes, so a change to one affects the others.
 */
#include "query/snapshot/AtLocalSnapShotTable.h"

#include "data/snapfile/SnapshotFileReader.h"
#include "data/snapfile/SnapshotTempNames.h"
#include "data/snapfile/SourceNameIndex.h"
#include "query/snapshot/SnapshotQueryRows.h"

#include "ArchiveMode.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "BrnTypes.h"
#include "CRqtSpecTable.h"
#include "MFCArchive.h"
#include "NativePath.h"
#include "PathUtils.h"
#include "ProcessController.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(AtLocalSnapShotTable, AtBaseSnapShotTable, 0)

namespace {

constexpr UINT kStatusSeconds = 5;

BOOL IsLongType(int nSqlType) { return nSqlType == BRN_TYPE_BLOB || nSqlType == BRN_TYPE_LONGTEXT; }

// A negative limit means no limit. From 0 to 31999 the limit itself is the width, so 500 gives 500
// and 32000 gives the maximum constant. A limit of 0 gives a cell without value bytes, which
// AppendCell has to allow for.
DWORD LongTypeWidth(LONG nBlobTextLimit) {
    if (nBlobTextLimit < 0) return SnapshotFile::kLongWidthUnlimited;
    if (nBlobTextLimit > 31999) return SnapshotFile::kLongWidthMaximum;
    return static_cast<DWORD>(nBlobTextLimit);
}

// The result of the removal is dropped on purpose of the cast: a file that is missing or cannot be
// deleted goes unreported.
void DeleteFileAt(const CString& path) {
    if (!path.IsEmpty()) (void)std::remove(ZelNativePath(path.Str()).c_str());
}

BOOL FileIsThere(const CString& path) { return !path.IsEmpty() && CanAccessFile(path, 0); }

}  // namespace

// Entries follow the order of the child list, and children that are not snapshot columns get none.
// Row writing later pairs entries with query columns by position alone, so this order fixes the
// record layout.
SnapshotColumnList MakeSnapshotColumnEntries(const AtBaseSnapShotTable& table, LONG nBlobTextLimit) {
    SnapshotColumnList entries;
    const CObList& columns = table.GetChildList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const auto* pColumn = dynamic_cast<const AtSnapShotColumn*>(columns.GetNext(pos));
        if (pColumn == nullptr) continue;
        SnapshotColumnEntry entry;
        const BOOL bLong = IsLongType(pColumn->GetType());
        entry.dwSqlType = bLong ? SnapshotFile::kLongTypeStored : pColumn->GetType();
        entry.dwWidth = bLong ? LongTypeWidth(nBlobTextLimit) : pColumn->GetBufferSize();
        entry.wPrecision = pColumn->GetPrecision();
        entry.wScale = pColumn->GetScale();
        entry.dwNullable = pColumn->IsNullable() ? 1 : 0;
        entry.name = pColumn->GetName();
        entries.push_back(entry);
    }
    return entries;
}

// ---- the table ------------------------------------------------------------------------------------

AtLocalSnapShotTable::AtLocalSnapShotTable() = default;

// An empty name claims a new temporary file, any other name is kept as the path. The ownership
// flag starts TRUE either way, so a table built over a file that must survive Discard needs
// KeepFile first.
AtLocalSnapShotTable::AtLocalSnapShotTable(const char* lpszName, AtParent* pParent, const char* lpszAlias)
    : AtBaseSnapShotTable(lpszName, pParent, lpszAlias) {
    if (GetName().IsEmpty()) {
        TakeNewTempFile();
    } else {
        // Another table's temporary file (a copy made under another alias).
        m_tempFile = ShareSnapshotTempFile(GetName());
    }
}

// Discard is not called here: an owned file that is not temporary stays on disk, and the
// temporary-file hold goes with the member itself.
AtLocalSnapShotTable::~AtLocalSnapShotTable() {
    m_writer.Abandon();
    DeleteReportSource();
}

CString AtLocalSnapShotTable::MakeTempName() { return MakeSnapshotTempName(); }

void AtLocalSnapShotTable::TakeNewTempFile() {
    m_bOwnsFile = TRUE;
    m_tempFile = ClaimSnapshotTempFile();
    SetName(m_tempFile->GetPath());
}

void AtLocalSnapShotTable::Serialize(MFCArchive& ar) {
    AtBaseSnapShotTable::Serialize(ar);
    if (GetArchiveMode() == ZEL_ARCHIVE_FILE) return;
    if (ar.IsStoring()) {
        // The two flags are read back in this same order, so any change here needs the same change
        // in the loading branch.
        ar.WriteUInt16(m_bHasData ? 1u : 0u);
        ar.WriteUInt16(m_bOwnsFile ? 1u : 0u);
    } else {
        m_bHasData = ar.ReadUInt16() != 0 ? TRUE : FALSE;
        m_bOwnsFile = ar.ReadUInt16() != 0 ? TRUE : FALSE;
        // The hold is looked up by the table's name, so the base part has to be read before this
        // point.
        m_tempFile = ShareSnapshotTempFile(AtMeta::GetName());
    }
}

void AtLocalSnapShotTable::GetName(CString& text) const {
    // The cast is needed because GetSourceName stores its result in m_headerText, so asking for
    // the display name also replaces the header text. With alias A and source Sales the text
    // becomes "A (Sales)".
    const CString source = const_cast<AtLocalSnapShotTable*>(this)->GetSourceName();
    text = HasAlias() ? GetAlias() + " (" + source + ")" : source;
}

void AtLocalSnapShotTable::GetSqlTableText(CString& text) const {
    // Appends to the caller's text, whereas GetName replaces it.
    text += "QSS.";
    text += QuoteIdentifier(m_refreshFile.IsEmpty() ? GetName() : m_refreshFile);
}

AtBaseSnapShotTable* AtLocalSnapShotTable::CreateCopy(const char* lpszAlias) {
    auto* pCopy = new AtLocalSnapShotTable(GetName(), GetParent(), lpszAlias);
    CopyColumnsAndSettingsTo(*pCopy);
    return pCopy;
}

CRqtSpecAtomicTable* AtLocalSnapShotTable::BuildRequestTable() {
    // Has to come first: it sets the refresh file that GetSqlTableText names. A source that fails
    // throws a user exception from here, so no request table is built for it.
    RefreshFromSource();
    return MakeRequestTable();
}

BOOL AtLocalSnapShotTable::HasReadableData() { return HasData() && HasValidDataStream(GetName()); }

BOOL AtLocalSnapShotTable::ReadColumnDescriptions(SnapshotColumnNames& names) {
    return ReadColumnDescriptionsFromFile(GetName(), names);
}

// Takes the name the source index gives for the path, else the part after the last backslash:
// C:\data\sales.dat gives sales.dat. A path without a backslash is used whole.
CString AtLocalSnapShotTable::GetSourceName() {
    CString name;
    if (ResolveSourceName(AtMeta::GetName(), name)) {
        m_headerText = name;
    } else {
        const CString& path = AtMeta::GetName();
        const int nSlash = path.ReverseFind('\\');
        m_headerText = nSlash >= 0 ? path.Mid(nSlash + 1) : path;
    }
    return m_headerText;
}

void AtLocalSnapShotTable::AttachFile(const char* lpszPath) {
    if (AtMeta::GetName() != lpszPath) {
        // A temporary file taken over is held like the table's own; the one
        // left goes once no other table holds it.
        m_tempFile = ShareSnapshotTempFile(lpszPath);
        SetName(lpszPath);
    }
    m_bHasData = TRUE;
}

// ---- writing -----------------------------------------------------------------------------------------

BOOL AtLocalSnapShotTable::WriteHeader(const CObList* pColumns, IStorage* pStorage, BOOL bRebuild, BOOL bLayoutOnly) {
    // WriteCells counts up from this zero, while WriteRows sets the count once at its end.
    m_dwRowCount = 0;
    if (pColumns != nullptr) {
        // Just the pointer is kept, so the caller's list must stay alive while rows are written
        // and for as long as GetColumnsInUse is used.
        m_pColumnsInUse = pColumns;
    } else {
        m_reportColumns.RemoveAll();
        if (AtQuery* pQuery = GetQuery() != nullptr ? GetQuery() : GetOwnerQuery()) pQuery->GetReportColumns(m_reportColumns);
        m_pColumnsInUse = &m_reportColumns;
    }
    if (bRebuild) BuildColumns(*m_pColumnsInUse);

    const AtQuery* pLimits = GetQuery() != nullptr ? GetQuery() : GetOwnerQuery();
    // The entries describe the table's own columns, but the values come from the columns in use.
    // Without a rebuild the two lists must therefore already match in order. With no query at
    // hand, -1 selects the unlimited long-text width.
    m_entries = MakeSnapshotColumnEntries(*this, pLimits != nullptr ? pLimits->GetBlobTextLimit() : -1);
    HRESULT hr = pStorage != nullptr ? m_writer.BeginStorage(pStorage) : m_writer.BeginFile(GetName());
    if (SUCCEEDED(hr)) hr = m_writer.WriteHeaderStream(m_headerText, bLayoutOnly);
    if (SUCCEEDED(hr)) hr = m_writer.BeginDataStream(GetFileNamePart(GetName()), m_entries);
    if (FAILED(hr)) {
        m_writer.Abandon();
        return FALSE;
    }
    return TRUE;
}

// One failed write gives up the whole file, so callers stop at FALSE instead of appending further
// rows.
BOOL AtLocalSnapShotTable::WriteBytes(const void* pBytes, UINT nCount) {
    if (SUCCEEDED(m_writer.WriteBytes(pBytes, nCount))) return TRUE;
    m_writer.Abandon();
    return FALSE;
}

// Adds one cell: exactly dwWidth bytes, then a flag byte if the column is nullable. A nullable
// column of width 10 takes 11 bytes, and a 4-byte value in it is followed by 6 blanks and the
// flag.
void AtLocalSnapShotTable::AppendCell(std::vector<BYTE>& row, const AtQCol* pColumn, DWORD dwRow,
                                      const SnapshotColumnEntry& entry) {
    const size_t nStart = row.size();
    // Filling with blanks first means that short, null and missing values need no padding of their
    // own.
    row.resize(nStart + entry.dwWidth, ' ');
    BOOL bNull = TRUE;
    BOOL bHaveValue = FALSE;
    if (pColumn != nullptr) {
        if (IsLongType(pColumn->GetSqlType())) {
            // Large values: their text cut to the width and blank-padded; a
            // null value is all blanks.
            const BYTE* pValue = SnapshotQueryRows::GetValue(*pColumn, dwRow, bNull);
            bHaveValue = pValue != nullptr || bNull;
            if (pValue != nullptr && !bNull && entry.dwWidth > 0)
                SnapshotQueryRows::ReadLargeText(*pColumn, dwRow, reinterpret_cast<char*>(row.data() + nStart),
                                                 entry.dwWidth);
        } else if (const BYTE* pValue = SnapshotQueryRows::GetValue(*pColumn, dwRow, bNull)) {
            // The smaller length keeps the copy inside both the cell and the value: width 8 with a
            // 12-byte buffer copies 8 bytes. If the query returns a buffer for a null value, its
            // bytes are copied too and the flag alone marks the null.
            const DWORD nBytes = std::min<DWORD>(entry.dwWidth, static_cast<DWORD>(pColumn->GetBufferLength()));
            std::memcpy(row.data() + nStart, pValue, nBytes);
            bHaveValue = TRUE;
        }
    }
    // A value that cannot be had is blanks and, where the column can say
    // so, null.
    if (!bHaveValue) bNull = TRUE;
    // A column that is not nullable has no flag byte, so a missing value there looks the same as
    // blanks.
    if (entry.IsNullable()) row.push_back(bNull ? 1 : 0);
}

BOOL AtLocalSnapShotTable::WriteRow(const CObList& columns, DWORD dwRow) {
    std::vector<BYTE> row;
    row.reserve(m_writer.GetRowWidth());
    POSITION pos = columns.GetHeadPosition();
    // The loop follows the entries, not the columns, so each record has the full layout: missing
    // columns become null cells and surplus ones are ignored. The list must hold AtQCol objects,
    // as the cast below does not check.
    for (const SnapshotColumnEntry& entry : m_entries) {
        const AtQCol* pColumn = pos != nullptr ? static_cast<const AtQCol*>(columns.GetNext(pos)) : nullptr;
        AppendCell(row, pColumn, dwRow, entry);
    }
    return WriteBytes(row.data(), static_cast<UINT>(row.size()));
}

BOOL AtLocalSnapShotTable::WriteCells(const std::vector<Cell>& cells) {
    std::vector<BYTE> row;
    row.reserve(m_writer.GetRowWidth());
    size_t nCell = 0;
    for (const SnapshotColumnEntry& entry : m_entries) {
        static const Cell kNullCell{};
        const Cell& cell = nCell < cells.size() ? cells[nCell] : kNullCell;
        ++nCell;
        // A value of the writer's own, zero-padded to the width; not null.
        const auto appendValue = [&](const void* pBytes, size_t nBytes) {
            const size_t nStart = row.size();
            row.resize(nStart + entry.dwWidth, 0);
            std::memcpy(row.data() + nStart, pBytes, std::min<size_t>(entry.dwWidth, nBytes));
            if (entry.IsNullable()) row.push_back(0);
        };
        // The order of the tests matters: a number is written even if bNull is set, then comes a
        // worked-out value, then the column's value. The number 7 in a column of width 8 is its 4
        // bytes followed by 4 zero bytes, not blanks.
        if (cell.bNumber) {
            appendValue(&cell.nNumber, sizeof cell.nNumber);
        } else if (!cell.value.empty() && !cell.bNull) {
            appendValue(cell.value.data(), cell.value.size());
        } else {
            AppendCell(row, cell.bNull ? nullptr : cell.pColumn, cell.dwRow, entry);
        }
    }
    ++m_dwRowCount;
    return WriteBytes(row.data(), static_cast<UINT>(row.size()));
}

BOOL AtLocalSnapShotTable::WriteRows(LONG nFirst, LONG nLast, BOOL bShowStatus) {
    // Without columns there is nothing to append, which counts as success and leaves the row count
    // at the zero set by WriteHeader.
    if (GetChildList().IsEmpty()) return TRUE;
    // Rows come from the query copy alone; the fallback to the owner query in WriteHeader covers
    // just the columns and the text limit.
    AtQuery* pQuery = GetQuery();
    if (pQuery == nullptr) return FALSE;
    BOOL bWritten = TRUE;
    BOOL bCancelled = FALSE;
    DWORD dwWritten = 0;
    const DWORD dwFetched = SnapshotQueryRows::GetFetchedRowCount(*pQuery);
    if (dwFetched != 0) {
        const DWORD dwBatch = std::max<DWORD>(1, SnapshotQueryRows::GetFetchBatchSize(*pQuery));
        DWORD dwRow = static_cast<DWORD>(std::max<LONG>(nFirst, 0));
        DWORD dwInBatch = 0;
        BOOL bFetched = TRUE;
        // Each pass writes the current row before fetching the next, so a fetch that finds no more
        // rows ends the loop with the last row already written. A negative nLast leaves that as
        // the normal end.
        while ((nLast < 0 || dwRow <= static_cast<DWORD>(nLast)) && bFetched && bWritten && !bCancelled) {
            bWritten = WriteRow(*m_pColumnsInUse, dwRow);
            if (!bWritten) break;
            ++dwWritten;
            bFetched = SnapshotQueryRows::FetchNextRow(*pQuery, dwRow, bShowStatus);
            ++dwRow;
            // The user's wish to stop is checked once per fetch batch: with a batch of 100, after
            // rows 100, 200 and so on.
            if (++dwInBatch >= dwBatch) {
                dwInBatch = 0;
                bCancelled = !ContinueProcess();
            }
        }
    }
    // Every row fetched so far counts, as the result buffer holds them.
    const DWORD dwNowFetched = SnapshotQueryRows::GetFetchedRowCount(*pQuery);
    // From row 0 to row 99, 60 fetched rows give 60 and 250 give 100.
    const DWORD dwCount = nLast < 0 ? dwNowFetched
                                    : std::min<DWORD>(dwNowFetched, static_cast<DWORD>(nLast - std::max<LONG>(nFirst, 0) + 1));
    // A user who stops keeps the rows written so far. The buffer may hold a
    // row fetched after the last one written, so the file then counts the
    // rows it has, never more.
    m_dwRowCount = bCancelled ? dwWritten : dwCount;
    if (bShowStatus) ShowRowCountStatus(bCancelled, dwCount);
    return bWritten;
}

BOOL AtLocalSnapShotTable::Close(BOOL bFillRowCount) {
    // TRUE here means there was no write to finish, not that a file exists. As a failed write has
    // already been abandoned, callers must test the row writing result before calling Close.
    if (!m_writer.IsOpen()) return TRUE;
    if (SUCCEEDED(m_writer.Finish(bFillRowCount, m_dwRowCount))) return TRUE;
    ZelMessageBoxById(IDS_SNAPSHOT_CLOSE_FAILED, MB_OK);
    return FALSE;
}

BOOL AtLocalSnapShotTable::WriteSnapshot(const char* lpszName, const char* lpszHeaderText, AtQuery* pQuery,
                                         IStorage* pStorage, BOOL bLayoutOnly, const CObList* pColumns, LONG nFirst,
                                         LONG nLast, BOOL bFillRowCount) {
    // Name, header text and query copy are replaced for the write and put back at the end, so a
    // return added in between would leave the table standing for the target file.
    const CString previousName = AtMeta::GetName();
    const CString previousHeader = m_headerText;
    if (lpszName != nullptr) SetName(lpszName);
    if (lpszHeaderText != nullptr) {
        // GetSourceName overwrites m_headerText, so the given text has to be set after it.
        GetSourceName();
        m_headerText = lpszHeaderText;
    }
    // The given query reads for the time of the write.
    BOOL bOwns = FALSE;
    AtQuery* pPreviousCopy = ExchangeQueryCopy(pQuery, bOwns);
    const BOOL bOwnTable = pQuery != nullptr && pQuery->GetSnapshotTable() == this;
    const BOOL bCopyRows = bOwnTable && HasData();

    // When the stored rows are to be copied, the columns are not rebuilt, because the copied
    // stream keeps the layout it was written with.
    BOOL bDone = WriteHeader(pColumns, pStorage, !bCopyRows, bLayoutOnly);
    BOOL bCopied = FALSE;
    if (bDone && !bLayoutOnly) {
        if (bCopyRows) {
            // The rows are already in this table's file: its data stream goes
            // over as it is, with the row count it holds.
            bCopied = CopyDataStreamFromFile(nullptr, previousName);
        }
        // Also reached when the copy fails: the rows are then written from the query instead.
        if (!bCopied) {
            LONG nClamped = nLast;
            ClampRowIndex(nClamped);
            bDone = WriteRows(nFirst, nClamped, TRUE);
        }
    }
    // After a copy m_dwRowCount is still 0 from WriteHeader, so filling it in would replace the
    // copied count with 0.
    const BOOL bFill = bFillRowCount && !bCopied;
    // Close shows a message if finishing fails. With a storage given by the caller the writer is
    // finished directly, and a failure is just returned.
    if (pStorage == nullptr) {
        bDone = (bDone ? Close(bFill) : (m_writer.Abandon(), FALSE)) && bDone;
    } else if (bDone) {
        bDone = SUCCEEDED(m_writer.Finish(bFill, m_dwRowCount));
    } else {
        m_writer.Abandon();
    }

    ExchangeQueryCopy(pPreviousCopy, bOwns);
    SetName(previousName);
    m_headerText = previousHeader;
    return bDone;
}

BOOL AtLocalSnapShotTable::WriteSnapshotWithProgress(const char* lpszName, const char* lpszHeaderText,
                                                     AtQuery* pQuery, IStorage* pStorage, BOOL bLayoutOnly,
                                                     const CObList* pColumns, LONG nFirst, LONG nLast,
                                                     BOOL bFillRowCount) {
    // Must be a named local: a temporary would end before WriteSnapshot begins.
    ProcessControllerScope activity(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
    ShowProcessStatusId(IDS_STATUS_WRITING_SNAPSHOT);
    return WriteSnapshot(lpszName, lpszHeaderText, pQuery, pStorage, bLayoutOnly, pColumns, nFirst, nLast,
                         bFillRowCount);
}

BOOL AtLocalSnapShotTable::FetchIntoNewFile(CStringList* pPromptAnswers, BOOL bShowStatus) {
    // Discard comes before the new name is taken, as it works on the old one. A file released with
    // KeepFile is left alone, and TakeNewTempFile then makes the table an owner again.
    Discard();
    TakeNewTempFile();
    LONG nLast = -1;
    ClampRowIndex(nLast);
    AtQuery* pQuery = GetQuery();
    if (pQuery == nullptr || !SnapshotQueryRows::Execute(*pQuery, pPromptAnswers, bShowStatus)) {
        m_bHasData = FALSE;
        m_tempFile.reset();
        return FALSE;
    }
    BOOL bWritten = WriteHeader(nullptr, nullptr, TRUE, FALSE);
    if (bWritten) bWritten = WriteRows(0, nLast, bShowStatus);
    bWritten = bWritten && Close(TRUE);
    // Ends a write that an earlier step left open, since Close is skipped once a step has failed.
    m_writer.Abandon();
    m_bHasData = bWritten;
    if (!bWritten) Discard();
    return bWritten;
}

BOOL AtLocalSnapShotTable::Discard() {
    m_writer.Abandon();
    // A table that does not own its file keeps its name, hold and has-data flag; just the open
    // write is ended.
    if (!m_bOwnsFile) return TRUE;
    if (AtQuery* pOwner = GetOwnerQuery()) {
        if (pOwner->IsExecuted()) {
            // The stored results are about to go, so the owner query may no longer count as
            // executed or prepared.
            pOwner->SetExecuted(FALSE);
            pOwner->SetPrepared(FALSE);
        }
    }
    if (m_tempFile) {
        m_tempFile.reset();
    } else if (ShareSnapshotTempFile(AtMeta::GetName()) == nullptr && FileIsThere(AtMeta::GetName())) {
        // An owned file of another kind; a temporary file that others hold
        // stays theirs.
        DeleteFileAt(AtMeta::GetName());
    }
    m_bHasData = FALSE;
    return TRUE;
}

BOOL AtLocalSnapShotTable::CopyDataStream(IStorage* pSource) {
    // A write in progress keeps its storage: the copy goes into it.
    if (m_writer.IsOpen()) {
        IStream* pFrom = nullptr;
        if (pSource == nullptr ||
            FAILED(pSource->OpenStream(GetSnapshotDataStreamName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pFrom)))
            return FALSE;
        // The source stream is released whatever the result, and a failure goes back to the
        // caller, which lets WriteSnapshot fall back to writing rows.
        const HRESULT hr = m_writer.ReplaceDataStream(pFrom);
        pFrom->Release();
        return SUCCEEDED(hr);
    }
    return SUCCEEDED(CopySnapshotDataStream(pSource, nullptr, GetName()));
}

BOOL AtLocalSnapShotTable::CopyDataStreamFromFile(const AtLocalSnapShotTable* pTable, const char* lpszPath) {
    // A given path wins over the table; with neither, the path is empty and the copy fails.
    // AtMeta::GetName is the bare path, not the display name with its alias.
    const CString path = lpszPath != nullptr ? CString(lpszPath) : (pTable != nullptr ? pTable->AtMeta::GetName() : CString());
    IStorage* pSource = nullptr;
    if (path.IsEmpty() ||
        FAILED(StgOpenStorage(path, nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &pSource)))
        return FALSE;
    const BOOL bCopied = CopyDataStream(pSource);
    pSource->Release();
    return bCopied;
}

BOOL AtLocalSnapShotTable::HasValidDataStream(const char* lpszPath) { return SnapshotFileHasValidDataStream(lpszPath); }

BOOL AtLocalSnapShotTable::IsLayoutOnlyFile(const char* lpszPath) { return SnapshotFileIsLayoutOnly(lpszPath); }

BOOL AtLocalSnapShotTable::ReadColumnDescriptionsFromFile(const char* lpszPath, SnapshotColumnNames& names) {
    return ReadSnapshotColumnDescriptions(lpszPath, names);
}

void AtLocalSnapShotTable::ShowRowCountStatus(BOOL bStopped, DWORD dwRowCount) {
    CString text = ZelGetString(bStopped ? IDS_STATUS_SNAPSHOT_STOPPED : IDS_STATUS_SNAPSHOT_COMPLETE);
    CString count;
    count.Format("%lu", static_cast<unsigned long>(dwRowCount));
    // The count is joined directly to the text, so any space between them has to be part of the
    // string resource.
    ZelGetStatusBar()->ShowMessage(text + count, kStatusSeconds);
}
