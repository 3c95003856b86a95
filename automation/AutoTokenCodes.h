// The numeric token codes of an expression's Append and AppendEx: one code
// per kind of token a client may append (constants, operators, aggregates,
// structural tokens, user functions and prompts), turned with the client's
// further arguments into the one token they describe.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"
#include "CTime.h"
#include "OleVariant.h"

class AtExpr;
class AtExprToken;

enum class AppendMode : char { Append = 'A', Extended = 'E' };

// The token of the code; args holds the client's arguments 2 onwards (a
// missing value past the last one given). Null for the codes that append
// nothing. Raises the numbered automation errors (the argument error with
// the client's position) and changes nothing when it does: the caller
// appends the token last. A prompt takes "\" and the name of the model
// expression as its name; kinds 1 to 4 must come first in the working copy.
std::unique_ptr<AtExprToken> TokenFromCode(short nCode, const std::vector<VARIANT>& args, AppendMode mode,
                                           const AtExpr& workingCopy, const CString& modelName);

// The interval text of a date value (the span from the base date, "%03d
// %02d:%02d:%02d.000"), or an interval text as the client wrote it; FALSE
// when the value is neither.
BOOL AppendIntervalText(const VARIANT& value, CString& text);
// The date's status is valid and its date (bDate) and time (bTime) parts
// are all there.
BOOL DateHasValidParts(const COleDateTime& date, BOOL bDate, BOOL bTime);
