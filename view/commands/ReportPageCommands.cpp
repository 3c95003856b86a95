/*
 * Turns a command number into a dialog of IViewQueryHost, a page in it and a usage feature, then
 * opens that dialog. The commands for the data frame's property sheet are rows of one table, which
 * recognising, enabling and running all search first; those for the report's own dialog are switch
 * cases. No state is kept between calls: the data frame is looked up afresh each time, so enabling
 * and running apply the same test to it.
 */
#include "view/commands/ReportPageCommands.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/ViewQueryHost.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"

namespace viewcmd {
namespace {

// One row ties a command to the sheet kind its data frame must match, the page to ask for and the
// feature to open a scope for. A row is enough for a command to be recognised, enabled and run.
struct SheetCommand {
    UINT nCommand;
    DataFrameSheet sheet;
    UINT nPage;
    int nFeature;
};

// The list sheet holds neither the headers-and-footers page nor the page
// breaks page: it opens at the page it showed last.
constexpr SheetCommand kSheetCommands[] = {
    {kListHeadersFooters, DataFrameSheet::List, 10123, viewfeature::kListHeadersFooters},
    {kListPageBreaks, DataFrameSheet::List, 10020, viewfeature::kListPageBreaks},
    {kFormProperties, DataFrameSheet::Form, 10123, viewfeature::kReportFormat},
    {kTextProperties, DataFrameSheet::Text, 10123, viewfeature::kReportFormat},
};

const SheetCommand* FindSheetCommand(UINT nCommand) {
    for (const SheetCommand& c : kSheetCommands)
        if (c.nCommand == nCommand) return &c;
    return nullptr;
}

// The report's data frame when it is of the sheet's kind: a sheet is never
// opened on a frame it was not made for.
AtFrame* DataFrameFor(const ViewCommandTarget& target, DataFrameSheet sheet) {
    AtFrame* pFrame = target.Report().GetDataFrame();
    if (pFrame == nullptr) return nullptr;
    // IsKindOf also accepts classes derived from the one named. A null result disables the
    // command.
    switch (sheet) {
        case DataFrameSheet::List:
            return pFrame->IsKindOf(RUNTIME_CLASS(AtListFr)) ? pFrame : nullptr;
        case DataFrameSheet::Form:
            return pFrame->IsKindOf(RUNTIME_CLASS(AtFormFr)) ? pFrame : nullptr;
        case DataFrameSheet::Text:
            return pFrame->IsKindOf(RUNTIME_CLASS(AtTextFr)) ? pFrame : nullptr;
    }
    return nullptr;
}

void OpenReportProperties(IViewQueryHost& host, UINT nPage) {
    ViewFeatureScope feature(host, viewfeature::kReportProperties);
    host.OpenReportProperties(nPage);
}

}  // namespace

bool IsReportPageCommand(UINT nCommand) {
    switch (nCommand) {
        case kReportType:
        case kPageSetup:
        case kFilePageSetup:
        case kReportMacro:
        case kReportImage:
        case kReportViewPage:
            return true;
        default:
            return FindSheetCommand(nCommand) != nullptr;
    }
}

bool IsReportPageCommandEnabled(UINT nCommand, const ViewCommandTarget& target) {
    const SheetCommand* pSheet = FindSheetCommand(nCommand);
    // A number that is not in the table gives true, even one of another family, so
    // IsReportPageCommand has to be asked first.
    return pSheet == nullptr || DataFrameFor(target, pSheet->sheet) != nullptr;
}

void RunReportPageCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host) {
    if (const SheetCommand* pSheet = FindSheetCommand(nCommand)) {
        AtFrame* pFrame = DataFrameFor(target, pSheet->sheet);
        // Leaves before the feature scope opens, so a run without a matching frame has no effect.
        if (pFrame == nullptr) return;
        ViewFeatureScope feature(host, pSheet->nFeature);
        host.OpenDataFrameSheet(*pFrame, pSheet->sheet, pSheet->nPage);
        return;
    }
    switch (nCommand) {
        case kReportType:
        case kReportMacro:
        case kReportImage: {
            ViewFeatureScope feature(host, viewfeature::kReportProperties);
            // For example kReportMacro (40607) gives page 10030. The last branch stands for
            // kReportImage, the one case label left.
            const UINT nPage = nCommand == kReportType    ? kReportPageType
                               : nCommand == kReportMacro ? kReportPageMacro
                                                          : kReportPageImage;
            OpenReportProperties(host, nPage);
            break;
        }
        case kPageSetup:
        case kFilePageSetup: {
            ViewFeatureScope feature(host, viewfeature::kReportPageSetup);
            OpenReportProperties(host, kReportPageSize);
            break;
        }
        case kReportViewPage: {
            ViewFeatureScope feature(host, viewfeature::kReportView);
            // Goes to the host directly, so the report properties scope is not opened as well.
            host.OpenReportProperties(kReportPageZoom);
            break;
        }
        default:
            break;
    }
}

}  // namespace viewcmd
