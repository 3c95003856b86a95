// A query's asking step before it runs: the prompts it uses are collected
// and then asked in the run-time prompt dialog, or answered from the answer
// texts attached to the query (command line, drill-through, answers given
// in code). Without a user (the application not interactive) nothing is
// shown: attached answers are applied, and a query that would have to ask
// raises the prompt-answer error the caller reports.
#pragma once

#include "AtPromptHolder.h"
#include "wintypes.h"

class AtQuery;

// TRUE when the run goes on. bOnlyMissing asks only while a prompt has no
// value and the query has not run; bAsNested makes the query a nested one
// (its errors go to the outermost query); lpszReportName is the report the
// run belongs to, against which report pick lists are checked for sources
// that lead back to it. Raises PromptAnswerError (36243, 36244) when not
// interactive.
BOOL AskQueryPrompts(AtQuery& query, BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName);

// The answers attached to the query, one per prompt in the order of
// prompts, from the query's cursor on; the cursor ends after the last one
// used.
void ApplyQueryPromptAnswers(AtQuery& query, const AtPromptHolder::List& prompts);

// Every extra column whose expression holds prompt tokens takes the answers
// of those prompts.
void ApplyQueryPromptValues(AtQuery& query, const AtPromptHolder::List& prompts);

// A query that runs without being asked (a report saved without its data,
// read as a table): its prompts are collected, and a prompt without a value
// takes the value of the prompt it is linked to. FALSE when a prompt has
// neither.
BOOL AnswerQueryPromptsFromLinks(AtQuery& query);
