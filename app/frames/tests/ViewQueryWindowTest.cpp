// The report window's Query menu on the virtual X server the test runner
// starts (scripts/with-xvfb.sh): the program starts with the sample catalog
// and opens a list report of the sample's order lines under a title; the
// menu's commands reach their handlers on the real window: Sort Descending
// on a selected column sorts the report's query in one undo step, Hide on
// the selected title hides it (and the item then offers Show), and Report
// View... opens the report's property dialog at its zoom page.
//
// One start per process, so the tests run on one program.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/ViewQueryCommands.h"
#include "app/frames/QueryCommand.h"
#include "app/frames/SelectionMenu.h"
#include "app/frames/tests/RealInput.h"
#include "dialogs/query/QueryDialog.h"
#include "prompts/dialogs/RunPromptDialog.h"
#include "CFile.h"
#include "MFCArchive.h"
#include <stdexcept>
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "dialogs/report/ReportPropertiesDialog.h"
#include "dialogs/report/model/ReportProperties.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "view/ReportViewInput.h"
#include "view/commands/QueryEditCommands.h"
#include "view/commands/ReportPageCommands.h"
#include "view/commands/SelectionCommands.h"
#include "view/commands/RetrieveCommands.h"
#include "view/commands/SortCommands.h"
#include "view/commands/ViewDisplayCommands.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ViewStatusBarWindow.h"
#include "data/sql/SqlLog.h"
#include "view/ViewStatusBar.h"
#include "output/instances/InRepFr.h"
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The program under test, started once for the whole process.
struct QueryMenuProgram : SampleWindowProgram {
    QueryMenuProgram()
        : SampleWindowProgram("desktop", "order-lines.zmr",
                              [](CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
                                  return WriteOrderLinesReport(catalog, path, dwStamp, why);
                              }) {}
};

class ViewQueryWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<QueryMenuProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<QueryMenuProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    void TearDown() override {
        QueryMenuProgram* pProgram = WindowTestProgram<QueryMenuProgram>::Get();
        if (pProgram != nullptr && std::getenv("DISPLAY") != nullptr) pProgram->CloseEveryReport();
    }
    QueryMenuProgram& P() { return *WindowTestProgram<QueryMenuProgram>::Get(); }

    ChildFrame& Window() {
        ChildFrame* pWindow = P().ReportWindow();
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
    // The menu event of the command, as a click on its item sends it.
    static void Choose(ChildFrame& window, UINT nCommand) {
        wxCommandEvent event(wxEVT_MENU, ViewQueryMenuId(nCommand));
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
        ZelWxPumpUntil([&] { return window.View().HasPage(); }, 10000);
    }
    static InstanceSelection& Selection(ChildFrame& window) { return window.View().Input()->Selection(); }
    static AtRepFr& Report(ChildFrame& window) { return *dynamic_cast<AtRepFr*>(window.Document().GetReport()); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<QueryMenuProgram>::Ending);

TEST_F(ViewQueryWindowTest, TheQueryMenuIsOnTheReportWindowAndSortsTheSelectedColumn) {
    ChildFrame& window = Window();
    wxMenuBar* pBar = window.GetMenuBar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(pBar->FindItem(ViewQueryMenuId(viewcmd::kSortDescending)), nullptr);
    // The list's first column.
    CObList children;
    AtListFr* pList = nullptr;
    Report(window).GetBodyFrame()->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr && pList == nullptr;)
        pList = dynamic_cast<AtListFr*>(static_cast<CObject*>(children.GetNext(pos)));
    ASSERT_NE(pList, nullptr);
    QMedList columns;
    pList->CollectColumnMediators(columns, FALSE, 0);
    ASSERT_FALSE(columns.IsEmpty());
    AtQCol* pColumn = columns.MediatorAt(columns.GetHeadPosition())->GetQCol();
    AtRepObj* pCell = nullptr;
    std::vector<AtRepObj*> cells;
    CObList listChildren;
    pList->GetChildren(listChildren);
    for (POSITION pos = listChildren.GetHeadPosition(); pos != nullptr;) {
        auto* p = dynamic_cast<AtRepObj*>(static_cast<CObject*>(listChildren.GetNext(pos)));
        QMedList own;
        if (p != nullptr) p->CollectColumnMediators(own, FALSE, 0);
        if (pCell == nullptr && !own.IsEmpty() && own.MediatorAt(own.GetHeadPosition())->GetQCol() == pColumn)
            pCell = p;
    }
    ASSERT_NE(pCell, nullptr);
    window.View().UndoStack().Clear();
    Selection(window).SelectInstance(pCell, 1);
    CMainFrame& frame = *P().windows.GetMainFrame();
    ASSERT_TRUE(frame.IsCommandEnabled(ViewQueryMenuId(viewcmd::kSortDescending)));
    Choose(window, viewcmd::kSortDescending);
    EXPECT_EQ(pColumn->GetSortOrder(), viewcmd::kSortDown);
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 1);
    EXPECT_TRUE(window.View().HasPage());
}

