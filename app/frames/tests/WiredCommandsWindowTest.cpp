// The report window's commands that open the format, summary, insert and
// drill-through dialogs, on the virtual X server the test runner starts
// (scripts/with-xvfb.sh): the program starts with the sample catalog and
// opens a list report of the sample's order lines under a title, whose
// first column drills through to a second report of the same lines. Each
// command goes through the menu as a click sends it, and the recording
// runner answers the dialog it opens.
//
// One start per process, so the tests run on one program.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "SampleQuery.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ApplicationStyles.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DrillBrowseDialog.h"
#include "app/frames/ViewDrillSpots.h"
#include "app/frames/ClipInsertCommands.h"
#include "app/frames/DesktopCatalogSessionUi.h"
#include "app/frames/FormatCommand.h"
#include "app/frames/FormatViewMenu.h"
#include "app/frames/MainFrame.h"
#include "app/frames/CommandTexts.h"
#include "app/frames/MainToolBars.h"
#include "controls/BitmapButtons.h"
#include "app/frames/AppCommands.h"
#include "app/frames/CatalogMenu.h"
#include "platform/ordane/DefnEntryManager.h"
#include "app/AppToolCommands.h"
#include "app/ExternalTools.h"
#include "PrefStore.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "services/toolbars/LaunchItemEditor.h"
#include "app/frames/ReportContextMenu.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/SelectionMenu.h"
#include "app/frames/ViewQueryCommands.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/RealInput.h"
#include "app/frames/tests/RecordingStarter.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/catalog/MasterCatalogDialog.h"
#include "dialogs/format/ConditionalFormatDialog.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "dialogs/format/StylesDialog.h"
#include "dialogs/format/SummaryDialogs.h"
#include "layout/props/StyleList.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/ReportLayoutServices.h"
#include "prompts/dialogs/DrillTargetDialogs.h"
#include "prompts/drill/DrillBrowseModel.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/ReportColumn.h"
#include "prompts/drill/WebQuery.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/InsertKindCommands.h"
#include "view/ReportViewInput.h"
#include "view/TemplateCommands.h"
#include "view/FormatCommands.h"
#include "view/commands/DrillCommands.h"
#include "view/commands/ValueFilterCommands.h"
#include "view/commands/SelectionCommands.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

// The report the first column drills to, beside the report itself.
std::string DrillTargetPath(const std::string& report) {
    return (fs::path(report).parent_path() / "drill-target.zmr").string();
}

// The query-definition file the first column also drills to, on the web.
std::string WebTargetPath(const std::string& report) {
    return (fs::path(report).parent_path() / "web-target.zqd").string();
}

// The report, its first column drilling through to the target beside it
// and to a query definition on the web, and the target, the same list
// without drill-through.
bool WriteDrillingReport(CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
    const std::string target = DrillTargetPath(path);
    return WriteOrderLinesReport(catalog, target, dwStamp, why) &&
           WriteOrderLinesReport(catalog, path, dwStamp, why, [&](AtRepFr& report, const CObList& columns) {
               if (columns.IsEmpty()) return;
               for (const std::string& to : {target, WebTargetPath(path)}) {
                   auto* pPath = new DrillDownPath;
                   pPath->SetTargetPath(to.c_str());
                   // A stored path owns its drill column and its links apart.
                   auto& first = *static_cast<AtQCol*>(columns.GetHead());
                   CObList links;
                   links.AddTail(MakeReportColumn(first));
                   pPath->SetLinkedColumns(links);
                   pPath->SetDrillColumn(MakeReportColumn(first));
                   pPath->AddRef();
                   report.GetDrillPaths().AddTail(pPath);
               }
           });
}

struct WiredProgram : SampleWindowProgram {
    WiredProgram() : SampleWindowProgram("desktop", "wired-commands.zmr", WriteDrillingReport) {}
};

// A button's click as the toolkit sends it.
void Click(wxWindow& dialog, int nId) {
    wxWindow* pWindow = dialog.FindWindow(nId);
    ASSERT_NE(pWindow, nullptr) << nId;
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(pWindow);
    pWindow->GetEventHandler()->ProcessEvent(click);
}

class WiredCommandsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<WiredProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<WiredProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
        P().runner.handlers.clear();
        P().runner.asked.clear();
    }
    void TearDown() override {
        WiredProgram* pProgram = WindowTestProgram<WiredProgram>::Get();
        if (pProgram != nullptr && std::getenv("DISPLAY") != nullptr) {
            pProgram->runner.handlers.clear();
            pProgram->CloseEveryReport();
        }
    }
    WiredProgram& P() { return *WindowTestProgram<WiredProgram>::Get(); }

    ChildFrame& Window() {
        ChildFrame* pWindow = P().ReportWindow();
        EXPECT_NE(pWindow, nullptr) << (P().runner.messages.empty() ? std::string() : P().runner.messages.back());
        return *pWindow;
    }
    // The menu event, as a click on the item sends it to the report window.
    static void Send(ChildFrame& window, int nMenuId) {
        wxCommandEvent event(wxEVT_MENU, nMenuId);
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
        ZelWxPumpUntil([&] { return window.View().HasPage(); }, 10000);
    }
    static InstanceSelection& Selection(ChildFrame& window) { return window.View().Input()->Selection(); }
    static AtRepFr& Report(ChildFrame& window) { return *dynamic_cast<AtRepFr*>(window.Document().GetReport()); }

    static AtTextFr* Title(ChildFrame& window) {
        CObList header;
        Report(window).GetHeaderFrame()->GetChildren(header);
        return header.IsEmpty() ? nullptr : dynamic_cast<AtTextFr*>(header.GetHead());
    }
    // The list's cell of its first column, selected in the first row.
    static AtRepObj* SelectFirstCell(ChildFrame& window) {
        CObList children;
        Report(window).GetBodyFrame()->GetChildren(children);
        auto* pList = children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead());
        if (pList == nullptr) return nullptr;
        CObList cells;
        pList->GetChildren(cells);
        for (POSITION pos = cells.GetHeadPosition(); pos != nullptr;) {
            auto* pCell = dynamic_cast<AtTextFr*>(cells.GetNext(pos));
            QMedList own;
            if (pCell != nullptr) pCell->CollectColumnMediators(own, FALSE, 0);
            if (!own.IsEmpty()) {
                Selection(window).Clear();
                Selection(window).SelectInstance(pCell, 1);
                return pCell;
            }
        }
        return nullptr;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<WiredProgram>::Ending);

