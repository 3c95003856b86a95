/*
 * Lays out the revenue query as a grouped list report and takes the finished report through a
 * save, close and reopen. BuildSampleReport starts from a new report, fills the query that report
 * already owns, then builds the header, list and footer around the query's columns. The list's
 * cells are made before the total bands, because the totals are aligned to them.
 * SaveAndReopenSampleReport hands the built report to a document, saves it and refills the same
 * SampleReport from the file. The plain pointers in SampleReport own nothing: they point into the
 * built report first and into the reopened document afterwards.
 */
#include "SampleReport.h"

#include "SampleQuery.h"

#include "AtPromptHolder.h"
#include "AtQCol.h"
#include "QueryPromptCollection.h"
#include "GdiDefs.h"
#include "ZelStrings.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "app/ReportDocumentUi.h"
#include "app/ReportOpen.h"
#include "ZelTextIds.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/props/AtAlign.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <filesystem>
#include <string>

namespace {

// Sizes in tenths of a millimetre: US Letter with the new report's margins.
constexpr SIZE kPaper{2159, 2794};
// The header and footer take 16 mm and 11 mm; the body gets whatever height is left, so changing
// either one resizes the list.
constexpr int kHeaderHeight = 160;
constexpr int kFooterHeight = 110;
constexpr int kLineHeight = 50;
// In points, unlike the sizes around it.
constexpr int kTitlePointSize = 12;
// The columns: region, product line, revenue, orders.
constexpr int kColumnWidths[] = {380, 480, 380, 230};
// Amounts and counts end a blank's width short of the column's line.
const std::string kRevenueCellFormat = std::string(SAMPLE_REVENUE_FORMAT) + "_0";
constexpr const char* kCountCellFormat = "0_0";

// Looks through the report columns for an exact name and returns the first match, or null. The
// column stays the query's own.
AtQCol* FindColumn(AtQuery& query, const char* lpszName) {
    CObList columns;
    query.GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pColumn->GetName() == lpszName) return pColumn;
    }
    return nullptr;
}

// Makes a text that shows the column's value. With a format, the format is set on each value
// segment and the text is aligned right; without one, the text keeps its default format and
// alignment. The caller receives a plain new object and has to pass it on to a list or band.
AtTextFr* ValueText(AtQCol* pColumn, int nWidth, const char* lpszFormat = nullptr) {
    auto* pText = new AtTextFr(SIZE{nWidth, kLineHeight}, ReportQColMediator(pColumn), FALSE);
    if (lpszFormat != nullptr) {
        const CObList& segments = pText->GetSegments();
        for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;)
            if (auto* pValue = dynamic_cast<AtTextVal*>(segments.GetNext(pos))) pValue->SetText(lpszFormat);
        // Amounts line up on the right.
        pText->SetAlignment(DT_RIGHT);
    }
    return pText;
}

AtTextFr* LiteralText(const char* lpszText, int nWidth) {
    return new AtTextFr(SIZE{nWidth, kLineHeight}, CString(lpszText));
}

// A footer's object placed under a list column (its start, or its end for
// amounts), wherever the grid's lines and a widened column put the cells.
AtTextFr* UnderColumn(AtTextFr* pText, AtRepObj* pColumnBody, int nHorizontal) {
    // The alignment refers to the cell object itself and not to a fixed position, so the cell has
    // to be in place in the list for as long as the footer text uses it. Both offsets are 0: the
    // edges meet exactly.
    AtAlign align;
    align.Set(nHorizontal, ALIGN_REF_OBJECT, pColumnBody, 0, 0);
    pText->SetAlign(align);
    return pText;
}

}  // namespace

