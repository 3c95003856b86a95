// Plain ODBC for the tests of the ODBC road: setup statements on the test
// servers, and the values a statement gives read the plain way, to compare
// the layer's rows with. No header of the layer here: unixODBC's own types
// stay apart from the layer's.
#pragma once

#include <string>
#include <vector>

// The connection texts of the test servers (scripts/mariadb-test-server.sh
// and scripts/pg-test-server.sh), without user and password; empty when
// the server's variables are not set.
std::string BrnTestMariaDbConnect(const std::string& database);
std::string BrnTestPgOdbcConnect(const std::string& extra = "");
// A SQLite file through the SQLite ODBC driver of the test odbcinst.ini:
// an engine of neither notation. Empty when ODBCSYSINI is not set.
std::string BrnTestSqliteOdbcConnect(const std::string& file);

// Runs each statement of the script (split at ";" ending a line) on a new
// connection; false with the driver's message at the first failure.
bool BrnTestOdbcRun(const std::string& connect, const std::string& user, const std::string& password,
                    const std::string& script, std::string& error);

// All rows of a query, every value as text ("NULL" for null), fetched one
// value at a time with SQLGetData.
bool BrnTestOdbcRows(const std::string& connect, const std::string& user, const std::string& password,
                     const std::string& query, std::vector<std::vector<std::string>>& rows, std::string& error);
