#include "MetaQuerySession.h"

#include <limits>

#include "AtQuery.h"
#include "AtQueryBuilderBase.h"
#include "ColumnMap.h"
#include "Exceptions.h"
#include "MetaQueryBuilderBase.h"

namespace {

// The innermost scope's session on this thread.
thread_local MetaQuerySession* g_pCurrent = nullptr;

}  // namespace

MetaQuerySession::MetaQuerySession() = default;

MetaQuerySession::~MetaQuerySession() {
    // What the session holds goes while it is current: a builder that goes
    // frees the current session's map.
    MetaQuerySession* pPrevious = g_pCurrent;
    g_pCurrent = this;
    Clear();
    g_pCurrent = pPrevious;
}

void MetaQuerySession::Clear() {
    // The held builders go first: destroying a builder frees the map.
    m_pBuilder.reset();
    m_pWriter.reset();
    FreeColumnMap();
}

MetaQuerySession& MetaQuerySession::Current() {
    if (g_pCurrent != nullptr) return *g_pCurrent;
    QueryCatalogSession& catalogSession = GetCurrentCatalogSession();
    if (catalogSession.GetOwnCatFile() != nullptr) {
        ICatalogSessionPart* pPart = catalogSession.GetPart(CatalogSessionPartKind::MetaQuery);
        if (pPart == nullptr) {
            catalogSession.SetPart(CatalogSessionPartKind::MetaQuery, std::make_unique<MetaQuerySession>());
            pPart = catalogSession.GetPart(CatalogSessionPartKind::MetaQuery);
        }
        return static_cast<MetaQuerySession&>(*pPart);
    }
    static MetaQuerySession program;
    return program;
}

LONG MetaQuerySession::NextColumnId() {
    // Ids must stay distinct from one another and from the reserved ids.
    if (m_nLastColumnId == std::numeric_limits<LONG>::max()) AfxThrowNotSupportedException();
    return ++m_nLastColumnId;
}

ColumnMap& MetaQuerySession::GetColumnMap() {
    if (!m_pColumnMap) m_pColumnMap = std::make_unique<ColumnMap>();
    return *m_pColumnMap;
}

AddedQueryColumns& MetaQuerySession::GetAddedQueryColumns() {
    if (!m_pAdded) m_pAdded = std::make_unique<AddedQueryColumns>();
    return *m_pAdded;
}

DiscardedQueryColumns& MetaQuerySession::GetDiscardedQueryColumns() {
    if (!m_pDiscarded) m_pDiscarded = std::make_unique<DiscardedQueryColumns>();
    return *m_pDiscarded;
}

void MetaQuerySession::FreeColumnMap() {
    m_pColumnMap.reset();
    m_pAdded.reset();
    m_pDiscarded.reset();
}

void MetaQuerySession::SetHeldBuilder(std::unique_ptr<MetaQueryBuilderBase> pBuilder) {
    // The old builder frees the map as it goes; the new one is made after.
    m_pBuilder = std::move(pBuilder);
}

void MetaQuerySession::SetHeldWriter(std::unique_ptr<AtQueryBuilderBase> pWriter) { m_pWriter = std::move(pWriter); }

MetaQuerySessionScope::MetaQuerySessionScope() : m_pPrevious(g_pCurrent) { g_pCurrent = &m_session; }

MetaQuerySessionScope::~MetaQuerySessionScope() {
    // What the session holds goes while it is still current.
    m_session.Clear();
    g_pCurrent = m_pPrevious;
}

MetaQueryOfQueryScope::MetaQueryOfQueryScope(const AtQuery* pQuery) {
    if (pQuery != nullptr && pQuery->HasOwnCatalogSession()) m_scope.emplace(pQuery->GetCatalogSession());
}