// out is assigned at the very end, so a FALSE return leaves the caller's SampleReport as it was.
// The order of steps is fixed by what they need: the query before its columns and prompts, and the
// list's cells before the footers.
bool BuildSampleReport(CatFile& catalog, SampleReport& out, std::string& why) {
    auto pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
    pReport->SetPageSize(kPaper);
    // Borrowed from the report, which already has a query of its own; the cast fails when that
    // query is of another kind.
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr) {
        why = "the new report has no list query";
        return false;
    }
    if (!BuildRevenueQuery(catalog, *pQuery, why)) return false;
    AtQCol* pRegion = FindColumn(*pQuery, "Region Name");
    AtQCol* pLine = FindColumn(*pQuery, "Line Name");
    AtQCol* pRevenue = FindColumn(*pQuery, "Revenue");
    AtQCol* pOrders = FindColumn(*pQuery, "Orders");
    AtQCol* pRegionRevenue = FindColumn(*pQuery, "Region Revenue");
    // Tested before the totals are added, because AddRevenueTotals works from the region column.
    if (pRegion == nullptr || pLine == nullptr || pRevenue == nullptr || pOrders == nullptr ||
        pRegionRevenue == nullptr) {
        why = "the revenue query lacks one of its columns";
        return false;
    }
    // The footers' totals: the region's orders, the report's revenue and orders.
    if (!AddRevenueTotals(catalog, *pQuery, pRegion, why)) return false;
    AtQCol* pRegionOrders = FindColumn(*pQuery, "Region Orders");
    AtQCol* pTotalRevenue = FindColumn(*pQuery, "Total Revenue");
    AtQCol* pTotalOrders = FindColumn(*pQuery, "Total Orders");

    const int nWidth = pReport->GetSize().cx;
    // The three frames together fill the report's height: a height of 2500 leaves 2500 - 160 - 110
    // = 2230 for the body.
    const int nBodyHeight = pReport->GetSize().cy - kHeaderHeight - kFooterHeight;

    // The page header: the title.
    AtFormFr& header = *pReport->GetHeaderFrame();
    header.SetSize(SIZE{nWidth, kHeaderHeight});
    auto* pTitle = new AtTextFr(SIZE{nWidth, 70}, CString());
    // The file name without folder or extension: "data/shop.cat" gives "shop".
    const std::string catalogName = std::filesystem::path(catalog.GetPathName().GetString()).stem().string();
    pTitle->AddSegment(new AtTextTxt(CString(("Revenue by region and product line, catalog " + catalogName +
                                              ", order year ")
                                                 .c_str())));
    AtPromptHolder::List prompts;
    CollectQueryPrompts(*pQuery, prompts);
    if (prompts.IsEmpty()) {
        why = "the revenue query has no prompt";
        return false;
    }
    // The year is not known yet, as the prompt is answered after the build. The segment is tied to
    // the prompt instead of holding a text, so the title shows the year that is answered later.
    pTitle->AddSegment(new AtTextPrompt(*prompts.GetHead()));
    // The title stands out from the rows: the report's face, bold and larger.
    LOGFONT titleFace{};
    int nPointSize = 0;
    COLORREF colour = 0;
    // The current face is read first and written back with a new size and bold, so the typeface
    // and colour stay those of the report.
    pTitle->GetFont().GetLogFont(nullptr, &titleFace, &nPointSize, &colour);
    AtFont titleFont;
    titleFont.SetFromLogFont(nullptr, titleFace, kTitlePointSize, colour);
    titleFont.SetBold();
    pTitle->SetFont(titleFont);
    header.AddChild(pTitle, SIZE{0, 40});

    // The body: the list.
    AtFormFr& body = *pReport->GetBodyFrame();
    body.SetSize(SIZE{nWidth, nBodyHeight});
    // Held by a unique_ptr until the body takes it, so the returns below free the list.
    auto pList = std::make_unique<AtListFr>(SIZE{nWidth, nBodyHeight});
    // The list reads the report's query (it has none of its own).
    CObList columns;
    // These three cells are kept by name because the total bands are aligned to them further down.
    // The region's cell is not needed for that.
    AtTextFr* pLineCell = ValueText(pLine, kColumnWidths[1]);
    AtTextFr* pRevenueCell = ValueText(pRevenue, kColumnWidths[2], kRevenueCellFormat.c_str());
    AtTextFr* pOrdersCell = ValueText(pOrders, kColumnWidths[3], kCountCellFormat);
    columns.AddTail(ValueText(pRegion, kColumnWidths[0]));
    columns.AddTail(pLineCell);
    columns.AddTail(pRevenueCell);
    columns.AddTail(pOrdersCell);
    // The list takes the columns in the order they were added: region, product line, revenue,
    // orders.
    if (!pList->InsertObjects(columns, TRUE)) {
        why = "the list did not take its columns";
        return false;
    }
    // The region is named once, in its group's header band (its column
    // stays blank in the rows); its footer closes it.
    auto* pRegionColumn = static_cast<AtDetail*>(pList->GetColumns().GetHead());
    if (!pList->ShowGroupValueInHeader(*pRegionColumn, TRUE)) {
        why = "the list did not take the region's header band";
        return false;
    }
    // The header band is found by the region's group level, with TRUE for header and FALSE for
    // footer. Its texts are made bold; when no band is found, this styling is skipped and the
    // build goes on.
    if (AtFormFr* pGroupHeader = pList->FindGroupFrameAt(pRegion->GetLevel(), TRUE)) {
        CObList headerChildren;
        pGroupHeader->GetChildren(headerChildren);
        for (POSITION pos = headerChildren.GetHeadPosition(); pos != nullptr;)
            if (auto* pName = dynamic_cast<AtTextFr*>(static_cast<CObject*>(headerChildren.GetNext(pos)))) {
                AtFont nameFont = pName->GetFont();
                nameFont.SetBold();
                pName->SetFont(nameFont);
            }
    }
    pList->AddGroupFrame(ReportQColMediator(pRegion), FALSE);
    AtFormFr* pGroupFooter = pList->FindGroupFrameAt(pRegion->GetLevel(), FALSE);
    // The report footer is created only once the group footer has been found, since the test stops
    // at the first failure.
    if (pGroupFooter == nullptr || !pList->CreateFooterBand()) {
        why = "the list did not take its group and footer bands";
        return false;
    }
    // Fills one total band, used for both the region and the whole report so that they look alike.
    // Each text is 50 high and starts 10 below the top of an 80 high band, which leaves 20 beneath
    // it. The horizontal place comes from the alignment to the list's cells.
    auto addTotals = [&](AtFormFr& band, const char* lpszLabel, AtQCol* pRevenueTotal, AtQCol* pOrdersTotal) {
        band.SetHeight(kLineHeight + 30);
        band.AddChild(UnderColumn(LiteralText(lpszLabel, kColumnWidths[1]), pLineCell, ALIGN_HORZ_LEFT), SIZE{0, 10});
        band.AddChild(UnderColumn(ValueText(pRevenueTotal, kColumnWidths[2], kRevenueCellFormat.c_str()), pRevenueCell,
                                  ALIGN_HORZ_RIGHT),
                      SIZE{0, 10});
        band.AddChild(UnderColumn(ValueText(pOrdersTotal, kColumnWidths[3], kCountCellFormat), pOrdersCell, ALIGN_HORZ_RIGHT),
                      SIZE{0, 10});
    };
    // The order totals are columns of the query and not sums of the rows shown. An order with two
    // product lines in one region counts once in each of two rows, which would add up to 2, while
    // the region's distinct count is 1.
    addTotals(*pGroupFooter, "Region total", pRegionRevenue, pRegionOrders);
    addTotals(*pList->GetFooterObject(), "Grand total", pTotalRevenue, pTotalOrders);
    // Taken before release() empties the unique_ptr; from then on the body holds the list and this
    // pointer just refers to it.
    AtListFr* pListFrame = pList.get();
    body.AddChild(pList.release(), SIZE{0, 0});

    // The page footer: "Page n of m" and the date.
    AtFormFr& pageFooter = *pReport->GetFooterFrame();
    pageFooter.SetSize(SIZE{nWidth, kFooterHeight});
    auto* pPage = new AtTextFr(SIZE{600, kLineHeight}, CString());
    // The system segments come first and the literal and page count are appended, which gives a
    // text such as "Page 2 of 5".
    pPage->BuildSystemSegments(IDS_SYS_PAGE_NUMBER);
    pPage->AddSegment(new AtTextTxt(" of "));
    pPage->AddSegment(new AtTextSys(IDS_SYS_PAGE_COUNT));
    pageFooter.AddChild(pPage, SIZE{0, 30});
    auto* pDate = new AtTextFr(SIZE{500, kLineHeight}, CString());
    pDate->BuildSystemSegments(IDS_SYS_CURRENT_DATE);
    // Four-digit years, whatever short date the international settings name.
    const CObList& dateSegments = pDate->GetSegments();
    // The segments exist only after BuildSystemSegments, so the date format has to be set after
    // that call.
    for (POSITION pos = dateSegments.GetHeadPosition(); pos != nullptr;)
        if (auto* pToday = dynamic_cast<AtTextSys*>(dateSegments.GetNext(pos))) pToday->SetText("mm/dd/yyyy");
    pDate->SetAlignment(DT_RIGHT);
    // The text is 500 wide and starts 500 before the right edge, so its right-aligned date ends
    // exactly at the report's width.
    pageFooter.AddChild(pDate, SIZE{nWidth - 500, 30});

    // Clears whatever the caller's object held before, so no pointer to an earlier report remains.
    out = SampleReport();
    out.pQuery = pQuery;
    out.pList = pListFrame;
    // Read before the move below, which leaves pReport empty.
    out.pReport = pReport.get();
    out.pBuilt = std::move(pReport);
    return true;
}

