// Every controller and transformer pair of the transformation pipeline, in
// pipeline order (CTransformationMgr::AddControllers makes one of each).
#pragma once

#include "XformClientServerAggr.h"
#include "XformExplicitRAggr.h"
#include "XformDelProj.h"
