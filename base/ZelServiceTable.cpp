#include "ZelServiceTable.h"

#include "CString.h"
#include "NotBuilt.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct ListedService {
    const char* lpszName;
    const char* lpszReason;
};

constexpr ListedService kListed[] = {
#define ZEL_SERVICE(Type, Reason) {#Type, Reason},
#include "ZelServiceList.h"
#undef ZEL_SERVICE
};
static_assert(sizeof kListed / sizeof kListed[0] == ZelServiceIds::kListedCount);

struct WindowOnlyService {
    std::size_t nSlot;
    const char* lpszReason;
};

constexpr WindowOnlyService kWindowOnly[] = {
#define ZEL_SERVICE(Type, Reason)
#define ZEL_WINDOW_ONLY(Type, Reason) {ZelServiceIds::Type, Reason},
#include "ZelServiceList.h"
#undef ZEL_WINDOW_ONLY
#undef ZEL_SERVICE
};

// The one global service pointer of the program: every service's slot.
constinit ZelServiceTable g_services;

}  // namespace

ZelServiceTable& ZelServices() { return g_services; }

std::size_t ZelServiceTable::ClaimSlot(const char* lpszName) {
    std::size_t nClaimed = m_nClaimed.fetch_add(1, std::memory_order_acq_rel);
    if (nClaimed >= kClaimedSlots) {
        // A program with this many unlisted services is a build fault, not
        // a condition to recover from: add them to ZelServiceList.h.
        std::fprintf(stderr, "The services table is full: list %s in base/ZelServiceList.h\n", lpszName);
        std::abort();
    }
    m_claimedNames[nClaimed].store(lpszName, std::memory_order_release);
    return ZelServiceIds::kListedCount + nClaimed;
}

std::size_t ZelServiceTable::GetSlotsInUse() const {
    std::size_t nClaimed = m_nClaimed.load(std::memory_order_acquire);
    return ZelServiceIds::kListedCount + (nClaimed < kClaimedSlots ? nClaimed : kClaimedSlots);
}

const char* ZelServiceTable::GetName(std::size_t nSlot) const {
    if (nSlot < ZelServiceIds::kListedCount) return kListed[nSlot].lpszName;
    return m_claimedNames[nSlot - ZelServiceIds::kListedCount].load(std::memory_order_acquire);
}

const char* ZelServiceTable::GetReason(std::size_t nSlot) const {
    return nSlot < ZelServiceIds::kListedCount ? kListed[nSlot].lpszReason : nullptr;
}

const char* ZelServiceTable::GetWindowOnlyReason(std::size_t nSlot) const {
    for (const WindowOnlyService& service : kWindowOnly)
        if (service.nSlot == nSlot) return service.lpszReason;
    return nullptr;
}

void ZelServiceTable::RaiseNotInstalled(std::size_t nSlot) const {
    // A listed service is named as a caller writes it,
    // ZelService<Name>::Get(); a claimed slot's name is already a signature.
    if (nSlot >= ZelServiceIds::kListedCount) ZelThrowNotBuilt(GetName(nSlot));
    CString function;
    function.Format("ZelService<%s>::Get()", GetName(nSlot));
    ZelThrowNotBuilt(function);
}
