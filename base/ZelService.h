// A process-wide service: an interface a lower layer reaches up through,
// installed once at start-up by InstallProductServices (services/) or by a
// test program's support, never from a static initialiser.
//
//     ZelService<IQuerySnapshotFactory>::Get().CreateLocalSnapshot();
//
// A service that nothing installed fails loudly: Get raises the not-built
// error naming the service (ZelNotBuiltException, see NotBuilt.h) instead
// of answering a headless stand-in that a caller could take for the real
// one. Each service keeps one pointer, declared by this template only; a
// header that offers a service says why it is process-wide.
//
// User-interface thread only: install before other threads start.
#pragma once

#include "NotBuilt.h"

template <class Service>
class ZelService {
public:
    // The installed service; raises the not-built error when none is.
    static Service& Get() {
        if (s_pInstalled == nullptr) ZelThrowNotBuilt(__PRETTY_FUNCTION__);
        return *s_pInstalled;
    }
    // The installed service, null when none is.
    static Service* Find() { return s_pInstalled; }
    // Installs pService (not owned; null uninstalls) and answers the one
    // installed before.
    static Service* Install(Service* pService) {
        Service* pPrevious = s_pInstalled;
        s_pInstalled = pService;
        return pPrevious;
    }

private:
    static inline Service* s_pInstalled = nullptr;
};

// Installs a service for the lifetime of the scope (tests, nested runs).
template <class Service>
class ZelServiceScope {
public:
    explicit ZelServiceScope(Service* pService) : m_pPrevious(ZelService<Service>::Install(pService)) {}
    ~ZelServiceScope() { ZelService<Service>::Install(m_pPrevious); }
    ZelServiceScope(const ZelServiceScope&) = delete;
    ZelServiceScope& operator=(const ZelServiceScope&) = delete;

private:
    Service* m_pPrevious;
};
