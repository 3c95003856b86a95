// zelsample DATABASE OUTPUT-FOLDER
//
// Builds a catalog of the SQLite sample database in the output folder and
// writes its contents report beside it; prints where both were written.
#include "SampleCatalog.h"

#include "ZelAppContext.h"
#include "ZelCommandLine.h"
#include "catalog/services/CatalogServices.h"
#include "ZelSupport.h"

#include <iostream>

int main(int argc, char** argv) {
    ZelCommandLine line("zelsample", "zelsample DATABASE OUTPUT-FOLDER",
                        "Builds a catalog of the SQLite database DATABASE in OUTPUT-FOLDER and writes its\n"
                        "contents report beside it.");
    line.RefuseDashOperands();
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    if (line.Operands().size() != 2) return line.Refuse("expects a database and an output folder");
    const std::string database = line.Operands()[0], folder = line.Operands()[1];
    if (ZelSupportInit(nullptr) != ZEL_SUPPORT_OK) {
        std::cerr << "zelsample: the text resource library could not be loaded\n";
        return 1;
    }
    // The catalog's services, once, before anything else runs.
    InstallCatalogServices();
    // No user to answer questions: messages go to standard error.
    InteractiveScope batch(FALSE);
    const SampleCatalogResult result = BuildSampleCatalog(database, folder, SampleCatalogOptions(), std::cout);
    if (!result.catalogPath.empty()) std::cout << "Catalog written to: " << result.catalogPath << "\n";
    if (!result.reportPath.empty()) std::cout << "Contents report written to: " << result.reportPath << "\n";
    ZelSupportShutdown();
    return result.ok ? 0 : 1;
}
