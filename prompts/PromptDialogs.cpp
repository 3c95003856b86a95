#include "PromptDialogs.h"

#include "PromptNotBuilt.h"

namespace {
IPromptDialogs* g_dialogs = nullptr;
}

IPromptDialogs& GetPromptDialogs() {
    if (g_dialogs == nullptr) PromptNotBuilt("the prompt dialogs");
    return *g_dialogs;
}

IPromptDialogs* SetPromptDialogs(IPromptDialogs* dialogs) {
    IPromptDialogs* previous = g_dialogs;
    g_dialogs = dialogs;
    return previous;
}
