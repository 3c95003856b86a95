// unixODBC's headers (the driver manager's calls and its installer calls)
// for the layer's ODBC files. They bring Windows type names of their own;
// those that the layer's own types name differently are renamed while they
// are read, and their BOOL macro goes after them.
#pragma once

#define ULONG BrnOdbcUlong
#define GUID BrnOdbcGuid
#define tagGUID BrnOdbcTagGuid
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#undef ULONG
#undef GUID
#undef tagGUID
#undef BOOL