TEST_F(ViewQueryWindowTest, HideHidesTheSelectedTitleAndTheItemThenOffersShow) {
    ChildFrame& window = Window();
    CObList header;
    Report(window).GetHeaderFrame()->GetChildren(header);
    AtRepObj* pTitle = nullptr;
    for (POSITION pos = header.GetHeadPosition(); pos != nullptr && pTitle == nullptr;)
        pTitle = dynamic_cast<AtTextFr*>(static_cast<CObject*>(header.GetNext(pos)));
    ASSERT_NE(pTitle, nullptr);
    Selection(window).SelectAllOf(pTitle);
    Choose(window, viewcmd::kHideObjects);
    EXPECT_TRUE(pTitle->IsHidden());
    EXPECT_EQ(window.View().UndoStack().GetUndoTextId(), static_cast<UINT>(IDS_UNDO_HIDE));
    Selection(window).SelectAllOf(pTitle);
    wxUpdateUIEvent update(ViewQueryMenuId(viewcmd::kHideObjects));
    UpdateViewQueryMenuItem(update, &window);
    EXPECT_EQ(update.GetText().utf8_string(), std::string(ZelGetString(IDS_MENU_SHOW_OBJECTS)));
    Choose(window, viewcmd::kHideObjects);
    EXPECT_FALSE(pTitle->IsHidden());
}

TEST_F(ViewQueryWindowTest, ReportViewOpensTheReportPropertiesAtTheZoomPage) {
    ChildFrame& window = Window();
    UINT nShown = 0;
    P().runner.handlers["report-properties"] = [&](wxDialog& dialog) {
        if (auto* pSheet = dynamic_cast<D_Report*>(&dialog)) nShown = pSheet->GetShownPage();
        return static_cast<int>(wxID_CANCEL);
    };
    window.View().UndoStack().Clear();
    Choose(window, viewcmd::kReportViewPage);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "report-properties");
    EXPECT_EQ(nShown, static_cast<UINT>(REPORT_PAGE_ZOOM));
    EXPECT_FALSE(window.View().UndoStack().CanUndo());
}

// Manage Prompts opens the prompt management dialog over the report's
// query; Cancel leaves the prompts and the document as they were.
TEST_F(ViewQueryWindowTest, ManagePromptsOpensThePromptManagementDialogAndCancelChangesNothing) {
    ChildFrame& window = Window();
    P().runner.handlers["manage-prompts"] = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
    P().runner.asked.clear();
    Choose(window, viewcmd::kManagePrompts);
    P().runner.handlers.erase("manage-prompts");
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "manage-prompts");
    EXPECT_FALSE(window.Document().IsModified());
}

}  // namespace

// ---- the query dialog by real input --------------------------------------------------------------

namespace {

// The stored form of the report (its layout and its queries), as its file
// holds it.
std::vector<BYTE> StoredReport(ChildFrame& window) {
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(window.Document().GetReport());
        ar.Close();
    }
    const UINT n = UINT(file.GetLength());
    BYTE* p = file.Detach();
    std::vector<BYTE> bytes(p, p + n);
    std::free(p);
    return bytes;
}

template <class T>
T& Find(wxWindow& window, int nId) {
    auto* pControl = dynamic_cast<T*>(window.FindWindow(nId));
    if (pControl == nullptr) throw std::runtime_error("no control " + std::to_string(nId));
    return *pControl;
}

}  // namespace

