#include "WaitingCommands.h"

#include <array>

namespace {

struct WaitingCommand {
    int nMenuId;
    const char* lpszWaitsFor;  // for the reader: what the command waits for
};

// No command waits at present; an entry names its menu id and what it
// waits for.
constexpr std::array<WaitingCommand, 0> kWaiting{};

}  // namespace

bool IsWaitingCommand(int nMenuId) {
    for (const WaitingCommand& waiting : kWaiting)
        if (waiting.nMenuId == nMenuId) return true;
    return false;
}