// These are defined here because the header only declares CZelDoc, and destroying a unique_ptr to
// it needs the full type. A move takes over the two owners but merely copies the three plain
// pointers, so the moved-from object should not be used through them.
SampleReport::SampleReport() = default;
SampleReport::SampleReport(SampleReport&&) noexcept = default;
SampleReport& SampleReport::operator=(SampleReport&&) noexcept = default;
SampleReport::~SampleReport() = default;

std::string SampleReportFileName() { return std::string("sample-report.") + ZelGetString(IDS_REPORT_EXTENSION); }

// Needs a report that still holds pBuilt. From the moment the document takes it, the built report
// is gone whatever happens next, so after FALSE the caller cannot go on with the report passed in.
bool SaveAndReopenSampleReport(CatalogSession& session, const std::string& path, SampleReport& report,
                               std::string& why) {
    // What the document asks: Save As, answered with the path, and whether
    // the rows go with the report (they do not: it is reopened against its
    // catalog); a message answers Cancel and is told as the reason.
    RecordingReportDocumentUi ui;
    ui.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_REPORT, FALSE, CString()});
    ui.saveWithDataAnswers.push_back(IDNO);
    CZelDoc::OpenContext context;
    context.pSession = &session;
    context.pUi = &ui;
    // Adds the messages the document showed to the reason, each after "; ", so a failure also
    // tells what a user would have read on screen.
    auto told = [&ui](const std::string& what) {
        std::string text = what;
        for (const std::string& message : ui.texts) text += "; " + message;
        return text;
    };
    {
        // The inner block ends the document's life before the file is opened again, so the
        // reopened report comes from the file and not from objects in memory.
        CZelDoc document;
        if (!document.OnNewDocument(context)) {
            why = told("the new report document could not be made");
            return false;
        }
        // Ownership passes to the document here. The reset after it also clears pReport, pQuery
        // and pList, which would otherwise point into a report that goes with the document.
        document.SetReport(report.pBuilt.release());
        // Closed: nothing of the built report is left.
        report = SampleReport();
        // The outcome is kept so that the document is closed whether or not the save worked.
        const BOOL bSaved = document.OnFileSave(context);
        document.OnCloseDocument();
        if (!bSaved) {
            why = told("the report document did not save " + path);
            return false;
        }
    }

    // The document and its catalog are tested separately, as a report file can be opened while its
    // catalog is not. The document is already stored in report by then, so it stays there on a
    // FALSE return.
    BOOL bCatalogOpened = FALSE;
    report.pDocument = OpenReportFile(path.c_str(), session, TRUE, &bCatalogOpened);
    if (report.pDocument == nullptr) {
        why = "the report file " + path + " could not be opened";
        return false;
    }
    if (!bCatalogOpened) {
        why = "the catalog of the report file " + path + " did not open";
        return false;
    }
    // This pointer, the query and the list belong to pDocument and are valid for as long as report
    // holds it.
    report.pReport = dynamic_cast<AtRepFr*>(report.pDocument->GetReport());
    if (report.pReport == nullptr) {
        why = "the file holds no report frame";
        return false;
    }
    report.pQuery = dynamic_cast<AtPowerQuery*>(report.pDocument->GetQuery());
    CObList children;
    report.pReport->GetBodyFrame()->GetChildren(children);
    // Stops at the first list among the body's direct children, which is where BuildSampleReport
    // puts its single list. pList starts as null because of the reset above.
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr && report.pList == nullptr;)
        report.pList = dynamic_cast<AtListFr*>(static_cast<CObject*>(children.GetNext(pos)));
    if (report.pQuery == nullptr || report.pList == nullptr) {
        why = "the reopened report lacks its query or its list";
        return false;
    }
    return true;
}
