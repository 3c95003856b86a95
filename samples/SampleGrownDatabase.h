// A large sample database for the benchmarks: the sample script and a given
// number of further generated orders (one to four lines each, 2.5 on
// average), with the catalog the main job builds over it, made in a folder
// of the system's temporary folder and removed with the object.
// ZEL_BENCH_SHRINK=n in the environment makes it n times smaller.
#pragma once

#include <string>

class GrownSampleDatabase {
public:
    // sqlScriptPath: samples/sample-db.sql.
    GrownSampleDatabase(const std::string& sqlScriptPath, long growthOrders);
    ~GrownSampleDatabase();
    GrownSampleDatabase(const GrownSampleDatabase&) = delete;
    GrownSampleDatabase& operator=(const GrownSampleDatabase&) = delete;

    bool Ok() const { return m_ok; }
    // Why it could not be made.
    const std::string& Why() const { return m_why; }
    const std::string& Folder() const { return m_folder; }
    const std::string& Database() const { return m_database; }
    const std::string& Catalog() const { return m_catalog; }
    long OrderLines() const { return m_orderLines; }

private:
    std::string m_folder, m_database, m_catalog, m_why;
    long m_orderLines = 0;
    bool m_ok = false;
};
