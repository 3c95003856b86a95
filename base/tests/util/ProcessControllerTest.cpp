/*
 * Runs the process controller functions against a pretend message queue, status bar and clock, so
 * that no real window or delay is involved. The fixture installs the three fakes; a test then sets
 * a controller, queues messages and calls ContinueProcess, which pumps the queue and answers
 * whether the work may go on. What happened is read back from the fakes: messages dispatched,
 * beeps, and calls made to the bar. The current controller is global state, so the fixture puts
 * the default one back around each test. The last test runs without the fakes, on whatever pump
 * and bar are in place by default.
 */
#include "ProcessController.h"
#include "ZelAppContext.h"
#include "ZelMessagePump.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The handles are plain numbers. In these tests they are only compared, stored and looked up in a
// map, so nothing has to exist behind them.
HWND Window(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

const HWND kMain = Window(0x100);
const HWND kDialog = Window(0x200);
const HWND kDialogButton = Window(0x210);
const HWND kButtonPart = Window(0x211);   // a grandchild of the dialog
const HWND kOther = Window(0x300);
const HWND kCancelButton = Window(0x400);

// Waiting messages of a pretend thread, and what the filter did with them.
class ScriptedPump : public IZelMessagePump {
public:
    std::deque<ZelMsg> waiting;
    std::vector<UINT> dispatched;
    // Child to parent, one level per entry: kButtonPart leads to kDialogButton and only from there
    // to kDialog. A check of the direct parent alone therefore does not link kButtonPart to the
    // dialog.
    std::map<HWND, HWND> parents{{kDialogButton, kDialog}, {kButtonPart, kDialogButton}};
    int beeps = 0;
    int peeks = 0;
    void* cursor = nullptr;
    HWND underMouse = nullptr;

    void Post(HWND hwnd, UINT message, WPARAM wParam = 0) {
        ZelMsg m;
        m.hwnd = hwnd;
        m.message = message;
        m.wParam = wParam;
        waiting.push_back(m);
    }
    BOOL PeekMessage(ZelMsg& rMsg) override {
        // Counted before the empty check, so a peek at an empty queue counts too and peeks == 0
        // proves that the queue was not even looked at.
        ++peeks;
        if (waiting.empty()) return FALSE;
        rMsg = waiting.front();
        // The message leaves the queue whether or not the filter dispatches it later, so a dropped
        // message is one missing from both waiting and dispatched.
        waiting.pop_front();
        return TRUE;
    }
    std::function<void()> onDispatch;  // work a dispatched message runs

    void DispatchMessage(const ZelMsg& msg) override {
        dispatched.push_back(msg.message);
        // Runs while ContinueProcess is still on the call stack, which lets a test change
        // controllers in the middle of pumping.
        if (onDispatch) onDispatch();
        if (msg.message == WM_PAINT) cursor = reinterpret_cast<void*>(0x77);  // a handler that changes the cursor
    }
    BOOL WaitForMessageOrDescriptor(int, int) override { return FALSE; }
    BOOL OnIdle(LONG) override { return FALSE; }
    void PostQuitMessage(int) override {}
    HWND GetMainWindow() const override { return kMain; }
    // kOther and kCancelButton are left out, so messages for them can still be queued although
    // this pump does not know them as windows.
    BOOL IsWindow(HWND h) const override { return h == kMain || h == kDialog || h == kDialogButton || h == kButtonPart; }
    HWND GetParent(HWND h) const override {
        auto it = parents.find(h);
        return it != parents.end() ? it->second : nullptr;
    }
    HWND WindowFromPoint(POINT) const override { return underMouse; }
    void* GetCursor() const override { return cursor; }
    void SetCursor(void* h) override { cursor = h; }
    void Beep() override { ++beeps; }
};

// Records what the controllers ask of the status bar.
class RecordingBar : public ZelEmptyStatusBar {
public:
    std::vector<std::string> calls;
    bool cancelPressed = false;
    int steps = 0;
    std::string title, text;
    int position = -1;

    // The "+" records a TRUE argument, which the controllers pass when a cancel button is wanted.
    // Starting a display also clears cancelPressed, so a test that wants the button pressed must
    // set it after installing the controller.
    void BeginActivity(BOOL b) override { calls.push_back(b ? "BeginActivity+" : "BeginActivity"); cancelPressed = false; }
    void BeginProgress(BOOL b) override { calls.push_back(b ? "BeginProgress+" : "BeginProgress"); cancelPressed = false; }
    void EndActivity() override { calls.push_back("EndActivity"); }
    void EndProgress() override { calls.push_back("EndProgress"); }
    void SetActivityTitle(const char* t) override { title = t; }
    void SetActivityText(const char* t) override { text = t; }
    void SetProgressText(const char* t) override { text = t; }
    void SetProgressPosition(int p) override { position = p; }
    void StepActivity() override { ++steps; }
    BOOL IsCancelButton(HWND h) const override { return h == kCancelButton; }
    BOOL IsCancelPressed() const override { return cancelPressed; }
    // Only notes the press. The controller learns of it by asking IsCancelPressed, so this pair
    // carries a click from the message filter to the answer of ContinueProcess.
    void OnCancelButtonPressed() override { cancelPressed = true; }
};

// The pretend clock in milliseconds. It moves only when a test changes it, so elapsed times are
// exact.
DWORD g_ticks = 0;
DWORD FakeTicks() { return g_ticks; }

// The first number selects the display: 1 leads to BeginActivity, 2 to BeginProgress and 0 to no
// call on the bar. The last two values are the cancel window and its stop message, unused in these
// three.
const ProcessControllerInfo kActivity(1, TRUE, TRUE, TRUE, nullptr, 0);
const ProcessControllerInfo kProgress(2, TRUE, TRUE, TRUE, nullptr, 0);
const ProcessControllerInfo kDefault(0, TRUE, TRUE, TRUE, nullptr, 0);

class ProcessControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ticks = 1000;
        // The clock is replaced before a controller is installed, so that a controller which notes
        // its start time takes it from g_ticks.
        m_previousTicks = ZelSetTickSource(&FakeTicks);
        SetProcessController(kDefault);
    }
    void TearDown() override {
        // Runs before the members are destroyed, so a controller left by a test closes its display
        // while m_bar and m_pump are still installed.
        SetProcessController(kDefault);
        ZelSetTickSource(m_previousTicks);
    }
    ScriptedPump m_pump;
    RecordingBar m_bar;
    // Declared after the pump and the bar: members are destroyed in reverse order, so both scopes
    // end before the objects they point to go away.
    ZelMessagePumpScope m_pumpScope{&m_pump};
    ZelStatusBarScope m_barScope{&m_bar};
    ZelTickSource m_previousTicks = nullptr;
};

