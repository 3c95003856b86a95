// The File-New sheet's view-mode bar on the virtual X server: its two
// check buttons, their tips the texts of their commands, one checked at a
// time.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>

#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/ListViewModeBar.h"

namespace {

TEST(ListViewModeBarTest, TwoCheckButtonsWithTheirCommandsTexts) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
    auto* pFrame = new wxFrame(nullptr, wxID_ANY, "view mode", wxDefaultPosition, wxSize(300, 120));
    auto* pBar = new ListViewModeBar(pFrame);
    pFrame->Show();
    ZelWxPumpUntil([] { return false; }, 50);
    EXPECT_EQ(pBar->GetId(), ID_LIST_BAR);
    EXPECT_EQ(pBar->GetToolShortHelp(ID_LIST_BAR_ICONS), wxString::FromUTF8(ZelGetString(IDS_LIST_BAR_ICONS)));
    EXPECT_EQ(pBar->GetToolShortHelp(ID_LIST_BAR_LIST), wxString::FromUTF8(ZelGetString(IDS_LIST_BAR_LIST)));
    pBar->ShowIconMode(true);
    EXPECT_TRUE(pBar->IsIconMode());
    EXPECT_FALSE(pBar->GetToolState(ID_LIST_BAR_LIST));
    pBar->ShowIconMode(false);
    EXPECT_FALSE(pBar->IsIconMode());
    EXPECT_TRUE(pBar->GetToolState(ID_LIST_BAR_LIST));
    pFrame->Destroy();
    ZelWxPumpUntil([] { return false; }, 50);
}

}  // namespace
