// Collecting the prompts a query uses, before it asks for answers or
// generates SQL.
//
// A query's expressions refer to prompts of the report or to prompts stored
// in the catalog. The query keeps its own copy of each catalog prompt among
// its prompt holders, so that the answer belongs to the report and not to
// the catalog, and every prompt token is re-pointed to the query's copy.
// The collection also decides, for every pick list, whether it takes
// several values: only when every expression that uses it allows several
// values there (an IN list, for instance); a query with such a prompt
// cannot use parameter markers.
#pragma once

#include <vector>

#include "AtPromptHolder.h"
#include "CString.h"
#include "wintypes.h"

class AtQuery;
class CObList;

// Appends to prompts, in token order and each once, the prompts that the
// query's expressions use (prompts never asked and prompts that follow
// another are left out), and sets the query's prompt state. FALSE when the
// query has no prompt expressions, or when a catalog prompt reference
// cannot be resolved: the query's errors are then shown and *unresolved
// (when given) is set. TRUE when the list is not empty.
BOOL CollectQueryPrompts(AtQuery& query, AtPromptHolder::List& prompts, BOOL* unresolved = nullptr);

// The prompts of the prompt tokens of the expressions (AtExpr, following
// value references), in order and each once.
std::vector<AtPrompt*> PromptsOfExpressions(const CObList& expressions);

// Stamps the prompt of every prompt token of the expressions (AtExpr,
// following value references) with the name of the local table whose
// source report asks it.
void MarkPromptSources(const CObList& expressions, const CString& tableName);

// Filter expressions added to a list query's: each prompt of the added
// expressions follows the first prompt of the list's expressions with the
// same name (exactly) and data type, or none when there is no such prompt.
// Parameter prompts take no part.
void LinkAddedPrompts(const CObList& list, const CObList& added);
