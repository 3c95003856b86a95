// The database-definition registry: CDefnEntryManager and CDefnEntry.
#pragma once

#include "DefnEntry.h"
#include "DefnEntryManager.h"
