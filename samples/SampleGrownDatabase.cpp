/*
 * The constructor does all the work in one pass: it writes the script and the generated orders
 * into a SQLite file, builds the catalog over that file and counts the order lines. A failing step
 * returns early with its reason in m_why and m_ok still false, so callers ask Ok() before they use
 * the paths. The destructor removes the folder whether or not the build went through.
 */
#include "SampleGrownDatabase.h"

#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "SampleCatalog.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

GrownSampleDatabase::GrownSampleDatabase(const std::string& sqlScriptPath, long growthOrders) {
    // ZEL_BENCH_SHRINK=n grows the database by a n-th of the orders: the
    // test run checks the benchmarks' outputs on small databases.
    if (const char* lpszShrink = std::getenv("ZEL_BENCH_SHRINK")) {
        const long divisor = std::strtol(lpszShrink, nullptr, 10);
        // Text that is no number gives divisor 0 and changes nothing. With n = 30, 1000 orders
        // become 33, and 20 orders become 1 instead of 0.
        if (divisor > 1) growthOrders = std::max(1L, growthOrders / divisor);
    }
    // One folder per database: a process may grow several.
    m_folder = (std::filesystem::temp_directory_path() /
                ("zel-sample-grown-" + std::to_string(getpid()) + "-" + std::to_string(growthOrders)))
                   .string();
    std::filesystem::create_directories(m_folder);
    m_database = m_folder + "/sample.db";
    std::ifstream in(sqlScriptPath);
    std::stringstream script;
    script << in.rdbuf();
    if (script.str().empty()) {
        m_why = sqlScriptPath + " cannot be read";
        return;
    }
    if (!BrnCreateSqliteDatabase(m_database, script.str() + BrnSampleGrowthSql(growthOrders), m_why)) return;
    std::ostringstream log;
    SampleCatalogOptions options;
    const SampleCatalogResult result = BuildSampleCatalog(m_database, m_folder, options, log);
    if (!result.ok) {
        m_why = "the sample catalog could not be built:\n" + log.str();
        return;
    }
    m_catalog = result.catalogPath;
    sqlite3* pDb = nullptr;
    sqlite3_open_v2(m_database.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* pCount = nullptr;
    if (sqlite3_prepare_v2(pDb, "SELECT count(*) FROM order_lines", -1, &pCount, nullptr) == SQLITE_OK &&
        sqlite3_step(pCount) == SQLITE_ROW)
        m_orderLines = static_cast<long>(sqlite3_column_int64(pCount, 0));
    sqlite3_finalize(pCount);
    sqlite3_close(pDb);
    m_ok = true;
}

GrownSampleDatabase::~GrownSampleDatabase() {
    // With an error code the removal reports its failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
}
