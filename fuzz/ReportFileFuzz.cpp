// libFuzzer target for the report file reader: any byte string is written to
// a file and opened as a report document, quietly and without a catalog;
// the header, summary, preview and contents are read and the file inspected
// without a document; a report that reads is written back (its OLE items'
// storages with it). A damaged report must end in a refused open, never in
// a crash, a leak or an over-read; a part of the format not read yet raises
// the not-built error, which is no fault of the input. The seed corpus is
// the reports the document tests save (app_tests --gtest_filter=*ReportSeedCorpus*,
// and a crosstab saved with its subtotals: *ReportCrosstabData.*/SQLite).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BaseServices.h"
#include "NotBuilt.h"
#include "ReportFile.h"
#include "ReportOpen.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelSupport.h"
#include "catalog/services/CatalogServices.h"
#include "data/sql/SqlEnvironmentHost.h"
#include "layout/model/ReportLayoutServices.h"
#include "query/QueryServices.h"

namespace {

class SilentPresenter : public IZelMessagePresenter {
public:
    int Show(const char*, const char*, UINT style, UINT) override { return ZelDefaultButtonAnswer(style); }
};

std::string g_path;
std::string g_savedPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/zel-repfuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    setenv("XDG_CONFIG_HOME", folder, 1);
    g_path = std::string(folder) + "/fuzz.zmr";
    g_savedPath = std::string(folder) + "/saved.zmr";
    ZelSupportInit(nullptr);
    InstallBaseServices();
    static SilentPresenter presenter;
    ZelSetMessagePresenter(&presenter);
    GetZelApp()->SetInteractive(FALSE);
    InstallCatalogServices();
    InstallQueryServices();
    // The report objects' side of the application and the SQL
    // environment's host, as the program installs them.
    InstallReportLayoutServices();
    InstallSqlEnvironmentHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(g_path.c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        CZelDoc doc;
        CZelDoc::OpenContext context;
        (void)doc.OpenDocument(g_path.c_str(), context);
        ReportFileHeader header;
        (void)ReadReportHeaderFromFile(g_path.c_str(), header, nullptr);
        PreviewPicture picture;
        (void)ReadReportPreviewFromFile(g_path.c_str(), picture);
        CString name;
        (void)GetReportCatalogNameFromFile(g_path.c_str(), name);
        // What was read of a report (its OLE items' storages among it) is
        // written back as a save would.
        ReportFileContents contents;
        if (ReadReportFile(g_path.c_str(), header, contents) == REPORT_FILE_OK)
            (void)WriteReportFile(g_savedPath.c_str(), header, contents);
        std::remove(g_savedPath.c_str());
    } catch (const ZelNotBuiltException&) {
    }
    return 0;
}