TEST_F(ViewQueryWindowTest, CancelAfterEditsLeavesTheReportAsItsFileHoldsIt) {
    ChildFrame& window = Window();
    CMainFrame& frame = *P().windows.GetMainFrame();
    const std::vector<BYTE> before = StoredReport(window);
    const INT_PTR nColumns = window.Document().GetQuery()->GetColumnList().GetCount();
    int nRows = -1;
    P().runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            // The first column out on the Data page, its last sorted on the
            // Sort page, then Cancel.
            auto& columns = Find<wxTreeCtrl>(dialog, querydlg::kDataListId);
            nRows = static_cast<int>(columns.GetCount());
            EXPECT_TRUE(realinput::ClickTreeRow(columns, 0));
            realinput::Click(Find<wxWindow>(dialog, querydlg::kDataRemoveId));
            EXPECT_EQ(static_cast<int>(columns.GetCount()), nRows - 1);
            realinput::Click(Find<wxWindow>(dialog, wxID_CANCEL));
        });
    };
    frame.RunCommand(ID_QUERY_EDIT);
    P().runner.handlers.erase("query-dialog");
    EXPECT_EQ(nRows, static_cast<int>(nColumns));
    EXPECT_EQ(window.Document().GetQuery()->GetColumnList().GetCount(), nColumns);
    EXPECT_TRUE(StoredReport(window) == before);
}

TEST_F(ViewQueryWindowTest, OkAfterAColumnWasRemovedRunsTheReportOverTheRestOfItsColumns) {
    ChildFrame& window = Window();
    CMainFrame& frame = *P().windows.GetMainFrame();
    const INT_PTR nColumns = window.Document().GetQuery()->GetColumnList().GetCount();
    P().runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& columns = Find<wxTreeCtrl>(dialog, querydlg::kDataListId);
            EXPECT_TRUE(realinput::ClickTreeRow(columns, static_cast<int>(columns.GetCount()) - 1));
            realinput::Click(Find<wxWindow>(dialog, querydlg::kDataRemoveId));
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    // The report shows the column: the user agrees to take it out.
    P().runner.messages.clear();
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_YES); };
    frame.RunCommand(ID_QUERY_EDIT);
    P().runner.handlers.erase("query-dialog");
    P().runner.handlers.erase("message");
    EXPECT_EQ(P().runner.messages.size(), 1u);
    ASSERT_NE(window.Document().GetQuery(), nullptr);
    EXPECT_EQ(window.Document().GetQuery()->GetColumnList().GetCount(), nColumns - 1);
    EXPECT_TRUE(window.Document().IsModified());
    // The layout kept a frame for each column the query still has.
    QMedList shown;
    window.Document().GetReport()->CollectColumnMediators(shown);
    EXPECT_EQ(shown.GetCount(), nColumns - 1);
    window.Document().SetModifiedFlag(FALSE);
}

// ---- the Query and Selection menus' new items by real keys ----------------------------------------

namespace {

bool ChooseByKeys(ChildFrame& window, char cMenu, int nItemId) {
    return realinput::ChooseMenuItemByKeys(window, {window.GetMDIParent(), &window}, cMenu, nItemId);
}

}  // namespace

