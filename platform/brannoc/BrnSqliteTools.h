// Building SQLite database files, for the embedded sample database and for
// tests: a new file made from a SQL script in one transaction, written under
// a temporary name and renamed into place, so a failed build leaves no file.
#pragma once

#include <string>

bool BrnCreateSqliteDatabase(const std::string& path, const std::string& sqlScript, std::string& error);
