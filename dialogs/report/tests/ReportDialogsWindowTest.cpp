// The report dialogs on the virtual X server: what their controls hand the
// models, what OK refuses, and what the caller gets back.
#include "controls/tests/ControlsWindowTest.h"
#include "controls/PlainLists.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "WxPaintBridge.h"
#include "platform/wxui/tests/WindowFits.h"
#include "dialogs/report/ReportPropertiesDialog.h"
#include "WxToolkit.h"
#include "platform/wxui/tests/RealInput.h"
#include "controls/BitmapButtons.h"
#include "dialogs/report/ReportQueriesDialog.h"
#include "dialogs/report/SmallReportDialogs.h"
#include "dialogs/report/model/NameConflict.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "CollLists.h"
#include "ProductServices.h"
#include "ZelTextIds.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <string>
#include <vector>

namespace {

// Services are installed in SetUp, which gtest calls once when the run starts, so the reports,
// queries and dialogs built by the tests find them in place.
class ProductEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallProductServices(); }
};

// Runs during static initialization, ahead of main, which is what registers the environment in
// time. gtest takes ownership of the object, so nothing here may delete it.
const ::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new ProductEnvironment);

// Throws for a missing id and for a control of another type alike, because the cast gives null in
// both cases. The test then fails with the id in the message instead of going on with a null
// reference.
template <typename T>
T& Control(wxWindow& parent, int id) {
    T* p = dynamic_cast<T*>(parent.FindWindow(id));
    if (p == nullptr) throw std::runtime_error("no control " + std::to_string(id));
    return *p;
}

// Stands in for the report's view with fixed answers. Only the undo count and the last stored
// preview are kept; the other setters drop what they are given.
class FakeHost : public IReportPropertiesHost {
public:
    BOOL IsScreenReport() const override { return FALSE; }
    void SetScreenReport(BOOL) override {}
    CString GetCatalogName() const override { return CString("Sales"); }
    CString GetCatalogPath() const override { return CString("/data/sales.cat"); }
    void SetCatalog(const CString&, const CString&, BOOL) override {}
    // Refuses whatever path it is asked about. Tests that expect OK to succeed therefore leave the
    // catalog path unedited.
    int CheckCatalog(const CString&, CString&) override { return 19; }
    BOOL IsSnapshot() const override { return FALSE; }
    BOOL GetPrinterPaper(SIZE& paper) const override {
        paper = SIZE{2100, 2970};
        return TRUE;
    }
    void ClampMarginsToPrinter(RECT&) override {}
    BOOL UsesMetricUnits() const override { return TRUE; }
    BOOL IsLayoutEditAllowed() const override { return TRUE; }
    void PushUndo(UINT) override { ++undoSteps; }
    void SetupPageSize() override {}
    void RefreshLayout() override {}
    void ScrollToTopLeft() override {}
    void UpdateAllViews(int) override {}
    BOOL ReadStoredPreview(ReportPreview&) override { return FALSE; }
    BOOL DrawPreview(std::vector<BYTE>&) override { return FALSE; }
    void StorePreview(const ReportPreview& preview) override { keptPreview = preview; }
    ReportPreview keptPreview;
    int undoSteps = 0;
};

class FakeInsertView : public IInsertOtherView {
public:
    BOOL IsLayoutEditAllowed() override { return TRUE; }
    BOOL IsTypedInSqlQuery() override { return FALSE; }
    BOOL IsChartLibraryGone() override { return FALSE; }
    // Notes the kind and reports success, but leaves the object list as it was.
    BOOL CreateInsertObjects(UINT kind, CObList&) override {
        made.push_back(kind);
        return TRUE;
    }
    void AddRecentInsertKind(UINT kind) override { recent.push_back(kind); }
    std::vector<UINT> made;
    std::vector<UINT> recent;
};

// Message boxes raised by the dialogs are recorded in boxes, so the tests can count them, read
// their text and set an answer in advance. The scope holds the address of boxes, so boxes must be
// declared first: members are destroyed in reverse order, and the scope has to go before its
// presenter.
class ReportDialogsTest : public ControlsWindowTest {
protected:
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter scope{&boxes};
};

}  // namespace

