#include "ZelvorantEntries.h"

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
