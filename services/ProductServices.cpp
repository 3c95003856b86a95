#include "ProductServices.h"

#include "catalog/services/CatalogServices.h"
#include "charts/GraphInstanceServices.h"
#include "layout/format/BuiltinFormats.h"
#include "layout/format/FormatValueText.h"
#include "layout/model/ReportLayoutServices.h"
#include "output/bitmaps/ImagingBinding.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/InstanceServices.h"
#include "prompts/PromptLayer.h"
#include "prompts/drill/DrillLayer.h"
#include "query/QueryServices.h"
#include "query/resource/DataServices.h"
#include "query/snapshot/SnapshotServices.h"
#include "BaseServices.h"
#include "ZelStrings.h"

namespace {

// CString::LoadString, the formatted messages by number and the exceptions'
// message texts read the resource library's texts through this loader.
BOOL LoadResourceText(UINT id, CString& text) {
    if (!ZelHasString(id)) return FALSE;
    text = ZelGetString(id);
    return TRUE;
}

}  // namespace

void InstallProductServices() {
    // From the bottom layer up: each layer's services may build on the ones
    // below it.
    AfxSetStringLoader(&LoadResourceText);
    // The object base's forms for a run without windows; the program's
    // application object and windows install their own over them.
    InstallBaseServices();
    InstallCatalogServices();
    InstallQueryServices();
    InstallDataServices();
    InstallSnapshotServices();
    InstallPromptLayer();
    InstallDrillLayer();
    // The report objects' side of the application: no active report, the
    // preferences' default borders and patterns.
    InstallReportLayoutServices();
    // The plain instances of rectangles, lines and spacers.
    InstallInstanceServices();
    // Text frames measure their fonts on the drawing layer's DCs.
    InstallTextFrameServices();
    // Graph frames format into the instance layer's chart instances.
    InstallGraphInstanceServices();
    // The built-in formats behind "General", "BRN_SQL" and "Currency", and
    // the month and weekday names that dates are shown with.
    InitBuiltinFormats();
    LoadDateNameLists();
}

void EndProductServices() {
    AfxSetStringLoader(nullptr);
    EndSnapshotServices();
    EndDataServices();
    FreeBuiltinFormats();
    FreeDateNameLists();
    // The imaging binding made by the first JPEG export, if any.
    CImageGearDll::DestroyInstance();
}
