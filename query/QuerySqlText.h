// Work on finished SQL texts of queries: finding parameter markers,
// showing or replacing them by their prompts, and folding the LIKE-pattern
// concatenations of typed-in SQL into single quoted literals.
#pragma once

#include <map>

#include "CString.h"
#include "CollArrays.h"
#include "wintypes.h"

struct SqlMarkerEntry;

// Scans from nStart for the next parameter marker: a quoted stretch ('..' or
// "..") is skipped; ":" followed by letters and digits is a named marker up
// to its last letter or digit (also when the name runs to the end of the
// text); "?" alone is one, and so are the database layer's numbered
// markers "?1" and "$1"; with printf markers also '%s' (quoted, reported
// with rbQuoted set), %d, %f, %s, %ld and %.*G. rnBegin and rnEnd are the
// first and last character of the marker. FALSE when the text ends first.
BOOL FindParameterMarker(const CString& text, int nStart, int& rnBegin, int& rnEnd, BOOL bPrintfMarkers,
                         BOOL& rbQuoted);

// Replaces the markers of the text, in order, by the parameters named in
// names (from the prepared statement): with bShowNames by "?name?" (LIKE
// kinds "'%' + ?name? + '%'" and "?name? + '%'"), else by the literal of
// the prompt's current value (the LIKE wildcards put around the value). The
// markers (a generation run's, or those a prepared query keeps) give each
// name's prompt and LIKE kind. printf markers are
// on for the database codes MS, SY, MD, NG and OM; a quoted printf marker
// whose prompt is a number stays as it is.
void SubstituteParameterNames(CString& text, const CStringArray& names,
                              const std::map<CString, SqlMarkerEntry>& markers, const CString& databaseCode,
                              BOOL bShowNames);

// "'%' + '" becomes "'%" and "' + '%'" becomes "%'" where the neighbour is a
// quoted literal (blanks around the plus allowed); anything else stays.
void FoldLikeConcatenations(CString& text);

// The database code is one of the local-file kinds DB, PX and BT.
BOOL IsLocalFileDatabaseCode(const CString& code);
