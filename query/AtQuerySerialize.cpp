// The query part of the stored form of every query class, and the
// conversion of a query into another query class through it.
//
// A report file holds its queries inside the document's archive; the same
// code serves the in-memory copies (undo, clipboard, cloning, class
// conversion), and the process-wide archive mode decides what a copy
// carries. A query read from a report file is outside input: every list
// holds only objects of the kind it owns, counts are bounded by the bytes
// left, and each owned object is claimed once.
//
// The password of a batched-result connection is never stored, in any
// mode: an empty text is written in its place, and what an old file holds
// there is read and dropped. Copies take it over from the query they copy.
#include <memory>

#include "ArchiveMode.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "BuildGates.h"
#include "CFile.h"
#include "Cloning.h"
#include "Exceptions.h"
#include "catalog/joins/JoinPath.h"
#include "MFCArchive.h"
#include "QColList.h"
#include "QueryClassNames.h"
#include "data/errors/QueryExeError.h"
#include "NotBuilt.h"
#include "QueryPromptList.h"
#include "QuerySnapshotTable.h"
#include "StoredFormItems.h"

using namespace StoredForm;

namespace {

constexpr const char* kDrillFilterClassName = "DrillFilter";

BOOL CarriesRunState(int nMode) { return nMode == ZEL_ARCHIVE_UNDO || nMode == ZEL_ARCHIVE_QUERY_CONVERSION; }

void RunRecord(MFCArchive& ar, QueryRunRecord& record) {
    Raw4(ar, record.nCount);
    Raw4(ar, record.nReserved);
    Raw8(ar, record.dSum);
    Raw8(ar, record.dSumOfSquares);
}

// An owned list whose elements must all be of pKind (not null).
void SerializeOwnedListOf(MFCArchive& ar, CObList& list, const CRuntimeClass* pKind) {
    const INT_PTR nBefore = list.GetCount();
    SerializeObList(ar, list, TRUE);
    if (ar.IsStoring() || pKind == nullptr) return;
    POSITION pos = list.FindIndex(nBefore);
    while (pos != nullptr) {
        CObject* pObject = list.GetNext(pos);
        if (pObject == nullptr || !pObject->IsKindOf(pKind)) AfxThrowArchiveException(CArchiveException::badClass, nullptr);
    }
}

// Reads an owned object of the named class; while no class of that name is
// registered (its layer not being in the program) any object is refused.
CObject* ReadOwnedObjectOfNamedKind(MFCArchive& ar, const char* lpszClassName) {
    if (const CRuntimeClass* pKind = CRuntimeClass::FromName(lpszClassName)) return ar.ReadOwnedObject(pKind);
    std::unique_ptr<CObject> pObject(ar.ReadOwnedObject(nullptr));
    if (pObject != nullptr) AfxThrowArchiveException(CArchiveException::badClass, nullptr);
    return nullptr;
}

}  // namespace

CStringList& GetReportNameChain() {
    // One chain per thread, as the scope it belongs to (QueryErrors.cpp).
    thread_local CStringList chain;
    return chain;
}

void AtQuery::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    SerializeQueryPart(ar);
}

