/*
 * Turns interval texts of the notation into what each engine takes. Both paths read the text with
 * BrnParseInterval: for SQLite the parts become a real number of days, for PostgreSQL the reading
 * only checks the text, which is then quoted.
 */
#include "BrnSqlIntervals.h"

#include "BrnRowLayout.h"

#include <cctype>
#include <cstdio>

namespace {

// Accepts surrounding blanks, one sign and one point, and needs a digit: " -2.5 " passes, "3
// 04:05:06" and "." do not.
bool IsPlainNumber(std::string_view v) {
    size_t k = 0;
    while (k < v.size() && v[k] == ' ') ++k;
    if (k < v.size() && (v[k] == '-' || v[k] == '+')) ++k;
    bool digit = false, dot = false;
    for (; k < v.size() && v[k] != ' '; ++k) {
        if (std::isdigit(static_cast<unsigned char>(v[k]))) digit = true;
        else if (v[k] == '.' && !dot) dot = true;
        else return false;
    }
    while (k < v.size() && v[k] == ' ') ++k;
    return digit && k == v.size();
}

std::string Quote(const std::string& v) {
    std::string q = "'";
    for (char c : v) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

}  // namespace

bool BrnSqlIntervalDays(std::string_view text, bool negative, double& days) {
    LONG d = 0, time = 0;
    if (!BrnParseInterval(text, d, time)) return false;
    // The time is packed as HHMMSSmmm: for "3 04:05:06" it is 40506000, giving 4 h, 5 min and 6 s,
    // or 14706000 ms, and about 3.1702 days.
    const double ms = static_cast<double>(time / 10000000) * 3600000.0 + static_cast<double>(time / 100000 % 100) * 60000.0 +
                      static_cast<double>(time / 1000 % 100) * 1000.0 + static_cast<double>(time % 1000);
    days = static_cast<double>(d) + ms / 86400000.0;
    if (negative) days = -days;
    return true;
}

std::string BrnSqlDaysText(double days) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", days);
    std::string num = buf;
    // %.10g prints 30 as "30"; the added ".0" keeps the literal a real number in SQLite.
    if (num.find_first_of(".eE") == std::string::npos) num += ".0";
    return num;
}

std::string BrnSqlPgInterval(std::string_view text, bool negative) {
    double days;
    if (!BrnSqlIntervalDays(text, false, days)) return {};
    std::string v(text);
    if (IsPlainNumber(v)) {
        size_t b = v.find_first_not_of(' '), e = v.find_last_not_of(' ');
        // Blanks go first, so that v[0] is the sign when there is one: negating "-3" gives "3",
        // and "3" gives "-3".
        v = v.substr(b, e - b + 1);
        if (negative) v = v[0] == '-' ? v.substr(1) : "-" + v;
        return "INTERVAL " + Quote(v + " days");
    }
    // The sign of "-3 04:05:06" would bind to the days alone.
    return negative ? "(-INTERVAL " + Quote(v) + ")" : "INTERVAL " + Quote(v);
}
