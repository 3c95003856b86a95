// zelsample [--answer TEXT] DATABASE OUTPUT-FOLDER
//
// The main job on a SQLite database: builds a catalog of it in the output
// folder and writes its contents report beside it; then builds the revenue
// query from the catalog's items, answers its prompt (the order year) with
// the answer given, runs it, prints its rows, writes them to
// sample-query.tsv and checks them against a plain SQL statement; then lays
// the query out as a grouped list report, publishes it as sample-report.pdf
// and checks the document's text against the same statement. Without
// an answer the query is not run: nobody is there to answer its prompt.
#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"

#include "ZelAppContext.h"
#include "ZelCommandLine.h"
#include "ZelSupport.h"

#include <iostream>

int main(int argc, char** argv) {
    std::string answer;
    ZelCommandLine line("zelsample", "zelsample [--answer TEXT] DATABASE OUTPUT-FOLDER",
                        "Builds a catalog of the SQLite database DATABASE in OUTPUT-FOLDER and writes its\n"
                        "contents report beside it. With --answer, then runs the revenue query of the\n"
                        "catalog with TEXT as the answer to its prompt (the order year), prints its rows\n"
                        "and writes them to sample-query.tsv in OUTPUT-FOLDER.");
    line.AddValueOption("--answer", &answer);
    line.RefuseDashOperands();
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    if (line.Operands().size() != 2) return line.Refuse("expects a database and an output folder");
    const std::string database = line.Operands()[0], folder = line.Operands()[1];
    if (ZelSupportInit(nullptr) != ZEL_SUPPORT_OK) {
        std::cerr << "zelsample: the text resource library could not be loaded\n";
        return 1;
    }
    // The services, once, before anything else runs: the product's own.
    InstallProductServices();
    int status = 1;
    {
        // No user to answer questions: messages go to standard error.
        InteractiveScope batch(FALSE);
        const SampleCatalogResult catalog = BuildSampleCatalog(database, folder, SampleCatalogOptions(), std::cout);
        if (!catalog.catalogPath.empty()) std::cout << "Catalog written to: " << catalog.catalogPath << "\n";
        if (!catalog.reportPath.empty()) std::cout << "Contents report written to: " << catalog.reportPath << "\n";
        if (catalog.ok && answer.empty()) {
            status = 0;
        } else if (catalog.ok) {
            std::cout << "Query of the catalog\n";
            const SampleQueryResult query = RunSampleQuery(catalog.catalogPath, database, folder, {answer}, std::cout);
            if (!query.tsvPath.empty()) std::cout << "Rows written to: " << query.tsvPath << "\n";
            if (query.ok) {
                std::cout << "Report of the query\n";
                const SampleReportResult report =
                    RunSampleReport(catalog.catalogPath, database, folder, {answer}, std::cout);
                if (!report.reportPath.empty()) std::cout << "Report saved to: " << report.reportPath << "\n";
                if (!report.pdfPath.empty())
                    std::cout << "Report published to: " << report.pdfPath << " (" << report.nPages
                              << (report.nPages == 1 ? " page" : " pages") << ")\n";
                if (!report.xlsxPath.empty()) std::cout << "Spreadsheet written to: " << report.xlsxPath << "\n";
                if (!report.htmlMain.empty()) std::cout << "HTML written to: " << report.htmlMain << "\n";
                if (!report.csvPath.empty()) std::cout << "Rows exported to: " << report.csvPath << "\n";
                if (report.ok) {
                    status = 0;
                    std::cout << "Open the report in the program: zelvorant " << report.reportPath << "\n";
                }
            }
        }
    }
    EndProductServices();
    ZelSupportShutdown();
    return status;
}