void AtQuery::SerializeQueryPart(MFCArchive& ar) {
    const int nMode = GetArchiveMode();
    const BOOL bRunState = CarriesRunState(nMode);

    // Steps 1 to 7: columns, and what copies carry.
    if (nMode != ZEL_ARCHIVE_QUERY_CONVERSION) {
        SerializeOwnedListOf(ar, m_columns, RUNTIME_CLASS(AtQCol));
        SerializeOwnedListOf(ar, m_extraColumns, RUNTIME_CLASS(AtQCol));
    }
    if (nMode == ZEL_ARCHIVE_UNDO) SerializeOwnedListOf(ar, m_blobColumns, RUNTIME_CLASS(AtQCol));
    if (bRunState) {
        SerializeOwnedListOf(ar, m_errors, RUNTIME_CLASS(QueryExeError));
        CStringList chain;
        if (ar.IsStoring()) chain.AddTail(&GetReportNameChain());
        CallSerialize(ar, chain);
        if (ar.IsLoading()) {
            GetReportNameChain().RemoveAll();
            GetReportNameChain().AddTail(&chain);
        }
        SerializeOwnedListOf(ar, m_copyOnlyObjects, nullptr);
    }
    if (nMode == ZEL_ARCHIVE_FILE) GetQueryPromptServices().ClearPromptMap(*this);

    SerializeBatchedResult(ar);
    if (ar.IsLoading()) AdoptReadColumns();

    // Step 14: the snapshot table.
    if (ar.IsStoring()) {
        ArchiveWriteObject(ar, m_pSnapshotTable);
    } else {
        CObject* pTable = nullptr;
        {
            CrosstabSnapshotReadScope scope(IsXtabQuery());
            pTable = ReadOwnedObjectOfNamedKind(ar, kSnapshotTableClassName);
        }
        if (pTable != nullptr && IsReportBuildOlderThan(ar, ZEL_BUILD_RESOLVE_SWITCH)) {
            if (pTable->IsKindOf(RUNTIME_CLASS(ZelObject)))
                static_cast<ZelObject*>(pTable)->Release();
            else
                delete pTable;
            pTable = nullptr;
        }
        SetSnapshotTable(pTable);
        if (IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable)) pSnapshot->SetOwnerQuery(this);
    }

    // Steps 15 to 28: data source and governed options.
    if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_SOURCE_KIND)) {
        Word(ar, m_nDataSourceSetting);
        m_nSourceDataSourceKind = m_nDataSourceSetting;
    } else {
        Word(ar, m_nDataSourceSetting);
        Word(ar, m_nSourceDataSourceKind);
    }
    Raw2(ar, m_wSampleRowCount);
    U16(ar, m_wIncremental);
    U16(ar, m_wOptionB);
    U16(ar, m_wCompletionSound);
    U16(ar, m_wDataSource3Marker);
    U16(ar, m_wOptionC);
    Word(ar, m_bProcessingRestricted);
    Raw2(ar, m_wProcessingLevel);
    U16(ar, m_wStoredWordB);
    Raw4(ar, m_dwStoredWordC);
    U16(ar, m_wRowLimitOn);
    Raw4(ar, m_nRetrieveRowLimit);
    Raw4(ar, m_dwTextBlobLimit);
    U16(ar, m_wTextBlobLimitOn);
    U16(ar, m_bFixedColumnList);
    U16(ar, m_bSummaryFilterDisabled);
    U16(ar, m_bDetailFilterDisabled);

    // Steps 29 to 33.
    if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_QUERY_USE)) {
        m_nQueryUse = QueryUse::Ordinary;
        m_bSourceQueryBound = 0;
    } else {
        if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_QUERY_USE_WORD))
            m_nQueryUse = ar.ReadUInt16() != 0 ? QueryUse::StoredSql : QueryUse::Ordinary;
        else
            Word(ar, m_nQueryUse);
        U16(ar, m_bSourceQueryBound);
    }
    if (ar.IsStoring() || !IsReportBuildOlderThan(ar, ZEL_BUILD_32BIT_TAGS)) Text(ar, m_sourceSqlText);
    if (ar.IsLoading() && IsReportBuildOlderThan(ar, ZEL_BUILD_FIRST_REPORT))
        m_bCatalogBinding = 0;
    else
        U16(ar, m_bCatalogBinding);
    if (ar.IsStoring())
        ar.WriteTime(m_created);
    else if (IsReportBuildOlderThan(ar, ZEL_BUILD_CREATION_TIME))
        m_created = CTime(1995, 2, 16, 12, 0, 0);
    else
        ar.ReadTime(m_created);

    SerializeRunState(ar);
    SerializeTrailer(ar);
}

void AtQuery::SerializeBatchedResult(MFCArchive& ar) {
    const int nMode = GetArchiveMode();
    const BOOL bRunState = CarriesRunState(nMode);
    const BOOL bPresent = ar.IsStoring() || nMode != ZEL_ARCHIVE_FILE || !IsReportBuildOlderThan(ar, ZEL_BUILD_BATCHED_RESULT);
    if (bPresent) {
        Text(ar, m_resultTable);
        Text(ar, m_overflowMap);
        Text(ar, m_resultSql);
        Raw4(ar, m_nOverflowTables);
        if (ar.IsLoading()) m_resultColumns.RemoveAll();
        CallSerialize(ar, m_resultColumns);
        Text(ar, m_resultDatabase);
        Text(ar, m_resultLocation);
        Text(ar, m_resultType);
        Text(ar, m_resultUser);
        CString password;  // never stored; what an old file holds is dropped
        Text(ar, password);
        if (ar.IsLoading()) {
            m_resultPassword.Empty();
            if (const auto* pSource = dynamic_cast<const AtQuery*>(GetCloneSource()); pSource != nullptr && nMode != ZEL_ARCHIVE_FILE)
                m_resultPassword = pSource->m_resultPassword;
        }
    }
    // Steps 12 and 13: present wherever the batched result is.
    if (!bRunState && ar.IsStoring()) m_bBatchedUnsaved = m_bBatchedToBeRead = 0;
    if (bRunState || bPresent) {
        Raw4(ar, m_bBatchedUnsaved);
        Raw4(ar, m_bBatchedToBeRead);
        SerializeOwnedListOf(ar, m_keptObjects, nullptr);
    }
    if (ar.IsLoading() && !bRunState) m_bBatchedUnsaved = m_bBatchedToBeRead = 0;
}

