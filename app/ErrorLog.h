// The error log "zelvrant.log" in the catalog folder, where the error
// details dialog and the SQL layer append what failed. A record is the
// separator line between two blank lines, then the text as given (no line
// end of its own); the first record of a new log has no separator. A log
// that cannot be created or is in use by another program gets nothing, and
// nothing is shown.
#pragma once

#include <string>

// The log's path (catalog folder and file name).
std::string ErrorLogPath();
// Appends to the log at the path; false when nothing was written.
bool AppendToErrorLogAt(const std::string& path, const std::string& text);
bool AppendToErrorLog(const std::string& text);
