// The Selection menu of a report window on the virtual X server the test
// runner starts (scripts/with-xvfb.sh): the program starts with the sample
// catalog and opens a report whose header holds a title; Zoom In from the
// menu reaches the view's zoom command with its undo step, and Edit Text
// lays the in-place editor over the selected title (in its font at the
// zoom), whose typed text goes
// back into the title as one undo step when Escape is released.
//
// One start per process (the toolkit and the preferences start once).
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "SampleCatalog.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/InPlaceTextEditor.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/SelectionMenu.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtFont.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "view/ReportViewInput.h"
#include "view/ZoomCommands.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace fs = std::filesystem;

namespace {

// A report of the sample catalog whose header holds the title "Sales".
bool WriteTitleReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    AtFormFr& header = *pReport->GetHeaderFrame();
    header.SetSize(SIZE{pReport->GetSize().cx, 150});
    auto* pTitle = new AtTextFr(SIZE{1200, 70}, CString("Sales"));
    pTitle->SetSize(SIZE{1200, 70});
    header.AddChild(pTitle, SIZE{100, 40});
    return WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why);
}

struct SelectionProgram : SampleWindowProgram {
    SelectionProgram() : SampleWindowProgram("selection", "title.zmr", WriteTitleReport, false) {}
};

class SelectionMenuWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<SelectionProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<SelectionProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    SelectionProgram& P() { return *WindowTestProgram<SelectionProgram>::Get(); }
    ChildFrame* Window() {
        ChildFrame* pWindow = P().windows.Reports().FindByPath(P().report);
        if (pWindow == nullptr) {
            pWindow = P().windows.Reports().OpenReport(P().report);
            if (pWindow != nullptr) ZelWxPumpUntil([pWindow] { return pWindow->View().HasPage(); }, 10000);
        }
        return pWindow;
    }
    static void Menu(ChildFrame& window, unsigned nViewCommand) {
        wxCommandEvent menu(wxEVT_MENU, SelectionMenuId(nViewCommand));
        menu.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(menu);
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<SelectionProgram>::Ending);

}  // namespace

TEST_F(SelectionMenuWindowTest, ZoomInAndEditTextReachTheirHandlersOnTheReportWindow) {
    ChildFrame* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);
    ReportPageView& view = pWindow->View();
    ASSERT_TRUE(view.HasPage());
    // The menu bar of the report window carries the Selection menu.
    wxMenuBar* pBar = pWindow->GetMenuBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_NE(pBar->FindMenu(wxString::FromUTF8(ZelGetString(IDS_SELECTION_MENU))), wxNOT_FOUND);

    view.Core()->SetZoom(ReportZoom{kZoomPercent, 100});
    Menu(*pWindow, kCommandZoomIn);
    EXPECT_EQ(view.Core()->GetZoom().percent, 125);
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    EXPECT_EQ(view.UndoStack().GetUndoTextId(), static_cast<UINT>(IDS_UNDO_ZOOM));
    // With Ctrl the report's properties open instead (cancelled here).
    const size_t nAsked = P().runner.asked.size();
    RunSelectionMenuCommand(SelectionMenuId(kCommandZoomIn), pWindow, pWindow, P().runner, true);
    EXPECT_EQ(P().runner.asked.size(), nAsked + 1);
    EXPECT_EQ(view.Core()->GetZoom().percent, 125);
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);

    // The title selected as one instance: Edit Text lays the editor over it.
    std::vector<InRepObj*> instances;
    view.Core()->GetCurrentPageInstance()->CollectInstances(instances);
    InRepObj* pTitle = nullptr;
    for (InRepObj* pInstance : instances)
        if (pInstance->IsKindOf(RUNTIME_CLASS(InTextFr))) pTitle = pInstance;
    ASSERT_NE(pTitle, nullptr);
    AtTextFr* pFrame = static_cast<AtTextFr*>(pTitle->GetLayoutObject());
    view.Input()->Selection().SelectInstance(pFrame, pTitle->GetKey());
    EXPECT_TRUE(IsSelectionMenuCommandEnabled(SelectionMenuId(kCommandEditTextInPlace), pWindow));
    Menu(*pWindow, kCommandEditTextInPlace);
    wxTextCtrl* pEdit = view.TextEditor()->Control();
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->GetValue().utf8_string(), "Sales");
    // The title's font at the zoom of 125 percent.
    ASSERT_GT(pFrame->GetFont().GetPointSize(), 0);
    EXPECT_EQ(pEdit->GetFont().GetPointSize(), pFrame->GetFont().GetPointSize() * 125 / 100);

    // Typed at the end, then Escape released.
    pEdit->SetInsertionPointEnd();
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = '!';
    typed.m_uniChar = '!';
    typed.SetEventObject(pEdit);
    pEdit->GetEventHandler()->ProcessEvent(typed);
    EXPECT_EQ(pEdit->GetValue().utf8_string(), "Sales!");
    wxKeyEvent escape(wxEVT_KEY_UP);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(pEdit);
    pEdit->GetEventHandler()->ProcessEvent(escape);
    ASSERT_TRUE(ZelWxPumpUntil([&] { return view.TextEditor()->Control() == nullptr; }, 30000));
    EXPECT_EQ(view.UndoStack().UndoCount(), 2);
    EXPECT_EQ(view.UndoStack().GetUndoTextId(), static_cast<UINT>(IDS_UNDO_EDIT_TEXT));
    ZelWxPumpUntil([&] { return view.HasPage(); }, 5000);
    CString text;
    pFrame->BuildText(text, 0, nullptr);
    EXPECT_EQ(text, CString("Sales!"));
    pWindow->Document().SetModifiedFlag(FALSE);
}
