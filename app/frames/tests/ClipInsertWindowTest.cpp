// The report window's Insert menu and Edit menu clipboard items on the
// virtual X server the test runner starts (scripts/with-xvfb.sh), over a
// report of the sample catalog whose header holds a title: Copy puts the
// selected title on the program's clipboard and Paste makes a placing tool
// of it, Insert > Rectangle makes the rectangle tool and checks its item,
// and Clear takes the title out in one step that Undo takes back.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AtPowerQuery.h"
#include "ClipboardFormats.h"
#include "ProductServices.h"
#include "SampleCatalog.h"
#include "SampleQuery.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ClipInsertCommands.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "view/PlacingHandlers.h"
#include "view/ReportViewInput.h"
#include "WxModal.h"
#include "WxToolkit.h"

namespace fs = std::filesystem;

namespace {

// A report of the order lines query whose header holds one title.
bool WriteTitleReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr || !BuildOrderLinesQuery(catalog, *pQuery, why)) return false;
    AtFormFr& header = *pReport->GetHeaderFrame();
    header.SetSize(SIZE{pReport->GetSize().cx, 150});
    auto* pTitle = new AtTextFr(SIZE{1200, 70}, CString("Order lines"));
    pTitle->SetSize(SIZE{1200, 70});
    header.AddChild(pTitle, SIZE{0, 40});
    return WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why, std::nullopt);
}

struct ClipProgram : SampleWindowProgram {
    ClipProgram() : SampleWindowProgram("clip", "title.zmr", WriteTitleReport) {}
};

class ClipInsertWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<ClipProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<ClipProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    ClipProgram& P() { return *WindowTestProgram<ClipProgram>::Get(); }
    ChildFrame& Window() {
        ChildFrame* pWindow = P().ReportWindow();
        EXPECT_NE(pWindow, nullptr);
        return *pWindow;
    }
    // The header's title of the report in the window.
    static AtRepObj* Title(ChildFrame& window) {
        auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
        if (pReport == nullptr) return nullptr;
        CObList children;
        pReport->GetHeaderFrame()->GetChildren(children);
        return children.IsEmpty() ? nullptr : static_cast<AtRepObj*>(children.GetHead());
    }
    static bool MenuChecked(ChildFrame& window, int nId) {
        wxMenuItem* pItem = window.GetMenuBar()->FindItem(nId);
        if (pItem == nullptr) return false;
        pItem->GetMenu()->UpdateUI(&window);
        return pItem->IsChecked();
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<ClipProgram>::Ending);

TEST_F(ClipInsertWindowTest, TheMenusReachTheViewsInsertAndClipboardCommands) {
    ChildFrame& window = Window();
    ReportPageView& view = window.View();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return view.HasPage(); }, 10000));
    CMainFrame& frame = *P().windows.GetMainFrame();
    ReportViewInput& input = *view.Input();
    AtRepObj* pTitle = Title(window);
    ASSERT_NE(pTitle, nullptr);
    for (int nId : {ID_EDIT_CUT_SELECTION, ID_EDIT_PASTE_OBJECTS, ClipInsertMenuId(41052)})
        EXPECT_NE(window.GetMenuBar()->FindItem(nId), nullptr) << nId;

    // Copy of the selected title, then Paste: the paste tool holds a copy.
    input.Selection().Clear();
    EXPECT_FALSE(frame.IsCommandEnabled(ID_EDIT_COPY_SELECTION));
    input.Selection().SelectAllOf(pTitle);
    ASSERT_TRUE(frame.IsCommandEnabled(ID_EDIT_COPY_SELECTION));
    frame.RunCommand(ID_EDIT_COPY_SELECTION);
    IZelClipboard& clipboard = ZelService<IZelClipboard>::Get();
    EXPECT_TRUE(clipboard.IsFormatAvailable(ZelRegisterClipboardFormat(kReportObjectClipboardFormat)));
    ASSERT_TRUE(frame.IsCommandEnabled(ID_EDIT_PASTE_OBJECTS));
    frame.RunCommand(ID_EDIT_PASTE_OBJECTS);
    auto* pPaste = dynamic_cast<DropHdlr*>(&input.Handler());
    ASSERT_NE(pPaste, nullptr);
    EXPECT_EQ(pPaste->GetInsertTextId(), kInsertPaste);
    EXPECT_GE(pPaste->GetObjectCount(), 1);

    // Insert > Rectangle: its tool, and its item checked.
    frame.RunCommand(ClipInsertMenuId(41052));
    auto* pRectangle = dynamic_cast<DropHdlr*>(&input.Handler());
    ASSERT_NE(pRectangle, nullptr);
    EXPECT_EQ(pRectangle->GetInsertTextId(), 34456u);
    EXPECT_TRUE(MenuChecked(window, ClipInsertMenuId(41052)));
    input.OnSelectTool();
    EXPECT_FALSE(MenuChecked(window, ClipInsertMenuId(41052)));

    // Clear takes the title out in one step; Undo brings it back.
    view.UndoStack().Clear();
    input.Selection().SelectAllOf(pTitle);
    frame.RunCommand(ID_EDIT_CLEAR_SELECTION);
    EXPECT_EQ(Title(window), nullptr);
    ASSERT_EQ(view.UndoStack().UndoCount(), 1);
    wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO_STEP);
    undo.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(undo);
    ASSERT_TRUE(ZelWxPumpUntil([&] { return view.HasPage(); }, 10000));
    EXPECT_NE(Title(window), nullptr);

    // Edit > Select Report selects the report frame (the undone report
    // has a view input of its own).
    ReportViewInput& restored = *view.Input();
    ASSERT_TRUE(frame.IsCommandEnabled(ID_EDIT_SELECT_REPORT));
    frame.RunCommand(ID_EDIT_SELECT_REPORT);
    std::vector<AtRepObj*> selected;
    ASSERT_TRUE(restored.Selection().GetSelectedObjects(selected));
    EXPECT_EQ(selected.front(), window.Document().GetReport());
    frame.RunCommand(ID_EDIT_ESCAPE);
    EXPECT_TRUE(restored.Selection().IsEmpty());
    window.Document().SetModifiedFlag(FALSE);
}

}  // namespace