TEST_F(ProcessControllerTest, DefaultControllerNeitherPumpsNorCancels) {
    m_pump.Post(kMain, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(ContinueProcess());
    // The Escape key stays in the queue. With no operation running, the messages are left to the
    // normal message loop.
    EXPECT_EQ(m_pump.peeks, 0);
    EXPECT_EQ(m_pump.waiting.size(), 1u);
    EXPECT_FALSE(IsProcessBusy());
    EXPECT_TRUE(IsProcessControllerKind(kDefault));
}

TEST_F(ProcessControllerTest, EscapeCancelsUntilANewControllerIsInstalled) {
    SetProcessController(kActivity);
    EXPECT_EQ(m_bar.calls, (std::vector<std::string>{"BeginActivity+"}));
    EXPECT_EQ(m_bar.title, ZelGetString(IDS_ACTIVITY_TITLE));
    EXPECT_TRUE(IsProcessBusy());
    EXPECT_TRUE(ContinueProcess());
    m_pump.Post(kMain, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(ContinueProcess());
    // The queue is empty by now, so this FALSE comes from the remembered cancellation and not from
    // a second key.
    EXPECT_FALSE(ContinueProcess());
    EXPECT_TRUE(m_pump.dispatched.empty());  // the key itself is dropped

    SetProcessController(kDefault);
    EXPECT_EQ(m_bar.calls.back(), "EndActivity");
    EXPECT_TRUE(ContinueProcess());
}

TEST_F(ProcessControllerTest, NothingCancelsANonInteractiveRun) {
    InteractiveScope batch(FALSE);
    SetProcessController(kActivity);
    m_pump.Post(kMain, WM_KEYDOWN, VK_ESCAPE);
    m_pump.underMouse = kCancelButton;
    m_pump.Post(kCancelButton, WM_LBUTTONDOWN);
    // Must follow SetProcessController, since BeginActivity resets the flag. With the key and the
    // click this makes three ways to cancel, and ContinueProcess still has to answer TRUE.
    m_bar.cancelPressed = true;  // even a pressed button
    EXPECT_TRUE(ContinueProcess());
    EXPECT_EQ(m_pump.beeps, 1);  // the click is refused
}

TEST_F(ProcessControllerTest, CancelButtonClickCancels) {
    SetProcessController(kProgress);
    SetProcessProgress(40);
    ShowProcessStatus("Rows");
    EXPECT_EQ(m_bar.position, 40);
    EXPECT_EQ(m_bar.text, "Rows");
    // The click carries the button as its window and the pump also reports it under the mouse, so
    // both ways of finding the target agree.
    m_pump.underMouse = kCancelButton;
    m_pump.Post(kCancelButton, WM_LBUTTONDOWN);
    EXPECT_FALSE(ContinueProcess());
}

TEST_F(ProcessControllerTest, FilterDropsUserInputAndDispatchesTheRest) {
    SetProcessController(kActivity);
    m_pump.Post(kOther, WM_COMMAND);
    m_pump.Post(kOther, WM_CHAR, 'a');
    m_pump.Post(kOther, WM_RBUTTONDOWN);
    m_pump.Post(kOther, WM_MOUSEMOVE);
    m_pump.Post(kOther, WM_PAINT);
    m_pump.Post(kOther, WM_TIMER);
    m_pump.Post(kOther, WM_SYSKEYDOWN, VK_TAB);
    m_pump.Post(kOther, WM_SYSKEYDOWN, 'F');
    m_pump.Post(kOther, WM_SYSKEYUP, VK_ESCAPE);
    m_pump.Post(kOther, WM_LBUTTONDOWN);  // not on the cancel button
    m_pump.Post(kOther, WM_KEYDOWN, 'X');
    m_pump.cursor = reinterpret_cast<void*>(0x11);
    EXPECT_TRUE(ContinueProcess());
    // Four of the eleven messages get through, in their posted order. Of the two WM_SYSKEYDOWN
    // messages one is dispatched and one dropped, so the key code matters and not just the message
    // number.
    EXPECT_EQ(m_pump.dispatched, (std::vector<UINT>{WM_PAINT, WM_TIMER, WM_SYSKEYDOWN, WM_SYSKEYUP}));
    // Seven messages are dropped but only three beep; the others disappear silently.
    EXPECT_EQ(m_pump.beeps, 3);
    // Dispatching WM_PAINT set the pretend cursor to 0x77, so 0x11 can be seen here only if it was
    // restored.
    EXPECT_EQ(m_pump.cursor, reinterpret_cast<void*>(0x11));  // put back after pumping
}

TEST_F(ProcessControllerTest, CancelWindowAndItsStopMessage) {
    const UINT stop = ZelRegisterWindowMessage("ZelTestStop");
    const ProcessControllerInfo dialog(1, TRUE, TRUE, FALSE, kDialog, stop);
    SetProcessController(dialog);
    EXPECT_EQ(m_bar.calls.back(), "BeginActivity");  // no cancel button
    EXPECT_EQ(m_bar.title, "");                      // a cancel window: no Esc title

    // Messages for the window and its children are dispatched, even input;
    // a grandchild's go through the normal filter.
    m_pump.Post(kDialog, WM_COMMAND);
    m_pump.Post(kDialogButton, WM_LBUTTONDOWN);
    m_pump.Post(kButtonPart, WM_COMMAND);
    EXPECT_TRUE(ContinueProcess());
    // Three messages were posted. The WM_COMMAND for kButtonPart is missing because its direct
    // parent is the button, not the dialog.
    EXPECT_EQ(m_pump.dispatched, (std::vector<UINT>{WM_COMMAND, WM_LBUTTONDOWN}));

    m_pump.Post(kDialogButton, stop);
    EXPECT_FALSE(ContinueProcess());

    // A cancelled controller keeps answering FALSE, so without a new one the next check would pass
    // on the earlier stop message alone.
    SetProcessController(dialog);
    m_pump.Post(kMain, stop);  // the stop message posted to the main window
    EXPECT_FALSE(ContinueProcess());
}

TEST_F(ProcessControllerTest, TicksAtMostEvery200MsAndAcrossTheWrap) {
    // 96 ms before the 32-bit counter returns to zero. Adding 150 gives 54, which is smaller than
    // the start value, yet the unsigned difference is still 150.
    g_ticks = 0xFFFFFFA0u;
    SetProcessController(kActivity);
    g_ticks += 150;  // the counter wraps here
    ContinueProcess();
    EXPECT_EQ(m_bar.steps, 0);
    g_ticks += 100;  // 250 ms since construction
    ContinueProcess();
    EXPECT_EQ(m_bar.steps, 1);
    g_ticks += 200;  // exactly 200: not more
    ContinueProcess();
    EXPECT_EQ(m_bar.steps, 1);
    // 200 ms after the last step, going back 1000 gives a difference of -800, which as an unsigned
    // number is over four billion and so well above 200.
    g_ticks -= 1000;  // a counter that jumps back counts as a long time
    ContinueProcess();
    EXPECT_EQ(m_bar.steps, 2);
}

TEST_F(ProcessControllerTest, ScopeKeepsAnOuterControllerOfTheSameKind) {
    {
        ProcessControllerScope outer(kActivity);
        {
            ProcessControllerScope inner(kActivity);
            EXPECT_TRUE(IsProcessBusy());
        }
        EXPECT_TRUE(IsProcessBusy());  // the inner scope did not reset it
        // One entry only: the inner scope neither restarted the display nor ended it.
        EXPECT_EQ(m_bar.calls, (std::vector<std::string>{"BeginActivity+"}));
    }
    EXPECT_FALSE(IsProcessBusy());
    EXPECT_EQ(m_bar.calls.back(), "EndActivity");
}

// A message pumped inside a running operation starts work of its own that
// installs controllers: the running one stays alive under its Continue and
// comes back, showing again, when the nested work ends.
TEST_F(ProcessControllerTest, NestedWorkInsideContinueLeavesTheRunningController) {
    struct Case {
        const char* name;
        ProcessControllerInfo outer;
        std::function<void()> nested;
        // FALSE for the last case because SetProcessController replaces the controller outright,
        // while a scope brings the earlier one back at its end.
        bool restored;  // the outer controller is current again afterwards
    };
    const std::vector<Case> cases = {
        {"a scope of another kind", kProgress, [] { ProcessControllerScope inner(kActivity); }, true},
        {"a scope of the same kind", kActivity, [] { ProcessControllerScope inner(kActivity); }, true},
        {"controllers set outright", kProgress,
         [] {
             SetProcessController(kActivity);
             SetProcessController(kDefault);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_bar.calls.clear();
        {
            ProcessControllerScope outer(c.outer);
            m_pump.onDispatch = c.nested;
            m_pump.Post(kMain, WM_PAINT);
            m_pump.Post(kMain, WM_PAINT);  // the pump reads the controller again after the nested work
            // Each of the two paint messages runs the nested work, so the second one is pumped
            // after the current controller has already been exchanged once.
            EXPECT_TRUE(ContinueProcess());
            m_pump.onDispatch = nullptr;
            EXPECT_EQ(m_pump.waiting.size(), 0u);
            EXPECT_EQ(IsProcessControllerKind(c.outer) != FALSE, c.restored);
            ShowProcessStatus("after");
        }
        // Holds for the last case too, where the outer scope ends after its controller had already
        // been replaced by the default.
        EXPECT_FALSE(IsProcessBusy());
    }
}

TEST_F(ProcessControllerTest, ScopeOfAnotherKindHidesAndShowsTheOuterDisplay) {
    {
        ProcessControllerScope outer(kProgress);
        { ProcessControllerScope inner(kActivity); }
        EXPECT_TRUE(IsProcessControllerKind(kProgress));
    }
    // The inner scope ends the progress display before it begins its own, and on leaving begins
    // progress again. The displays thus never overlap, and each Begin has its End.
    EXPECT_EQ(m_bar.calls, (std::vector<std::string>{"BeginProgress+", "EndProgress", "BeginActivity+", "EndActivity",
                                                     "BeginProgress+", "EndProgress"}));
}

TEST(ProcessControllerHeadlessTest, HeadlessPumpNeverBlocks) {
    SetProcessController(kActivity);
    // No fixture, so no scripted queue feeds this loop. A pump that waited for a message would
    // hang here instead of failing.
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(ContinueProcess());
    SetProcessController(kDefault);
    ZelMsg msg;
    EXPECT_FALSE(ZelGetMessagePump()->PeekMessage(msg));
}

}  // namespace
