/*
 * Hands out the one installed services object, kept by ZelService, and decides through it whether
 * a report file may feed values to another report.
 */
#include "PromptServices.h"

#include "NotBuilt.h"
#include "ZelService.h"

IPromptServices& GetPromptServices() { return ZelService<IPromptServices>::Get(); }

IPromptServices* SetPromptServices(IPromptServices* services) {
    return ZelService<IPromptServices>::Install(services);
}

// The header's kind decides the case. A snapshot is accepted without a look at its stamp, so
// IsCompatibleCatalogStamp is not called for it. For a report, the stamp that ReadReportHeader
// received by reference is passed on to that check, so the header has to be read first. A file of
// another kind is refused.
BOOL IsSourceReportOfOpenCatalog(const CString& path) {
    IPromptServices& services = GetPromptServices();
    CTime stamp;
    switch (services.ReadReportHeader(path, stamp)) {
    case PromptReportFileKind::Snapshot:
        return TRUE;
    case PromptReportFileKind::Report:
        return services.IsCompatibleCatalogStamp(stamp);
    default:
        return FALSE;
    }
}

std::unique_ptr<IPromptReport> IPromptServices::OpenReport(const CString& path) {
    (void)path;
    // Not built yet: report documents.
    ZEL_NOT_BUILT();
}

PromptReportFileKind IPromptServices::ReadReportHeader(const CString& path, CTime& catalogStamp) {
    (void)path;
    (void)catalogStamp;
    // Not built yet: report file headers.
    ZEL_NOT_BUILT();
}

BOOL IPromptServices::IsCompatibleCatalogStamp(const CTime& stamp) {
    (void)stamp;
    // Not built yet: catalog stamps of reports.
    ZEL_NOT_BUILT();
}

BOOL IPromptServices::FetchPickListRows(AtQuery& query, AtQCol& use, AtQCol* display, int maxRows,
                                        std::vector<PicklistPair>& rows) {
    (void)query;
    (void)use;
    (void)display;
    (void)maxRows;
    (void)rows;
    // Not built yet: running queries and reading their rows.
    ZEL_NOT_BUILT();
}
