// The window test runner's watchdog (scripts/with-xvfb.sh) at work: with
// ZEL_WINDOW_TEST_HANG set, the test shows a window, clicks its button
// through the X server and then waits for ever for something that never
// comes, printing nothing, as a stuck window test does. Its CTest case runs
// it with a bound of a few seconds and passes when the run was ended within
// it with the waiting thread's stack and the last input taken in its log.
// Without the variable the test is skipped.
#include "ToolkitStartedTest.h"
#include "WxToolkit.h"
#include "platform/wxui/tests/InputTaken.h"

#include <wx/button.h>
#include <wx/frame.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace {

class WindowHangTest : public ToolkitStartedTest {};

// A wait for a reply that never comes, the toolkit's events handled
// meanwhile; kept a frame of its own so that the stacks name it.
[[gnu::noinline]] void WaitsForeverOnPurpose() {
    for (;;) ZelWxPump(200);
}

}  // namespace

TEST_F(WindowHangTest, AStuckTestIsEndedWithItsStacks) {
    if (std::getenv("ZEL_WINDOW_TEST_HANG") == nullptr) GTEST_SKIP() << "ZEL_WINDOW_TEST_HANG is not set";
    auto* pFrame = new wxFrame(nullptr, wxID_ANY, "Waits", wxPoint(100, 100), wxSize(300, 200));
    auto* pButton = new wxButton(pFrame, wxID_ANY, "Press");
    // Each step says so: the bound counts from the last one, not from the
    // start of a toolkit that a loaded machine starts slowly.
    std::cout << "the toolkit started" << std::endl;
    pFrame->Show();
    ASSERT_TRUE(ZelWxPumpUntil([&] { return pButton->IsShownOnScreen(); }, 10000));
    std::cout << "the window is shown" << std::endl;
    realinput::InputTaken input;
    ASSERT_TRUE(input.Click(*pButton));
    std::cout << "the button took the click; now waits for ever" << std::endl;
    WaitsForeverOnPurpose();
}
