// A process-wide service: an interface a lower layer reaches up through,
// installed once at start-up by InstallProductServices (services/) or by a
// test program's support, never from a static initialiser.
//
//     ZelService<IQuerySnapshotFactory>::Get().CreateLocalSnapshot();
//
// A service that nothing installed fails loudly: Get raises the not-built
// error naming the service (ZelNotBuiltException, see NotBuilt.h) instead
// of answering a headless stand-in that a caller could take for the real
// one. The pointers of all services are kept in the one services table
// (ZelServiceTable.h); each service is listed, with why it is
// process-wide, in ZelServiceList.h.
//
// Installing is for the user-interface thread before other threads start
// (and at the end, after they stopped); Get and Find are lock-free and may
// be called from any thread.
#pragma once

#include "NotBuilt.h"
#include "ZelServiceTable.h"

template <class Service>
class ZelService {
public:
    // The installed service; raises the not-built error when none is.
    static Service& Get() {
        Service* pService = Find();
        if (pService == nullptr) ZelServices().RaiseNotInstalled(Slot());
        return *pService;
    }
    // The installed service, null when none is.
    static Service* Find() { return static_cast<Service*>(ZelServices().Find(Slot())); }
    // Installs pService (not owned; null uninstalls) and answers the one
    // installed before.
    static Service* Install(Service* pService) {
        return static_cast<Service*>(ZelServices().Install(Slot(), pService));
    }

private:
    static std::size_t Slot() {
        if constexpr (ZelServiceSlotOf<Service>::kListed) {
            return ZelServiceSlotOf<Service>::kSlot;
        } else {
            // Not listed yet: a slot claimed on first use, named by this
            // function's signature (which holds the service's type).
            static const std::size_t nClaimed = ZelServices().ClaimSlot(__PRETTY_FUNCTION__);
            return nClaimed;
        }
    }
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
