/*
 * Gives runs without windows a wait on one descriptor, reaches the installed pump through
 * ZelService, and numbers message names from a process-wide, mutex-guarded table.
 */
#include "ZelMessagePump.h"

#include "ZelService.h"
#include "ZelSupport.h"

#include <poll.h>
#include <strings.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <vector>

BOOL ZelHeadlessMessagePump::WaitForMessageOrDescriptor(int fd, int nTimeoutMs) {
    if (fd < 0) return FALSE;
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        int n = ::poll(&p, 1, nTimeoutMs);
        if (n < 0 && errno == EINTR) continue;
        // A hang-up or error on the descriptor also counts here, so TRUE does not promise data; a
        // time-out gives FALSE.
        return n > 0;
    }
}

void ZelHeadlessMessagePump::Beep() { ZelMessageBeep(static_cast<UINT>(-1)); }

IZelMessagePump* ZelGetMessagePump() { return &ZelService<IZelMessagePump>::Get(); }

IZelMessagePump* ZelSetMessagePump(IZelMessagePump* pPump) { return ZelService<IZelMessagePump>::Install(pPump); }

UINT ZelRegisterWindowMessage(const char* lpszName) {
    static std::mutex mutex;
    static std::vector<std::string> names;
    if (lpszName == nullptr || lpszName[0] == '\0') return 0;
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t i = 0; i < names.size(); ++i)
        if (::strcasecmp(names[i].c_str(), lpszName) == 0) return static_cast<UINT>(0xC000 + i);
    // Names map to 0xC000 plus their index, so the third gets 0xC002 and entries must never move
    // or be removed.
    if (names.size() >= 0x4000) return 0;
    names.emplace_back(lpszName);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}
