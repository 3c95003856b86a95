#include "ZelvorantEntries.h"

#include <cstdio>

#include "NotBuilt.h"
#include "catalog/services/CatalogServices.h"
#include "data/resource/DataServices.h"
#include "data/snapshot/SnapshotServices.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/format/FormatValueText.h"
#include "output/instances/InstanceServices.h"
#include "prompts/PromptLayer.h"
#include "prompts/drill/DrillLayer.h"
#include "query/QueryServices.h"

// The application object remembers how it was started; running it and
// finding another instance are not built yet.
class ZelShellApplication {
public:
    explicit ZelShellApplication(int runMode) : m_runMode(runMode) {}
    int GetRunMode() const { return m_runMode; }

    int Run(int argc, char** argv);
    static int IsFirstInstance();

private:
    int m_runMode = 0;
};

int ZelShellApplication::Run(int, char**) { ZEL_NOT_BUILT(); }
int ZelShellApplication::IsFirstInstance() { ZEL_NOT_BUILT(); }

namespace {

// The entries are the library's boundary: an error raised below them is
// reported here (standard error) and answered as -1, never let through to
// the shell program.
template <class Fn>
int Guarded(Fn fn) {
    try {
        return fn();
    } catch (const CException& e) {
        std::fprintf(stderr, "zelvorant: %s\n", e.GetErrorMessageText().GetString());
    }
    return -1;
}

}  // namespace

extern "C" {

void* ZelvorantCreateApplication(int runMode) {
    // The services the subsystems reach through their seams, once, before
    // anything else runs.
    InstallCatalogServices();
    InstallQueryServices();
    InstallDataServices();
    InstallSnapshotServices();
    InstallPromptLayer();
    InstallDrillLayer();
    InstallInstanceServices();
    // The built-in formats behind "General", "BRN_SQL" and "Currency", and
    // the month and weekday names that dates are shown with.
    InitBuiltinFormats();
    LoadDateNameLists();
    return new ZelShellApplication(runMode);
}

int ZelvorantRunApplication(void* app, int argc, char** argv) {
    if (!app) return 1;
    const int rc = Guarded([&] { return static_cast<ZelShellApplication*>(app)->Run(argc, argv); });
    return rc < 0 ? 1 : rc;
}

void ZelvorantDestroyApplication(void* app) {
    delete static_cast<ZelShellApplication*>(app);
    EndSnapshotServices();
    EndDataServices();
    FreeBuiltinFormats();
    FreeDateNameLists();
}

int ZelvorantIsFirstInstance() { return Guarded([] { return ZelShellApplication::IsFirstInstance(); }); }

}  // extern "C"
