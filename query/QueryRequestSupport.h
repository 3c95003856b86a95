// Small readers the request building of list and grouped queries shares:
// the catalog column an expression stands for, the natural group level of
// a summary column's SQL node, the governor settings by entry.
#pragma once

#include "catalog/admin/GovernorSetting.h"
#include "wintypes.h"

class AtDbCol;
class AtExpr;
class AtPowerQuery;
class AtQuery;
class AtValue;
class CExpr;

// The catalog column item of the expression's only value-reference token
// (following query-column and catalog references); null with none, several,
// or one that leads to no catalog column.
AtDbCol* FindCatalogColumnOfExpr(const AtExpr* pExpression);
AtDbCol* FindCatalogColumnOfValue(const AtValue* pValue);

// The group level at which a summary column's node is naturally computed
// (1-based; 0 for the report level), with the overall flag (the level is
// that of the whole report) and the matched flag (the node's grouping
// matches the query's group columns level by level).
BYTE ComputeNaturalLevel(AtPowerQuery& query, CExpr* pNode, BOOL& rbOverall, BOOL& rbMatched);

// The governor setting for the query (no document).
GovernorSetting QueryGovernorSetting(const AtQuery& query, int nEntry);
