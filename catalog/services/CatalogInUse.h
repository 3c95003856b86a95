// The catalog in use as the model classes see it, over the catalog file: the
// metadata source the model asks when the application's catalog in use does
// not answer for its metadata itself (GetCatalogMetadataSource in
// catalog/model/AtMeta.h), and the creation time that identifiers parsed
// from a serial alone take.
#pragma once

// Installs both; idempotent. Part of InstallCatalogServices.
void InstallCatalogInUseOverCatFile();