// The sample report (revenue by region and product line, the lines of a
// region by revenue, largest first, a grand total in the report's footer):
// Query > Query Filter... and OK without a change leave its rows in their
// order and its grand totals those of the whole report.
TEST_F(ViewQueryWindowTest, OkWithoutAChangeKeepsTheSampleReportsOrderAndGrandTotal) {
    Window();
    SampleReport sample;
    std::string why;
    ASSERT_TRUE(BuildSampleReport(P().app->Session().Catalog(), sample, why)) << why;
    ReportFileContents contents;
    contents.pReport = sample.pBuilt.release();
    const std::string path = (P().folder / "sample-revenue.zmr").string();
    ASSERT_TRUE(WriteReportOverCatalog(contents, P().app->Session().Catalog(), path, 1700000000, why)) << why;
    P().runner.handlers["run-prompts"] = [](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto* pInput = dialog.FindWindow(RunPromptDialog::InputId(0));
            if (pInput == nullptr) return;
            realinput::Click(*pInput);
            realinput::Key('a', wxMOD_CONTROL);
            realinput::Type("2021");
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ASSERT_TRUE(realinput::Pump([&] { return pWindow->View().HasPage(); }, 20000));
    auto column = [](const SampleTable& table, const std::string& name) {
        std::vector<std::string> values;
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c] == name)
                for (const auto& row : table.rows) values.push_back(row[c]);
        return values;
    };
    ASSERT_NE(pWindow->Document().GetQuery(), nullptr);
    const SampleTable before = FetchedTable(*pWindow->Document().GetQuery());
    const std::vector<std::string> linesBefore = column(before, "Line Name");
    const std::vector<std::string> totalBefore = column(before, "Total Revenue");
    ASSERT_GT(linesBefore.size(), 3u);
    ASSERT_EQ(totalBefore.size(), linesBefore.size());
    // Every row carries the total of the whole report.
    EXPECT_EQ(totalBefore.front(), totalBefore.back());

    bool bShown = false;
    P().runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            bShown = true;
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    ASSERT_TRUE(ChooseByKeys(*pWindow, 'q', ViewQueryMenuId(viewcmd::kQueryFilterPage)));
    EXPECT_TRUE(realinput::Pump([&] { return bShown; }, 10000));
    ASSERT_TRUE(realinput::Pump([&] { return pWindow->View().HasPage(); }, 20000));
    P().runner.handlers.erase("query-dialog");
    P().runner.handlers.erase("run-prompts");

    ASSERT_NE(pWindow->Document().GetQuery(), nullptr);
    const SampleTable after = FetchedTable(*pWindow->Document().GetQuery());
    EXPECT_EQ(column(after, "Line Name"), linesBefore);
    EXPECT_EQ(column(after, "Total Revenue"), totalBefore);
    EXPECT_EQ(column(after, "Total Orders"), column(before, "Total Orders"));
    EXPECT_FALSE(pWindow->Document().IsModified());
    pWindow->Document().SetModifiedFlag(FALSE);
    pWindow->Close(true);
    ASSERT_TRUE(realinput::Pump([&] { return P().windows.Reports().FindByPath(path) == nullptr; }, 10000));
}


// Query > Query Access... opens the query dialog at its Access page, and
// Report Macro... and Report Picture... open the report's properties at
// their macro and preview picture pages, each chosen by the keys.
TEST_F(ViewQueryWindowTest, TheQueryMenuOpensTheAccessPageAndTheReportsMacroAndPicturePages) {
    ChildFrame& window = Window();
    std::string tab;
    P().runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
        auto& book = Find<wxNotebook>(dialog, querydlg::kQueryNotebookId);
        tab = book.GetPageText(static_cast<size_t>(book.GetSelection())).utf8_string();
        return static_cast<int>(wxID_CANCEL);
    };
    std::vector<UINT> pages;
    P().runner.handlers["report-properties"] = [&](wxDialog& dialog) {
        if (auto* pSheet = dynamic_cast<D_Report*>(&dialog)) pages.push_back(pSheet->GetShownPage());
        return static_cast<int>(wxID_CANCEL);
    };
    ASSERT_TRUE(ChooseByKeys(window, 'q', ViewQueryMenuId(viewcmd::kQueryAccessPage)));
    EXPECT_TRUE(realinput::Pump([&] { return !tab.empty(); }, 10000));
    EXPECT_EQ(tab, std::string(ZelGetString(IDS_QUERY_PAGE_ACCESS)));
    ASSERT_TRUE(ChooseByKeys(window, 'q', ViewQueryMenuId(viewcmd::kReportMacro)));
    EXPECT_TRUE(realinput::Pump([&] { return pages.size() == 1; }, 10000));
    ASSERT_TRUE(ChooseByKeys(window, 'q', ViewQueryMenuId(viewcmd::kReportImage)));
    EXPECT_TRUE(realinput::Pump([&] { return pages.size() == 2; }, 10000));
    P().runner.handlers.erase("query-dialog");
    P().runner.handlers.erase("report-properties");
    EXPECT_EQ(pages, (std::vector<UINT>{REPORT_PAGE_MACRO, REPORT_PAGE_IMAGE}));
    EXPECT_FALSE(window.Document().IsModified());
}

