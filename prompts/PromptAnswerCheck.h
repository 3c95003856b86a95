// The check of answers that reach a query's run without the run-time
// dialog: given in code, attached to the query (a command line, a
// drill-through), handed over by automation, typed into a statement's
// prompt references or picked several at once. Each answer must be what
// the dialog accepts for its prompt's data type, and a text shown as a
// column must fit the column; a refused answer stops the run before any
// SQL is built, with the prompt's error naming the prompt and the answer.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtPrompt;
class CObList;
class ObjectID;

// The form an answer of the data type is bound in: the run-time dialog's
// check (CheckPromptValue) and stored form, with blanks around a number,
// time or interval dropped, a date-time's date with two-digit month and
// day, and a number that is an SQL number (no infinity, no "nan"). FALSE
// when the dialog would refuse the text. Data types other than 2 to 7 are
// not typed in: their texts pass unchanged.
BOOL NormalizePromptAnswer(CString& text, int dataType);

// Why the run-time dialog refuses the text as the prompt's answer, as the
// user reads it (the prompt, the answer and the form it takes); empty when
// the text is an answer.
CString PromptAnswerRefusal(const AtPrompt& prompt, const CString& text);

// Checks every answer of the prompt (each selected value of a pick list
// that takes several) and puts it into its bound form. Parameter and
// data-set prompts (their values come from rows, not from a user), prompts
// never asked, null values and prompts without an answer pass. A character
// answer of a prompt shown as a column must fit a text column without a
// declared length. FALSE with the prompt's error (code
// PromptAnswerRefused, severity 1, for queryId) in errors otherwise.
BOOL CheckPromptAnswers(AtPrompt& prompt, BOOL bShownAsColumn, const ObjectID& queryId, CObList& errors);
