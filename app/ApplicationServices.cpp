#include "ApplicationServices.h"

#include "ProductServices.h"
#include "ReportSourceOpener.h"

void InstallApplicationServices() {
    // The services read the preferences; installing them twice changes
    // nothing, so a program that installed them already loses nothing.
    InstallProductServices();
    // Reports open as the sources of pick lists, data sets and snapshot
    // tables through the report files (in place of the prompt layer's
    // services, which cannot open a report).
    InstallReportSourceServices();
}

void EndApplicationServices() { EndProductServices(); }
