// Translation of the system's SQL notation into the SQL of the attached
// engine. Every rewrite of statement text happens here and only here.
//
// Done now: parameter markers (":P1", ":name", "?") become the engine's
// positional markers, numbered by first appearance so that one name is one
// parameter; "{text}" pass-through braces are dropped and their text goes
// through verbatim; "?name?" display markers are refused. Strings, quoted
// identifiers and comments are never touched. Further rewrites of the
// notation (functions, program aggregates, QSS tables) extend this file.
#pragma once

#include "BrnDialect.h"

#include <string>
#include <string_view>
#include <vector>

struct BrnTranslation {
    std::string sql;                       // text for the engine
    std::vector<std::string> parmNames;    // parameter k+1 is parmNames[k]
    std::vector<std::string> selectItems;  // outermost select list, as written
    // Procedure calls "call p(:P0 ,:P1  NAME) [RETURNING :STATUS]": the
    // markers are inputs (a declared name after a marker is dropped); the
    // status is an output that the statement's single row answers.
    bool isCall = false;
    std::vector<std::string> outputNames;
    bool unsupported = false;              // the engine cannot run this
};

bool BrnTranslateSql(const BrnDialect& dialect, std::string_view text, BrnTranslation& out, std::string& error);

// The expressions of the outermost select list of a statement (with any
// " AS name" removed); empty for statements that are no select.
std::vector<std::string> BrnSplitSelectList(std::string_view sql);