void AtQuery::AdoptReadColumns() {
    ForEachQCol(m_columns, [&](AtQCol* c) { c->SetQuery(this); });
    ForEachQCol(m_extraColumns, [&](AtQCol* c) { c->SetQuery(this); });
}

void AtQuery::SerializeRunState(MFCArchive& ar) {
    const int nMode = GetArchiveMode();
    if (!CarriesRunState(nMode)) {
        if (ar.IsLoading()) SetUpResourceAfterRead(ar, 0);
        return;
    }
    // Step 34: the shared resource, by its registry key.
    DWORD dwKey = m_resource ? m_resource->GetRegistryKey() : 0;
    Raw4(ar, dwKey);
    if (ar.IsLoading()) SetUpResourceAfterRead(ar, dwKey);
    U16(ar, m_bExecuted);
    U16(ar, m_bResultsValid);
    U16(ar, m_bPrepared);
    U16(ar, m_bNeedsRebuild);
    U16(ar, m_bSqlPrepared);
    for (BOOL& bFlag : m_bStatementFlags) U16(ar, bFlag);
    Raw2(ar, m_wStatementNumber);
    RunRecord(ar, m_runStats[0]);
    RunRecord(ar, m_runStats[1]);
    Raw2(ar, m_wGenerationNumber);
    U16(ar, m_bRefreshNeeded);
    U16(ar, m_bSnapshotAtPrepare);
    Text(ar, m_lastSqlText);
    U16(ar, m_bGoOnAtWarnings);
    if (ar.IsStoring()) {
        ArchiveWriteObject(ar, m_pDrillFilter);
    } else {
        SetDrillFilter(ReadOwnedObjectOfNamedKind(ar, kDrillFilterClassName));
    }
    if (nMode == ZEL_ARCHIVE_UNDO) {
        if (ar.IsStoring())
            m_queryId.Write(ar);
        else
            m_queryId.Read(ar);
        Text(ar, m_copyOnlyText);
    }
}

void AtQuery::SetUpResourceAfterRead(MFCArchive& ar, DWORD dwKey) {
    (void)ar;
    const int nMode = GetArchiveMode();
    IQueryRunResource* pShared = CarriesRunState(nMode) ? IQueryRunResource::FindByKey(dwKey) : nullptr;
    const BOOL bFresh = pShared == nullptr || (m_nQueryUse == QueryUse::StoredSql && nMode == ZEL_ARCHIVE_UNDO) ||
                        IsXtabQuery();
    if (bFresh) {
        m_resource = QueryRunResourceRef::Adopt(CreateQueryRunResource(this));
        if (IsXtabQuery() && CarriesRunState(nMode)) {
            IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
            if (pSnapshot != nullptr && pSnapshot->IsLocalSnapshot() && nMode != ZEL_ARCHIVE_UNDO) pSnapshot->ClearHasData();
            Invalidate(TRUE);
        }
    } else {
        m_resource = QueryRunResourceRef::Share(pShared);
    }
    if (nMode != ZEL_ARCHIVE_QUERY_CONVERSION && m_resource) m_resource->SetTableBufferOwner(this);
}

