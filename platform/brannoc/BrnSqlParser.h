// The parser of the SQL notation: a query statement into its syntax tree.
#pragma once

#include "BrnSqlLexer.h"
#include "BrnSqlTree.h"

#include <string>
#include <vector>

struct BrnSqlParseResult {
    BrnSqlQueryPtr query;
    // Parameter k+1 is markerNames[k]: ":P1" gives "P1", the n-th "?" gives
    // "n"; a name used twice is one parameter.
    std::vector<std::string> markerNames;
};

// Parses tokens that begin with SELECT, WITH or "(". False with the position
// of the first token that does not fit.
bool BrnSqlParseQuery(const std::vector<BrnSqlToken>& tokens, BrnSqlParseResult& out, BrnSqlError& err);

// The program-computed aggregate a function name stands for: "XSUM" gives
// base "SUM", running false; "RSUM" base "SUM", running true. False for
// other names.
bool BrnSqlProgAggrName(const std::string& name, std::string& base, bool& running);
