// How a local snapshot table that stands for a report saved without its
// data gets that report's query: the report document layer opens the
// report file and hands over a copy of its query. The document layer
// installs its opener at start-up; until then opening a report source is
// not built.
#pragma once

#include "CString.h"

class AtQuery;

class IReportSourceOpener {
public:
    virtual ~IReportSourceOpener() = default;
    // A deep copy of the query of the report file at the path (the caller
    // owns it), or null when the report cannot be opened.
    virtual AtQuery* OpenReportQuery(const CString& path) = 0;
};

// The installed opener; raises the not-built error when none is installed.
IReportSourceOpener& GetReportSourceOpener();
// Installs an opener (not owned; null uninstalls it); answers the one
// before.
IReportSourceOpener* SetReportSourceOpener(IReportSourceOpener* pOpener);
