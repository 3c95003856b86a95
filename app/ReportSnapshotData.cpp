// The rows a report keeps in its own file: a report saved with its data
// holds the two streams of a local snapshot file (its header and its data)
// in the report's root storage; one saved without its data holds the same
// streams with the column layout only, so that other queries can use the
// report as a table (its query then runs first). A crosstab saved with its
// rows keeps its pivot in the same two streams, and the detail table of its
// column subtotals, when it has some, in the two streams of a storage of
// their own (ReportCrosstabDetailStorageName); a report without subtotals
// holds no such storage.
//
// Opening a report with data copies its rows into a temporary snapshot file
// that the query reads from; the report's own file is never read by the
// database layer while the document holds it open.
#include "ReportDocument.h"

#include "QuerySnapshotTable.h"
#include "ReportFile.h"
#include "Storage.h"
#include "data/snapfile/SnapshotFileFormat.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "data/snapfile/SnapshotFileWriter.h"
#include "data/snapfile/SnapshotTempFiles.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/snapshot/AtLocalSnapShotTable.h"
#include "query/snapshot/AtXtabSnapshotTable.h"
#include "query/xtab/AtXtabQuery.h"

#include <filesystem>

namespace {

// The snapshot header of the storage; FALSE when it is missing, cut short or
// of another version.
BOOL ReadSnapshotHeaderOf(IStorage* pStorage, SnapshotHeaderRecord& record) {
    IStream* pStream = nullptr;
    if (pStorage == nullptr ||
        FAILED(pStorage->OpenStream(GetSnapshotHeaderStreamName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                    &pStream)) ||
        pStream == nullptr)
        return FALSE;
    const BOOL bRead = ReadSnapshotHeader(pStream, record);
    pStream->Release();
    return bRead;
}

// Copies the header and data streams of a snapshot from one storage through
// a writer that has begun (into a file or a storage); the writer's
// protection holds: the target's old streams stay until the copy is whole.
BOOL CopySnapshotStreams(IStorage* pFrom, SnapshotFileWriter& writer) {
    SnapshotHeaderRecord header;
    IStream* pData = nullptr;
    if (!ReadSnapshotHeaderOf(pFrom, header) ||
        FAILED(pFrom->OpenStream(GetSnapshotDataStreamName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pData)) ||
        pData == nullptr) {
        writer.Abandon();
        return FALSE;
    }
    HRESULT hr = writer.WriteHeaderStream(header.headerText, header.bLayoutOnly);
    if (SUCCEEDED(hr)) hr = writer.CopyDataStream(pData);
    pData->Release();
    if (SUCCEEDED(hr)) hr = writer.Finish(FALSE, 0);
    if (FAILED(hr)) writer.Abandon();
    return SUCCEEDED(hr);
}

void DestroyIfPresent(IStorage* pStorage, const CString& name) {
    (void)pStorage->DestroyElement(name);
}

// The query's own local snapshot file, when it has rows there (a report
// opened with its data and not run since).
CString AttachedSnapshotFile(AtQuery& query) {
    IQuerySnapshotTable* pTable = QuerySnapshotOf(query.GetSnapshotTable());
    if (pTable == nullptr || !pTable->IsLocalSnapshot() || !pTable->HasData()) return CString();
    return pTable->GetSnapshotName();
}

// The query ran and its result can be read (its run resource is there).
BOOL HasRunResult(const AtQuery& query) { return query.IsExecuted() && static_cast<bool>(query.GetRunResource()); }

// The rows the report's storage holds, copied into the snapshot file at
// the path; FALSE when they cannot be copied or do not hold together once
// copied (such rows are not read: the query builds its rows afresh when it
// runs).
BOOL CopyStoredRowsTo(IStorage* pRoot, const CString& path) {
    SnapshotFileWriter writer;
    if (FAILED(writer.BeginFile(path)) || !CopySnapshotStreams(pRoot, writer)) return FALSE;
    SnapshotFileReader reader;
    return reader.Open(path);
}

// The crosstab's pivot: the snapshot table its columns read (its main
// table), when the crosstab has rows there.
AtXtabSnapshotTable* CrosstabRowsOf(AtQuery& query) {
    auto* pTable = dynamic_cast<AtXtabSnapshotTable*>(query.GetSnapshotTable());
    return pTable != nullptr && pTable->HasData() && !pTable->GetName().IsEmpty() ? pTable : nullptr;
}

// Copies the snapshot streams of the file at path into the storage (the
// database layer may hold the file open while it reads it: a read-only view
// of the file lets such opens be).
BOOL CopySnapshotFileInto(const CString& path, IStorage* pTarget) {
    IStorage* pFrom = nullptr;
    if (FAILED(StgOpenStorage(path, nullptr, STGM_PRIORITY | STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &pFrom)) ||
        pFrom == nullptr)
        return FALSE;
    SnapshotFileWriter writer;
    const BOOL bWritten = SUCCEEDED(writer.BeginStorage(pTarget)) && CopySnapshotStreams(pFrom, writer);
    pFrom->Release();
    return bWritten;
}

// The column subtotals of a crosstab live in a second table, the detail
// table: its streams go into a storage of their own in the report, which
// only a report saved with such rows holds.
BOOL SaveCrosstabDetailRows(IStorage* pRoot, const AtLocalSnapShotTable& detail) {
    IStorage* pDetail = nullptr;
    if (FAILED(pRoot->CreateStorage(ReportCrosstabDetailStorageName(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE,
                                    0, 0, &pDetail)) ||
        pDetail == nullptr)
        return FALSE;
    BOOL bWritten = CopySnapshotFileInto(detail.GetName(), pDetail);
    if (bWritten) bWritten = SUCCEEDED(pDetail->Commit(STGC_DEFAULT));
    pDetail->Release();
    return bWritten;
}

// The crosstab's detail rows the report's storage holds, copied into a new
// temporary file; null when there are none or they cannot be copied.
SnapshotTempFileHold CopyStoredDetailRows(IStorage* pRoot) {
    IStorage* pDetail = nullptr;
    if (FAILED(pRoot->OpenStorage(ReportCrosstabDetailStorageName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr,
                                  0, &pDetail)) ||
        pDetail == nullptr)
        return nullptr;
    SnapshotTempFileHold hold = ClaimSnapshotTempFile();
    const BOOL bCopied = CopyStoredRowsTo(pDetail, hold->GetPath());
    pDetail->Release();
    return bCopied ? hold : nullptr;
}

}  // namespace

BOOL CZelDoc::SaveCrosstabRows(AtQuery& query) {
    // The rows of the pivot as the crosstab reads them now: the pivot's own
    // file goes into the report whole (a crosstab opened with its rows
    // reads that file again until it runs), and with it the detail table
    // of its column subtotals.
    AtXtabSnapshotTable* pTable = CrosstabRowsOf(query);
    if (pTable == nullptr || !query.IsResultsValid()) return HasLegacySnapshot();
    if (!CopySnapshotFileInto(pTable->GetName(), m_pRootStorage)) return FALSE;
    const AtLocalSnapShotTable* pDetail = pTable->GetDetailTable();
    if (pDetail != nullptr && pDetail->HasData()) return SaveCrosstabDetailRows(m_pRootStorage, *pDetail);
    DestroyIfPresent(m_pRootStorage, ReportCrosstabDetailStorageName());
    return TRUE;
}

BOOL CZelDoc::HasLegacySnapshot() const {
    SnapshotHeaderRecord header;
    return ReadSnapshotHeaderOf(m_pRootStorage, header) && !header.bLayoutOnly;
}

BOOL CZelDoc::SaveSnapshotData(const CString& path) {
    ReportQueryMediator* pMediator = GetQueryFrame();
    AtQuery* pQuery = pMediator != nullptr ? pMediator->GetQuery() : nullptr;
    if (pQuery == nullptr || m_pRootStorage == nullptr) {
        m_header.wSnapshot = 0;
        return TRUE;
    }
    const BOOL bRemote = pMediator->HasRemoteSnapshot();
    const BOOL bCrosstab = pMediator->IsXtabQuery();
    // A crosstab reads its pivot through its own columns, never as a
    // snapshot source: a crosstab saved with its rows keeps them at every
    // later save by the report's snapshot flag instead.
    const BOOL bWithData = m_bSaveWithData || (!bRemote && pMediator->GetDataSourceKind() == 1) ||
                           (bCrosstab && !bRemote && m_header.wSnapshot == 1 && HasLegacySnapshot());
    const CString name = std::filesystem::path(path.GetString()).filename().string().c_str();
    // Only a crosstab saved with its rows keeps detail rows.
    if (!(bWithData && bCrosstab)) DestroyIfPresent(m_pRootStorage, ReportCrosstabDetailStorageName());
    if (bWithData && bCrosstab) {
        if (!SaveCrosstabRows(*pQuery)) return FALSE;
    } else if (bWithData) {
        BOOL bWritten = FALSE;
        const CString attached = AttachedSnapshotFile(*pQuery);
        if (HasRunResult(*pQuery)) {
            // The rows the query holds now, whatever the file held before.
            AtLocalSnapShotTable table;
            bWritten = table.WriteSnapshotWithProgress(name, name, pQuery, m_pRootStorage, FALSE, nullptr, 0, -1, TRUE);
        } else if (!attached.IsEmpty()) {
            // Not run since its rows were read: those rows again.
            IStorage* pFrom = nullptr;
            if (SUCCEEDED(StgOpenStorage(attached, nullptr, STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE,
                                         nullptr, 0, &pFrom)) &&
                pFrom != nullptr) {
                SnapshotFileWriter writer;
                bWritten = SUCCEEDED(writer.BeginStorage(m_pRootStorage)) && CopySnapshotStreams(pFrom, writer);
                pFrom->Release();
            }
        } else {
            // The rows the file holds stay as they are; without any there is
            // nothing to keep.
            bWritten = HasLegacySnapshot();
        }
        if (!bWritten) return FALSE;
        // The reopened report reads its rows from the file.
        if (pMediator->GetDataSourceKind() != 1) pMediator->SetDataSourceKind(1, FALSE);
    } else if (!bCrosstab && (pQuery->IsPrepared() || HasRunResult(*pQuery) || !AttachedSnapshotFile(*pQuery).IsEmpty())) {
        // The column layout alone: the stored rows go.
        AtLocalSnapShotTable table;
        if (!table.WriteSnapshotWithProgress(name, name, pQuery, m_pRootStorage, TRUE, nullptr, 0, -1, FALSE))
            return FALSE;
    } else if (!bCrosstab) {
        // A query that was never made ready (and reads no stored rows) has
        // no column types to lay out: the stored rows go, and nothing
        // stands in their place.
        DestroyIfPresent(m_pRootStorage, GetSnapshotHeaderStreamName());
        DestroyIfPresent(m_pRootStorage, GetSnapshotDataStreamName());
    } else if (HasLegacySnapshot()) {
        DestroyIfPresent(m_pRootStorage, GetSnapshotHeaderStreamName());
        DestroyIfPresent(m_pRootStorage, GetSnapshotDataStreamName());
    }
    m_header.wSnapshot = bRemote || bWithData ? 1 : 0;
    return TRUE;
}

void CZelDoc::ConvertLegacySnapshot() {
    AtQuery* pQuery = GetQuery();
    if (m_pRootStorage == nullptr || pQuery == nullptr || pQuery->HasRemoteSnapshot()) return;
    if (pQuery->IsXtabQuery()) {
        OpenCrosstabRows(*pQuery);
        return;
    }
    if (!HasLegacySnapshot()) return;
    // The rows go into a temporary snapshot file of their own, held by the
    // query's table from here on.
    SnapshotTempFileHold hold = ClaimSnapshotTempFile();
    if (!CopyStoredRowsTo(m_pRootStorage, hold->GetPath())) return;
    pQuery->AttachSnapshotFile(hold->GetPath());
    IQuerySnapshotTable* pTable = QuerySnapshotOf(pQuery->GetSnapshotTable());
    if (pTable == nullptr || !pTable->HasData()) return;
    // The table reads the columns the rows were written for, and the
    // query's results are those rows: it does not run again to fill them.
    CObList columns;
    pQuery->GetReportColumns(columns);
    pTable->BuildColumns(columns);
    pQuery->SetResultsValid(TRUE);
}

void CZelDoc::OpenCrosstabRows(AtQuery& query) {
    auto* pTable = dynamic_cast<AtXtabSnapshotTable*>(query.GetSnapshotTable());
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(&query);
    if (pTable == nullptr || pCrosstab == nullptr) return;
    // The pivot's tables read copies of the stored rows; the crosstab's
    // columns are those it was saved with, so its results are those rows
    // and it does not run again to fill them. A crosstab without stored
    // rows, or one that does not line up with them (another build changed
    // it), builds its pivot afresh when it runs.
    if (HasLegacySnapshot()) {
        SnapshotTempFileHold hold = ClaimSnapshotTempFile();
        const SnapshotTempFileHold detail = CopyStoredDetailRows(m_pRootStorage);
        if (CopyStoredRowsTo(m_pRootStorage, hold->GetPath()) &&
            pTable->ReattachStoredRows(*pCrosstab, pCrosstab->GetCellSpecs(), hold->GetPath(),
                                       detail ? detail->GetPath() : CString())) {
            query.SetResultsValid(TRUE);
            return;
        }
    }
    pTable->StandInForUnstoredSubtotals(*pCrosstab);
}