// Edits collect in the ReportProperties object and reach the report in one go at OK. The test
// checks both sides: the model changes while the report still has its old values, then the report
// follows.
TEST_F(ReportDialogsTest, ThePropertiesPagesWriteTheReportOnlyAtOk) {
    AtRepFr report(AtRepFr::NewReport{});
    report.SetPageSize(SIZE{2159, 2794});
    report.SetZoom(ZOOM_PERCENT, 100);
    FakeHost host;
    ReportProperties properties(report, host);
    D_Report dialog(nullptr, properties, REPORT_PAGE_ZOOM);
    EXPECT_EQ(dialog.GetShownPage(), static_cast<UINT>(REPORT_PAGE_ZOOM));

    // A zoom outside 20..200 keeps the page.
    Control<wxTextCtrl>(dialog, ID_REPZOOM_PERCENT).SetValue("201");
    // Leaving a page checks it first, so 201, one above the limit, blocks the change of page just
    // as it blocks OK on the next line.
    EXPECT_FALSE(dialog.ShowPage(REPORT_PAGE_SIZE));
    EXPECT_FALSE(dialog.TryOk());
    ASSERT_FALSE(boxes.Boxes().empty());
    Control<wxTextCtrl>(dialog, ID_REPZOOM_PERCENT).SetValue("150");
    ASSERT_TRUE(dialog.ShowPage(REPORT_PAGE_SIZE));

    // A text that is no number is refused and the old value comes back.
    wxTextCtrl& width = Control<wxTextCtrl>(dialog, ID_REPSIZE_WIDTH);
    // The expected text is built with the decimal separator of the running C locale, so the
    // comparison holds under a comma locale too.
    EXPECT_EQ(width.GetValue(), ReportProperties::FormatMeasure(2159, std::localeconv()->decimal_point[0]).GetString());
    // The zoom refusals above have already left boxes behind, so the next check has to count from
    // here and not from zero.
    const size_t nBoxes = boxes.Boxes().size();
    // SetValue on a text control sends a text event, unlike ChangeValue, so the refusal and its
    // message box happen inside this call.
    width.SetValue("2x");
    EXPECT_EQ(boxes.Boxes().size(), nBoxes + 1);
    EXPECT_EQ(properties.width, 2159);
    // The stored measure is a hundred times the typed one: 20 becomes 2000.
    width.SetValue("20");
    EXPECT_EQ(properties.width, 2000);
    Control<wxRadioButton>(dialog, ID_REPSIZE_LANDSCAPE).SetValue(true);
    // Setting a wxRadioButton from code sends no event, so the click the dialog listens for is
    // delivered by hand.
    wxCommandEvent click(wxEVT_RADIOBUTTON, ID_REPSIZE_LANDSCAPE);
    Control<wxRadioButton>(dialog, ID_REPSIZE_LANDSCAPE).GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(properties.portrait);
    EXPECT_EQ(report.GetZoomPercent(), 100);  // nothing written yet

    ASSERT_TRUE(dialog.TryOk());
    // Zoom, width and orientation changed on two pages, yet they make a single undo step, and the
    // OK refused earlier added none.
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_EQ(report.GetZoomPercent(), 150);
    EXPECT_FALSE(report.IsPortrait());
    EXPECT_EQ(report.GetPageSize().cx, 2000);
    // LastPage is asked of the class and not of this dialog; it names the page that was showing at
    // OK.
    EXPECT_EQ(D_Report::LastPage(), static_cast<UINT>(REPORT_PAGE_SIZE));
}

// Each page shown on the screen at the default font holds its controls
// whole: none reaches past its page or is smaller than its caption.
TEST_F(ReportDialogsTest, EveryPropertiesPageShowsItsControlsWhole) {
    AtRepFr report(AtRepFr::NewReport{});
    report.SetPageSize(SIZE{2159, 2794});
    FakeHost host;
    ReportProperties properties(report, host);
    D_Report dialog(nullptr, properties, REPORT_PAGE_TYPE);
    dialog.Show();
    // A window appears only as events are handled, so the loop is pumped until it is really on
    // screen before anything is measured.
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    for (UINT page : {REPORT_PAGE_TYPE, REPORT_PAGE_SIZE, REPORT_PAGE_ZOOM, REPORT_PAGE_MACRO, REPORT_PAGE_IMAGE}) {
        ASSERT_TRUE(dialog.ShowPage(page)) << page;
        // Gives the newly shown page time to be laid out before its controls are measured.
        ZelWxPump(50);
        ExpectFitsItsControls(dialog, "page " + std::to_string(page));
    }
    dialog.Hide();
}

// The report's kind is a pair of picture radio buttons: a click on page
// layout makes it current, and OK turns the screen report into a page
// layout.
TEST_F(ReportDialogsTest, TheTypePagesPictureButtonsChooseTheReportsKind) {
    AtRepFr report(AtRepFr::NewReport{});
    // Reports itself as a screen report and keeps each value written back, so the test sees both
    // how often and with what the kind was set.
    struct ScreenHost : FakeHost {
        BOOL IsScreenReport() const override { return TRUE; }
        void SetScreenReport(BOOL bScreen) override { written.push_back(bScreen != FALSE); }
        std::vector<bool> written;
    } host;
    ReportProperties properties(report, host);
    D_Report dialog(nullptr, properties, REPORT_PAGE_TYPE);
    dialog.Show();
    ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    auto& screen = Control<RadioBitmap>(dialog, ID_REPTYPE_SCREEN);
    auto& page = Control<RadioBitmap>(dialog, ID_REPTYPE_PAGE);
    // Cell 1 is the chosen picture and cell 0 the other. Screen starts at 1 because the host says
    // the report is a screen report.
    EXPECT_EQ(screen.CurrentCell(), 1);
    realinput::ClickOn(page);
    EXPECT_EQ(page.CurrentCell(), 1);
    EXPECT_EQ(screen.CurrentCell(), 0);
    ASSERT_TRUE(dialog.TryOk());
    // Comparing with a one-element vector proves that OK wrote the kind exactly once, as FALSE.
    EXPECT_EQ(host.written, std::vector<bool>{false});
    dialog.Hide();
}

