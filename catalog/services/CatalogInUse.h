// The catalog in use as the model classes see it, over the catalog file: the
// metadata source the model asks when the application's catalog in use does
// not answer for its metadata itself (GetCatalogMetadataSource in
// catalog/model/AtMeta.h), and the creation time that identifiers parsed
// from a serial alone take.
#pragma once

#include <memory>

class CatFile;
class IAtCatalogMetadata;

// The metadata of one catalog file as the model classes see it (for a
// catalog session over a catalog of its own); the file outlives it.
std::unique_ptr<IAtCatalogMetadata> MakeCatFileMetadata(CatFile& file);

// Installs both; idempotent. Part of InstallCatalogServices.
void InstallCatalogInUseOverCatFile();