// A style made in the Styles dialog is the one the report objects find by
// its name; the program's list holds it once.
TEST_F(WiredCommandsWindowTest, AStyleMadeInTheStylesDialogIsTheOneReportObjectsFind) {
    ChildFrame& window = Window();
    const CString name = "Wired Total";
    StyleList& styles = ApplicationStyleList();
    ASSERT_EQ(styles.Find(name), nullptr);
    P().runner.handlers["styles"] = [](wxDialog& dialog) {
        Click(dialog, IDC_STYLES_NEW);
        Click(dialog, IDC_STYLES_CLOSE);
        return dialog.GetReturnCode();
    };
    P().runner.handlers["edit-style"] = [&](wxDialog& dialog) {
        auto& editor = dynamic_cast<D_EditStyle&>(dialog);
        editor.Name().SetValue(wxString::FromUTF8(name.GetString()));
        Click(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    Selection(window).Clear();
    Send(window, static_cast<int>(kCmdFormatStyles) - kFormatViewMenuOffset);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.front(), "styles");
    ZVStyle* pMade = styles.Find(name);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(GetReportLayoutServices()->FindStyle(name), pMade);
    // The profile keeps the styles of the configuration folder: the test's
    // style goes again.
    StyleList::DeleteFromProfile(name);
    styles.Remove(pMade);
    EXPECT_EQ(GetReportLayoutServices()->FindStyle(name), nullptr);
}

// Format > Conditional Formats opens the dialog over the report's query: a
// line for each of its named conditions (the sample's query has none); a
// cancel changes nothing.
TEST_F(WiredCommandsWindowTest, ConditionalFormatsOpensItsDialogOverTheReportQuery) {
    ChildFrame& window = Window();
    ASSERT_NE(SelectFirstCell(window), nullptr);
    unsigned nLines = 1;
    P().runner.handlers["conditional-format"] = [&](wxDialog& dialog) {
        nLines = dynamic_cast<D_CondFormat&>(dialog).Lines().GetCount();
        return static_cast<int>(wxID_CANCEL);
    };
    window.View().UndoStack().Clear();
    Send(window, static_cast<int>(kCmdConditionalFormats) - kFormatViewMenuOffset);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "conditional-format");
    EXPECT_EQ(nLines, 0u);
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 0);
}

// Edit > Object Properties on the title opens the text frame's own sheet.
TEST_F(WiredCommandsWindowTest, ObjectPropertiesOfATitleOpensTheTextSheet) {
    ChildFrame& window = Window();
    AtTextFr* pTitle = Title(window);
    ASSERT_NE(pTitle, nullptr);
    Selection(window).Clear();
    Selection(window).SelectAllOf(pTitle);
    bool bTextSheet = false;
    P().runner.handlers["object-sheet"] = [&](wxDialog& dialog) {
        bTextSheet = dynamic_cast<D_ObjText*>(&dialog) != nullptr;
        return static_cast<int>(wxID_CANCEL);
    };
    Send(window, ID_OBJECT_PROPERTIES);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "object-sheet");
    EXPECT_TRUE(bTextSheet);
}

// Ctrl with a summary command opens the summary dialog over the selected
// column: Count adds its summaries in one undo step, Cancel adds nothing.
TEST_F(WiredCommandsWindowTest, CtrlSummaryOpensTheSummaryDialogAndAddsTheChosenKind) {
    ChildFrame& window = Window();
    ASSERT_NE(SelectFirstCell(window), nullptr);
    const int nCount = SelectionMenuId(kCommandSummaryCount);
    ASSERT_NE(nCount, 0);
    window.View().UndoStack().Clear();
    RunSelectionMenuCommand(nCount, &window, &window, P().runner, true);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "smart-summary");
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 0);

    P().runner.handlers["smart-summary"] = [](wxDialog& dialog) {
        auto& summary = dynamic_cast<D_SmartSummary&>(dialog);
        summary.Choose(fmtdlg::SummaryKind::Count);
        return summary.TryOk() ? static_cast<int>(wxID_OK) : static_cast<int>(wxID_CANCEL);
    };
    ASSERT_NE(SelectFirstCell(window), nullptr);
    RunSelectionMenuCommand(nCount, &window, &window, P().runner, true);
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 1);
    EXPECT_EQ(window.View().UndoStack().GetUndoTextId(), static_cast<UINT>(IDS_UNDO_ADD_SUMMARY));
}

// An insert command with Ctrl held opens the Insert Other dialog.
TEST_F(WiredCommandsWindowTest, CtrlInsertOpensInsertOther) {
    ChildFrame& window = Window();
    RunClipInsertCommand(ClipInsertMenuId(41015), &window, &window, P().runner, true);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "insert-other");
}

