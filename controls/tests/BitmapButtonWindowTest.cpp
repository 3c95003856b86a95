// The picture buttons in a dialog: the face each state shows, the check
// box's press followed to its release, the radio group and the split
// button's two halves.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/dcmemory.h>

#include "controls/BitmapButtons.h"

namespace {

// A strip of n 16 x 16 cells.
wxBitmap Strip(int n) {
    // Every cell stays plain white, so these strips can't tell one face from another by pixel. The
    // tests therefore judge a face by its cell number.
    wxBitmap strip(16 * n, 16, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    return strip;
}

}  // namespace

TEST_F(ControlsWindowTest, APictureButtonShowsTheCellOfItsState) {
    wxDialog dialog(nullptr, wxID_ANY, "Borders");
    auto* pButton = new TavBitmapButton(&dialog, 960);
    // An empty bitmap is refused and leaves the button without a strip, so the load that follows
    // starts from nothing.
    EXPECT_FALSE(pButton->LoadBitmaps(wxBitmap(), 16, ButtonCells::WithDefaults(0)));
    EXPECT_FALSE(pButton->HasStrip());
    ASSERT_TRUE(pButton->LoadBitmaps(Strip(4), 16, ButtonCells::WithDefaults(0)));
    pButton->SizeToContent();
    EXPECT_EQ(pButton->GetSize(), wxSize(16, 16));
    EXPECT_EQ(pButton->CurrentCell(), 0);
    // Disabled picks cell 3, the last of the four. The button is enabled again before the press,
    // which then shows cell 1.
    pButton->Disable();
    EXPECT_EQ(pButton->CurrentCell(), 3);
    int clicks = 0;
    // The count is taken at the dialog, so the command has to travel from the button up to its
    // parent.
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        if (event.GetId() == 960) ++clicks;
    });
    pButton->Enable();
    Mouse(*pButton, wxEVT_LEFT_DOWN, {4, 4});
    EXPECT_EQ(pButton->CurrentCell(), 1);
    Mouse(*pButton, wxEVT_LEFT_UP, {4, 4});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsWindowTest, ACheckBoxFlipsOnAReleaseInsideOnly) {
    wxDialog dialog(nullptr, wxID_ANY, "Grid");
    dialog.Show();
    auto* pBox = new CheckBoxBitmap(&dialog, 961);
    ASSERT_TRUE(pBox->LoadBitmaps(Strip(5), 16, ButtonCells::WithDefaults(0)));
    pBox->SizeToContent();
    Mouse(*pBox, wxEVT_LEFT_DOWN, {4, 4});
    EXPECT_EQ(pBox->CurrentCell(), 4);  // pressed
    // With the box 16 wide, x = 40 lies outside it. The press began inside, but the release there
    // leaves the check as it was.
    Mouse(*pBox, wxEVT_MOTION, {40, 4});
    Mouse(*pBox, wxEVT_LEFT_UP, {40, 4});
    EXPECT_FALSE(pBox->GetCheck());
    Mouse(*pBox, wxEVT_LEFT_DOWN, {4, 4}, true);  // Shift: no tracking
    // This release is inside the box, yet it flips nothing because the Shift press before it
    // started no tracking.
    Mouse(*pBox, wxEVT_LEFT_UP, {4, 4});
    EXPECT_FALSE(pBox->GetCheck());
    Mouse(*pBox, wxEVT_LEFT_DOWN, {4, 4});
    Mouse(*pBox, wxEVT_LEFT_UP, {4, 4});
    EXPECT_TRUE(pBox->GetCheck());
    EXPECT_EQ(pBox->CurrentCell(), 1);
    dialog.Hide();
}

TEST_F(ControlsWindowTest, ARadioGroupKeepsOneValueAndTellsTheDialog) {
    wxDialog dialog(nullptr, wxID_ANY, "Alignment");
    dialog.Show();
    RadioButtons group;
    const std::vector<int> wrong{16};
    // One value for three buttons is a mismatch, so the group refuses to attach. Without a value
    // list each button's value is its ID, counted up from 970 although 972 is passed first.
    EXPECT_FALSE(group.Attach(&dialog, 972, 970, 16, {Strip(6), Strip(6), Strip(6)}, &wrong));
    ASSERT_TRUE(group.Attach(&dialog, 972, 970, 16, {Strip(6), Strip(6), Strip(6)}));
    ASSERT_EQ(group.GetButtons().size(), 3u);
    EXPECT_EQ(group.GetButtons()[0]->GetValue(), 970);
    // Selected before the handler is bound, so the list of clicks holds nothing but the mouse
    // press below.
    group.Select(970);
    std::vector<int> clicked;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { clicked.push_back(event.GetId()); });
    RadioBitmap& second = *group.GetButtons()[1];
    Mouse(second, wxEVT_LEFT_DOWN, {4, 4});
    Mouse(second, wxEVT_LEFT_UP, {4, 4});
    EXPECT_EQ(group.GetCurrent(), 971);
    EXPECT_EQ(clicked, std::vector<int>{971});
    EXPECT_EQ(second.CurrentCell(), 1);
    group.SetMixed(true);
    EXPECT_EQ(group.GetButtons()[0]->CurrentCell(), 5);  // mixed
    // Choosing a value ends the mixed state: button 0 goes from cell 5 to cell 1, the face the
    // second button had when it was chosen.
    group.Select(970);
    EXPECT_FALSE(group.IsMixed());
    EXPECT_EQ(group.GetButtons()[0]->CurrentCell(), 1);
    group.RemoveAll();
    dialog.Hide();
}

TEST_F(ControlsWindowTest, TheSplitButtonsArrowAsksForTheDropDownAndItsMainPartClicks) {
    wxDialog dialog(nullptr, wxID_ANY, "Tools");
    auto* pSplit = new CComboBitmapButton(&dialog, 980);
    // The split at 23 divides the 32 pixels into x 0 to 22 for the main part and 23 to 31 for the
    // arrow.
    pSplit->SetBitmaps(Strip(2), Strip(2), Strip(2), Strip(2), 23);
    pSplit->SetSize(32, 16);
    int drops = 0, clicks = 0;
    dialog.Bind(ZEL_EVT_SPLIT_BUTTON_DROP, [&](wxCommandEvent&) {
        ++drops;
        // These checks sit in the handler because the open state lasts only while the event is
        // handled; after the release the button reports itself shut.
        EXPECT_TRUE(pSplit->IsDropOpen());
        EXPECT_EQ(pSplit->CurrentPicture(), SplitPicture::kArrowPressed);
    });
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    Mouse(*pSplit, wxEVT_LEFT_DOWN, {23, 4});  // the split itself is the arrow
    Mouse(*pSplit, wxEVT_LEFT_UP, {23, 4});
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(pSplit->IsDropOpen());
    Mouse(*pSplit, wxEVT_LEFT_DOWN, {5, 4});
    EXPECT_EQ(pSplit->CurrentPicture(), SplitPicture::kMainPressed);
    Mouse(*pSplit, wxEVT_LEFT_UP, {5, 4});
    EXPECT_EQ(clicks, 1);
    pSplit->Disable();
    EXPECT_EQ(pSplit->CurrentPicture(), SplitPicture::kDisabled);
}
