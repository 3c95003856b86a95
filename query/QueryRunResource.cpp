/*
 * Gives each run resource a numeric key and manages its lifetime by reference count. Construction
 * registers the object and destruction removes it, so a key is found just as long as its object
 * exists. QueryRunResourceRef holds one count and gives it back on Reset or destruction, while a
 * replaceable factory decides which kind of resource a query gets.
 */
#include "QueryRunResource.h"

#include <map>
#include <mutex>

namespace {

// The registry and its key counter are reached from the value-fetch worker
// too (its query copy makes and frees resources), so both are guarded.
std::mutex g_registryMutex;

// Built on first use, so it is ready even for a resource created during static initialization.
std::map<DWORD, IQueryRunResource*>& Registry() {
    static std::map<DWORD, IQueryRunResource*> registry;
    return registry;
}

DWORD g_dwNextKey = 1;

DWORD RegisterResource(IQueryRunResource* pResource) {
    const std::lock_guard<std::mutex> lock(g_registryMutex);
    const DWORD dwKey = g_dwNextKey++;
    if (g_dwNextKey == 0) g_dwNextKey = 1;  // 0 stays the key of no resource
    Registry()[dwKey] = pResource;
    return dwKey;
}

class PlainQueryRunResource : public IQueryRunResource {};

IQueryRunResource* CreatePlainResource(AtQuery*) { return new PlainQueryRunResource; }

QueryRunResourceFactory g_pfnFactory = nullptr;

}  // namespace

IQueryRunResource::IQueryRunResource() : m_dwKey(RegisterResource(this)) {}

IQueryRunResource::~IQueryRunResource() {
    const std::lock_guard<std::mutex> lock(g_registryMutex);
    Registry().erase(m_dwKey);
}

void IQueryRunResource::Release() {
    // The last holder's release deletes the object instead of lowering the count to 0, and the
    // destructor then takes the key out of the registry.
    if (m_nRefs <= 1) {
        delete this;
        return;
    }
    --m_nRefs;
}

// No count is added for the caller; use Share to keep the result. An unknown key gives null.
IQueryRunResource* IQueryRunResource::FindByKey(DWORD dwKey) {
    const std::lock_guard<std::mutex> lock(g_registryMutex);
    auto it = Registry().find(dwKey);
    return it != Registry().end() ? it->second : nullptr;
}

// Takes over a count the caller already holds, so none is added; Share is for a pointer whose
// count stays with someone else.
QueryRunResourceRef QueryRunResourceRef::Adopt(IQueryRunResource* pResource) {
    QueryRunResourceRef ref;
    ref.m_p = pResource;
    return ref;
}

QueryRunResourceRef QueryRunResourceRef::Share(IQueryRunResource* pResource) {
    if (pResource != nullptr) pResource->AddRef();
    return Adopt(pResource);
}

QueryRunResourceRef::QueryRunResourceRef(const QueryRunResourceRef& other) : m_p(other.m_p) {
    if (m_p != nullptr) m_p->AddRef();
}

QueryRunResourceRef& QueryRunResourceRef::operator=(const QueryRunResourceRef& other) {
    if (other.m_p != nullptr) other.m_p->AddRef();
    Reset();
    m_p = other.m_p;
    return *this;
}

QueryRunResourceRef::~QueryRunResourceRef() { Reset(); }

void QueryRunResourceRef::Reset() {
    IQueryRunResource* p = m_p;
    // Cleared before Release, so that this reference is already empty if the resource's destructor
    // comes back to it.
    m_p = nullptr;
    if (p != nullptr) p->Release();
}

// Returns the former factory so that a caller can put it back; null brings back the plain
// resource.
QueryRunResourceFactory SetQueryRunResourceFactory(QueryRunResourceFactory pfn) {
    QueryRunResourceFactory previous = g_pfnFactory;
    g_pfnFactory = pfn;
    return previous;
}

IQueryRunResource* CreateQueryRunResource(AtQuery* pQuery) {
    return g_pfnFactory != nullptr ? g_pfnFactory(pQuery) : CreatePlainResource(pQuery);
}