// The context menu of the drilling cell offers the target by its file
// name; choosing it opens the target report in a window of its own, its
// query filtered by the row's value, and Show Drill Filter there shows the
// filter it kept.
TEST_F(WiredCommandsWindowTest, TheContextMenuDrillsThroughToTheTargetWithTheRowsFilter) {
    ChildFrame& window = Window();
    ASSERT_NE(SelectFirstCell(window), nullptr);
    std::unique_ptr<wxMenu> pMenu = BuildReportContextMenu(window);
    wxMenuItem* pDrill = pMenu->FindItemByPosition(0);
    ASSERT_TRUE(pDrill->IsSubMenu());
    EXPECT_TRUE(pDrill->IsEnabled());
    const int nTarget = ViewQueryMenuId(viewcmd::kDrillMenuTargetFirst);
    wxMenuItem* pTarget = pDrill->GetSubMenu()->FindItem(nTarget);
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->GetItemLabelText().utf8_string(), "drill-target.zmr");
    EXPECT_TRUE(pTarget->IsEnabled());
    // The clipboard items follow the selection as the Edit menu's do.
    EXPECT_NE(pMenu->FindItem(ID_EDIT_COPY_SELECTION), nullptr);
    EXPECT_NE(pMenu->FindItem(ID_OBJECT_PROPERTIES), nullptr);

    const size_t nBefore = P().windows.Reports().Windows().size();
    Send(window, nTarget);
    ASSERT_EQ(P().windows.Reports().Windows().size(), nBefore + 1);
    ChildFrame* pOpened = P().windows.Reports().Windows().back();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return pOpened->View().HasPage(); }, 10000));
    EXPECT_EQ(fs::path(pOpened->Document().GetPathName().GetString()).filename(), "drill-target.zmr");
    ReportQueryMediator* pTargetQuery = pOpened->Document().GetQueryFrame();
    ASSERT_NE(pTargetQuery, nullptr);
    auto* pFilter = dynamic_cast<DrillFilter*>(pTargetQuery->GetDrillFilterOfData());
    ASSERT_NE(pFilter, nullptr);
    EXPECT_TRUE(pFilter->HasConditions());
    EXPECT_FALSE(pFilter->HasDroppedValues());

    pOpened->Activate();
    Send(*pOpened, ViewQueryMenuId(viewcmd::kDrillFilterInfo));
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "drill-report-filter");
}

// The catalog session's repair of a distributed catalog's master is the
// catalog dialogs' master catalog dialog over the catalog's administration:
// Cancel gives up; OK keeps the automatic-update box's state, and with no
// new master taken nothing is updated now.
TEST_F(WiredCommandsWindowTest, TheMasterRepairIsTheMasterCatalogDialog) {
    DesktopCatalogSessionUi ui(P().runner, [this] { return static_cast<wxWindow*>(P().windows.GetMainFrame()); }, {});
    AtCatalogAdmin* pAdmin = P().app->Session().Catalog().GetCatalogAdmin();
    ASSERT_NE(pAdmin, nullptr);
    EXPECT_FALSE(ui.AskFixMaster(*pAdmin, 0).ok);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "master-catalog");
    P().runner.handlers["master-catalog"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    const FixMasterAnswer answer = ui.AskFixMaster(*pAdmin, 0);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.automaticUpdate, pAdmin->IsAutomaticUpdate() != FALSE);
    EXPECT_FALSE(answer.updateNow);
}

// F3 in the view finds the next row of the selected cell's text as the
// window's own key does.
TEST_F(WiredCommandsWindowTest, TheViewsF3FindsTheNextOccurrence) {
    ChildFrame& window = Window();
    ASSERT_NE(SelectFirstCell(window), nullptr);
    DWORD dwFirst = 0, dwLast = 0;
    ASSERT_TRUE(Selection(window).GetRowSpan(dwFirst, dwLast));
    const size_t nMessages = P().runner.messages.size();
    window.View().Input()->OnKeyDown(kVkF3, false);
    DWORD dwNowFirst = 0, dwNowLast = 0;
    const bool bMoved = Selection(window).GetRowSpan(dwNowFirst, dwNowLast) && dwNowFirst != dwFirst;
    // Either the next row with the text is selected or the user is told
    // there is none.
    EXPECT_TRUE(bMoved || P().runner.messages.size() > nMessages);
}

// Customize Drill-Through on the drilling cell opens the target editor
// over the report's targets: Cancel leaves them, and removing the column's
// first target with OK leaves the other and marks the report modified.
TEST_F(WiredCommandsWindowTest, CustomizeDrillThroughEditsTheReportsTargets) {
    ChildFrame& window = Window();
    ASSERT_NE(SelectFirstCell(window), nullptr);
    ASSERT_EQ(Report(window).GetDrillPaths().GetCount(), 2);
    Send(window, ViewQueryMenuId(viewcmd::kCustomizeDrill));
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "drill-customize");
    EXPECT_EQ(Report(window).GetDrillPaths().GetCount(), 2);
    EXPECT_FALSE(window.Document().IsModified());

    P().runner.handlers["drill-customize"] = [](wxDialog& dialog) {
        auto* pTree = dynamic_cast<wxTreeCtrl*>(dialog.FindWindow(ID_DRILL_CUSTOMIZE_TREE));
        if (pTree == nullptr) return static_cast<int>(wxID_CANCEL);
        // The root, the column that drills, then its target.
        wxTreeItemIdValue cookie;
        const wxTreeItemId column = pTree->GetFirstChild(pTree->GetRootItem(), cookie);
        wxTreeItemIdValue inner;
        const wxTreeItemId target = column.IsOk() ? pTree->GetFirstChild(column, inner) : wxTreeItemId();
        if (!target.IsOk()) return static_cast<int>(wxID_CANCEL);
        pTree->SelectItem(target);
        Click(dialog, ID_DRILL_CUSTOMIZE_REMOVE);
        return static_cast<int>(wxID_OK);
    };
    ASSERT_NE(SelectFirstCell(window), nullptr);
    Send(window, ViewQueryMenuId(viewcmd::kCustomizeDrill));
    ASSERT_EQ(Report(window).GetDrillPaths().GetCount(), 1);
    EXPECT_EQ(fs::path(static_cast<DrillDownPath*>(Report(window).GetDrillPaths().GetHead())->GetTargetPath().GetString())
                  .filename(),
              "web-target.zqd");
    EXPECT_TRUE(window.Document().IsModified());
}

// Drill Through to the Web lists the cell's query-definition target with
// its address; Submit hands the query and the row's filter to the web.
struct RecordingLauncher : IWebQueryLauncher {
    BOOL LaunchWebQuery(const CString& address, const std::vector<WebFormField>& given) override {
        addresses.push_back(address);
        fields = given;
        return TRUE;
    }
    std::vector<CString> addresses;
    std::vector<WebFormField> fields;
};