// Query > Schedule... on a machine without a crontab program (and without a
// user service manager): after the save question is answered Yes, the
// schedule program fails, and the user is told in a box that the schedule
// could not be set and why; the program left no script of the job behind.
TEST_F(ViewQueryWindowTest, ScheduleWithoutACrontabProgramSaysInABoxWhyTheScheduleCouldNotBeSet) {
    ChildFrame& window = Window();
    const fs::path folder = fs::path(P().report).parent_path() / "no-crontab";
    const fs::path bare = folder / "bin";
    const fs::path data = folder / "data";
    fs::create_directories(bare);
    const char* lpszPath = std::getenv("PATH");
    const char* lpszData = std::getenv("XDG_DATA_HOME");
    const std::string oldPath = lpszPath != nullptr ? lpszPath : "";
    const std::optional<std::string> oldData = lpszData != nullptr ? std::optional<std::string>(lpszData) : std::nullopt;
    setenv("PATH", bare.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string failure = "The schedule could not be set: ";
    P().runner.handlers["message"] = [&](wxDialog& dialog) {
        const std::string text = static_cast<wxMessageDialog&>(dialog).GetMessage().utf8_string();
        return static_cast<int>(text.rfind(failure, 0) == 0 ? wxID_OK : wxID_YES);
    };
    P().runner.messages.clear();
    window.Document().SetModifiedFlag(TRUE);
    const bool bChosen = ChooseByKeys(window, 'q', ViewQueryMenuId(viewcmd::kSchedule));
    const auto told = [&] {
        for (const std::string& text : P().runner.messages)
            if (text.rfind(failure, 0) == 0) return true;
        return false;
    };
    const bool bTold = bChosen && realinput::Pump(told, 20000);
    setenv("PATH", oldPath.c_str(), 1);
    if (oldData)
        setenv("XDG_DATA_HOME", oldData->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    P().runner.handlers.erase("message");
    ASSERT_TRUE(bChosen);
    EXPECT_TRUE(bTold);
    ASSERT_GE(P().runner.messages.size(), 2u);
    EXPECT_NE(P().runner.messages.front().find(window.Document().GetTitle().GetString()), std::string::npos)
        << P().runner.messages.front();
    EXPECT_FALSE(window.Document().IsModified());
    EXPECT_EQ(P().runner.messages.back(),
              failure + "the program crontab, which sets the schedule, cannot be found along the search path");
    EXPECT_FALSE(fs::exists(data)) << "the failed schedule left its script";
}

// Selection > Retrieve Data Automatically switches the report query's
// retrieval off (the item unchecked, the report marked changed): Retrieve
// Data still runs the query once, and the switch stays off; an update after
// the query changed then leaves it unrun until the switch is back on and
// the data is retrieved.
TEST_F(ViewQueryWindowTest, TheRetrievalSwitchKeepsUpdatesFromRunningTheQueryUntilARetrieval) {
    ChildFrame& window = Window();
    ReportQueryMediator* pFrame = window.Document().GetQueryFrame();
    ASSERT_NE(pFrame, nullptr);
    AtQuery* pQuery = pFrame->GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(realinput::Pump([&] { return window.View().HasPage() && pQuery->GetFetchedRowCount() > 0; }, 20000));
    ASSERT_TRUE(pFrame->GetRetrievalFlag());
    CMainFrame& frame = *P().windows.GetMainFrame();
    const int nSwitch = SelectionMenuId(kCommandRetrievalSwitch);
    ASSERT_TRUE(frame.IsCommandEnabled(nSwitch));
    ASSERT_TRUE(IsSelectionMenuCommandChecked(nSwitch, &window));

    ASSERT_TRUE(ChooseByKeys(window, 's', nSwitch));
    ASSERT_TRUE(realinput::Pump([&] { return !pFrame->GetRetrievalFlag(); }, 30000));
    EXPECT_FALSE(IsSelectionMenuCommandChecked(nSwitch, &window));
    EXPECT_TRUE(window.Document().IsModified());

    // Retrieve Data runs it for its own update.
    ASSERT_TRUE(ChooseByKeys(window, 'q', ViewQueryMenuId(viewcmd::kRetrieve)));
    EXPECT_TRUE(realinput::Pump([&] { return window.View().HasPage() && !pFrame->NeedsRun(); }, 20000));
    EXPECT_FALSE(pFrame->GetRetrievalFlag());

    // An update after the query changed: the page is formatted again, the
    // query not run.
    pFrame->Invalidate(FALSE);
    window.Document().UpdateAllViews(kHintRebuild);
    realinput::Pump([&] { return window.View().HasPage(); }, 10000);
    EXPECT_TRUE(window.View().HasPage());
    EXPECT_TRUE(pFrame->NeedsRun());

    // Switched on again, the next retrieval shows the rows.
    ASSERT_TRUE(ChooseByKeys(window, 's', nSwitch));
    ASSERT_TRUE(realinput::Pump([&] { return pFrame->GetRetrievalFlag() != FALSE; }, 30000));
    ASSERT_TRUE(ChooseByKeys(window, 'q', ViewQueryMenuId(viewcmd::kRetrieve)));
    EXPECT_TRUE(realinput::Pump([&] { return window.View().HasPage() && !pFrame->NeedsRun(); }, 20000));
    EXPECT_GT(pQuery->GetFetchedRowCount(), 0u);
    window.Document().SetModifiedFlag(FALSE);
}

namespace {

// The order lines under a header that also holds a form of its own query
// (the regions' revenue by year, named "Revenue") showing the query's first
// column.
bool WriteSubreportReport(CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
    bool bBuilt = true;
    auto finish = [&](AtRepFr& report, const CObList&) {
        const int nWidth = report.GetSize().cx;
        report.GetHeaderFrame()->SetSize(SIZE{nWidth, 450});
        auto* pForm = new AtFormFr(SIZE{nWidth / 2, 280});
        report.GetHeaderFrame()->AddChild(pForm, SIZE{0, 140});
        pForm->SetUniqueName("Revenue", CString());
        auto* pQuery = new AtPowerQuery;
        pForm->BindQuery(pQuery);
        if (!BuildRevenueByYearQuery(catalog, *pQuery, {2022, 2023}, why)) {
            bBuilt = false;
            return;
        }
        CObList columns;
        pQuery->GetReportColumns(columns);
        if (columns.IsEmpty()) {
            why = "the revenue query has no columns";
            bBuilt = false;
            return;
        }
        pForm->AddChild(new AtTextFr(SIZE{nWidth / 4, 50}, ReportQColMediator(static_cast<AtQCol*>(columns.GetHead())),
                                     FALSE),
                        SIZE{10, 10});
    };
    return WriteOrderLinesReport(catalog, path, dwStamp, why, finish) && bBuilt;
}

// The times the SQL log at path holds what (letters compared in lower case).
size_t CountIn(const std::string& path, const std::string& what) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A frame with a query of its own whose Retrieve Data Automatically is
// switched off by the Selection menu: an update of the view after its query
// changed runs no statement of it (the SQL log counts them) and the status
// bar says why the frame is empty; Retrieve Data on it runs it once, and
// switched on again, the next update runs it.
TEST_F(ViewQueryWindowTest, AFrameWhoseRetrievalIsOffKeepsItsQueryFromRunningOnAViewUpdate) {
    const std::string log = (P().folder / "subreport-sql.log").string();
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_SQL_LOG, IDS_PREF_SQL_LOG_FILE, log.c_str()));
    SqlLogStart();
    struct LogOff {
        ~LogOff() {
            PrefWriteNumbered(IDS_SECTION_SQL_LOG, IDS_PREF_SQL_LOG_FILE, "");
            SqlLogStart();
        }
    } logOff;
    ASSERT_TRUE(IsSqlLogUsable());
    const std::string path = (P().folder / "subreport.zmr").string();
    std::string why;
    ASSERT_TRUE(WriteSubreportReport(P().app->Session().Catalog(), path, 1700000000, why)) << why;
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ASSERT_TRUE(realinput::Pump([&] { return window.View().HasPage(); }, 20000));
    AtFormFr* pForm = nullptr;
    CObList children;
    Report(window).GetHeaderFrame()->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr && pForm == nullptr;)
        pForm = dynamic_cast<AtFormFr*>(children.GetNext(pos));
    ASSERT_NE(pForm, nullptr);
    ReportQueryMediator& own = pForm->GetOwnQueryMediator();
    AtQuery* pQuery = own.GetBoundQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(realinput::Pump([&] { return pQuery->IsExecuted() != FALSE; }, 20000));
    // Of the two queries only the revenue sums.
    const std::string sql = "sum(";
    const size_t nRun = CountIn(log, sql);
    ASSERT_GT(nRun, 0u) << [&] {
        std::ifstream in(log, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();

    CMainFrame& frame = *P().windows.GetMainFrame();
    const int nSwitch = SelectionMenuId(kCommandRetrievalSwitch);
    // A click on the form (beside its text) selects it.
    auto selectForm = [&] {
        InRepFr* pPage = window.View().Core()->GetCurrentPageInstance();
        ASSERT_NE(pPage, nullptr);
        InRepObj* pInstance = pPage->FindInstance(pForm, 0);
        ASSERT_NE(pInstance, nullptr);
        const CRect rect(pInstance->GetPageRect());
        const CPoint device = window.View().Input()->ToDevice(CPoint(rect.right - rect.Width() / 8, rect.CenterPoint().y));
        realinput::ClickAt(window.View(), wxPoint(device.x, device.y));
        ASSERT_TRUE(realinput::Pump(
            [&] {
                std::vector<AtRepObj*> selected;
                Selection(window).GetSelectedObjects(selected);
                return selected.size() == 1 && selected[0] == pForm;
            },
            5000));
        ASSERT_TRUE(frame.IsCommandEnabled(nSwitch));
    };
    auto messageText = [&] {
        return frame.StatusBar().Bar().GetPaneText(CZelStatusBar::kReportState, CZelStatusBar::kMessagePane);
    };
    selectForm();
    ASSERT_TRUE(IsSelectionMenuCommandChecked(nSwitch, &window));
    ASSERT_TRUE(ChooseByKeys(window, 's', nSwitch));
    ASSERT_TRUE(realinput::Pump([&] { return !own.GetRetrievalFlag(); }, 30000));
    // The report's own query keeps its switch.
    EXPECT_TRUE(window.Document().GetQueryFrame()->GetRetrievalFlag());

    // Its query changed, the view updated: no statement of it ran, and the
    // form shows no rows with the status that says why.
    own.Invalidate(FALSE);
    window.Document().UpdateAllViews(kHintRebuild);
    realinput::Pump([&] { return window.View().HasPage(); }, 10000);
    ASSERT_TRUE(window.View().HasPage());
    EXPECT_EQ(CountIn(log, sql), nRun);
    EXPECT_TRUE(own.NeedsRun());
    EXPECT_NE(messageText().find("Revenue"), std::string::npos) << messageText();

    // Query > Retrieve Data on the form runs it once, the text goes, and
    // the switch stays off.
    selectForm();
    ASSERT_TRUE(ChooseByKeys(window, 'q', ViewQueryMenuId(viewcmd::kRetrieve)));
    realinput::Pump([&] { return window.View().HasPage() && !own.NeedsRun(); }, 20000);
    EXPECT_FALSE(own.NeedsRun());
    EXPECT_EQ(CountIn(log, sql), 2 * nRun);
    EXPECT_FALSE(own.GetRetrievalFlag());
    EXPECT_EQ(messageText().find("Revenue"), std::string::npos) << messageText();

    // Switched on again, the next update after a change runs it.
    selectForm();
    ASSERT_FALSE(IsSelectionMenuCommandChecked(nSwitch, &window));
    ASSERT_TRUE(ChooseByKeys(window, 's', nSwitch));
    ASSERT_TRUE(realinput::Pump([&] { return own.GetRetrievalFlag() != FALSE; }, 30000));
    own.Invalidate(FALSE);
    window.Document().UpdateAllViews(kHintRebuild);
    realinput::Pump([&] { return window.View().HasPage() && !own.NeedsRun(); }, 20000);
    EXPECT_FALSE(own.NeedsRun());
    EXPECT_EQ(CountIn(log, sql), 3 * nRun);
    window.Document().SetModifiedFlag(FALSE);
}
