// The one call a program makes at start to have the catalog's services in
// place: the catalog file's part codecs and model hooks, the
// administration's default environment over the catalog file, the catalog
// in use as the model sees it (metadata source and creation time), the
// expression environment and the SQL column resolver.
#pragma once

// Idempotent (the first call installs, later calls do nothing, so that
// services a test or a tool replaced stay replaced); user-interface thread
// only.
void InstallCatalogServices();
