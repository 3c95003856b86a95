/*
 * Keeps one process-wide pointer to the installed factory, which it never deletes; using it while
 * null raises an error.
 */
#include "PromptSqlNodes.h"

#include "PromptNotBuilt.h"

namespace {
IPromptSqlNodes* g_nodes = nullptr;
}

IPromptSqlNodes& GetPromptSqlNodes() {
    if (g_nodes == nullptr) PromptNotBuilt("the SQL nodes of prompt answers");
    return *g_nodes;
}

IPromptSqlNodes* SetPromptSqlNodes(IPromptSqlNodes* nodes) {
    IPromptSqlNodes* previous = g_nodes;
    g_nodes = nodes;
    return previous;
}
