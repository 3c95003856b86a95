// zelsample DATABASE OUTPUT-FOLDER
//
// Builds a catalog of the SQLite sample database in the output folder and
// writes its contents report beside it; prints where both were written.
#include "SampleCatalog.h"

#include "ZelAppContext.h"
#include "catalog/services/CatalogServices.h"
#include "ZelSupport.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zelsample DATABASE OUTPUT-FOLDER\n";
        return 2;
    }
    if (ZelSupportInit(nullptr) != ZEL_SUPPORT_OK) {
        std::cerr << "zelsample: the text resource library could not be loaded\n";
        return 1;
    }
    // The catalog's services, once, before anything else runs.
    InstallCatalogServices();
    // No user to answer questions: messages go to standard error.
    InteractiveScope batch(FALSE);
    const SampleCatalogResult result = BuildSampleCatalog(argv[1], argv[2], SampleCatalogOptions(), std::cout);
    if (!result.catalogPath.empty()) std::cout << "Catalog written to: " << result.catalogPath << "\n";
    if (!result.reportPath.empty()) std::cout << "Contents report written to: " << result.reportPath << "\n";
    ZelSupportShutdown();
    return result.ok ? 0 : 1;
}
