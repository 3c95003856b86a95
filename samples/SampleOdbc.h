// Plain ODBC for the main job on an ODBC data source: the statements that
// load the sample, and the plain statement's rows read with the driver's
// own calls. No header of the database layer here (unixODBC's type names
// stay apart from the layer's).
#pragma once

#include <string>
#include <vector>

// Attributes of a driver connection string ("DSN=x;UID=y;PWD={a;b}"), in
// order, with braces taken off their values; false when a brace is not
// closed.
bool SampleOdbcSplit(const std::string& text, std::vector<std::pair<std::string, std::string>>& attributes);
// The attributes as a connection string again, values in braces where they
// need them.
std::string SampleOdbcJoin(const std::vector<std::pair<std::string, std::string>>& attributes);

// The engine behind the connection (SQL_DBMS_NAME).
bool SampleOdbcDbmsName(const std::string& connect, const std::string& password, std::string& name, std::string& why);

// Runs the statements in order on one connection (in one transaction when
// asked); false with the driver's message at the first failure.
bool SampleOdbcRun(const std::string& connect, const std::string& password, const std::vector<std::string>& statements,
                   bool transaction, std::string& why);

// All rows of a query, each value as text (empty for null).
bool SampleOdbcRows(const std::string& connect, const std::string& password, const std::string& query,
                    std::vector<std::vector<std::string>>& rows, std::string& why);
