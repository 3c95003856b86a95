// The services table: the one object that holds the pointer of every
// process-wide service (ZelService.h), a slot per service. It is the only
// global service pointer of the program; each service it holds is named,
// with why it is process-wide, in ZelServiceList.h.
//
// The table is constant-initialised (every slot empty) before any code of
// the program runs, so it needs no making and no static initialiser fills
// it: the install functions write their services into it at start-up
// (InstallProductServices and the test programs' support) and take them out
// again at the end. A service that is not in the list gets a slot of its
// own the first time it is used.
//
// Threads: slots are written at start-up and at the end (and by tests'
// scopes while no other thread runs); reads are lock-free atomic loads, so
// any thread may read a service the user-interface thread installed before
// it started.
#pragma once

#include <atomic>
#include <cstddef>

// A fixed slot number per listed service.
namespace ZelServiceIds {
enum : std::size_t {
#define ZEL_SERVICE(Type, Reason) Type,
#include "ZelServiceList.h"
#undef ZEL_SERVICE
    kListedCount
};
}  // namespace ZelServiceIds

class ZelServiceTable {
public:
    // Slots for services not in the list yet (and tests' own interfaces).
    static constexpr std::size_t kClaimedSlots = 48;
    static constexpr std::size_t kSlotCount = ZelServiceIds::kListedCount + kClaimedSlots;

    constexpr ZelServiceTable() = default;
    ZelServiceTable(const ZelServiceTable&) = delete;
    ZelServiceTable& operator=(const ZelServiceTable&) = delete;

    void* Find(std::size_t nSlot) const { return m_slots[nSlot].load(std::memory_order_acquire); }
    // Puts p (not owned; null empties the slot) and answers what was there.
    void* Install(std::size_t nSlot, void* p) { return m_slots[nSlot].exchange(p, std::memory_order_acq_rel); }

    // A slot for a service that is not in the list, named by lpszName (a
    // text that lives as long as the program); a program that claims more
    // than kClaimedSlots is stopped with a message naming the service.
    std::size_t ClaimSlot(const char* lpszName);

    // The slots in use: the listed ones, then those claimed so far.
    std::size_t GetSlotsInUse() const;
    // The service's name ("IQuerySnapshotFactory"; for a claimed slot the
    // signature that names it) and why it is process-wide (null for a
    // claimed slot: it is in no list).
    const char* GetName(std::size_t nSlot) const;
    const char* GetReason(std::size_t nSlot) const;
    // Why a run without windows never needs the listed service of the slot
    // (ZEL_WINDOW_ONLY in the list); null for a service every run installs.
    const char* GetWindowOnlyReason(std::size_t nSlot) const;

    // Raises the not-built error naming the service of the slot.
    [[noreturn]] void RaiseNotInstalled(std::size_t nSlot) const;

private:
    std::atomic<void*> m_slots[kSlotCount] = {};
    std::atomic<const char*> m_claimedNames[kClaimedSlots] = {};
    std::atomic<std::size_t> m_nClaimed{0};
};

// The process's services table.
ZelServiceTable& ZelServices();

// The slot of each listed service; a service not listed claims one.
template <class Service>
struct ZelServiceSlotOf {
    static constexpr bool kListed = false;
};

#define ZEL_SERVICE(Type, Reason)                                 \
    class Type;                                                   \
    template <>                                                   \
    struct ZelServiceSlotOf<::Type> {                             \
        static constexpr bool kListed = true;                     \
        static constexpr std::size_t kSlot = ZelServiceIds::Type; \
    };
#include "ZelServiceList.h"
#undef ZEL_SERVICE
