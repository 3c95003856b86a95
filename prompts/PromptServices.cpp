#include "PromptServices.h"

#include "PromptNotBuilt.h"

namespace {
IPromptServices* g_services = nullptr;
}

IPromptServices& GetPromptServices() {
    static IPromptServices headless;
    return g_services != nullptr ? *g_services : headless;
}

IPromptServices* SetPromptServices(IPromptServices* services) {
    IPromptServices* previous = g_services;
    g_services = services;
    return previous;
}

std::unique_ptr<IPromptReport> IPromptServices::OpenReport(const CString& path) {
    (void)path;
    PromptNotBuilt("report documents");
}

PromptReportFileKind IPromptServices::ReadReportHeader(const CString& path, CTime& catalogStamp) {
    (void)path;
    (void)catalogStamp;
    PromptNotBuilt("report file headers");
}

BOOL IPromptServices::IsCompatibleCatalogStamp(const CTime& stamp) {
    (void)stamp;
    PromptNotBuilt("catalog stamps of reports");
}
