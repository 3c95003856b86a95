// A right-button drag of an OLE object on the virtual X server the test
// runner starts (scripts/with-xvfb.sh), driven by the X server's own
// input: the object is selected by a click, dragged with the right button
// within the report's body, and the drop menu that comes up is closed with
// Escape, then (a second drag) answered with its Cancel item. A drop given
// up takes nothing: the copies read from the drag are freed, no message
// comes up, the report and its undo steps stay as they were, and the
// window closes afterwards like any other.
//
// One start per process, so the tests run on one program.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "WxToolkit.h"
#include "app/ReportFile.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/ReportViewDragDrop.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "app/tests/OleItemFixture.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepFr.h"
#include "platform/wxui/tests/RealInput.h"
#include "view/ReportView.h"
#include "view/ReportViewInput.h"

extern char** environ;

namespace {

// A report of the order lines whose body holds an OLE object of item 1,
// 60 x 30 mm, whose server cached a blue bitmap.
bool WriteOleReport(CatFile& catalog, const std::string& path, DWORD dwCatalogStamp, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr || !BuildOrderLinesQuery(catalog, *pQuery, why)) return false;
    auto* pObject = new AtOleObject(SIZE{600, 300});
    pObject->SetItemNumber(1);
    pReport->GetBodyFrame()->AddChild(pObject, SIZE{100, 50});
    auto pItem = std::make_shared<CZelCntrItem>(1);
    pItem->SetSize(RECT{100, 50, 700, 350});
    contents.items.push_back(pItem);
    if (!WriteReportOverCatalog(contents, catalog, path, dwCatalogStamp, why, 0)) return false;
    if (oletest::AddOleItemStorage(path, 1, oletest::PresentationStream(8, oletest::SolidDib(0, 0, 255)))) return true;
    why = "the item's storage was not written";
    return false;
}

struct OleDragProgram : SampleWindowProgram {
    OleDragProgram() : SampleWindowProgram("ole-drag", "ole-drag.zmr", WriteOleReport) {}
};

// xdotool run with the arguments and waited for, without handling the
// program's events meanwhile (a drag runs its own loop); true when it ran.
bool Xdotool(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>("/usr/bin/xdotool")};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int nStatus = 0;
    return waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

class OleDragWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { WindowTestProgram<OleDragProgram>::Start("the program did not start"); }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        ASSERT_NE(WindowTestProgram<OleDragProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
    }
    static OleDragProgram& P() { return *WindowTestProgram<OleDragProgram>::Get(); }

    // The OLE objects of the report's body.
    static std::vector<AtOleObject*> BodyOleObjects(ChildFrame& window) {
        std::vector<AtOleObject*> objects;
        auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
        if (pReport == nullptr) return objects;
        CObList children;
        pReport->GetBodyFrame()->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            if (auto* pObject = dynamic_cast<AtOleObject*>(children.GetNext(pos))) objects.push_back(pObject);
        return objects;
    }
    // The view's client point at the middle of the object's first instance.
    static wxPoint MiddleOf(ChildFrame& window, AtRepObj* pObject) {
        InRepFr* pPage = window.View().Core()->GetCurrentPageInstance();
        InRepObj* pInstance = pPage != nullptr ? pPage->FindInstance(pObject, 0) : nullptr;
        if (pInstance == nullptr) return wxPoint(-1, -1);
        const CPoint device = window.View().Input()->ToDevice(CRect(pInstance->GetPageRect()).CenterPoint());
        return wxPoint(device.x, device.y);
    }

    // A right-button drag from the point by the offset, then the keys
    // pressed into the drop menu once it had time to come up. The hand's
    // moves go a step a tick of a timer: the drag and the menu run loops
    // of their own, so nothing here may wait once the button is down.
    static bool RightDragAndAnswer(ReportPageView& view, wxPoint grab, wxPoint offset,
                                   const std::vector<std::string>& menuKeys) {
        std::vector<std::function<bool()>> steps;
        int nTicks = 0;
        const wxPoint start = view.ClientToScreen(grab);
        steps.push_back([] { return Xdotool({"mousedown", "3"}); });
        constexpr int kMoves = 12;
        for (int n = 1; n <= kMoves; ++n) {
            const wxPoint at = start + offset * n / kMoves;
            steps.push_back([at] { return Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y)}); });
        }
        steps.push_back([&nTicks] { return nTicks >= 4; });
        steps.push_back([] { return Xdotool({"mouseup", "3"}); });
        // The drop menu: given time to show.
        steps.push_back([&nTicks] { return nTicks >= 15; });
        for (const std::string& key : menuKeys) {
            steps.push_back([key] { return Xdotool({"key", key}); });
            steps.push_back([&nTicks] { return nTicks >= 3; });
        }
        size_t nStep = 0;
        bool bDone = false;
        wxTimer hand;
        hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (nStep >= steps.size()) {
                hand.Stop();
                bDone = true;
                return;
            }
            if (steps[nStep]()) {
                ++nStep;
                nTicks = 0;
            } else {
                ++nTicks;
            }
        });
        realinput::MoveTo(view, grab);
        hand.Start(40);
        const bool bEnded = ZelWxPumpUntil([&] { return bDone; }, 60000);
        hand.Stop();
        ZelWxPump(400);
        return bEnded;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<OleDragProgram>::Ending);

TEST_F(OleDragWindowTest, ADropMenuClosedOrCancelledLeavesTheReportAsItWasAndTheWindowCloses) {
    ChildFrame* pWindow = P().ReportWindow();
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ReportPageView& view = window.View();
    window.Maximize();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return view.HasPage() && view.IsShownOnScreen(); }, 10000));
    ZelWxPump(300);
    ASSERT_EQ(BodyOleObjects(window).size(), 1u);
    AtOleObject* pObject = BodyOleObjects(window).front();
    view.UndoStack().Clear();
    window.Document().SetModifiedFlag(FALSE);
    P().runner.messages.clear();

    const wxPoint grab = MiddleOf(window, pObject);
    ASSERT_GE(grab.x, 0);
    realinput::ClickAt(view, grab);
    ZelWxPump(200);
    ASSERT_NE(view.Input()->Selection().FindRange(pObject), nullptr) << "the click did not select the object";

    // The menu closed with Escape, then Cancel chosen (the last item: Up
    // from none highlighted).
    const std::vector<std::vector<std::string>> answers = {{"Escape"}, {"Up", "Return"}};
    for (const std::vector<std::string>& keys : answers) {
        SCOPED_TRACE(keys.back());
        ASSERT_TRUE(RightDragAndAnswer(view, MiddleOf(window, pObject), wxPoint(140, 90), keys));
        EXPECT_TRUE(P().runner.messages.empty()) << P().runner.messages.front();
        P().runner.messages.clear();
        ASSERT_EQ(BodyOleObjects(window).size(), 1u);
        EXPECT_EQ(BodyOleObjects(window).front(), pObject);
        EXPECT_EQ(view.UndoStack().UndoCount(), 0);
        EXPECT_FALSE(window.Document().IsModified());
        EXPECT_FALSE(view.DragDrop() != nullptr && view.DragDrop()->Core().HasPendingDrop());
    }

    // The window goes like any other (its drag and drop with it).
    P().CloseEveryReport();
    EXPECT_TRUE(P().windows.Reports().Windows().empty());
}

}  // namespace
