// Whether the rows of a report's run are all its rows: a fetch that failed
// part-way (the database refused it, or the connection was lost) ends the
// rows early, and output made from them would look complete. Publishers and
// exports ask after their run and fail it with the reason.
#pragma once

#include "CString.h"

class IQueryMediatorHost;

// True when a query of the report (the object and those below it) failed to
// fetch its rows; the text of the reason then.
bool ReportFetchFailed(IQueryMediatorHost* pReport, CString& rReason);
