#include "PromptDialogs.h"

#include "NotBuilt.h"

namespace {
IPromptDialogs* g_dialogs = nullptr;
}

IPromptDialogs& GetPromptDialogs() {
    if (g_dialogs == nullptr) ZEL_NOT_BUILT();  // not built yet: the prompt dialogs
    return *g_dialogs;
}

IPromptDialogs* SetPromptDialogs(IPromptDialogs* dialogs) {
    IPromptDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}
