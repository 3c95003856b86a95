/*
 * Picks the catalog metadata to work on: the application's catalog in use when that object also
 * implements the metadata interface, else whatever the registered source function answers, else
 * null.
 */
#include "AtMeta.h"

#include "ZelAppContext.h"

namespace {
AtCatalogMetadataSource g_pfnSource = nullptr;
}  // namespace

IAtCatalogMetadata* GetCatalogMetadataSource() {
    IZelCatalogInUse* pInUse = GetZelApp()->GetCatalogInUse();
    if (auto* pOwn = dynamic_cast<IAtCatalogMetadata*>(pInUse)) return pOwn;
    return g_pfnSource != nullptr ? g_pfnSource() : nullptr;
}

AtCatalogMetadataSource SetCatalogMetadataSource(AtCatalogMetadataSource pfnSource) {
    const AtCatalogMetadataSource previous = g_pfnSource;
    g_pfnSource = pfnSource;
    return previous;
}
