/*
 * Builds and tears down the run resource of a query: its SQL statement, row buffer, large-value
 * memory and fetch buffer. The constructor picks the SQL environment and reads the memory
 * settings, and the destructor undoes the parts in a fixed order because they point into each
 * other. Text of large values goes through a scratch buffer that belongs to the thread, not to the
 * resource, so resources used on one thread share it.
 */
#include "query/resource/QueryResource.h"

#include "data/memory/ResultMemorySettings.h"
#include "query/AtQuery.h"
#include "query/QueryCatalogSession.h"

#include <algorithm>
#include <cstdlib>
#include <new>

QueryResource::QueryResource(AtQuery* pQuery) {
    SetTableBufferOwner(pQuery);
    // The statement works on the environment of the query's catalog.
    const QueryCatalogSession* pSession = pQuery != nullptr ? &pQuery->GetCatalogSession() : nullptr;
    // Without a query there is no catalog session to ask, so the process's environment serves.
    const SqlEnvironmentHandle environment = pSession != nullptr ? pSession->GetSqlEnvironment() : GetSqlEnvironment();
    m_pStatement = std::make_unique<SqlQuery>(environment);
    if (pSession != nullptr && pSession->HasOwnSqlEnvironment()) m_pStatement->SetHomeEnvironment(environment);
    const ResultMemorySettings settings = ResultMemorySettings::Read();
    // A reserve of 0 leaves both buffers at their own default.
    if (settings.memoryReserveBytes > 0) {
        m_rows.SetMemoryReserve(settings.memoryReserveBytes);
        m_largeValues.SetMemoryReserve(settings.memoryReserveBytes);
    }
}

QueryResource::~QueryResource() {
    // Must run while m_pStatement still exists, because the fetch buffer is returned through the
    // statement's server.
    SetFetchBuffer(nullptr);
    // The large values live in blob buffers that the rows point to: the rows
    // go first, then the memory that holds the values.
    m_rows.FreeAll();
    m_largeValues.FreeAll();
}

BOOL QueryResource::HasStatement() const { return m_pStatement && m_pStatement->IsRequestActive() ? TRUE : FALSE; }

void QueryResource::FreeStatement() {
    // Only an active request is closed, but the run is marked ended in either case, so a second
    // call does no harm.
    if (m_pStatement && m_pStatement->IsRequestActive()) m_pStatement->Close(FALSE, TRUE);
    SetEnded(TRUE);
}

void QueryResource::SetFetchBuffer(BYTE* pBuffer) {
    // Setting the pointer already held must not free it, since it stays in use.
    if (m_pFetchBuffer != nullptr && m_pFetchBuffer != pBuffer && m_pStatement && m_pStatement->HasEnvironment())
        m_pStatement->GetServer().BrnServFree(m_pFetchBuffer);
    m_pFetchBuffer = pBuffer;
}

BOOL QueryResource::IsSame(const QueryResource& other) const {
    if (&other == this) return TRUE;
    return IsEnded() == other.IsEnded() && m_pFetchBuffer == other.m_pFetchBuffer &&
                   GetBlobFlag() == other.GetBlobFlag() && m_wStatus == other.m_wStatus
               ? TRUE
               : FALSE;
}

BYTE* QueryResource::GetLargeValueTextBuffer(DWORD& rdwSize) {
    if (LargeValueScratch::Get() == nullptr) {
        const ResultMemorySettings settings = ResultMemorySettings::Read();
        // At least 4096 bytes: a page size of 1024 gives 4096, one of 16384 stays. A buffer this
        // thread already has is reused at its present size.
        LargeValueScratch::Alloc(std::max<DWORD>(4096, settings.largeRowPageSize));
    }
    rdwSize = LargeValueScratch::GetSize();
    return LargeValueScratch::Get();
}

IQueryRunResource* CreateQueryResource(AtQuery* pQuery) { return new QueryResource(pQuery); }

namespace {

struct Scratch {
    BYTE* p = nullptr;
    DWORD size = 0;
    ~Scratch() { std::free(p); }
};

// Per thread: the value-fetch worker fetches rows while this thread does.
Scratch& TheScratch() {
    thread_local Scratch scratch;
    return scratch;
}

}  // namespace

BYTE* LargeValueScratch::Alloc(DWORD dwSize) {
    Free();
    Scratch& s = TheScratch();
    // The extra zeroed byte leaves room for a terminator after dwSize bytes of text; GetSize does
    // not count it.
    s.p = static_cast<BYTE*>(std::calloc(static_cast<size_t>(dwSize) + 1, 1));
    s.size = dwSize;
    if (s.p == nullptr) {
        s.p = static_cast<BYTE*>(std::calloc(257, 1));
        s.size = s.p != nullptr ? 257 : 0;
    }
    return s.p;
}

void LargeValueScratch::Free() {
    Scratch& s = TheScratch();
    std::free(s.p);
    s.p = nullptr;
    s.size = 0;
}

BYTE* LargeValueScratch::Get() { return TheScratch().p; }
DWORD LargeValueScratch::GetSize() { return TheScratch().size; }
