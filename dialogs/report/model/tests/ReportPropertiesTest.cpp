// The report properties' working copy: what it reads from a report, the
// page rules, and what OK writes back, read again from the report's stored
// form.
#include "dialogs/report/model/ReportProperties.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"

#include "BuildNumbers.h"
#include "ClipboardFormats.h"
#include "MemoryClipboard.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A packed bitmap of n x n pixels of 24 bits, all of one grey.
std::vector<BYTE> GreyDib(int n, BYTE grey) {
    // Each row is padded to a multiple of four bytes: 2 pixels need 6 bytes and take 8, 4 need 12
    // and take 12, and 6 need 18 and take 20.
    const size_t nRow = (static_cast<size_t>(n) * 3 + 3) / 4 * 4;
    // The buffer is a 40-byte header followed directly by the pixels, as 24-bit bitmaps need no
    // colour table. It is filled with grey first, and then the header part is cleared.
    std::vector<BYTE> dib(40 + nRow * static_cast<size_t>(n), grey);
    std::fill(dib.begin(), dib.begin() + 40, 0);
    // Only the low byte of each little-endian field is written: header size, width, height, planes
    // and bits per pixel. This is enough while n fits in one byte.
    dib[0] = 40, dib[4] = static_cast<BYTE>(n), dib[8] = static_cast<BYTE>(n), dib[12] = 1, dib[14] = 24;
    return dib;
}

// Records what the properties ask of the document and the view.
class RecordingHost : public IReportPropertiesHost {
public:
    BOOL IsScreenReport() const override { return screen; }
    void SetScreenReport(BOOL b) override {
        screen = b;
        calls.push_back("screen");
    }
    CString GetCatalogName() const override { return name; }
    CString GetCatalogPath() const override { return path; }
    // The name and path are taken over in either case, but the call is logged only when the
    // catalog is reported as changed. Tests can therefore tell a real change from a plain
    // write-back.
    void SetCatalog(const CString& n, const CString& p, BOOL bChanged) override {
        name = n;
        path = p;
        if (bChanged) calls.push_back("catalog changed");
    }
    // Logs the path and returns the scripted outcome without touching a file, so the tests can see
    // both whether a check happened and with which spelling.
    int CheckCatalog(const CString& p, CString& text) override {
        checked.push_back(std::string(p.GetString()));
        text = outcomeText;
        return outcome;
    }
    BOOL IsSnapshot() const override { return FALSE; }
    BOOL GetPrinterPaper(SIZE& paper) const override {
        paper = printerPaper;
        return hasPrinter;
    }
    // Raises each margin to at least minMargin and never lowers one. It does not look at
    // hasPrinter, so deciding whether to clamp at all is left to the caller.
    void ClampMarginsToPrinter(RECT& margins) override {
        margins.left = std::max<LONG>(margins.left, minMargin);
        margins.top = std::max<LONG>(margins.top, minMargin);
        margins.right = std::max<LONG>(margins.right, minMargin);
        margins.bottom = std::max<LONG>(margins.bottom, minMargin);
    }
    BOOL UsesMetricUnits() const override { return metric; }
    BOOL IsLayoutEditAllowed() const override { return TRUE; }
    void PushUndo(UINT id) override { calls.push_back("undo " + std::to_string(id)); }
    void SetupPageSize() override { calls.push_back("setup"); }
    void RefreshLayout() override { calls.push_back("refresh"); }
    void ScrollToTopLeft() override { calls.push_back("scroll"); }
    void UpdateAllViews(int nHint) override { calls.push_back("update " + std::to_string(nHint)); }
    // The stored preview is handed over even when it is empty, and the result says whether it
    // holds a picture.
    BOOL ReadStoredPreview(ReportPreview& preview) override {
        preview = storedPreview;
        return storedPreview.HasPicture();
    }
    BOOL DrawPreview(std::vector<BYTE>& bitmap) override {
        ++draws;
        // An empty drawnPreview plays a report that cannot be drawn: the caller's bitmap is left
        // as it was.
        if (drawnPreview.empty()) return FALSE;
        bitmap = drawnPreview;
        return TRUE;
    }
    void StorePreview(const ReportPreview& preview) override { keptPreview = preview; }

