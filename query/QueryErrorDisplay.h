// Showing a query's collected errors once, at the end of preparation,
// execution or fetching: errors in a window over the query (the run
// stops), warnings in a box that lets the user go on.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtQuery;
class CObList;

// TRUE when the run goes on: the effective list is empty, holds only
// run-time and database errors, or holds warnings the user (or, without a
// user, the query's go-on-at-warnings flag) accepts. Errors never let the
// run go on; while the query's error window is open nothing new is shown
// and the answer is FALSE.
BOOL ShowErrors(AtQuery& query, HWND hParent = nullptr);

// The database errors that the SQL environment of the query's statement
// collected while nobody could be asked move into the query's error list
// (taking the query's id), so that the caller of a failed run finds the
// reason there; the environment keeps none of them.
void TakeStatementErrors(AtQuery& query);
// The text of the database error that failed the query's run (the last in
// its error list), or the general database error's text when it holds none
// (a dialog showed it).
CString QueryRunFailureText(const AtQuery& query);

// The text of the errors of the list in list order: a heading line for its
// severity, its message, an empty line.
CString FormatErrorListText(const CObList& errors, BOOL bWarningBox);
