/*
 * Builds the sample report setting once per process and opens the report from it anew for each
 * caller. The first use of either accessor runs the Setting constructor, which loads the plug-ins,
 * makes the folder, installs the services and then builds the sample from its SQL script. A failed
 * step ends in Stop, which aborts, so callers get no error to check.
 */
#include "SampleReportFuzzSetting.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ApplicationServices.h"
#include "ReportFileRun.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelSupport.h"
#include "app/ReportDocument.h"
#include "app/ReportOpen.h"

namespace {

class SilentPresenter : public IZelMessagePresenter {
public:
    int Show(const char*, const char*, UINT style, UINT) override { return ZelDefaultButtonAnswer(style); }
};

[[noreturn]] void Stop(const std::string& why) {
    std::fprintf(stderr, "fuzz: the sample report setting could not be made: %s\n", why.c_str());
    std::abort();
}

// The libraries the program loads by name beside it (the text resource, the
// delimited-text filter) stay loaded for good: they carry coverage counters
// too, and the fuzzer keeps reading those after an unload would have taken
// them away.
void KeepPlugInsLoaded() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (const char* lpszName : {"libZelvorantRes.so", "Plaintab.flt"}) {
        const std::string path = (folder / lpszName).string();
        // The handle is dropped on purpose: RTLD_NODELETE keeps the library mapped even after the
        // program's own dlclose. A library that is not beside the executable is skipped.
        if (std::filesystem::exists(path, ec)) (void)dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
    }
}

struct Setting {
    std::string folder;
    SampleReportSetting setting;
    Setting() {
        KeepPlugInsLoaded();
        char name[] = "/tmp/zel-reportfuzz-XXXXXX";
        if (mkdtemp(name) == nullptr) Stop("no temporary folder");
        folder = name;
        // Set before the services are installed, so that what they look up under this variable
        // falls in the new folder, not the user's own.
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        ZelSupportInit(nullptr);
        InstallApplicationServices();
        static SilentPresenter presenter;
        ZelSetMessagePresenter(&presenter);
        GetZelApp()->SetInteractive(FALSE);
        std::ifstream in(std::string(ZEL_FUZZ_SAMPLES_DIR) + "/sample-db.sql");
        const std::string script(std::istreambuf_iterator<char>(in), {});
        std::string why;
        // A script file that cannot be opened reads as empty, and Make is then not tried.
        if (script.empty() || !setting.Make(folder, script, why)) Stop(script.empty() ? "no sample script" : why);
    }
};

Setting& TheSetting() {
    // Never deleted, so no destructor runs at exit; the static pointer still reaches it, which
    // keeps it out of leak reports.
    static Setting* pSetting = new Setting;  // lives as long as the process
    return *pSetting;
}

}  // namespace

SampleReportSetting& FuzzSampleSetting() { return TheSetting().setting; }

const std::string& FuzzSampleFolder() { return TheSetting().folder; }

std::unique_ptr<CZelDoc> OpenFuzzSampleReport() {
    SampleReportSetting& setting = FuzzSampleSetting();
    std::string why;
    // Must come before Session() is used below, since an earlier input may have left the catalog
    // closed or replaced.
    if (!setting.KeepCatalogOpen(why)) Stop(why);
    std::unique_ptr<CZelDoc> pDoc = OpenReportFile(setting.ReportPath().c_str(), setting.Session(), TRUE);
    if (pDoc == nullptr || pDoc->GetReport() == nullptr || pDoc->GetQuery() == nullptr) Stop("the sample report does not open");
    return pDoc;
}