TEST_F(WiredCommandsWindowTest, DrillThroughToTheWebSendsTheCellsQueryDefinition) {
    ChildFrame& window = Window();
    ASSERT_NE(SelectFirstCell(window), nullptr);
    const int nWeb = ViewQueryMenuId(viewcmd::kDrillQueryDefinition);
    std::unique_ptr<wxMenu> pMenu = BuildReportContextMenu(window);
    wxMenuItem* pItem = pMenu->FindItemByPosition(0)->GetSubMenu()->FindItem(nWeb);
    ASSERT_NE(pItem, nullptr);
    EXPECT_TRUE(pItem->IsEnabled());
    RecordingLauncher launcher;
    IWebQueryLauncher* pPrevious = SetWebQueryLauncher(&launcher);
    unsigned nTargets = 0;
    std::string address;
    P().runner.handlers["drill-web"] = [&](wxDialog& dialog) {
        nTargets = dynamic_cast<wxListBox*>(dialog.FindWindow(11412))->GetCount();
        address = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(11413))->GetValue().utf8_string();
        Click(dialog, 11414);
        return dialog.GetReturnCode();
    };
    Send(window, nWeb);
    SetWebQueryLauncher(pPrevious);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "drill-web");
    EXPECT_EQ(nTargets, 1u);
    EXPECT_FALSE(address.empty());
    ASSERT_EQ(launcher.fields.size(), 2u);
    EXPECT_EQ(launcher.fields[0].name, "query");
    EXPECT_NE(launcher.fields[0].value.Str().find("web-target"), std::string::npos) << launcher.fields[0].value.Str();
    EXPECT_EQ(launcher.fields[1].name, "filter");
    EXPECT_FALSE(launcher.fields[1].value.IsEmpty());
}

}  // namespace

// ---- drill spots, the drill-through browse dialog ----------------------------------------------

namespace {

// The tool's rectangle on the screen as the X server places it (empty
// without one): its widget's allocation within the window it draws on, that
// window's origin on the screen.
wxRect ToolOnScreen(wxToolBar& bar, int nToolId) {
    GtkToolbar* pToolbar = ToolkitBarOf(bar);
    const int nPos = bar.GetToolPos(nToolId);
    if (pToolbar == nullptr || nPos < 0 || nPos >= gtk_toolbar_get_n_items(pToolbar)) return wxRect();
    GtkWidget* pItem = GTK_WIDGET(gtk_toolbar_get_nth_item(pToolbar, nPos));
    GdkWindow* pWindow = gtk_widget_get_window(pItem);
    if (pWindow == nullptr || !gtk_widget_get_mapped(pItem)) return wxRect();
    GtkAllocation allocation;
    gtk_widget_get_allocation(pItem, &allocation);
    int x = 0, y = 0;
    gdk_window_get_origin(pWindow, &x, &y);
    return wxRect(x + allocation.x, y + allocation.y, allocation.width, allocation.height);
}

// A rectangle on the screen once the window manager and the toolkit have
// stopped moving it: after a resize of the main window its bars are laid
// out again, later on a loaded machine, and a press aimed at a rectangle
// read too early lands beside the button.
template <class Where>
wxRect SettledOnScreen(Where where) {
    wxRect last = where();
    int nSame = 0;
    for (int nTry = 0; nTry < 100 && nSame < 3; ++nTry) {
        ZelWxPump(100);
        const wxRect now = where();
        nSame = (now == last && !now.IsEmpty()) ? nSame + 1 : 0;
        last = now;
    }
    return last;
}

// The pointer moved to a point, waited for until the X server has it there.
void MovePointerTo(wxUIActionSimulator& user, const wxPoint& at) {
    user.MouseMove(at);
    ZelWxPumpUntil([&] { return wxGetMousePosition() == at; }, 5000);
    ZelWxPump(100);
}

// The list's cell objects, in column order.
std::vector<AtRepObj*> ListCells(AtRepFr& report) {
    std::vector<AtRepObj*> cells;
    CObList children;
    report.GetBodyFrame()->GetChildren(children);
    auto* pList = children.IsEmpty() ? nullptr : dynamic_cast<AtListFr*>(children.GetHead());
    if (pList == nullptr) return cells;
    CObList objects;
    pList->GetChildren(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pCell = dynamic_cast<AtTextFr*>(objects.GetNext(pos));
        QMedList own;
        if (pCell != nullptr) pCell->CollectColumnMediators(own, FALSE, 0);
        if (!own.IsEmpty()) cells.push_back(pCell);
    }
    return cells;
}

// A report of the order lines without their first column (the one the
// report drills from).
bool WriteReportWithoutTheDrillColumn(CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
    const auto build = [](CatFile& from, AtPowerQuery& query, std::string& error) {
        if (!BuildOrderLinesQuery(from, query, error) || query.GetColumnList().IsEmpty()) return false;
        auto* pFirst = static_cast<AtQCol*>(query.GetColumnList().GetHead());
        query.RemoveColumn(pFirst);
        delete pFirst;
        return true;
    };
    return WriteOrderLinesReport(catalog, path, dwStamp, why, {}, false, build);
}

}  // namespace

