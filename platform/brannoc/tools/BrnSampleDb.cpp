// Builds the sample database.
//   brannoc_sample_db SCRIPT OUT.db [ORDERS]       a SQLite file
//   brannoc_sample_db --postgres SCRIPT [ORDERS]   SQL for PostgreSQL on stdout
// SCRIPT is samples/sample-db.sql; ORDERS further generated orders (0).
#include "BrnSampleData.h"
#include "BrnSqliteTools.h"
#include "ZelCommandLine.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

// Reads the script, appends the generated orders and hands the joined SQL either to standard
// output or to a new SQLite file. Exit status 1 means that reading or writing failed, 2 that
// ORDERS was not accepted.
int main(int argc, char** argv) {
    bool bPostgres = false;
    ZelCommandLine line("brannoc_sample_db", "brannoc_sample_db [--postgres] SCRIPT [OUT.db] [ORDERS]",
                        "Builds the sample database from SCRIPT with ORDERS further generated orders\n"
                        "(0 to 100000000, default 0): a SQLite file OUT.db, or with --postgres the SQL\n"
                        "for PostgreSQL on standard output.");
    line.AddFlag("--postgres", &bPostgres);
    line.RefuseDashOperands();
    // A negative status means that the run goes on; zero or more is already the exit status.
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    const std::vector<std::string>& args = line.Operands();
    // This is also the index of the optional ORDERS operand: in "SCRIPT OUT.db 500" it is 2, and
    // args[2] is "500".
    const size_t nFixed = bPostgres ? 1 : 2;  // SCRIPT, and OUT.db for SQLite
    if (args.size() < nFixed || args.size() > nFixed + 1)
        return line.Refuse(bPostgres ? "expects SCRIPT [ORDERS]" : "expects SCRIPT OUT.db [ORDERS]");
    long orders = 0;
    if (args.size() > nFixed && !line.Number(args[nFixed], 0, 100000000, "ORDERS", orders)) return 2;
    std::ifstream in(args[0]);
    if (!in) {
        std::fprintf(stderr, "brannoc_sample_db: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The growth SQL comes after the script, so it can rely on what the script has created.
    std::string sql = ss.str() + BrnSampleGrowthSql(orders);
    // This branch must return before args[1] is used: with --postgres that operand is ORDERS or
    // not there at all.
    if (bPostgres) {
        std::cout << BrnSampleForPostgres(sql);
        return std::cout.good() ? 0 : 1;
    }
    std::string error;
    if (!BrnCreateSqliteDatabase(args[1], sql, error)) {
        std::fprintf(stderr, "brannoc_sample_db: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
