// One row per token kind: everything a token class fixes in its
// constructor (arity, operand position, precedence, string ids, argument and
// result masks, fixed data type), plus its class and base names. The token
// classes are built from these rows, so the rows are the one place where the
// language's token table is written down.
#pragma once

#include "wintypes.h"

enum class ExprTokenFamily {
    Structural,         // null, end, value reference, placeholders, for, prefilter
    Constant,
    Operator,           // arithmetic and concatenation
    Predicate,          // logical connectives, comparisons and predicates
    QuantPredicate,     // exists, any, all
    LookupKeyword,      // lookup, map, default
    Conditional,        // if, then, else
    Punctuation,        // parentheses and comma
    Meta,               // catalog column metadata reference
    Prompt,
    Aggregate,
    ExtendedAggregate,
    AggregateOption,    // distinct, rows
    BreakOption,        // report
    Function,           // built-in functions
    UserFunction,
    PassThroughFunction,
    Reference,          // user id, database pass-through value
    TypeInSql,
    DataSet,
};

struct ExprTokenRow {
    int id;
    const char* className;
    const char* baseClassName;
    ExprTokenFamily family;
    int argCount;
    int operandPosition;     // 1: the token follows its first operand
    int precedence;
    UINT nameStringId;
    UINT helpStringId;
    WORD argMasks[3];        // the first argCount entries are used
    WORD resultMask;
    int dataType;            // fixed data type; 0 = set by the type checker
    bool createdByFactory;   // false for 12, 129, 130, 131
};

// The row of a token id, or null for an id that names no token class.
const ExprTokenRow* FindExprTokenRow(int id);
// The row of an id that has a class; throws std::logic_error otherwise
// (only the token classes call it, with their own ids).
const ExprTokenRow& ExprTokenRowOf(int id);
// All rows in id order, and their number.
const ExprTokenRow* GetExprTokenRows(int* count);