void AtQuery::SerializeTrailer(MFCArchive& ar) {
    const int nMode = GetArchiveMode();
    if (nMode == ZEL_ARCHIVE_QUERY_CONVERSION) {
        if (ar.IsLoading() && !IsXtabQuery()) {
            const int nKind = ComputeDataSourceKind();
            m_bResultsValid = (nKind == 0 || nKind == 1) ? 1 : 0;
        }
        return;
    }
    // Step 45: the prompt holders.
    if (ar.IsStoring()) {
        GetQueryPromptServices().RemoveUnusedPrompts(*this);
        m_pPrompts->Serialize(ar);
    } else if (!IsFileBuildOlderThan(ar, ZEL_BUILD_PROMPT_HOLDERS)) {
        m_pPrompts->Serialize(ar);
        if (nMode == ZEL_ARCHIVE_FILE && IsFileBuildOlderThan(ar, ZEL_BUILD_UNIQUE_PROMPT_NAMES)) m_pPrompts->RemoveDuplicateNames();
    }
    // Steps 46 and 47: the join objects and the join path.
    if (ar.IsStoring()) {
        SerializeOwnedListOf(ar, m_joinObjects, nullptr);
        ArchiveWriteObject(ar, m_pJoinPath);
    } else if (!IsReportBuildOlderThan(ar, ZEL_BUILD_JOIN_OPTIONS)) {
        SerializeOwnedListOf(ar, m_joinObjects, nullptr);
        m_pJoinPath = ReadTypedOwnedObject<JoinPath>(ar);
    }
    if (ar.IsLoading() && !IsXtabQuery()) {
        const int nKind = ComputeDataSourceKind();
        m_bResultsValid = (nKind == 0 || nKind == 1) ? 1 : 0;
    }
}

// ---- conversion into another query class ------------------------------------------------------

AtQuery* AtQuery::ConvertToClass(const CRuntimeClass* pClass) {
    if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(AtQuery)) || pClass->m_pfnCreateObject == nullptr)
        return nullptr;
    const CRuntimeClass* pXtabClass = CRuntimeClass::FromName(kXtabQueryClassName);
    const BOOL bToXtab = pXtabClass != nullptr && pClass->IsDerivedFrom(pXtabClass);

    // A snapshot table kept for another query: that query goes first.
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(m_pSnapshotTable);
    AtQuery* pSource = pSnapshot != nullptr ? pSnapshot->GetSourceQuery() : nullptr;
    if (pSource == this) pSource = nullptr;
    AtQuery* pConvertedSource = nullptr;
    if (pSource != nullptr) {
        if (!bToXtab) pConvertedSource = pSource->ConvertToClass(pClass);
        pSnapshot->ReleaseQueryBinding();
    }

    AtQuery* pNew = nullptr;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_QUERY_CONVERSION);
        CMemFile stream;
        try {
            MFCArchive store(&stream, CArchive::store);
            Serialize(store);
            store.Close();
        } catch (CException&) {
            delete pConvertedSource;
            return nullptr;
        }
        stream.SeekToBegin();
        std::unique_ptr<CObject> pObject(pClass->CreateObject());
        auto* pQuery = dynamic_cast<AtQuery*>(pObject.get());
        if (pQuery == nullptr) {
            delete pConvertedSource;
            return nullptr;
        }
        try {
            MFCArchive load(&stream, CArchive::load);
            pQuery->Serialize(load);
            load.Close();
        } catch (CException&) {
            delete pConvertedSource;
            return nullptr;
        }
        pObject.release();
        pNew = pQuery;
    }

    if (pSource != nullptr) {
        pSnapshot->BindQueries(pSource, this);
        // A crosstab made of this one gets a snapshot of its own over this
        // query: the source stays this query's alone (two tables holding it
        // would both delete it).
        IQuerySnapshotTable* pNewSnapshot = QuerySnapshotOf(pNew->m_pSnapshotTable);
        if (pNewSnapshot != nullptr && !bToXtab)
            pNewSnapshot->BindQueries(pConvertedSource != nullptr ? pConvertedSource : pSource, pNew);
    }
    if (!bToXtab) {
        while (!m_columns.IsEmpty()) pNew->AddColumn(static_cast<AtQCol*>(m_columns.RemoveHead()), -1, FALSE, FALSE);
        while (!m_extraColumns.IsEmpty())
            pNew->AddColumn(static_cast<AtQCol*>(m_extraColumns.RemoveHead()), -1, TRUE, FALSE);
        m_resource.Reset();
        if (pNew->m_resource) pNew->m_resource->SetTableBufferOwner(pNew);
    }
    pNew->m_resultPassword = m_resultPassword;
    GetQueryPromptServices().MovePrompts(*this, *pNew);
    return pNew;
}