// Holding the left button on the drill-through tool button selects the
// drill spots (the cells of the column that drills) once the delay has
// passed; letting it go clears the selection and drills nowhere: no dialog
// opens and no report.
TEST_F(WiredCommandsWindowTest, HoldingTheDrillButtonSelectsTheDrillSpotsUntilItIsLetGo) {
    ChildFrame& window = Window();
    CMainFrame& frame = *P().windows.GetMainFrame();
    frame.Raise();
    // The bar that holds the drill-through button (the main bar).
    wxToolBar* pBar = nullptr;
    for (const toolbars::ToolBar& bar : frame.ToolBars().Set().Bars())
        if (std::find(bar.buttons.begin(), bar.buttons.end(), 315u) != bar.buttons.end())
            pBar = frame.ToolBars().BarWindow(bar.nId);
    ASSERT_NE(pBar, nullptr);
    // The window as large as the screen, every bar with all its buttons,
    // laid out again (the bars may have been made again since).
    frame.SetSize(wxGetClientDisplayRect());
    frame.SendSizeEvent();
    ZelWxPumpUntil([&] { return pBar->IsShownOnScreen(); }, 30000);
    const wxRect tool = SettledOnScreen([&] { return ToolOnScreen(*pBar, ViewQueryMenuId(viewcmd::kDrillDown)); });
    ASSERT_FALSE(tool.IsEmpty()) << "the button at " << pBar->GetToolPos(ViewQueryMenuId(viewcmd::kDrillDown))
                                 << (pBar->IsShownOnScreen() ? "" : ", its bar hidden");
    const std::vector<AtRepObj*> cells = ListCells(Report(window));
    ASSERT_GE(cells.size(), 2u);
    Selection(window).Clear();
    const size_t nWindows = P().windows.Reports().Windows().size();

    wxUIActionSimulator user;
    // The button's own part, not its arrow.
    MovePointerTo(user, wxPoint(tool.x + tool.width / 4, tool.y + tool.height / 2));
    user.MouseDown();
    EXPECT_TRUE(ZelWxPumpUntil([&] { return window.View().DrillSpots().AreShown(); }, 30000));
    ZelWxPump(200);
    // The first column drills; the others do not.
    EXPECT_NE(Selection(window).FindRange(cells[0]), nullptr);
    EXPECT_EQ(Selection(window).FindRange(cells[1]), nullptr);
    user.MouseUp();
    EXPECT_TRUE(ZelWxPumpUntil([&] { return !window.View().DrillSpots().AreShown(); }, 30000));
    ZelWxPump(300);
    EXPECT_TRUE(Selection(window).IsEmpty());
    EXPECT_TRUE(P().runner.asked.empty()) << P().runner.asked.front();
    EXPECT_EQ(P().windows.Reports().Windows().size(), nWindows);
}

// The filter button's arrow part, pressed, drops the filter menu below the
// button and shows the arrow pushed in while the menu is open; Escape
// closes it and the button is at rest again, nothing run.
TEST_F(WiredCommandsWindowTest, TheFilterButtonsArrowDropsItsMenuBelowTheButton) {
    ChildFrame& window = Window();
    CMainFrame& frame = *P().windows.GetMainFrame();
    frame.Raise();
    wxToolBar* pBar = nullptr;
    for (const toolbars::ToolBar& bar : frame.ToolBars().Set().Bars())
        if (std::find(bar.buttons.begin(), bar.buttons.end(), 296u) != bar.buttons.end())
            pBar = frame.ToolBars().BarWindow(bar.nId);
    ASSERT_NE(pBar, nullptr);
    frame.SetSize(wxGetClientDisplayRect());
    frame.SendSizeEvent();
    ZelWxPumpUntil([&] { return pBar->IsShownOnScreen(); }, 30000);
    ZelWxPump(300);
    const int nFilter = ViewQueryMenuId(viewcmd::kQuickFilter);
    auto* pButton = dynamic_cast<CComboBitmapButton*>(pBar->FindControl(nFilter));
    ASSERT_NE(pButton, nullptr) << "the filter button is a split button";
    const wxRect button = SettledOnScreen([&] { return pButton->GetScreenRect(); });
    const std::vector<AtRepObj*> cells = ListCells(Report(window));
    ASSERT_FALSE(cells.empty());
    Selection(window).Clear();
    Selection(window).SelectAllOf(cells[0]);
    window.View().Refresh();
    // The button follows the command's state, which the selection enables.
    ASSERT_TRUE(ZelWxPumpUntil([&] { return pButton->IsEnabled(); }, 30000));
    ZelWxPump(200);

    // What shows while the menu is open, seen from inside its own loop.
    bool bDropOpen = false;
    SplitPicture shown = SplitPicture::kNormal;
    int nItems = 0;
    pBar->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() == nullptr || nItems != 0) return;
        nItems = static_cast<int>(event.GetMenu()->GetMenuItemCount());
        bDropOpen = pButton->IsDropOpen();
        shown = pButton->CurrentPicture();
        wxTheApp->CallAfter([] {
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
        });
    });
    wxUIActionSimulator user;
    MovePointerTo(user, wxPoint(button.GetRight() - 3, button.y + button.height / 2));
    // The pointer on it shows its prompt, as on a plain tool.
    ASSERT_NE(frame.GetStatusBar(), nullptr);
    ZelWxPumpUntil([&] {
        return frame.GetStatusBar()->GetStatusText(frame.GetStatusBarPane()).utf8_string() ==
               CommandPrompt(viewcmd::kQuickFilterButton);
    }, 5000);
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(frame.GetStatusBarPane()).utf8_string(),
              CommandPrompt(viewcmd::kQuickFilterButton));
    user.MouseDown();
    EXPECT_TRUE(ZelWxPumpUntil([&] { return nItems != 0; }, 30000));
    user.MouseUp();
    ZelWxPump(300);
    EXPECT_GT(nItems, 0);
    EXPECT_TRUE(bDropOpen);
    EXPECT_EQ(shown, SplitPicture::kArrowPressed);
    EXPECT_FALSE(pButton->IsDropOpen());
    EXPECT_EQ(pButton->CurrentPicture(), SplitPicture::kNormal);
    EXPECT_TRUE(P().runner.asked.empty()) << P().runner.asked.front();
}

namespace {

// The middle of the bar window's first item, on the screen.
wxPoint FirstItemOnScreen(wxToolBar& bar) {
    GtkToolbar* pToolbar = ToolkitBarOf(bar);
    if (pToolbar == nullptr || gtk_toolbar_get_n_items(pToolbar) == 0) return wxDefaultPosition;
    GtkWidget* pItem = GTK_WIDGET(gtk_toolbar_get_nth_item(pToolbar, 0));
    GtkAllocation allocation;
    gtk_widget_get_allocation(pItem, &allocation);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(pItem, static_cast<GtkWidget*>(bar.GetHandle()), allocation.width / 2,
                                     allocation.height / 2, &x, &y);
    return bar.ClientToScreen(wxPoint(x, y));
}

}  // namespace

