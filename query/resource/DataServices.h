// The one call a program makes at start to have the database-access
// services in place: the program's SQL environment as the catalog's logon and
// metadata reader reach it, and the data layer's run resource for every new
// query. EndDataServices at the end destroys the SQL environments.
#pragma once

// Idempotent; user-interface thread only.
void InstallDataServices();
void EndDataServices();
