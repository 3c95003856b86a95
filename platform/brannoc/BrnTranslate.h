// Translation of the system's SQL notation into the SQL of the attached
// engine. Every rewrite of statement text happens here and only here.
//
// A query (SELECT, WITH or a parenthesised query) is lexed, parsed into a
// tree, resolved against the tables it reads (declared column types,
// derived tables, snapshot files), its program-computed aggregates are
// lowered into window levels, and it is printed for the engine. Text that
// does not parse is refused with its position; nothing is sent half
// translated. A statement wholly in braces goes verbatim; "call p(...)" is a
// procedure call; any other statement (DDL, INSERT, PRAGMA, ...) keeps its
// text with only its markers, braces and typed literals rewritten.
#pragma once

#include "BrnDialect.h"
#include "BrnRowLayout.h"
#include "BrnSqlFunctions.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

class BrnSqlSchema;

struct BrnTranslation {
    std::string sql;                       // text for the engine
    std::vector<std::string> parmNames;    // parameter k+1 is parmNames[k]
    // The type each parameter is compared with (type NONE when unknown).
    std::vector<BrnTypeShape> parmShapes;
    // The shape of each result column as the translation infers it (type
    // NONE when unknown); the engine's own description takes precedence.
    std::vector<BrnTypeShape> resultShapes;
    // Neutral functions the statement calls through session functions.
    std::set<BrnSqlFn> sessionFunctions;
    // Statements run to make the snapshot tables readable, in order.
    std::vector<std::string> setupStatements;
    bool loweredAggregates = false;        // program aggregates became windows
    // Procedure calls "call p(:P0 ,:P1  NAME) [RETURNING :STATUS]": the
    // markers are inputs (a declared name after a marker is dropped); the
    // status is an output that the statement's single row answers.
    bool isCall = false;
    std::vector<std::string> outputNames;
    // A call without a status: the procedure's name as written (an
    // identifier, perhaps qualified by its schema), and for each argument
    // the parameter it is (-1 for an argument that is not a single marker).
    // The engine tells which arguments are outputs.
    std::string callName;
    std::vector<int> callArgParms;
    bool unsupported = false;              // the engine cannot run this
};

// schema: the tables of the attached database and its snapshot files;
// without one, column types stay unknown and snapshot tables are refused.
bool BrnTranslateSql(const BrnDialect& dialect, std::string_view text, BrnTranslation& out, std::string& error,
                     BrnSqlSchema* schema = nullptr);

// A procedure name that may go into a call as it stands: an identifier
// (letters, digits and '_', not starting with a digit), perhaps qualified
// by its schema with one point.
bool BrnIsProcedureName(const std::string& name);

// The expressions of the outermost select list of a statement (with any
// " AS name" removed); empty for statements that are no select.
std::vector<std::string> BrnSplitSelectList(std::string_view sql);
