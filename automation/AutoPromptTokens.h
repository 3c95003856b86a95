// The prompt token of Append and AppendEx (token code 110): a new prompt of
// the kind the client names (type-in, file, report or catalog pick list,
// data set) with its message, value type, default, source and, through
// AppendEx, the database type of its value, all read from the client's
// further arguments.
#pragma once

#include <memory>
#include <vector>

#include "AutoTokenCodes.h"

class AtExprToken;

// args holds the client's arguments 2 onwards; raises the numbered
// automation errors and makes nothing when it does. A prompt of kinds 1 to
// 4 must be the working copy's first token; it is named "\" and the model
// expression's name.
std::unique_ptr<AtExprToken> PromptTokenFromArguments(const std::vector<VARIANT>& args, AppendMode mode,
                                                      const AtExpr& workingCopy, const CString& modelName);

// The database type a prompt's value takes from AppendEx's arguments: type
// code, length, precision (1 to 38, else the reset's 1), scale and the last
// type switch.
struct PromptDatabaseType {
    short nType = 1;
    long nLength = 256;
    short nScale = 0;
    short nPrecision = 1;
    BOOL bLastType = FALSE;
};

// Reads the five arguments at the positions (type, length, precision,
// scale, switch) into the record; nValueType gives the type when none is.
void ReadPromptDatabaseType(const std::vector<VARIANT>& args, const int positions[5], int nValueType,
                            PromptDatabaseType& type);