// A launch button whose item copies the report's data first: a click on it
// puts every row of the report's query on the clipboard, headed by the
// column names, and then starts its program (by its command line, no
// shell). Its own icon file is the button's picture.
TEST_F(WiredCommandsWindowTest, ALaunchButtonCopiesTheReportsDataThenStartsItsProgramAndShowsItsIcon) {
    ChildFrame& window = Window();
    CMainFrame& frame = *P().windows.GetMainFrame();
    MainToolBars& bars = frame.ToolBars();
    constexpr UINT kLaunch = 40070;
    // A red picture of the test's own as the item's icon.
    const std::string icon = (P().folder / "launch-icon.png").string();
    wxImage red(16, 16);
    red.SetRGB(wxRect(0, 0, 16, 16), 220, 0, 0);
    ASSERT_TRUE(red.SaveFile(icon, wxBITMAP_TYPE_PNG));
    toolbars::LaunchItem item;
    item.commandLine = "/bin/true --from-launch";
    item.description = "True";
    item.iconFile = icon;
    item.flags = toolbars::kLaunchRunsProgram | toolbars::kLaunchOwnIcon | toolbars::kLaunchCopyData;
    bars.Set().LaunchItems()[kLaunch] = item;
    toolbars::ToolBar& first = bars.Set().Bars()[0];
    first.buttons.insert(first.buttons.begin(), kLaunch);
    bars.Rebuild();
    ZelWxPump(300);
    wxToolBar* pBar = bars.BarWindow(first.nId);
    ASSERT_NE(pBar, nullptr);
    const wxToolBarToolBase* pTool = pBar->FindById(static_cast<int>(kLaunch));
    ASSERT_NE(pTool, nullptr);
    const wxImage shown = pTool->GetNormalBitmap().ConvertToImage();
    ASSERT_TRUE(shown.IsOk());
    EXPECT_GT(shown.GetRed(shown.GetWidth() / 2, shown.GetHeight() / 2), 180);
    EXPECT_LT(shown.GetGreen(shown.GetWidth() / 2, shown.GetHeight() / 2), 60);

    IZelClipboard& clipboard = ZelService<IZelClipboard>::Get();
    ClipboardData before;
    before.SetText("before the launch");
    ASSERT_TRUE(clipboard.Put(before));
    RecordingStarter starter;
    SetAppProgramStarter(&starter);
    window.Raise();
    frame.Raise();
    ZelWxPump(200);
    wxUIActionSimulator user;
    user.MouseMove(FirstItemOnScreen(*pBar));
    ZelWxPump(100);
    user.MouseClick();
    ZelWxPumpUntil([&] { return !starter.started.empty(); }, 10000);
    SetAppProgramStarter(nullptr);
    ASSERT_EQ(starter.started, std::vector<std::string>{item.commandLine});
    ClipboardData after;
    ASSERT_TRUE(clipboard.TakeAll(after));
    const std::string text = after.GetText();
    EXPECT_EQ(text.rfind("Region Name\tLine Name\tOrder Id", 0), 0u) << text.substr(0, 80);
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 2);

    first.buttons.erase(first.buttons.begin());
    bars.Set().LaunchItems().erase(kLaunch);
    bars.Rebuild();
}

// The external tools as a user finds them: the designer's and the browser's
// buttons put on the main bar, the designer's program in the tool folder of
// the settings (the browser's missing, so its button stays disabled), and
// the query tool in the system folders. A click on the designer's button
// and Tools > Query Tool chosen by keys each start their program alone, by
// its path.
TEST_F(WiredCommandsWindowTest, TheToolProgramsStartFromTheirButtonsAndTheToolsMenu) {
    ChildFrame& window = Window();
    CMainFrame& frame = *P().windows.GetMainFrame();
    const fs::path tools = P().folder / "tool programs";
    const fs::path windows = P().folder / "system folder";
    fs::create_directories(tools);
    fs::create_directories(windows);
    auto program = [](const fs::path& path) {
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    };
    const std::string designer = program(tools / ZelGetString(IDS_FOLDER_TOOL_FILE));
    const std::string query = program(windows / ZelGetString(IDS_EXTERNAL_TOOL_FIRST_NAME));
    const char* lpszWindows = std::getenv("ZEL_WINDOWS_FOLDER");
    const std::string oldWindows = lpszWindows != nullptr ? lpszWindows : "";
    setenv("ZEL_WINDOWS_FOLDER", windows.c_str(), 1);
    PrefWriteStringById(IDS_KEY_TOOL_FOLDER, tools.c_str(), IDS_SECTION_INSTALLATION);
    // What the start looks for, looked for again now that the folder is set.
    P().app->Tools().CheckAvailability();

    MainToolBars& bars = frame.ToolBars();
    toolbars::ToolBar& first = bars.Set().Bars()[0];
    first.buttons.insert(first.buttons.begin(), {APP_CMD_FOLDER_TOOL, APP_CMD_SECOND_FOLDER_TOOL});
    bars.Rebuild();
    ZelWxPump(300);
    wxToolBar* pBar = bars.BarWindow(first.nId);
    ASSERT_NE(pBar, nullptr);
    window.Raise();
    frame.Raise();
    // The bar follows the commands' rules at its next idle time.
    ZelWxPumpUntil([&] { return !pBar->GetToolEnabled(ID_TOOLS_SECOND_FOLDER_PROGRAM); }, 3000);
    EXPECT_TRUE(pBar->GetToolEnabled(ID_TOOLS_FOLDER_PROGRAM));
    EXPECT_FALSE(pBar->GetToolEnabled(ID_TOOLS_SECOND_FOLDER_PROGRAM));

    RecordingStarter starter;
    SetAppProgramStarter(&starter);
    wxUIActionSimulator user;
    user.MouseMove(FirstItemOnScreen(*pBar));
    ZelWxPump(100);
    user.MouseClick();
    ZelWxPumpUntil([&] { return !starter.started.empty(); }, 10000);
    realinput::ChooseMenuByKeys(window, 't', 'q', [&] { return starter.started.size() >= 2; }, 10000);
    SetAppProgramStarter(nullptr);
    EXPECT_EQ(starter.started, (std::vector<std::string>{"\"" + designer + "\"", "\"" + query + "\""}));

    first.buttons.erase(first.buttons.begin(), first.buttons.begin() + 2);
    bars.Rebuild();
    PrefWriteStringById(IDS_KEY_TOOL_FOLDER, "", IDS_SECTION_INSTALLATION);
    if (lpszWindows != nullptr)
        setenv("ZEL_WINDOWS_FOLDER", oldWindows.c_str(), 1);
    else
        unsetenv("ZEL_WINDOWS_FOLDER");
    P().app->Tools().CheckAvailability();
}

