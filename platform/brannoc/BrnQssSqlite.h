// The SQLite module that reads local snapshot files as tables.
#pragma once

struct sqlite3;

// 0 (SQLITE_OK) when the module "qss" was registered on the connection.
int BrnRegisterQssModule(sqlite3* db);
