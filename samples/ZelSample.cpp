// zelsample [--answer TEXT] DATABASE OUTPUT-FOLDER
// zelsample [--answer TEXT] --database URI [--schema NAME] [--orders N] SCRIPT OUTPUT-FOLDER
// zelsample [--answer TEXT] --database odbc:CONNECTION [--schema NAME] [--orders N] SCRIPT OUTPUT-FOLDER
//
// The main job, on the SQLite file DATABASE or, with --database, on the
// PostgreSQL database of a libpq connection URI, into which it first loads
// the sample (SCRIPT, samples/sample-db.sql, with N further generated
// orders) in a schema of its own. It builds a catalog of the database in
// the output folder and writes its contents report beside it; then builds
// the revenue query from the catalog's items, answers its prompt (the order
// year) with the answer given, runs it, prints its rows, writes them to
// sample-query.tsv and checks them against a plain SQL statement; then lays
// the query out as a grouped list report, saves it through its document,
// opens it again, publishes it as PDF, spreadsheet and HTML, exports its
// rows, and checks each output against the same statement. Without an
// answer the query is not run: nobody is there to answer its prompt.
//
// A step that fails prints "error: ..." on standard error, and the program
// ends with status 1; what an earlier run wrote in the output folder is
// removed first, so that no older output stands for this run's.
#include "ApplicationServices.h"
#include "SampleCatalog.h"
#include "SampleDatabase.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "SampleSteps.h"

#include "BrnSampleData.h"
#include "ZelAppContext.h"
#include "ZelCommandLine.h"
#include "ZelProduct.h"
#include "ZelSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// A line for each earlier file the job keeps, before its first step.
void NoteKeptFiles(const SampleOutputsKept& kept) {
    for (const std::string& note : kept.notes) std::cout << "Kept " << note << "\n";
}