// The drill-through browse dialog by real input: Query > Drill Down with
// nothing selected opens the target editor; Add, then Browse, open the
// open-report dialog with its two boxes. "Reports that take the drill
// columns only" starts ticked, and a report without the drilling column is
// not listed; with the open catalog's reports only, that box can be
// cleared and the report shows; clearing the catalog box ticks it again
// and greys it. The report chosen is the new target's file, and the boxes
// are kept for the next dialog.
TEST_F(WiredCommandsWindowTest, TheDrillBrowseDialogListsOnlyReportsThatTakeTheDrillColumns) {
    const fs::path folder = fs::path(P().report).parent_path() / "browse";
    fs::create_directories(folder);
    std::string why;
    const std::string taking = (folder / "same-lines.zmr").string();
    const std::string other = (folder / "other-lines.zmr").string();
    ASSERT_TRUE(WriteOrderLinesReport(P().app->Session().Catalog(), taking, 1700000000, why)) << why;
    ASSERT_TRUE(WriteReportWithoutTheDrillColumn(P().app->Session().Catalog(), other, 1700000000, why)) << why;
    // Saved by the program, each report's file lists its columns.
    for (const std::string& path : {taking, other}) {
        ChildFrame* pOpened = P().windows.Reports().OpenReport(path);
        ASSERT_NE(pOpened, nullptr) << path;
        ZelWxPumpUntil([&] { return pOpened->View().HasPage(); }, 10000);
        ASSERT_TRUE(pOpened->Document().OnSaveDocument(path.c_str(), P().windows.Reports().DocumentContext()));
        pOpened->Close(true);
        ZelWxPumpUntil([&] { return P().windows.Reports().FindByPath(path) == nullptr; }, 5000);
    }
    ChildFrame& window = Window();
    window.Activate();
    Selection(window).Clear();
    PrefSetDrillCatalogOnly(FALSE);

    std::vector<std::string> matching, all, afterClearing;
    bool bStartTicked = false, bGreyedAgain = false;
    std::string chosen;
    P().runner.handlers["drill-browse"] = [&](wxDialog& dialog) {
        auto& browse = dynamic_cast<DrillBrowseDialog&>(dialog);
        return realinput::RunShown(dialog, [&] {
            // To the folder: its path typed into the name box, Enter.
            auto* pName = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_OPEN_REPORT_NAME));
            realinput::Click(*pName);
            realinput::Type(folder.string().c_str());
            realinput::Key(WXK_RETURN);
            realinput::Pump([&] { return browse.Listing().Folder() == folder.string(); }, 3000);
            bStartTicked = browse.MatchingOnlyBox().GetValue();
            matching = browse.ShownEntries();
            realinput::Click(browse.CatalogOnlyBox());
            realinput::Pump([&] { return browse.MatchingOnlyBox().IsEnabled(); }, 2000);
            realinput::Click(browse.MatchingOnlyBox());
            realinput::Pump([&] { return !browse.MatchingOnlyBox().GetValue(); }, 2000);
            all = browse.ShownEntries();
            realinput::Click(browse.CatalogOnlyBox());
            realinput::Pump([&] { return !browse.CatalogOnlyBox().GetValue(); }, 2000);
            bGreyedAgain = browse.MatchingOnlyBox().GetValue() && !browse.MatchingOnlyBox().IsEnabled();
            afterClearing = browse.ShownEntries();
            auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(ID_OPEN_REPORT_LIST));
            EXPECT_TRUE(realinput::ClickRowText(*pList, "same-lines.zmr"));
            realinput::Click(*dialog.FindWindow(wxID_OK));
        });
    };
    P().runner.handlers["drill-target"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            realinput::Click(*dialog.FindWindow(ID_DRILL_TARGET_BROWSE));
            chosen = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_DRILL_TARGET_PATH))->GetValue().utf8_string();
            realinput::Click(*dialog.FindWindow(wxID_CANCEL));
        });
    };
    P().runner.handlers["drill-customize"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            // The column that drills, then Add.
            auto* pTree = dynamic_cast<wxTreeCtrl*>(dialog.FindWindow(ID_DRILL_CUSTOMIZE_TREE));
            wxTreeItemIdValue cookie;
            const wxTreeItemId column = pTree->GetFirstChild(pTree->GetRootItem(), cookie);
            EXPECT_TRUE(realinput::ClickTreeItem(*pTree, column));
            realinput::Click(*dialog.FindWindow(ID_DRILL_CUSTOMIZE_ADD));
            realinput::Click(*dialog.FindWindow(wxID_CANCEL));
        });
    };
    ASSERT_TRUE(realinput::ChooseMenuItemByKeys(window, {window.GetMDIParent(), &window}, 'q',
                                                ViewQueryMenuId(viewcmd::kDrillDown), [&] { return !chosen.empty(); }));
    realinput::Pump([] { return false; }, 500);
    P().runner.handlers.clear();

    EXPECT_TRUE(bStartTicked);
    EXPECT_EQ(matching, (std::vector<std::string>{"same-lines.zmr"}));
    EXPECT_EQ(all, (std::vector<std::string>{"other-lines.zmr", "same-lines.zmr"}));
    EXPECT_TRUE(bGreyedAgain);
    EXPECT_EQ(afterClearing, matching);
    EXPECT_EQ(fs::path(chosen).filename(), "same-lines.zmr");
    EXPECT_FALSE(PrefGetDrillCatalogOnly());
    EXPECT_TRUE(PrefGetDrillMatchingColumns());
    EXPECT_EQ(Report(window).GetDrillPaths().GetCount(), 2);
}

// ---- Catalog > Databases ----------------------------------------------------------------------------

