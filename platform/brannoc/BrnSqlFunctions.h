// The functions of the SQL notation that the engines do not offer as they
// are written: their names, argument counts and result types. How each is
// printed for an engine is the printer's; the SQLite user functions and the
// PostgreSQL session functions that some of them need are named here too.
#pragma once

#include "BrnSqlTree.h"

#include <string>
#include <vector>

enum class BrnSqlFn : unsigned char {
    None,
    CharLength, OctetLength, Truncate, Reverse, Pack, Center, LeftJustify, RightJustify, Spread, Zerofill,
    Checksum, Substitute, Asciiz, Characters, Ascii, Soundex, Encrypt, Decrypt,
    Absolute, Ceiling, Floor, Sqrt, Power, Mod, IntDiv, Round, CInteger, NConvert, Ctoi4, RCtoi4, BitExtract,
    Days, Date, CDate, CDateTime, CInterval, CTime, LastDay,
    DaysIntToYmdInt, YmdIntToDaysInt, YmdIntExtract, YmdIntToDatetime, DatetimeToYmdint,
    MatchPattern, Decode,
};

struct BrnSqlFnInfo {
    const char* name;   // as the notation writes it
    BrnSqlFn fn;
    int minArgs, maxArgs;
    BrnSqlClass result;   // Unknown: the type of the first argument
};

// The neutral function a call stands for, or null for a call that goes to
// the engine under its own name. Where a neutral name is also an engine
// function with another meaning ("date", "ascii"), the argument types
// decide: the neutral one takes a number.
const BrnSqlFnInfo* BrnSqlFindNeutral(const BrnSqlExpr& call);

// Aggregates of the engines (SUM, COUNT, ...), by name in any case.
bool BrnSqlIsAggregateName(const std::string& name);

// The result type of a call (neutral, aggregate or known engine function)
// from its argument types; Unknown when not known.
BrnSqlType BrnSqlCallType(const BrnSqlExpr& call);

// The statement that creates the PostgreSQL session function of a neutral
// function (pg_temp.<name>), or empty when the function is printed inline.
std::string BrnPgSessionFunctionText(BrnSqlFn fn);
