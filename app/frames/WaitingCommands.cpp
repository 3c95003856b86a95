#include "WaitingCommands.h"

#include "ClipInsertCommands.h"
#include "FormatViewMenu.h"
#include "view/InsertKindCommands.h"

namespace {

struct WaitingCommand {
    int nMenuId;
    const char* lpszWaitsFor;  // for the reader: what the command waits for
};

const WaitingCommand kWaiting[] = {
    {static_cast<int>(kCmdInsertData) - kFormatViewMenuOffset, "the data placing tool, which asks for its items"},
};

}  // namespace

bool IsWaitingCommand(int nMenuId) {
    for (const WaitingCommand& waiting : kWaiting)
        if (waiting.nMenuId == nMenuId) return true;
    return false;
}
