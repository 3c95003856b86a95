/*
 * Carries a report's HTML options to the dialog and back, checks the path chosen for the pages and
 * runs the publisher. The dialog edits a copy, HtmlOptionsDialogData, which reaches the report's
 * options only when it is accepted. Columns are matched by position on both ways, so the column
 * list must not change between the two conversions.
 */
#include "HtmlPublishCommand.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "ReportDocument.h"
#include "layout/model/AtRepFr.h"
#include "output/html/HtmlOptions.h"
#include "output/html/HtmlPublisher.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"

namespace fs = std::filesystem;

namespace {

constexpr long kLastPage = 65535;

}  // namespace

void HtmlOptionsDialogData::SetPageRangeMode(int nMode) {
    // A value other than 1 counts as all pages. Going back to all pages drops the range typed
    // before, because the stored range alone tells the dialog its mode the next time.
    nPageRangeMode = nMode == 1 ? 1 : 0;
    if (nPageRangeMode == 0) {
        fromPage = 1;
        toPage = kLastPage;
    }
}

bool HtmlOptionsDialogData::ArePagesValid() const {
    return fromPage >= 1 && fromPage <= kLastPage && toPage >= 1 && toPage <= kLastPage;
}

HtmlOptionsDialogData HtmlOptionsToDialog(const HTMLOptions& options, const AtQuery& query) {
    HtmlOptionsDialogData data;
    data.bToc = options.bToc != FALSE;
    data.nPlacement = options.bTocLinked ? 1 : 0;
    data.bTocByPageNumber = options.bTocByPageNumber != FALSE;
    data.bSuppressDuplicates = options.bSuppressDuplicates != FALSE;
    data.fromPage = options.fromPage;
    data.toPage = options.toPage;
    // Derived from the range, not from bPageRangeChosen: 1 to 65535 gives mode 0, 2 to 65535 gives
    // mode 1. A chosen range left at 1 to 65535 therefore comes back as all pages.
    data.nPageRangeMode = options.fromPage != 1 || options.toPage != kLastPage ? 1 : 0;
    for (int i = 0; i < options.GetColumnCount(); ++i) {
        const GroupedColumnsListEntry* pEntry = options.GetColumn(i);
        const AtQCol* pColumn = query.FindColumnById(pEntry->GetColumnId());
        // A column the query does not find still gets an entry, with an empty name. Skipping it
        // would shift the later entries and give their choices to the wrong columns.
        data.columns.push_back({pColumn != nullptr ? std::string(pColumn->GetName().GetString()) : std::string(),
                                pEntry->IsSelected() != FALSE});
    }
    return data;
}

void HtmlOptionsFromDialog(const HtmlOptionsDialogData& data, HTMLOptions& options) {
    options.fromPage = data.fromPage;
    options.toPage = data.toPage;
    options.bToc = data.bToc ? TRUE : FALSE;
    options.bTocLinked = data.nPlacement == 1 ? TRUE : FALSE;
    options.bTocByPageNumber = data.bTocByPageNumber ? TRUE : FALSE;
    options.bPageRangeChosen = data.nPageRangeMode == 1 ? TRUE : FALSE;
    options.bSuppressDuplicates = data.bSuppressDuplicates ? TRUE : FALSE;
    for (int i = 0; i < options.GetColumnCount() && i < static_cast<int>(data.columns.size()); ++i)
        options.GetColumn(i)->SetSelected(data.columns[static_cast<std::size_t>(i)].bSelected ? TRUE : FALSE);
}

bool EditDocumentHtmlOptions(CZelDoc& doc, const std::function<bool(HtmlOptionsDialogData&)>& ask) {
    AtQuery* pQuery = doc.GetQuery();
    HTMLOptions* pOptions = doc.GetHTMLOptions();
    if (pQuery == nullptr || pOptions == nullptr) return false;
    // Must run before the copy is made, so that the dialog lists the query's present columns and
    // the answer's positions fit the options.
    pOptions->SyncColumns(*pQuery);
    HtmlOptionsDialogData data = HtmlOptionsToDialog(*pOptions, *pQuery);
    if (!ask(data)) return false;
    HtmlOptionsFromDialog(data, *pOptions);
    doc.SetModifiedFlag(TRUE);
    return true;
}

std::string HtmlMainFileOf(const std::string& path) {
    const fs::path chosen(path);
    // Only the last extension is replaced: "/out/sales.v2.html" gives "/out/sales.v2.htm".
    return (chosen.parent_path() / chosen.stem()).string() + ".htm";
}

HtmlNameCheck CheckHtmlPublishPath(const std::string& path) {
    const fs::path chosen(path);
    const std::string fileName = chosen.filename().string();
    if (!ValidateHtmlFileName(fileName) || !ValidateOutputPath(chosen.parent_path(), chosen.stem().string()))
        return HtmlNameCheck::BadName;
    // With an error code exists does not throw; a path that cannot be examined counts as not there
    // and gives Usable.
    std::error_code ignored;
    return fs::exists(HtmlMainFileOf(path), ignored) ? HtmlNameCheck::MainExists : HtmlNameCheck::Usable;
}

std::string ProposedHtmlName(const CZelDoc& doc) { return ProposeHtmlFileName(doc.GetTitle().GetString()); }

HtmlReportInfo HtmlReportInfoOf(const CZelDoc& doc) {
    const std::string docPath = doc.GetPathName().GetString();
    if (docPath.empty()) return HtmlReportInfo{std::string(), doc.GetCatalogFileTitle().GetString(), fs::path()};
    const fs::path report(docPath);
    return HtmlReportInfo{report.stem().string(), doc.GetCatalogFileTitle().GetString(), report.parent_path()};
}

void PublishDocumentAsHtml(CZelDoc& doc, const std::string& path, std::vector<std::string>& rWarnings,
                           std::function<WORD(CDC& dc)> countPages) {
    auto* pReport = dynamic_cast<AtRepFr*>(doc.GetReport());
    // The cast gives null both for no report and for one of another kind; either stops here,
    // before the document's paper is touched.
    if (pReport == nullptr) throw HtmlException(HTML_ERROR_NO_PRINTER, "the document holds no report to publish");
    const fs::path chosen(path);
    HtmlPublisher publisher(*pReport, doc.GetPublishTitle().GetString(), HtmlReportInfoOf(doc));
    // The page range, the table of contents and its columns the report
    // keeps for this command.
    AtQuery* pQuery = doc.GetQuery();
    if (HTMLOptions* pOptions = pQuery != nullptr ? doc.GetHTMLOptions() : nullptr) publisher.Reset(*pOptions, *pQuery);
    publisher.SetPageCounter(std::move(countPages));
    doc.AdoptDefaultPaper();
    publisher.Publish(chosen.parent_path(), chosen.stem().string());
    // Reached only when Publish returns; if it throws, the caller's list stays as it was.
    rWarnings = publisher.GetWarnings();
}
