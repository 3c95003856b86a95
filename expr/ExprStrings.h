// Texts of the expression language by string number: token names (the
// words an expression's text shows), reference markers and messages.
//
// The user-interface resource library owns the texts; when its loader knows
// a number, its text wins. The built-in texts below are the language's own
// default wording, used when no loader is installed or it lacks the number,
// so that expressions always print and read back the same words.
#pragma once

#include "CString.h"
#include "wintypes.h"

namespace ExprString {
constexpr UINT TrueWord = 33523;          // the word of a true boolean constant
constexpr UINT ValueHelp = 33689;         // "%1" help of a value reference
constexpr UINT CatalogItemHelp = 33690;   // "%1" help of a catalog item reference
constexpr UINT RunningSumName = 34458;
}  // namespace ExprString

// Loads the text of a string number into text: the resource library's text
// when its loader knows the number, else the built-in text. FALSE (text
// emptied) when neither knows it; number 0 is never known.
BOOL LoadExprString(UINT stringId, CString& text);

// The built-in text of a number, or null.
const char* GetBuiltInExprString(UINT stringId);
