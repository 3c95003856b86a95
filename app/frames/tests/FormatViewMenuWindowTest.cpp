// The report window's Format menu on the virtual X server the test runner
// starts (scripts/with-xvfb.sh): the program starts with the sample
// catalog, a report with a title opens in its window, and Format > Bold on
// the selected title reaches the view's format commands: the title becomes
// bold in one undo step, and Edit > Undo takes it back; Format > Insert >
// Other opens the Insert Other dialog.
//
// One start per process (the toolkit and the preferences start once).
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProductServices.h"
#include "SampleCatalog.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "app/AppInstance.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "app/ZelApp.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/DesktopAppWindows.h"
#include "app/frames/DesktopPrinterDevice.h"
#include "app/frames/FormatViewMenu.h"
#include "app/frames/FrameCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "view/FormatCommands.h"
#include "view/InsertKindCommands.h"
#include "view/ReportViewInput.h"

namespace fs = std::filesystem;

namespace {

// A report of one title in its header, without a query, in page layout.
bool WriteTitleReport(const CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    const int nWidth = pReport->GetSize().cx;
    AtFormFr& header = *pReport->GetHeaderFrame();
    header.SetSize(SIZE{nWidth, 150});
    auto* pTitle = new AtTextFr(SIZE{nWidth, 70}, CString("Format menu"));
    pTitle->SetSize(SIZE{nWidth, 70});
    header.AddChild(pTitle, SIZE{0, 40});
    return WriteReportOverCatalog(contents, catalog, path, dwStamp, why);
}

struct FormatProgram : SampleWindowProgram {
    FormatProgram() : SampleWindowProgram("desktop", "format-menu.zmr", WriteTitleReport) {}
};

class FormatViewMenuWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<FormatProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<FormatProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    FormatProgram& P() { return *WindowTestProgram<FormatProgram>::Get(); }
    static bool Pump(const std::function<bool()>& done) { return ZelWxPumpUntil(done, 10000); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<FormatProgram>::Ending);

TEST_F(FormatViewMenuWindowTest, FormatBoldMakesTheSelectedTitleBoldInOneUndoStep) {
    ChildFrame* pWindow = P().windows.Reports().OpenReport(P().report);
    ASSERT_NE(pWindow, nullptr);
    ReportPageView& view = pWindow->View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    const int nBold = kCmdFontBold - kFormatViewMenuOffset;
    // The menu bar of the report window carries the item.
    ASSERT_NE(pWindow->GetMenuBar()->FindItem(nBold), nullptr);

    auto* pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    CObList children;
    pReport->GetHeaderFrame()->GetChildren(children);
    ASSERT_FALSE(children.IsEmpty());
    auto* pTitle = dynamic_cast<AtTextFr*>(children.GetHead());
    ASSERT_NE(pTitle, nullptr);
    ASSERT_FALSE(pTitle->IsBold());

    CMainFrame& frame = *P().windows.GetMainFrame();
    view.UndoStack().Clear();
    view.Input()->Selection().Clear();
    EXPECT_FALSE(frame.IsCommandEnabled(nBold));
    view.Input()->Selection().SelectAllOf(pTitle);
    ASSERT_TRUE(frame.IsCommandEnabled(nBold));
    // The menu command as the menu sends it to the report window.
    wxCommandEvent bold(wxEVT_MENU, nBold);
    bold.SetEventObject(pWindow);
    pWindow->GetEventHandler()->ProcessEvent(bold);
    EXPECT_TRUE(pTitle->IsBold());
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));

    wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO_STEP);
    undo.SetEventObject(pWindow);
    pWindow->GetEventHandler()->ProcessEvent(undo);
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    children.RemoveAll();
    pReport->GetHeaderFrame()->GetChildren(children);
    pTitle = dynamic_cast<AtTextFr*>(children.GetHead());
    ASSERT_NE(pTitle, nullptr);
    EXPECT_FALSE(pTitle->IsBold());
    view.Input()->Selection().Clear();
    pWindow->Document().SetModifiedFlag(FALSE);
    pWindow->Close(true);
    Pump([&] { return P().windows.Reports().Windows().empty(); });
}

// Format > Insert > Other opens the Insert Other dialog over the view; a
// cancel leaves the selection tool.
TEST_F(FormatViewMenuWindowTest, InsertOtherOpensItsDialog) {
    ChildFrame* pWindow = P().windows.Reports().OpenReport(P().report);
    ASSERT_NE(pWindow, nullptr);
    ReportPageView& view = pWindow->View();
    ASSERT_TRUE(Pump([&] { return view.HasPage(); }));
    const int nOther = kCmdInsertOther - kFormatViewMenuOffset;
    ASSERT_TRUE(P().windows.GetMainFrame()->IsCommandEnabled(nOther));
    wxCommandEvent other(wxEVT_MENU, nOther);
    other.SetEventObject(pWindow);
    pWindow->GetEventHandler()->ProcessEvent(other);
    ASSERT_FALSE(P().runner.asked.empty());
    EXPECT_EQ(P().runner.asked.back(), "insert-other");
    EXPECT_TRUE(view.Input()->IsSelectToolChecked());
    EXPECT_EQ(view.UndoStack().UndoCount(), 0);
    pWindow->Document().SetModifiedFlag(FALSE);
    pWindow->Close(true);
    Pump([&] { return P().windows.Reports().Windows().empty(); });
}

}  // namespace
