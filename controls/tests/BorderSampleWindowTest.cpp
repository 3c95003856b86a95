// The border sample on the borders page: a press chooses the side and gives
// it the page's line, and the sample as drawn (against a golden picture);
// the partition box's cell.
#include "controls/tests/ControlsWindowTest.h"
#include "platform/wxui/tests/WindowGoldens.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "controls/BorderSamples.h"
#include "layout/props/AtBorder.h"
#include "layout/props/CLine.h"

TEST_F(ControlsWindowTest, APressOnTheBorderSampleGivesThatSideThePagesLine) {
    wxDialog dialog(nullptr, wxID_ANY, "Border");
    AtBorder border;
    auto* pSample = new CBorderButton(&dialog, 1000, border, wxDefaultPosition, wxSize(100, 80));
    pSample->SetSize(100, 80);
    pSample->Init(2, RGB(0, 0, 0));
    pSample->ClearAll();
    pSample->SetLineStyle(2);
    Mouse(*pSample, wxEVT_LEFT_DOWN, {50, 25});  // the top side
    EXPECT_EQ(border.GetSide(0).GetStyle(), 2);
    EXPECT_EQ(border.GetSide(2).GetStyle(), 0);
    Mouse(*pSample, wxEVT_LEFT_DOWN, {50, 55}, false, true);  // Ctrl: the bottom as well
    pSample->SetLineColour(RGB(0, 0, 255));
    EXPECT_EQ(border.GetSide(2).GetColour(), RGB(0, 0, 255));
    EXPECT_EQ(border.GetSide(0).GetColour(), RGB(0, 0, 255));

    wxBitmap bitmap(100, 80, 24);
    {
        wxMemoryDC dc(bitmap);
        pSample->Draw(dc);
    }
    ExpectMatchesGolden(bitmap.ConvertToImage(), "border-sample", 48);
}

TEST_F(ControlsWindowTest, APartitionBoxSinksWhenPushedAndClicks) {
    wxDialog dialog(nullptr, wxID_ANY, "Layout");
    auto* pBox = new PartitionBox(&dialog, 1010, wxDefaultPosition, wxSize(20, 20));
    pBox->SetSize(20, 20);
    int clicks = 0;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    Mouse(*pBox, wxEVT_LEFT_DOWN, {5, 5});
    Mouse(*pBox, wxEVT_LEFT_UP, {5, 5});
    EXPECT_EQ(clicks, 1);
    pBox->SetPushed(true);
    wxBitmap bitmap(20, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        pBox->Draw(dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    EXPECT_EQ(image.GetRed(10, 10), shadow.Red());
    EXPECT_EQ(image.GetBlue(10, 10), shadow.Blue());
}
