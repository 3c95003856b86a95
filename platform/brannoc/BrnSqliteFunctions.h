// The user functions every SQLite connection of the layer gets: the
// neutral functions of the notation that SQLite lacks (under their neutral
// names), the date and interval helpers the translation prints (z_dateadd,
// z_days, z_ivpart), and the sample deviation and variance as aggregate
// window functions; and the module "qss" of snapshot tables. Their
// meanings are the ones the PostgreSQL session
// functions and inline forms have, so both engines answer alike.
#pragma once

struct sqlite3;

// 0 (SQLITE_OK) when every function was registered.
int BrnRegisterSqliteFunctions(sqlite3* db);

// The functions of the generator's decode forms (sign); part of the above.
int BrnRegisterSqliteDecodeFunctions(sqlite3* db);