// The Page page's bands by real clicks: a header or footer row turns on and
// off under the pointer, the body and the blank rows never change, and the
// marks drawn are the rows that are on.
TEST_F(ReportDialogsTest, TheBandListTogglesHeaderAndFooterRowsUnderClicks) {
    AtRepFr report(AtRepFr::NewReport{});
    FakeHost host;
    ReportProperties properties(report, host);
    D_Report dialog(nullptr, properties, REPORT_PAGE_SIZE);
    dialog.Show();
    ZelWxPump(300);
    auto& bands = Control<CBandListBox>(dialog, ID_REPSIZE_BANDS);
    // The rows are addressed by index below, so the count and the kinds of rows 1 and 3 are
    // asserted first; a changed row order stops the test here.
    ASSERT_EQ(bands.GetItemCount(), properties.bands.size());
    ASSERT_EQ(properties.bands[1].kind, ReportBandRow::PAGE_HEADER);
    ASSERT_EQ(properties.bands[3].kind, ReportBandRow::PAGE_FOOTER);
    // A separator row is a thin gap that shows no picture.
    EXPECT_EQ(bands.GetBandHeight(0), CBandListBox::kSeparatorHeight);
    // Clicks the middle of a row. A row scrolled out of view has an empty rectangle, and the fatal
    // assertion then leaves only this lambda; the test itself carries on.
    auto clickRow = [&](size_t nRow) {
        const wxRect row = bands.GetItemRect(nRow);
        ASSERT_FALSE(row.IsEmpty()) << "row " << nRow << " out of view";
        realinput::ClickAt(bands, wxPoint(row.x + row.width / 2, row.y + row.height / 2));
    };
    // The starting state is read rather than assumed, so the toggle checks hold whichever way the
    // report's defaults are set.
    const BOOL bFooterWas = properties.bands[3].checked;
    clickRow(3);
    EXPECT_EQ(properties.bands[3].checked, !bFooterWas);
    EXPECT_EQ(bands.GetBand(3)->marked, !bFooterWas);
    // The same row clicked again goes back.
    clickRow(3);
    EXPECT_EQ(properties.bands[3].checked, bFooterWas);
    const BOOL bHeaderWas = properties.bands[1].checked;
    clickRow(1);
    EXPECT_EQ(properties.bands[1].checked, !bHeaderWas);
    clickRow(2);
    clickRow(4);
    EXPECT_FALSE(properties.bands[2].checked);
    EXPECT_FALSE(properties.bands[4].checked);
    // Header on, footer off: the mark in front of the header only.
    if (properties.bands[1].checked == FALSE) clickRow(1);
    // Clicks only if needed, to bring the rows to one known state; the golden picture depends on
    // it.
    if (properties.bands[3].checked != FALSE) clickRow(3);
    ASSERT_TRUE(properties.bands[1].checked);
    ASSERT_FALSE(properties.bands[3].checked);
    bands.Refresh();
    // Refresh merely marks the window as needing paint. Update paints it now, and the pump after
    // it lets the drawing arrive before the capture.
    bands.Update();
    ZelWxPump(200);
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(bands, shot));
    ExpectMatchesGolden(shot, "report-page-bands");
    dialog.Hide();
}

TEST_F(ReportDialogsTest, ARefusedCatalogKeepsTheTypePage) {
    AtRepFr report(AtRepFr::NewReport{});
    FakeHost host;
    ReportProperties properties(report, host);
    D_Report dialog(nullptr, properties, REPORT_PAGE_TYPE);
    Control<wxTextCtrl>(dialog, ID_REPTYPE_CATALOG_PATH).SetValue("/data/broken.cat");
    // SetValue clears the control's modified flag, so it is set again to make the path count as
    // typed by the user.
    Control<wxTextCtrl>(dialog, ID_REPTYPE_CATALOG_PATH).MarkDirty();
    EXPECT_FALSE(dialog.ShowPage(REPORT_PAGE_MACRO));
    EXPECT_FALSE(dialog.TryOk());
    // The refusal comes before anything is written, so no undo step exists.
    EXPECT_EQ(host.undoSteps, 0);
    EXPECT_EQ(boxes.Boxes().back().text, ZelGetString(IDS_REPDLG_CATALOG_DAMAGED));
}

