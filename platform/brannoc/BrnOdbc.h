// The ODBC engine's pieces that the layer and its tests use besides the
// connection itself: the connection text built from the logon, the marker
// rewrite and the shape of a driver's column type.
#pragma once

#include "BrnBackend.h"

#include <string>
#include <string_view>
#include <vector>

// The engine behind a driver, by its SQL_DBMS_NAME.
enum class BrnOdbcEngine { MariaDb, Postgres, Other };
BrnOdbcEngine BrnOdbcEngineOf(const std::string& dbmsName);

// The driver connection string of a logon: "DSN=name" for a bare name, the
// text as written for a connection string ("Driver=...;Server=..."), with
// UID and PWD from the logon unless the text gives them. Values that need
// it go in braces.
std::string BrnOdbcConnectText(const std::string& connect, const std::string& user, const std::string& password);

// The statement with every numbered marker ("$n", "?n") and plain "?"
// written as ODBC's positional "?"; order gets, per "?", the zero-based
// parameter it stands for. Quoted texts, quoted names, comments and
// dollar-quoted bodies are left as they are.
std::string BrnOdbcPositionalMarkers(std::string_view sql, std::vector<size_t>& order);

// The row layout's shape of an ODBC column type (SQL_* code, column size,
// decimal digits).
BrnTypeShape BrnOdbcShape(int sqlType, unsigned long long size, int digits);