    ReportPreview storedPreview;
    std::vector<BYTE> drawnPreview;
    ReportPreview keptPreview;
    int draws = 0;
    BOOL screen = FALSE;
    BOOL metric = TRUE;
    BOOL hasPrinter = TRUE;
    // In tenths of a millimetre, like the report's own sizes: 210 x 297 mm, an A4 sheet.
    SIZE printerPaper{2100, 2970};
    LONG minMargin = 0;
    CString name = "Sales";
    CString path = "/data/sales.cat";
    int outcome = 1;
    CString outcomeText;
    std::vector<std::string> checked;
    std::vector<std::string> calls;
};

class ReportPropertiesTest : public ::testing::Test {
protected:
    ReportPropertiesTest() : report(AtRepFr::NewReport{}) {
        report.SetPageSize(SIZE{2163, 2794});
        // A RECT lists left, top, right, bottom. The four values differ, so a margin that ends up
        // on the wrong side shows in the checks.
        report.SetMargins(RECT{100, 200, 300, 400});
        report.SetZoom(ZOOM_PERCENT, 100);
    }

    // The report's stored form read back.
    std::unique_ptr<AtRepFr> StoredAndRead() {
        const zeltest::Bytes bytes = zeltest::StoreObject(&report);
        zeltest::TestReport loading(ZEL_CURRENT_BUILD);
        // The scope names the report being read and has to stay alive while LoadObject runs. The
        // returned report is a separate object, so pointers into the fixture's report do not
        // compare equal to its frames.
        zeltest::ReportBeingRead scope(&loading);
        return std::unique_ptr<AtRepFr>(zeltest::LoadObject<AtRepFr>(bytes));
    }

    AtRepFr report;
    RecordingHost host;
    ZelRecordingPresenter boxes;
    // Declared after boxes because it takes its address. Members are destroyed in reverse order,
    // so the scope ends while boxes still exists.
    ZelScopedMessagePresenter presenterScope{&boxes};
};

}  // namespace

TEST_F(ReportPropertiesTest, TheWorkingCopyShowsTheReportInTheDisplayUnit) {
    ReportProperties metric(report, host);
    EXPECT_EQ(metric.width, 2163);
    EXPECT_EQ(metric.height, 2794);
    EXPECT_EQ(metric.marginLeft, 100);
    EXPECT_EQ(metric.marginBottom, 400);
    EXPECT_EQ(metric.ZoomChoice(), ZOOM_CHOICE_100);
    // Five rows, not three: row 0 is a blank one, so the page header is at 1, the body at 2 and
    // the page footer at 3.
    ASSERT_EQ(metric.bands.size(), 5u);
    EXPECT_EQ(metric.bands[1].kind, ReportBandRow::PAGE_HEADER);
    EXPECT_EQ(metric.bands[2].kind, ReportBandRow::BODY);

    host.metric = FALSE;
    ReportProperties inches(report, host);
    // Inches are counted in hundredths: 2163 / 2.54 = 851.6, shown as 852. The top margin is 200 /
    // 2.54 = 78.7, shown as 79.
    EXPECT_EQ(inches.width, 852);   // 2163 tenths of a millimetre, rounded
    EXPECT_EQ(inches.marginTop, 79);

    // No paper size: 8.5 x 14 inches.
    report.StorePageSize(SIZE{0, 0});
    host.metric = TRUE;
    ReportProperties legal(report, host);
    // 8.5 inches are 8.5 x 254 = 2159 tenths of a millimetre, and 14 inches are 3556.
    EXPECT_EQ(legal.width, 2159);
    EXPECT_EQ(legal.height, 3556);
}

