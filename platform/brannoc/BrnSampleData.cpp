#include "BrnSampleData.h"

#include <cstdint>
#include <cstdio>
#include <regex>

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
        std::snprintf(buf, sizeof buf, "INSERT INTO orders VALUES (%ld, %d, %s, '%04d-%02d-%02d', %s, %s, %s);\n", id,
                      customer, staff ? std::to_string(staff).c_str() : "NULL", y, m, d, shipped.c_str(),
                      rng.Below(4) ? "'10:30:00'" : "NULL", rng.Below(5) ? "'30 days'" : "NULL");
        sql += buf;
        int lines = static_cast<int>(rng.Below(4)) + 1;
        for (int l = 1; l <= lines; ++l) {
            std::uint32_t disc = rng.Below(4);
            std::snprintf(buf, sizeof buf, "INSERT INTO order_lines VALUES (%ld, %d, %u, %u, %s);\n", id, l,
                          rng.Below(12) + 1, rng.Below(20) + 1,
                          disc == 0 ? ("0." + std::to_string(100 + rng.Below(50)).substr(1)).c_str() : "NULL");
            sql += buf;
        }
    }
    return sql;
}

std::string BrnSampleForPostgres(const std::string& sqliteScript) {
    std::string s = std::regex_replace(sqliteScript, std::regex("\\bBLOB\\b"), "BYTEA");
    return std::regex_replace(s, std::regex("X'([0-9A-Fa-f]*)'"), "'\\x$1'::bytea");
}