TEST_F(ReportDialogsTest, TheReportQueriesDialogChoosesTheSelectedQuery) {
    AtRepFr report(AtRepFr::NewReport{});
    report.SetName(CString("Sales"));
    auto* pList = new AtListFr;
    report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
    pList->SetName(CString("Orders"));
    // Gives the list a query of its own, which makes the second entry beside the report's query.
    ASSERT_EQ(pList->GetQueryMediator()->CreatePowerQuery(FALSE), 1);
    {
        // With no row selected, OK falls back to the report's own query.
        CZelReportQueries nothing(nullptr, report, nullptr);
        ASSERT_EQ(nothing.Entries().size(), 2u);
        nothing.Tree().UnselectAll();
        ASSERT_TRUE(nothing.TryOk());
        EXPECT_EQ(nothing.GetSelectedQuery(), report.GetQueryMediator());
    }
    CZelReportQueries dialog(nullptr, report, nullptr);
    wxTreeItemIdValue cookie;
    wxTreeItemId item = dialog.Tree().GetFirstChild(dialog.Tree().GetRootItem(), cookie);
    // The list's query is the second child of the root, so one step past the first child reaches
    // it.
    item = dialog.Tree().GetNextSibling(item);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(dialog.Tree().GetItemText(item), "Orders");
    dialog.Tree().SelectItem(item);
    ASSERT_TRUE(dialog.TryOk());
    EXPECT_EQ(dialog.GetSelectedQuery(), pList->GetQueryMediator());
}

TEST_F(ReportDialogsTest, TheSmallDialogsAnswerAsTheirModels) {
    // Insert Other: a double click chooses as OK does.
    FakeInsertView view;
    CObList objects;
    D_Insert insert(nullptr, view, objects);
    EXPECT_EQ(insert.List().GetCount(), 29u);
    // The index counts from zero, so this is the fourteenth row. Selecting from code sends no
    // event, hence the double click sent by hand below.
    insert.List().SetSelection(13);  // 34444
    wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, ID_INSERT_LIST);
    insert.List().GetEventHandler()->ProcessEvent(dclick);
    EXPECT_EQ(insert.GetKind(), 34444u);
    EXPECT_EQ(insert.GetReturnCode(), wxID_OK);
    EXPECT_EQ(view.recent, std::vector<UINT>{34444});

    // The name conflict.
    CNameConflictDialog conflict(nullptr, "Generate Reports", "The file exists.");
    // The result is worked out from two controls: the third choice gives the new name, and the
    // check box turns it into the variant for all.
    conflict.Choice().SetSelection(2);
    conflict.ApplyToAll().SetValue(true);
    EXPECT_EQ(conflict.GetResult(), NAME_CONFLICT_NEW_NAME_ALL);

    // The older report: turning the question off and answering No keeps
    // the dialog with the box checked again.
    CReportUpgradeDialog upgrade(nullptr, "Older", "old.zmr");
    Control<wxCheckBox>(upgrade, ID_UPGRADE_ASK_AGAIN).SetValue(false);
    // The question is asked inside TryOk, so its answer must be set beforehand.
    boxes.Answer(IDNO);
    EXPECT_FALSE(upgrade.TryOk());
    EXPECT_TRUE(Control<wxCheckBox>(upgrade, ID_UPGRADE_ASK_AGAIN).GetValue());
    Control<wxRadioButton>(upgrade, ID_UPGRADE_TO_CURRENT).SetValue(true);
    ASSERT_TRUE(upgrade.TryOk());
    EXPECT_EQ(upgrade.GetChoice(), REPORT_UPGRADE_TO_CURRENT);
    EXPECT_TRUE(upgrade.GetAskAgain());

    // The placeholder: a blank name keeps OK off; the name is trimmed.
    AtPowerQuery query;
    auto* pColumn = new AtQCol(3, "Region", "Pick a region");
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    D_TemplateEdit placeholder(nullptr, *pColumn, query);
    // The text event of SetValue updates the OK button at once. TryOk is checked as well, since it
    // must refuse a blank name on its own.
    placeholder.Name().SetValue("   ");
    EXPECT_FALSE(placeholder.FindWindow(wxID_OK)->IsEnabled());
    EXPECT_FALSE(placeholder.TryOk());
    placeholder.Name().SetValue("  Area ");
    placeholder.Multiple().SetValue(true);
    ASSERT_TRUE(placeholder.TryOk());
    EXPECT_EQ(std::string(pColumn->GetDatabaseName().GetString()), "Area");
    // The type given to the constructor survives the edit; only the name and the multiple setting
    // were changed.
    EXPECT_EQ(pColumn->GetDescribedType(), 3);
    EXPECT_TRUE(pColumn->IsMultiValued());
}
