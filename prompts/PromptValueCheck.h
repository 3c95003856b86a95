// The check that a typed or picked answer of the run-time prompt dialog is
// a value of its prompt's data type, and the form the answer is stored in.
// The definition dialog checks defaults of date, time, date-time and
// interval prompts the same way.
#pragma once

#include "CString.h"
#include "wintypes.h"

// A date: four digits, "-", a month 1 to 12, "-", a day 1 to 31 (one or two
// digits each; no day is compared with its month). On TRUE the text is
// rewritten with a two-digit month and day.
BOOL CheckPromptDate(CString& text);
// A date as above, one blank, then a time as CheckPromptValue takes it for
// data type 5. The text is not rewritten.
BOOL CheckPromptDateTime(const CString& text);
// TRUE when text is a value of the data type (prompt data-type numbers);
// the text is then in its stored form: a number with "." as its decimal
// separator, a date with two-digit month and day, anything else unchanged.
// Data types other than 2 to 7 are refused.
BOOL CheckPromptValue(CString& text, int dataType);

class AtPrompt;

// TRUE when the prompt's answer is bound as a whole-number column type
// (small, plain or big integer): a fraction would be rounded on the way to
// the database (an order year of 2021.5 would ask for 2022).
BOOL TakesWholeNumbers(const AtPrompt& prompt);
// TRUE when a number text in its stored form (CheckPromptValue) has a
// fraction or an exponent that is no whole number.
BOOL HasFraction(const CString& numberText);
// CheckPromptValue for the prompt: its data type, and no fraction for a
// prompt that takes whole numbers.
BOOL CheckPromptAnswerText(CString& text, const AtPrompt& prompt);
