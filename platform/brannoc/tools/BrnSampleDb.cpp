// Builds the sample database.
//   brannoc_sample_db SCRIPT OUT.db [ORDERS]     a SQLite file
//   brannoc_sample_db SCRIPT --postgres [ORDERS] SQL for PostgreSQL on stdout
// SCRIPT is samples/sample-db.sql; ORDERS further generated orders (0).
#include "BrnSampleData.h"
#include "BrnSqliteTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCRIPT OUT.db|--postgres [ORDERS]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    char* end = nullptr;
    long orders = argc > 3 ? std::strtol(argv[3], &end, 10) : 0;
    if (argc > 3 && (*end != '\0' || orders < 0 || orders > 100000000)) {
        std::fprintf(stderr, "ORDERS must be a number from 0 to 100000000\n");
        return 2;
    }
    std::string sql = ss.str() + BrnSampleGrowthSql(orders);
    if (std::string(argv[2]) == "--postgres") {
        std::cout << BrnSampleForPostgres(sql);
        return std::cout.good() ? 0 : 1;
    }
    std::string error;
    if (!BrnCreateSqliteDatabase(argv[2], sql, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