namespace {

// A script for the next modal dialog the program shows, once it is on the
// screen, whoever shows it (the controller plug-in shows its own).
class NextDialogScript : public wxModalDialogHook {
public:
    explicit NextDialogScript(std::function<void(wxDialog&)> script) : m_script(std::move(script)) { Register(); }
    ~NextDialogScript() override { Unregister(); }
    bool bRan = false;

protected:
    int Enter(wxDialog* pDialog) override {
        if (!m_script) return wxID_NONE;
        std::function<void(wxDialog&)> script = std::move(m_script);
        m_script = nullptr;
        pDialog->CallAfter([this, pDialog, script] {
            realinput::Pump([pDialog] { return pDialog->IsShownOnScreen(); }, 30000);
            realinput::Pump([] { return false; }, 300);
            script(*pDialog);
            bRan = true;
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog&)> m_script;
};

// The controls of the controller's dialog.
enum {
    kDefinitionName = 12002,
    kDefinitionEngine = 12003,
    kDefinitionDatabase = 12005,
    kDefinitionNew = 12006,
    kDefinitionSave = 12007,
    kDefinitionSource = 12010,
};

// The system's ODBC configuration while a test lives: ODBCSYSINI and
// ODBCINI name files of the test's own folder.
class OdbcSourcesScope {
public:
    OdbcSourcesScope(const fs::path& folder, const std::string& odbcIni) {
        for (const char* name : {"ODBCSYSINI", "ODBCINI"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? value : "", value != nullptr);
        }
        fs::create_directories(folder);
        std::ofstream(folder / "odbcinst.ini") << "[Window Driver]\nDriver=/nowhere/libwindow.so\n";
        std::ofstream(folder / "odbc.ini") << odbcIni;
        setenv("ODBCSYSINI", folder.c_str(), 1);
        setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
    }
    ~OdbcSourcesScope() {
        for (const auto& [name, value, bSet] : m_saved) {
            if (bSet) setenv(name.c_str(), value.c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::tuple<std::string, std::string, bool>> m_saved;
};

}  // namespace

// Catalog > Databases, chosen by the keys, shows the controller plug-in's
// dialog over the machine's database definitions: a definition typed in
// there (New, its name and database file, Save), then Close, is in the
// program's registry of definitions with the engine and the file.
TEST_F(WiredCommandsWindowTest, CatalogDatabasesWritesTheDefinitionTypedInTheControllersDialog) {
    ChildFrame& window = Window();
    const std::string database = (fs::path(P().report).parent_path() / "typed.db").string();
    ASSERT_EQ(CDefnEntryManager::Get().FindEntry("Typed Definition"), nullptr);
    NextDialogScript script([&](wxDialog& dialog) {
        realinput::Click(*dialog.FindWindow(kDefinitionNew));
        realinput::Click(*dialog.FindWindow(kDefinitionName));
        realinput::Type("Typed Definition");
        realinput::Click(*dialog.FindWindow(kDefinitionDatabase));
        realinput::Type(database.c_str());
        realinput::Click(*dialog.FindWindow(kDefinitionSave));
        realinput::Click(*dialog.FindWindow(wxID_CLOSE));
    });
    ASSERT_TRUE(realinput::ChooseMenuItemByKeys(window, {window.GetMDIParent(), &window}, 'c', ID_CATALOG_DATABASES,
                                                [&] { return script.bRan; }));
    realinput::Pump([] { return false; }, 300);
    ASSERT_TRUE(script.bRan) << "no dialog showed";
    const CDefnEntry* pEntry = CDefnEntryManager::Get().FindEntry("Typed Definition");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(std::string(pEntry->GetPhysicalString()), database);
    EXPECT_EQ(std::string(pEntry->GetCodeString()), "SL");
    EXPECT_EQ(std::string(pEntry->GetHostString()), "");
}

// An ODBC definition made in the controller's dialog: the engine chosen,
// then one of the data sources the system's odbc.ini lists, whose
// connection text the definition keeps.
TEST_F(WiredCommandsWindowTest, CatalogDatabasesOffersTheSystemsOdbcDataSources) {
    ChildFrame& window = Window();
    const OdbcSourcesScope odbc(fs::path(P().report).parent_path() / "odbc",
                                "[Ledger]\nDescription=the ledger\nDriver=Window Driver\n\n"
                                "[Stock]\nDriver=Window Driver\n");
    ASSERT_EQ(CDefnEntryManager::Get().FindEntry("Ledger Definition"), nullptr);
    std::vector<std::string> offered;
    bool bChosen = false;
    NextDialogScript script([&](wxDialog& dialog) {
        realinput::Click(*dialog.FindWindow(kDefinitionNew));
        realinput::Click(*dialog.FindWindow(kDefinitionName));
        realinput::Type("Ledger Definition");
        auto& engine = *static_cast<wxChoice*>(dialog.FindWindow(kDefinitionEngine));
        auto& sources = *static_cast<wxChoice*>(dialog.FindWindow(kDefinitionSource));
        for (unsigned n = 0; n < sources.GetCount(); ++n) offered.push_back(sources.GetString(n).utf8_string());
        bChosen = realinput::ChooseEntryByKeys(engine, 2) && sources.IsEnabled() && realinput::ChooseEntryByKeys(sources, 1);
        realinput::Click(*dialog.FindWindow(kDefinitionSave));
        realinput::Click(*dialog.FindWindow(wxID_CLOSE));
    });
    ASSERT_TRUE(realinput::ChooseMenuItemByKeys(window, {window.GetMDIParent(), &window}, 'c', ID_CATALOG_DATABASES,
                                                [&] { return script.bRan; }));
    realinput::Pump([] { return false; }, 300);
    ASSERT_TRUE(script.bRan) << "no dialog showed";
    // The user's data sources of the run itself (a test server's) may be
    // listed beside them: the user file's place is read once per process.
    ASSERT_GE(offered.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(offered.begin(), offered.begin() + 2),
              (std::vector<std::string>{"Ledger (Window Driver)", "Stock (Window Driver)"}));
    EXPECT_TRUE(bChosen);
    const CDefnEntry* pEntry = CDefnEntryManager::Get().FindEntry("Ledger Definition");
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(std::string(pEntry->GetCodeString()), "OD");
    EXPECT_EQ(std::string(pEntry->GetPhysicalString()), "DSN=Stock");
}