// The job's steps after the services are installed; the exit status.
// bAnswered: --answer was given (an empty answer is refused, not taken for
// none).
int RunJob(const SampleDatabase& database, const std::string& folder, bool bAnswered, const std::string& answer) {
    const SampleCatalogResult catalog = BuildSampleCatalog(database, folder, SampleCatalogOptions(), std::cout);
    if (!catalog.ok) return 1;
    std::cout << "Catalog written to: " << catalog.catalogPath << "\n";
    std::cout << "Contents report written to: " << catalog.reportPath << "\n";
    if (!bAnswered) return 0;

    std::cout << "Query of the catalog\n";
    const SampleQueryResult query = RunSampleQuery(catalog.catalogPath, database, folder, {answer}, std::cout);
    if (!query.ok) return 1;
    std::cout << "Rows written to: " << query.tsvPath << "\n";

    std::cout << "Report of the query\n";
    const SampleReportResult report = RunSampleReport(catalog.catalogPath, database, folder, {answer}, std::cout);
    if (!report.ok) return 1;
    std::cout << "Report saved to: " << report.reportPath << "\n";
    std::cout << "Report published to: " << report.pdfPath << " (" << report.nPages
              << (report.nPages == 1 ? " page" : " pages") << ")\n";
    std::cout << "Spreadsheet written to: " << report.xlsxPath << "\n";
    std::cout << "HTML written to: " << report.htmlMain << "\n";
    std::cout << "Rows exported to: " << report.csvPath << "\n";
    // The program beside the job when it is there (the build's, or the
    // installed one), so that the line is a command that works as it stands.
    const std::string program = ZelGetProgramFolder() + "/zelvorant";
    std::cout << "Open the report in the program: " << (access(program.c_str(), X_OK) == 0 ? program : "zelvorant")
              << " " << report.reportPath << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string answer, uri, schema = SAMPLE_DEFAULT_SCHEMA, orders = "0";
    bool bAnswered = false;
    ZelCommandLine line(
        "zelsample",
        "zelsample [--answer TEXT] DATABASE OUTPUT-FOLDER\n"
        "       zelsample [--answer TEXT] --database URI [--schema NAME] [--orders N] SCRIPT OUTPUT-FOLDER",
        "Builds a catalog of the SQLite database DATABASE in OUTPUT-FOLDER and writes its\n"
        "contents report beside it. With --answer, then runs the revenue query of the\n"
        "catalog with TEXT as the answer to its prompt (the order year), prints its rows,\n"
        "writes them to sample-query.tsv, and saves, reopens, publishes and exports the\n"
        "report of the query, each output checked against plain SQL.\n"
        "With --database, the job runs on the PostgreSQL database of the libpq connection\n"
        "URI instead: it loads the sample script SCRIPT (with N further generated orders)\n"
        "into the schema NAME (default zelsample; one left by an earlier run is replaced).\n"
        "The password comes from the URI, PGPASSWORD or ~/.pgpass; it is never printed.\n"
        "With --database odbc:CONNECTION (an ODBC connection string such as\n"
        "odbc:DSN=sales;UID=ann;PWD=secret or odbc:Driver=MariaDB Unicode;Server=...),\n"
        "the job runs on MariaDB or MySQL through its ODBC driver, the sample loaded into\n"
        "the database NAME (default zelsample; one left by an earlier run is replaced).");
    line.AddValueOption("--answer", &answer, &bAnswered);
    line.AddValueOption("--database", &uri);
    line.AddValueOption("--schema", &schema);
    line.AddValueOption("--orders", &orders);
    line.RefuseDashOperands();
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    if (line.Operands().size() != 2)
        return line.Refuse(uri.empty() ? "expects a database and an output folder"
                                       : "expects the sample script and an output folder");
    long nOrders = 0;
    if (!line.Number(orders, 0, 100000000, "--orders", nOrders)) return 2;
    const std::string folder = line.Operands()[1];

    SampleDatabase database;
    std::string script;
    if (uri.empty()) {
        database = SqliteSampleDatabase(line.Operands()[0]);
    } else {
        std::string why;
        if (uri.rfind("odbc:", 0) == 0) {
            if (!OdbcSampleDatabase(uri.substr(5), schema, database, why)) return line.Refuse(why);
        } else if (!PostgresSampleDatabase(uri, schema, database, why)) {
            return line.Refuse(why);
        }
        std::ifstream in(line.Operands()[0]);
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
        if (!in || script.empty()) {
            SampleStepError("Reading the sample script", "cannot read " + line.Operands()[0]);
            return 1;
        }
        script += BrnSampleGrowthSql(nOrders);
    }
    if (ZelSupportInit(nullptr) != ZEL_SUPPORT_OK) {
        SampleStepError("Starting", "the text resource library could not be loaded");
        return 1;
    }
    int status = 1;
    std::string why;
    SampleOutputsKept kept;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        SampleStepError("Making the output folder", "the folder " + folder + " cannot be made");
    } else if (!RemoveEarlierSampleOutputs(folder, kept, why)) {
        SampleStepError("Clearing the output folder", why);
    } else if (NoteKeptFiles(kept); database.IsPostgres() && !LoadSampleIntoPostgres(database, script, why)) {
        SampleStepError("Loading the sample into PostgreSQL", why);
        RecordSampleOutputs(folder, kept);
    } else if (database.IsOdbc() && !LoadSampleIntoOdbc(database, script, why)) {
        SampleStepError("Loading the sample through ODBC", why);
        RecordSampleOutputs(folder, kept);
    } else {
        if (database.IsPostgres())
            std::cout << "Sample database: " << database.shown << "\n  Loaded the sample into the schema "
                      << database.schema << "\n";
        if (database.IsOdbc())
            std::cout << "Sample database: " << database.shown << "\n  Loaded the sample into the database "
                      << database.schema << "\n";
        // The services, once, before anything else runs: the product's own.
        InstallApplicationServices();
        {
            // No user to answer questions: messages go to standard error.
            InteractiveScope batch(FALSE);
            status = RunJob(database, folder, bAnswered, answer);
        }
        EndApplicationServices();
        // However far the run got: the next run removes what it wrote.
        RecordSampleOutputs(folder, kept);
    }
    ZelSupportShutdown();
    std::cout.flush();
    return status;
}
