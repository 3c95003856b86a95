// The report window's Copy Special and drag and drop on the virtual X
// server the test runner starts (scripts/with-xvfb.sh), over a report of
// the sample catalog's order lines query whose header holds a title: Copy
// Special copies the chosen column's rows with a headings line onto the
// program's clipboard, and text dropped onto the view becomes a text frame
// of the report under one undo step.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AtPowerQuery.h"
#include "ClipboardData.h"
#include "ClipboardFormats.h"
#include "SampleQuery.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/CopySpecialDialog.h"
#include "app/frames/DragDropCommands.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/ReportViewDragDrop.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "query/AtQCol.h"
#include "view/ReportViewInput.h"
#include "WxToolkit.h"

namespace {

// Builds the report in memory, then writes it over the sample catalog. The function is handed to
// SampleWindowProgram as a callback; on failure it returns false, and the fixture later prints
// why.
bool WriteTitleReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    // The cast is tested first because BuildOrderLinesQuery takes the query by reference, so a
    // null pointer must not reach it.
    if (pQuery == nullptr || !BuildOrderLinesQuery(catalog, *pQuery, why)) return false;
    AtFormFr& header = *pReport->GetHeaderFrame();
    // The header spans the report's width and is 150 high, which leaves room for the title: placed
    // at 40 and 70 high, it ends at 110.
    header.SetSize(SIZE{pReport->GetSize().cx, 150});
    auto* pTitle = new AtTextFr(SIZE{1200, 70}, CString("Order lines"));
    header.AddChild(pTitle, SIZE{0, 40});
    return WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why, std::nullopt);
}

struct DragDropProgram : SampleWindowProgram {
    DragDropProgram() : SampleWindowProgram("dnd", "dnd.zmr", WriteTitleReport) {}
};

class DragDropWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<DragDropProgram>::Start("the program did not start"); }
    void SetUp() override {
        // A skip here also keeps the test body from running, so a machine without a display
        // reports a skip and not a failure.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<DragDropProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    // Dereferences without a check of its own. That holds in a test body because a failed
    // assertion in SetUp stops the body from running.
    DragDropProgram& P() { return *WindowTestProgram<DragDropProgram>::Get(); }
};

// Initialised before main, so the environment is registered by the time the tests run. Googletest
// takes ownership of the pointer; deleting it here would free it twice.
const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<DragDropProgram>::Ending);

TEST_F(DragDropWindowTest, CopySpecialCopiesTheChosenColumnsRowsAndTextDropsAsAFrame) {
    ChildFrame* pWindow = P().ReportWindow();
    ASSERT_NE(pWindow, nullptr);
    ReportPageView& view = pWindow->View();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return view.HasPage(); }, 10000));
    CMainFrame& frame = *P().windows.GetMainFrame();
    EXPECT_NE(pWindow->GetMenuBar()->FindItem(ID_EDIT_COPY_SPECIAL), nullptr);
    ASSERT_TRUE(frame.IsCommandEnabled(ID_EDIT_COPY_SPECIAL));

    // The dialog: the first column chosen, rows 1 to 2 typed, headings on.
    auto* pReport = dynamic_cast<AtRepFr*>(pWindow->Document().GetReport());
    ASSERT_NE(pReport, nullptr);
    AtQuery* pQuery = pReport->GetQueryOfMediator();
    ASSERT_NE(pQuery, nullptr);
    const CString firstName = static_cast<AtQCol*>(pQuery->GetColumnList().GetHead())->GetName();
    // Each starting value is the opposite of what is expected later, so the checks fail if the
    // handler never runs or leaves early with wxID_CANCEL.
    bool bOkBefore = true;
    bool bOkAfter = false;
    unsigned nListed = 0;
    // Answers the dialog in the user's place while RunCommand is under way; the value returned is
    // the dialog's result.
    P().runner.handlers["copy-special"] = [&](wxDialog& dialog) {
        auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(ID_COPY_SPECIAL_LIST));
        auto* pFirst = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_COPY_SPECIAL_FIRST_ROW));
        auto* pLast = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(ID_COPY_SPECIAL_LAST_ROW));
        auto* pHeadings = dynamic_cast<wxCheckBox*>(dialog.FindWindow(ID_COPY_SPECIAL_HEADINGS));
        if (pList == nullptr || pFirst == nullptr || pLast == nullptr || pHeadings == nullptr) return int(wxID_CANCEL);
        nListed = pList->GetCount();
        bOkBefore = dialog.FindWindow(wxID_OK)->IsEnabled();
        pList->SetSelection(0);
        // SetSelection changes the list without sending an event, so the selection event is sent
        // by hand. ProcessEvent runs the handlers before it returns, so the state of OK read below
        // already reflects it.
        wxCommandEvent select(wxEVT_LISTBOX, ID_COPY_SPECIAL_LIST);
        select.SetEventObject(pList);
        pList->GetEventHandler()->ProcessEvent(select);
        // Unlike the list and the check box, a text control sends its own change event from
        // SetValue.
        pFirst->SetValue("1");
        pLast->SetValue("2");
        pHeadings->SetValue(true);
        wxCommandEvent check(wxEVT_CHECKBOX, ID_COPY_SPECIAL_HEADINGS);
        check.SetEventObject(pHeadings);
        // The event carries its own checked state, apart from the control's, so it is set to
        // match.
        check.SetInt(1);
        pHeadings->GetEventHandler()->ProcessEvent(check);
        bOkAfter = dialog.FindWindow(wxID_OK)->IsEnabled();
        return int(wxID_OK);
    };
    frame.RunCommand(ID_EDIT_COPY_SPECIAL);
    // The handler holds references to this test's locals and must not outlive them.
    P().runner.handlers.erase("copy-special");
    EXPECT_EQ(nListed, static_cast<unsigned>(pQuery->GetColumnList().GetCount()));
    EXPECT_FALSE(bOkBefore);  // no column chosen yet
    EXPECT_TRUE(bOkAfter);
    ClipboardData::Bytes bytes;
    ASSERT_TRUE(ZelService<IZelClipboard>::Get().Take(CF_TEXT, bytes));
    // CF_TEXT ends at a zero byte, so the text stops at the first one; without one, all the bytes
    // are taken.
    const std::string text(bytes.begin(), std::find(bytes.begin(), bytes.end(), 0));
    // The headings line, then rows 1 and 2.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), firstName.GetString());
    // Three line ends for three lines: the headings line and two rows, the last row being ended
    // too.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;

    // Text dropped on the body becomes a text frame, under one step.
    ASSERT_NE(view.DragDrop(), nullptr);
    // Emptied so that the count of 1 below can only come from the drop.
    view.UndoStack().Clear();
    ClipboardData dropped;
    dropped.SetText("dropped text");
    const CPoint point(200, 300);
    ViewDragDrop& dragDrop = view.DragDrop()->Core();
    // The effect returned on entering is handed on to OnDrop with the same data and point; zero
    // would mean the view refuses the text.
    const DWORD dwEffect = dragDrop.OnDragEnter(dropped, kDragKeyLButton, point);
    ASSERT_NE(dwEffect, 0u);
    dragDrop.OnDrop(dropped, dwEffect, point);
    EXPECT_EQ(view.UndoStack().UndoCount(), 1);
    pWindow->Document().SetModifiedFlag(FALSE);
}

}  // namespace
