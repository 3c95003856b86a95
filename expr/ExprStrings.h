// Texts of the expression language by string number: token names (the
// words an expression's text shows), reference markers and messages.
//
// The built-in texts below are the language's own wording and win, so that
// expressions always print and read back the same words; the resource
// library gives the texts of the numbers they lack (it words some of the
// same numbers at more length for joins and messages).
#pragma once

#include "CString.h"
#include "wintypes.h"

namespace ExprString {
constexpr UINT TrueWord = 33523;          // the word of a true boolean constant
constexpr UINT ValueHelp = 33689;         // "%1" help of a value reference
constexpr UINT CatalogItemHelp = 33690;   // "%1" help of a catalog item reference
constexpr UINT RunningSumName = 34458;
}  // namespace ExprString

// Loads the text of a string number into text: the built-in text, else the
// resource library's text when its loader knows the number. FALSE (text
// emptied) when neither knows it; number 0 is never known.
BOOL LoadExprString(UINT stringId, CString& text);

// The built-in text of a number, or null.
const char* GetBuiltInExprString(UINT stringId);
