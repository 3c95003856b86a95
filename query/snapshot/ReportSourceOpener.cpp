#include "query/snapshot/ReportSourceOpener.h"

#include "NotBuilt.h"

namespace {

class NotBuiltReportSourceOpener : public IReportSourceOpener {
public:
    // Not built yet: opening a report document (the application's documents).
    AtQuery* OpenReportQuery(const CString&) override { ZEL_NOT_BUILT(); }
};

NotBuiltReportSourceOpener g_notBuilt;
IReportSourceOpener* g_pOpener = nullptr;

}  // namespace

IReportSourceOpener& GetReportSourceOpener() { return g_pOpener != nullptr ? *g_pOpener : g_notBuilt; }

IReportSourceOpener* SetReportSourceOpener(IReportSourceOpener* pOpener) {
    IReportSourceOpener* pPrevious = g_pOpener;
    g_pOpener = pOpener;
    return pPrevious;
}
