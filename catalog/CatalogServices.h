// The one call a program makes at start to have the catalog's services in
// place. The catalog file's model hooks are complete by default and the
// expression environment and the SQL column resolver are installed at
// start-up already; this call makes sure of the last two (the resolver is
// put back when none is installed) and is where services that need the
// application's own objects are installed once those exist.
#pragma once

// Idempotent; user-interface thread only.
void InstallCatalogServices();