TEST_F(ReportPropertiesTest, ConfirmingUnchangedInchesKeepsEverySize) {
    host.metric = FALSE;
    // Converting the shown inches back would shift the sizes: 2163 shows as 852, which gives 2164,
    // and a top margin of 200 shows as 79, which gives 201. Apply must therefore leave an
    // untouched measure at its stored value, and three rounds would expose any drift.
    for (int i = 0; i < 3; ++i) {
        ReportProperties properties(report, host);
        properties.Apply();
    }
    EXPECT_EQ(report.GetPageSize().cx, 2163);
    EXPECT_EQ(report.GetPageSize().cy, 2794);
    EXPECT_EQ(report.GetMargin(MARGIN_TOP), 200);
    EXPECT_EQ(report.GetMargin(MARGIN_RIGHT), 300);
    // Nothing changed: no page set-up, no layout refresh.
    for (const std::string& call : host.calls) EXPECT_TRUE(call.rfind("undo", 0) == 0) << call;
}

TEST_F(ReportPropertiesTest, MeasuresAreReadAndCorrectedAsTyped) {
    ReportProperties properties(report, host);
    struct Case {
        const char* text;
        BOOL metric;
        bool ok;
        WORD value;
    };
    // Results are hundredths of a centimetre or of an inch. "0.01" is raised to 3, while an empty
    // text stays 0. 200 inches would be 20000 and stop at 12900, which is 32766 tenths of a
    // millimetre; 400 cm would be 40000 and stop at 32767. Both limits keep the metric size within
    // a signed 16-bit number.
    const Case cases[] = {
        {"21.59", TRUE, true, 2159}, {"", TRUE, true, 0},        {"0.01", TRUE, true, 3},
        {"200", FALSE, true, 12900}, {"400", TRUE, true, 32767}, {"21,59", TRUE, false, 0},
        {"1.2.3", TRUE, false, 0},   {"-1", TRUE, false, 0},     {"8.5", FALSE, true, 850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ParseMeasure takes its unit, and with it the limits, from the working copy, so the unit
        // is set for each case.
        properties.metric = c.metric;
        // The 7 is a marker: a refused text must leave the output as it was, not set it to zero.
        WORD value = 7;
        EXPECT_EQ(properties.ParseMeasure(CString(c.text), '.', value) != FALSE, c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 7);
    }
    WORD value = 0;
    // The last case left the copy in inches, so this 2159 means 21.59 inches. The same text was
    // refused above, where the separator was a point.
    EXPECT_TRUE(properties.ParseMeasure(CString("21,59"), ',', value));
    EXPECT_EQ(value, 2159);
    EXPECT_EQ(std::string(ReportProperties::FormatMeasure(850, ',').GetString()), "8,50");
}

TEST_F(ReportPropertiesTest, LandscapeAndBackGivesTheMarginsBack) {
    ReportProperties properties(report, host);
    // Turning the page swaps width and height and moves each margin one side clockwise.
    properties.SetPortrait(FALSE);
    EXPECT_EQ(properties.width, 2794);
    EXPECT_EQ(properties.height, 2163);
    EXPECT_EQ(properties.marginTop, 100);     // the old left
    EXPECT_EQ(properties.marginRight, 200);   // the old top
    EXPECT_EQ(properties.marginBottom, 300);  // the old right
    EXPECT_EQ(properties.marginLeft, 400);    // the old bottom
    properties.SetPortrait(FALSE);            // no change
    EXPECT_EQ(properties.width, 2794);
    // Going back must turn the margins the other way. Another clockwise turn would put 300 on the
    // left instead of 100.
    properties.SetPortrait(TRUE);
    EXPECT_EQ(properties.marginLeft, 100);
    EXPECT_EQ(properties.marginTop, 200);
    EXPECT_EQ(properties.marginRight, 300);
    EXPECT_EQ(properties.marginBottom, 400);
    EXPECT_EQ(properties.width, 2163);
}

TEST_F(ReportPropertiesTest, ZoomOutsideItsRangeIsRefused) {
    ReportProperties properties(report, host);
    // The limits are tried from just outside, 19 and 201, and 20 itself is accepted.
    EXPECT_FALSE(properties.AcceptZoom(ZOOM_CHOICE_EXPLICIT, 19));
    EXPECT_FALSE(properties.AcceptZoom(ZOOM_CHOICE_EXPLICIT, 201));
    EXPECT_TRUE(properties.AcceptZoom(ZOOM_CHOICE_EXPLICIT, 20));
    EXPECT_EQ(properties.zoomPercent, 20);
    // The range applies to a typed percentage only: fitting the page is accepted with 0 beside it.
    EXPECT_TRUE(properties.AcceptZoom(ZOOM_CHOICE_FIT_PAGE, 0));
    EXPECT_EQ(properties.zoomMode, ZOOM_FIT_PAGE);
    // A preset selected at opening and confirmed stays a percentage.
    ReportProperties untouched(report, host);
    // The choice read from the report is the 100 preset. The 0 passed with it is ignored, so the
    // percentage stays 100.
    EXPECT_TRUE(untouched.AcceptZoom(untouched.ZoomChoice(), 0));
    EXPECT_EQ(untouched.zoomMode, ZOOM_PERCENT);
    EXPECT_EQ(untouched.zoomPercent, 100);
}

TEST_F(ReportPropertiesTest, WhatOkWritesIsSavedWithTheReport) {
    AtListFr* pList = new AtListFr;
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    // The two bands start in opposite states, the footer hidden with no height and the header
    // visible, so one toggle each covers both turning on and turning off.
    report.GetFooterFrame()->SetHeight(0);
    report.GetFooterFrame()->SetHidden(TRUE);
    report.GetHeaderFrame()->SetHeight(100);
    report.GetHeaderFrame()->SetHidden(FALSE);
    {
        ReportProperties properties(report, host);
        ASSERT_EQ(properties.bands[3].kind, ReportBandRow::PAGE_FOOTER);
        EXPECT_FALSE(properties.bands[3].checked);
        EXPECT_TRUE(properties.bands[1].checked);
        properties.ToggleBand(2);  // the body never changes
        properties.ToggleBand(0);  // nor a blank row
        EXPECT_FALSE(properties.bands[2].checked);
        properties.ToggleBand(3);
        properties.ToggleBand(1);  // the header off
        properties.SetPortrait(FALSE);
        // Set after the turn on purpose. Set before it, the 150 would have moved to the right
        // margin, and the top would have taken the old left, 100.
        properties.marginTop = 150;
        properties.wideColumns = TRUE;
        properties.macro = "/macros/first.mac";
        properties.secondMacro = "/macros/second.mac";
        properties.dataFrame = pList;
        ASSERT_TRUE(properties.AcceptZoom(ZOOM_CHOICE_EXPLICIT, 150));
        // Until this call the changes live in the working copy; Apply writes them into the report
        // that is stored below.
        properties.Apply();
    }
    // The undo step must be the first call, so that it is taken before the report changes.
    EXPECT_EQ(host.calls.front(), "undo " + std::to_string(IDS_UNDO_LAYOUT_CHANGE));
    auto pRead = StoredAndRead();
    ASSERT_NE(pRead, nullptr);
    EXPECT_FALSE(pRead->IsPortrait());
    // Stored in portrait form.
    EXPECT_EQ(pRead->GetPageSize().cx, 2163);
    // The working copy was 2794 wide and 2163 high, but the file keeps the upright size and the
    // orientation separately. A reader has to combine the two to get the page.
    EXPECT_EQ(pRead->GetPageSize().cy, 2794);
    // The margins as the landscape page has them.
    EXPECT_EQ(pRead->GetMargin(MARGIN_TOP), 150);
    EXPECT_EQ(pRead->GetMargin(MARGIN_LEFT), 400);
    EXPECT_EQ(pRead->GetMargin(MARGIN_RIGHT), 200);
    EXPECT_TRUE(pRead->IsFullWidth());
    EXPECT_EQ(pRead->GetZoomPercent(), 150);
    EXPECT_EQ(std::string(pRead->GetFirstText().GetString()), "/macros/first.mac");
    EXPECT_EQ(std::string(pRead->GetSecondText().GetString()), "/macros/second.mac");
    EXPECT_EQ(pRead->GetFooterFrame()->GetHeight(), 200);  // turned on at 2 cm
    EXPECT_FALSE(pRead->GetFooterFrame()->IsHiddenOnPage());
    EXPECT_TRUE(pRead->GetHeaderFrame()->IsHiddenOnPage());
    ASSERT_NE(pRead->GetDataFrame(), nullptr);
    // The loaded frame is a new object, so it is recognised by its type and not by comparing it
    // with pList.
    EXPECT_NE(dynamic_cast<AtListFr*>(pRead->GetDataFrame()), nullptr);
    // The margins changed on a page report: set up, refreshed, updated.
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "update 2"), host.calls.end());
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "scroll"), host.calls.end());
}

