// libFuzzer target for the catalog file reader: any byte string is written to
// a file and opened as a catalog, read-only and for editing; every part is
// loaded and the contents report built. A damaged catalog must end in a
// refused open or a failed read (closed, the user told), never in a crash, a
// leak or an over-read. The seed corpus is the sample catalog and damaged
// copies of it (samples_tests --gtest_filter=*CatalogSeedCorpus*).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BaseServices.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelSupport.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/model/ValueDependencyMap.h"
#include "catalog/report/CatalogContentsReport.h"
#include "catalog/services/CatalogServices.h"

namespace {

// Boxes go nowhere; each answers its default button.
class SilentPresenter : public IZelMessagePresenter {
public:
    int Show(const char*, const char*, UINT style, UINT) override { return ZelDefaultButtonAnswer(style); }
};

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Settings of this run stay in a folder of its own.
    char folder[] = "/tmp/zel-catfuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    g_path = std::string(folder) + "/fuzz.zmc";
    ZelSupportInit(nullptr);
    InstallBaseServices();
    static SilentPresenter presenter;
    ZelSetMessagePresenter(&presenter);
    GetZelApp()->SetInteractive(FALSE);
    InstallCatalogServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (int nMode : {CATFILE_MODE_SHARED_READ, CATFILE_MODE_EDIT}) {
        std::FILE* f = std::fopen(g_path.c_str(), "wb");
        if (f == nullptr) return 0;
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
        CatFile file;
        if (file.Open(g_path.c_str(), nMode, TRUE) != CATFILE_OPEN_OK) continue;
        OpenCatalogScope inUse(&file);
        const bool bRead = file.GetRoot(CATFILE_LOAD_IF_MISSING) != nullptr && file.GetMap() != nullptr &&
                           file.GetCatList() != nullptr && file.GetCatalogAdmin() != nullptr &&
                           file.GetValueDependencies() != nullptr && file.GetIdsMap() != nullptr;
        // A catalog that could not be read is closed; one that was read
        // describes itself in full.
        if (bRead != (file.IsOpen() != FALSE)) std::abort();
        if (bRead) {
            CatalogContentsReport report(&file);
            (void)report.BuildText();
        }
        file.Close();
    }
    return 0;
}
