#include "PromptServices.h"

namespace {
IPromptServices* g_services = nullptr;
}

IPromptServices& GetPromptServices() {
    static IPromptServices headless;
    return g_services != nullptr ? *g_services : headless;
}

IPromptServices* SetPromptServices(IPromptServices* services) {
    IPromptServices* previous = g_services;
    g_services = services;
    return previous;
}
