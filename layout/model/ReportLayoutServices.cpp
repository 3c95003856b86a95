#include "layout/model/ReportLayoutServices.h"

#include "NotBuilt.h"

ZVStyle* ReportLayoutServices::FindStyle(const CString&) { ZEL_NOT_BUILT(); }
void ReportLayoutServices::ClearConditionStyles() { ZEL_NOT_BUILT(); }
void ReportLayoutServices::AddConditionStyle(const ZVStyle&) { ZEL_NOT_BUILT(); }
const AtBorder& ReportLayoutServices::GetDefaultObjectBorder() { ZEL_NOT_BUILT(); }
const AtPattrn& ReportLayoutServices::GetDefaultObjectPattern() { ZEL_NOT_BUILT(); }
const AtBorder& ReportLayoutServices::GetDefaultRectangleBorder() { ZEL_NOT_BUILT(); }
const AtPattrn& ReportLayoutServices::GetDefaultRectanglePattern() { ZEL_NOT_BUILT(); }
const AtBorder& ReportLayoutServices::GetDefaultFormBorder() { ZEL_NOT_BUILT(); }
const AtPattrn& ReportLayoutServices::GetDefaultFormPattern() { ZEL_NOT_BUILT(); }
const AtBorder& ReportLayoutServices::GetDefaultListBorder() { ZEL_NOT_BUILT(); }
const AtPattrn& ReportLayoutServices::GetDefaultListPattern() { ZEL_NOT_BUILT(); }

namespace {

ReportLayoutServices* g_pInstalled = nullptr;

}  // namespace

ReportLayoutServices* GetReportLayoutServices() {
    static ReportLayoutServices headless;
    return g_pInstalled != nullptr ? g_pInstalled : &headless;
}

ReportLayoutServices* SetReportLayoutServices(ReportLayoutServices* pServices) {
    ReportLayoutServices* pPrevious = g_pInstalled;
    g_pInstalled = pServices;
    return pPrevious;
}
