#include "ZelvorantEntries.h"

#include "catalog/services/CatalogServices.h"

#include <cstdio>

namespace {

// Until the application subsystem exists the application object only
// remembers how it was started.
struct ShellApplication {
    int runMode = 0;
};

}  // namespace

extern "C" {

void* ZelvorantCreateApplication(int runMode) {
    // The services the subsystems reach through their seams, once, before
    // anything else runs.
    InstallCatalogServices();
    auto* app = new ShellApplication;
    app->runMode = runMode;
    return app;
}

int ZelvorantRunApplication(void* app, int /*argc*/, char** /*argv*/) {
    if (!app) return 1;
    std::printf("Zelvorant: application constructed (run mode %d).\n",
                static_cast<ShellApplication*>(app)->runMode);
    return 0;
}

void ZelvorantDestroyApplication(void* app) { delete static_cast<ShellApplication*>(app); }

int ZelvorantIsFirstInstance() { return 1; }

}  // extern "C"
