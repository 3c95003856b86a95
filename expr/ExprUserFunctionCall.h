// What the parser needs of a user-function token (a call of a function that
// a function definition describes). The user-function token implements it;
// the parser reaches it through GetUserFunctionCall, so the parser does not
// depend on the definition tables.
#pragma once

#include "wintypes.h"

class IExprUserFunctionCall {
public:
    virtual ~IExprUserFunctionCall() = default;
    // FALSE when no definition can be bound; the other queries are asked
    // only after TRUE.
    virtual BOOL HasDefinition() = 0;
    // 0 program only, 1 database only, 2 either (database when possible),
    // 3 program, 4 database with local arguments.
    virtual int GetDefinitionKind() = 0;
    virtual int GetDefinitionArgCount() = 0;
    // The argument's mask: the restricted (database) mask or the plain one.
    virtual WORD GetArgumentType(int index, BOOL restricted) = 0;
    virtual BOOL IsRestricted() = 0;
    virtual int GetResultType() = 0;
    virtual int GetRepeatingArgCount() = 0;
    virtual int GetOptionalArgCount() = 0;
    // TRUE when arguments share a type letter (their group takes the type
    // of its first argument).
    virtual BOOL HasSameTypeGroups() { return FALSE; }
    // The mask of the argument with the group types fixed so far.
    virtual WORD GetArgumentMask(int index, BOOL restricted) = 0;
    virtual BOOL TakesResultType(int index) = 0;
    virtual BOOL IsArgumentTypeFixed(int index) = 0;
    virtual void FixArgumentType(int index, int type) = 0;
    virtual void ResetArgumentTypes() = 0;
    // 1: evaluated in the database; 0: by the program.
    virtual void SetFormFlag(int flag) = 0;
};