TEST_F(ReportPropertiesTest, MarginsInsideThePrinterBorderAreRaised) {
    host.minMargin = 150;
    ReportProperties properties(report, host);
    properties.Apply();
    // The left margin of 100 lies inside the border of 150 and is raised to it. The top, at 200,
    // is already clear and stays.
    EXPECT_EQ(report.GetMargin(MARGIN_LEFT), 150);
    EXPECT_EQ(report.GetMargin(MARGIN_TOP), 200);
    // A screen report without a printer is not clamped.
    report.SetMargins(RECT{10, 10, 10, 10});
    host.screen = TRUE;
    // minMargin is still 150, so calling the clamp would turn these margins of 10 into 150. The
    // unchanged 10 shows that Apply did not call it.
    host.hasPrinter = FALSE;
    ReportProperties screen(report, host);
    screen.Apply();
    EXPECT_EQ(report.GetMargin(MARGIN_LEFT), 10);
}

TEST_F(ReportPropertiesTest, ACatalogChangeIsAskedOrRefusedByItsOutcome) {
    {
        // Unchanged (spaces aside): no check.
        ReportProperties properties(report, host);
        // The text is trimmed before it is compared with the current path, and an equal path is
        // accepted without asking the host.
        EXPECT_TRUE(properties.AcceptCatalogPath(CString("  /data/sales.cat ")));
        EXPECT_TRUE(host.checked.empty());
        EXPECT_FALSE(properties.catalogChanged);
        // The name in other letters is another file: it is checked, and No
        // keeps the old path.
        boxes.Answer(IDNO);
        properties.AcceptCatalogPath(CString("/DATA/sales.cat"));
        EXPECT_EQ(host.checked, std::vector<std::string>{"/DATA/sales.cat"});
        EXPECT_EQ(std::string(properties.catalogPath.GetString()), "/data/sales.cat");
        // The recorded paths and boxes are emptied so that the counts in the next block start from
        // zero.
        host.checked.clear();
        boxes.Clear();
    }
    {
        // Outcome 12 asks with No as its default; No keeps the old path.
        host.outcome = 12;
        boxes.Answer(IDNO);
        ReportProperties properties(report, host);
        EXPECT_FALSE(properties.AcceptCatalogPath(CString("/data/other.cat")));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The default button is No, so pressing Enter by habit does not switch the catalog.
        EXPECT_EQ(boxes.Boxes()[0].style & MB_DEFMASK, MB_DEFBUTTON2);
        EXPECT_NE(boxes.Boxes()[0].text.find(ZelGetString(IDS_REPDLG_CATALOG_OTHER_DATABASE)), std::string::npos);
        EXPECT_EQ(std::string(properties.catalogPath.GetString()), "/data/sales.cat");
        // Yes takes it, and is not asked again.
        boxes.Answer(IDYES);
        EXPECT_TRUE(properties.AcceptCatalogPath(CString("/data/other.cat")));
        // The working copy already holds this path, so it counts as unchanged. The total stays at
        // two boxes, the No and the Yes.
        EXPECT_TRUE(properties.AcceptCatalogPath(CString("/data/other.cat")));
        EXPECT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_TRUE(properties.catalogChanged);
        properties.Apply();
        // The host learns the new path only through Apply; accepting it changed just the working
        // copy.
        EXPECT_EQ(std::string(host.path.GetString()), "/data/other.cat");
        EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "catalog changed"), host.calls.end());
    }
    struct Case {
        int outcome;
        CatalogCheckReaction::Kind kind;
        UINT messageId;
    };
    const Case cases[] = {
        {1, CatalogCheckReaction::CONFIRM, IDS_REPDLG_CATALOG_CHANGE_SAME},
        {5, CatalogCheckReaction::REFUSE, IDS_REPDLG_CATALOG_UNREADABLE},
        {9, CatalogCheckReaction::REFUSE, IDS_CATALOG_BAD_FORMAT_VERSION},
        {15, CatalogCheckReaction::CONFIRM, IDS_REPDLG_CATALOG_MISSING_PROMPTS},
        {0, CatalogCheckReaction::REFUSE, IDS_STORAGE_OTHER},
        {30, CatalogCheckReaction::REFUSE, IDS_STORAGE_OTHER},
    };
    // The mapping from outcome to reaction needs neither a host nor a box, so it is checked
    // directly. Outcomes 0 and 30 have no message of their own here and are refused with the
    // general storage one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        const CatalogCheckReaction r = ReactionToCatalogOutcome(c.outcome);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.messageId, c.messageId);
    }
    // A refused catalog shows its box and keeps the page.
    host.outcome = 19;
    ReportProperties refused(report, host);
    // The host's path is /data/other.cat by now, so this one differs and is really checked.
    EXPECT_FALSE(refused.AcceptCatalogPath(CString("/data/broken.cat")));
    EXPECT_EQ(boxes.Boxes().back().text, ZelGetString(IDS_REPDLG_CATALOG_DAMAGED));
    EXPECT_EQ(boxes.Boxes().back().style & MB_ICONMASK, MB_ICONSTOP);
}

