// The database-access layer: BrnSqlServer, BrnRequest, BrnMetaData and the
// layer's constants.
#pragma once

#include "BrnMetaData.h"
#include "BrnRequest.h"
#include "BrnSqlServer.h"
#include "BrnTypes.h"
