// Lowering of program-computed aggregates into window functions over
// derived levels, and of the result order that the notation assumes a
// derived table keeps into an ordinal column.
#pragma once

#include "BrnDialect.h"
#include "BrnSqlLexer.h"
#include "BrnSqlTree.h"

// Rewrites the resolved query in place; lowered is set when program
// aggregates were turned into windows.
bool BrnSqlLower(BrnSqlQuery& query, BrnEngine engine, bool& lowered, BrnSqlError& err);
