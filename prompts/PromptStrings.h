// Texts of the prompt layer: loading by name (ZelTextIds.h), and the words
// that definition texts use for parameter types.
#pragma once

#include "CString.h"
#include "ZelTextIds.h"
#include "wintypes.h"

// The word "dataset" of the expression language (its built-in text, which
// the resource library may replace).
constexpr UINT kExprDataSetWord = 33112;

// The text of a string; empty when the resource library lacks it.
CString LoadPromptString(UINT stringId);

// The word of a parameter type (1 to 19) in definition texts.
UINT ParameterTypeWordId(int parameterType);