TEST_F(ReportPropertiesTest, ThePreviewIsTheUsersOwnOrDrawnFromTheReport) {
    // A file without a picture of the user's: drawn from the first page.
    host.storedPreview = ReportPreview{GreyDib(4, 0x10), FALSE};
    // The stored and the drawn picture have the same size but different greys, so comparing the
    // bytes tells which of them was taken.
    host.drawnPreview = GreyDib(4, 0x20);
    {
        ReportProperties drawn(report, host);
        EXPECT_FALSE(drawn.preview.custom);
        EXPECT_EQ(drawn.preview.packedBitmap, host.drawnPreview);
    }
    // Nothing to draw from: the stored picture stays.
    host.drawnPreview.clear();
    {
        // A failed drawing must not wipe the preview: the stored picture is the fallback.
        ReportProperties kept(report, host);
        EXPECT_EQ(kept.preview.packedBitmap, host.storedPreview.packedBitmap);
    }
    // The user's own picture is never drawn over.
    host.storedPreview = ReportPreview{GreyDib(4, 0x30), TRUE};
    // Drawing is possible again, so keeping the stored picture is due to its custom mark and not
    // to a failed draw.
    host.drawnPreview = GreyDib(4, 0x20);
    ReportProperties custom(report, host);
    EXPECT_TRUE(custom.preview.custom);
    EXPECT_EQ(custom.preview.packedBitmap, host.storedPreview.packedBitmap);
    // Drawn from the report again, then the user's own once more: it keeps
    // the drawn picture until a paste.
    custom.SetPreviewDrawnFromReport(TRUE);
    EXPECT_FALSE(custom.preview.custom);
    EXPECT_EQ(custom.preview.packedBitmap, host.drawnPreview);
    // Only the mark changes this time. The earlier picture of grey 0x30 does not come back.
    custom.SetPreviewDrawnFromReport(FALSE);
    EXPECT_TRUE(custom.preview.custom);
    EXPECT_EQ(custom.preview.packedBitmap, host.drawnPreview);
    // OK hands the picture to the document.
    custom.Apply();
    EXPECT_TRUE(host.keptPreview.custom);
    // What the host keeps is the pair as last shown: the drawn bitmap, now marked as the user's
    // own.
    EXPECT_EQ(host.keptPreview.packedBitmap, host.drawnPreview);
}

