// Import Web Query. The web-query library does the whole import through its
// entry "ImportXotQuery", which takes no arguments; the program only loads
// it by file name (from the program's own folders, as every plug-in),
// calls the entry and frees the library again. A library that is not there
// is written to the support log (no message: the command offers nothing
// else to say), and so is a failure on the way.
#pragma once

// The library named by IDS_WEB_QUERY_LIBRARY.
bool RunWebQueryImport();
// The library of that file name. True when its entry ran to its end.
bool RunWebQueryImport(const char* lpszLibraryFile);
