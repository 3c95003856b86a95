// Interval values of the notation ("3", "2.5", "3 04:05:06", "45 days
// 12:00:00") as the engines take them.
#pragma once

#include <string>
#include <string_view>

// The interval as a real number of days; false when it cannot be read.
bool BrnSqlIntervalDays(std::string_view text, bool negative, double& days);
// A number of days as SQLite literal text ("30.0", "-3.0", "3.17014").
std::string BrnSqlDaysText(double days);
// The PostgreSQL literal of an interval of the notation: a plain number is
// days ("INTERVAL '30 days'"), other texts go as written; empty when the
// text cannot be read.
std::string BrnSqlPgInterval(std::string_view text, bool negative);