TEST_F(ReportPropertiesTest, ThePreviewGoesThroughTheClipboardAndADamagedOneIsRefused) {
    MemoryClipboard clipboard;
    ReportPreview preview{GreyDib(4, 0x40), FALSE};
    // Paste is for the user's own picture only.
    ClipboardData offered;
    offered.Set(CF_DIB, GreyDib(6, 0x50));
    ASSERT_TRUE(clipboard.Put(offered));
    // The clipboard does hold a usable bitmap here, so the refusal comes from the preview not
    // being the user's own.
    EXPECT_FALSE(CanPastePreview(preview, clipboard));
    preview.custom = TRUE;
    EXPECT_TRUE(CanPastePreview(preview, clipboard));
    EXPECT_EQ(PastePreview(preview, clipboard), PreviewPaste::pasted);
    EXPECT_EQ(preview.packedBitmap, GreyDib(6, 0x50));

    // Copy puts both bitmap formats; a plain bitmap alone pastes too.
    ASSERT_TRUE(CopyPreview(preview, clipboard));
    EXPECT_TRUE(clipboard.IsFormatAvailable(CF_DIB));
    EXPECT_TRUE(clipboard.IsFormatAvailable(CF_BITMAP));
    ClipboardData plain;
    plain.Set(CF_BITMAP, GreyDib(2, 0x60));
    // The new contents replace what the copy left, so CF_DIB is gone and the paste has to use
    // CF_BITMAP.
    ASSERT_TRUE(clipboard.Put(plain));
    EXPECT_EQ(PastePreview(preview, clipboard), PreviewPaste::pasted);
    EXPECT_EQ(preview.packedBitmap, GreyDib(2, 0x60));

    // Damaged bitmaps leave the picture there was.
    std::vector<BYTE> cut = GreyDib(8, 0x70);
    // An 8 x 8 picture takes 40 + 8 x 24 = 232 bytes. Cut to 60, the header is whole but only 20
    // of the 192 pixel bytes are left.
    cut.resize(60);
    std::vector<BYTE> huge = GreyDib(4, 0x70);
    // The width becomes 0x7FFFFFFF, the largest positive 32-bit value. Its row size in bytes does
    // not fit in 32 bits, so the size check has to allow for overflow.
    huge[4] = 0xFF, huge[5] = 0xFF, huge[6] = 0xFF, huge[7] = 0x7F;
    // The third one is 10 bytes long, too short even for the header, so the length has to be
    // checked before any field is read.
    for (const std::vector<BYTE>& bad : {cut, huge, std::vector<BYTE>(10, 1)}) {
        ClipboardData damaged;
        damaged.Set(CF_DIB, bad);
        ASSERT_TRUE(clipboard.Put(damaged));
        EXPECT_EQ(PastePreview(preview, clipboard), PreviewPaste::damaged);
        // The picture pasted last must survive each failed paste byte for byte.
        EXPECT_EQ(preview.packedBitmap, GreyDib(2, 0x60));
    }
    // An empty clipboard pastes nothing and copy wants a picture.
    clipboard.Empty();
    EXPECT_FALSE(CanPastePreview(preview, clipboard));
    // An empty clipboard is reported apart from a damaged bitmap, so a caller can tell the two
    // cases from each other.
    EXPECT_EQ(PastePreview(preview, clipboard), PreviewPaste::nothing);
    EXPECT_FALSE(CopyPreview(ReportPreview{}, clipboard));
}
