// The catalog in use as the model classes see it (see also
// GetCatalogMetadataSource in AtMeta.h).
#pragma once

class AtUserProfile;

// The active user class of the catalog in use, or null when no catalog is
// in use.
const AtUserProfile* GetActiveUserClass();
