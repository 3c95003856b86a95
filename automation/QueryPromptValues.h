// Answering a query's prompt by its name, as a report script and the answers
// of a batch run do: a pick list that takes several values takes the pieces
// of the text between commas as its selected values, any other prompt the
// text as its value.
#pragma once

#include <map>

#include "CString.h"
#include "wintypes.h"

class AtQuery;

// FALSE when the query has no prompt of exactly that name (its prompts are
// collected first when its list holds none of that name).
BOOL SetQueryPromptValue(AtQuery& query, const CString& name, const CString& text);

// Each answer whose prompt the query has; answers of other names are left.
void ApplyNamedPromptAnswers(AtQuery& query, const std::map<CString, CString>& answers);
