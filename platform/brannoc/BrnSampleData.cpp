#include "BrnSampleData.h"

#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>

namespace {

// A small linear congruential generator: the same sequence on every machine.
struct Lcg {
    std::uint64_t state;
    std::uint32_t Next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

void DayToDate(long day, int& y, int& m, int& d) {
    // Days from 2019-01-01, civil calendar.
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    y = 2019;
    for (;;) {
        int ylen = (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
        if (day < ylen) break;
        day -= ylen;
        ++y;
    }
    for (m = 1; m <= 12; ++m) {
        int ml = len[m - 1] + (m == 2 && (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 1 : 0);
        if (day < ml) break;
        day -= ml;
    }
    d = static_cast<int>(day) + 1;
}

}  // namespace

std::string BrnSampleGrowthSql(long orders) {
    std::string sql;
    Lcg rng{20261221};
    char buf[256];
    for (long o = 1; o <= orders; ++o) {
        long id = 1000 + o;
        int customer = static_cast<int>(rng.Below(12)) + 1;
        std::uint32_t staff = rng.Below(7);   // 0: none
        int y, m, d;
        DayToDate(static_cast<long>(rng.Below(4 * 365)), y, m, d);
        std::string shipped = rng.Below(6) == 0 ? "NULL" : "'" + std::to_string(y) + "-" + (m < 10 ? "0" : "") +
                                                                std::to_string(m) + "-" + (d < 10 ? "0" : "") +
                                                                std::to_string(d) + " 16:00:00'";
        // Each number is drawn in a statement of its own: the order in which
        // the arguments of one call are worked out is the compiler's, and the
        // sample must be the same whichever compiler built the program. (The
        // order is the one the sample has always had.)
        const bool bTerms = rng.Below(5) != 0;
        const bool bShipTime = rng.Below(4) != 0;
        std::snprintf(buf, sizeof buf, "INSERT INTO orders VALUES (%ld, %d, %s, '%04d-%02d-%02d', %s, %s, %s);\n", id,
                      customer, staff ? std::to_string(staff).c_str() : "NULL", y, m, d, shipped.c_str(),
                      bShipTime ? "'10:30:00'" : "NULL", bTerms ? "'30 days'" : "NULL");
        sql += buf;
        int lines = static_cast<int>(rng.Below(4)) + 1;
        for (int l = 1; l <= lines; ++l) {
            const std::uint32_t disc = rng.Below(4);
            const std::string discount = disc == 0 ? "0." + std::to_string(100 + rng.Below(50)).substr(1) : "NULL";
            const std::uint32_t quantity = rng.Below(20) + 1;
            const std::uint32_t product = rng.Below(12) + 1;
            std::snprintf(buf, sizeof buf, "INSERT INTO order_lines VALUES (%ld, %d, %u, %u, %s);\n", id, l, product,
                          quantity, discount.c_str());
            sql += buf;
        }
    }
    return sql;
}

std::string BrnSampleForPostgres(const std::string& sqliteScript) {
    std::string s = std::regex_replace(sqliteScript, std::regex("\\bBLOB\\b"), "BYTEA");
    return std::regex_replace(s, std::regex("X'([0-9A-Fa-f]*)'"), "'\\x$1'::bytea");
}

std::string BrnSampleForMariaDb(const std::string& sqliteScript) {
    std::string s = std::regex_replace(sqliteScript, std::regex("\\bBLOB\\b"), "LONGBLOB");
    s = std::regex_replace(s, std::regex("\\bTIMESTAMP\\b"), "DATETIME(3)");
    // Times keep their milliseconds, as on the other engines.
    s = std::regex_replace(s, std::regex("\\bTIME\\b"), "TIME(3)");
    return std::regex_replace(s, std::regex("\\bINTERVAL\\b"), "VARCHAR(40)");
}
