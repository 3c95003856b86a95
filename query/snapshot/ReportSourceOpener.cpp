#include "query/snapshot/ReportSourceOpener.h"

#include "ZelService.h"

// Process-wide: the report documents that open a report's query live in the
// application above this layer; nothing installs an opener until they exist,
// so opening a report source raises the not-built error.
IReportSourceOpener& GetReportSourceOpener() { return ZelService<IReportSourceOpener>::Get(); }

IReportSourceOpener* SetReportSourceOpener(IReportSourceOpener* pOpener) {
    return ZelService<IReportSourceOpener>::Install(pOpener);
}
