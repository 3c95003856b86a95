// The first main job, end to end on a SQLite database: read its metadata
// into a new catalog, add the joins proposed from matching key columns,
// build one folder of column items per table, save the catalog, open it
// again and write its contents report.
//
// Each step reports one line to the log; a step that fails is an error on
// standard error, and the steps after it are not run.
#pragma once

#include <ctime>
#include <ostream>
#include <string>

struct SampleDatabase;

struct SampleCatalogOptions {
    // The catalog's creation time in its header (0: the time of the run).
    // Fixed in tests, so that the contents report is always the same.
    std::time_t createTime = 0;
    // The name of the database in the catalog (its logical definition name,
    // which names the definition a computer keeps of it); empty: the
    // database's own (SampleDatabase::DefinitionName).
    std::string databaseName;
};

struct SampleCatalogResult {
    bool ok = false;          // every step ran and succeeded
    std::string catalogPath;  // written when the save succeeded
    std::string reportPath;   // written when the report succeeded
    int tables = 0;
    int columns = 0;
    int joins = 0;
    int folders = 0;
    int items = 0;
};

// The file names under the output folder.
constexpr const char* SAMPLE_CATALOG_FILE = "sample.zmc";
constexpr const char* SAMPLE_REPORT_FILE = "sample-contents.txt";

SampleCatalogResult BuildSampleCatalog(const std::string& databasePath, const std::string& outputFolder,
                                       const SampleCatalogOptions& options, std::ostream& log);
// The same over any database of the job (on PostgreSQL, the tables of the
// sample's schema).
SampleCatalogResult BuildSampleCatalog(const SampleDatabase& database, const std::string& outputFolder,
                                       const SampleCatalogOptions& options, std::ostream& log);
