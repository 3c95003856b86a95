// Every controller and transformer pair of the transformation pipeline, in
// pipeline order (CTransformationMgr::AddControllers makes one of each).
#pragma once

#include "XformSortBy.h"
#include "XformSFilter.h"
#include "XformNestedAggr.h"
#include "XformSqlGrp.h"
#include "XformGroupByExpr.h"
#include "XformZelGrp.h"
#include "XformClientServerAggr.h"
#include "XformExtendedSqlGrp.h"
#include "XformExplicitRAggr.h"
#include "XformHaving.h"
#include "XformPushRSort.h"
#include "XformDelProj.h"
