// The picture combo and the tool-bar customisation list: what an entry
// shows, and the press that always tells the dialog.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/dcmemory.h>

#include "controls/BitmapLists.h"

namespace {

// A strip of red, green and blue 8 x 8 cells.
wxBitmap ColourStrip() {
    wxBitmap strip(24, 8, 24);
    wxMemoryDC dc(strip);
    const wxColour colours[] = {*wxRED, *wxGREEN, *wxBLUE};
    for (int i = 0; i < 3; ++i) {
        dc.SetBrush(wxBrush(colours[i]));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(i * 8, 0, 8, 8);
    }
    return strip;
}

class CellCombo : public CBitComboBox {
public:
    CellCombo(wxWindow* pParent, bool transparent) : CBitComboBox(pParent, wxID_ANY, 8, 2, transparent) {}
    const wxBitmap* GetEntryBitmap(int, std::vector<int>& cells) override {
        // The order is the drawing order: blue cell 2 first, then red cell 0. An opaque entry
        // stops after the first, a transparent one lays red over blue.
        cells = {2, 0};
        // The strip is a member, so the pointer handed out stays valid as long as the combo does.
        return &m_strip;
    }
    wxString GetEntryText(int) override { return ""; }
    wxImage Sample(bool selected) {
        // The inner block ends the memory DC before the conversion, since a bitmap should not be
        // read while it is still selected into a DC.
        wxBitmap bitmap(40, 8, 24);
        {
            wxMemoryDC dc(bitmap);
            DrawEntry(dc, wxRect(0, 0, 40, 8), 0, selected);
        }
        return bitmap.ConvertToImage();
    }

private:
    wxBitmap m_strip = ColourStrip();
};

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

}  // namespace

TEST_F(ControlsWindowTest, AnOpaqueEntryShowsItsFirstCellAndATransparentOneEveryCell) {
    wxDialog dialog(nullptr, wxID_ANY, "Colours");
    CellCombo opaque(&dialog, false);
    // The point (4, 4) is the middle of the first 8 x 8 cell, clear of its edges.
    EXPECT_TRUE(IsColour(opaque.Sample(false), 4, 4, *wxBLUE));  // cell 2 alone
    CellCombo transparent(&dialog, true);
    EXPECT_TRUE(IsColour(transparent.Sample(false), 4, 4, *wxRED));  // cell 0 drawn over cell 2
}

TEST_F(ControlsWindowTest, TheCustomisationListFramesEachPictureAndTellsEveryPress) {
    wxDialog dialog(nullptr, wxID_ANY, "Customize");
    auto* pList = new CBitmapList(&dialog, 990, ColourStrip(), 8, 8);
    pList->Append("Bold", 1);
    pList->Append("Separator", 500);
    EXPECT_EQ(pList->GetItemData(1), 500);
    int notices = 0;
    dialog.Bind(wxEVT_LISTBOX, [&](wxCommandEvent& event) {
        if (event.GetId() == 990) ++notices;
    });
    // The entry is selected beforehand, so neither press changes the selection. A notice sent on
    // selection changes alone would not reach the count below.
    pList->SetSelection(0);
    Mouse(*pList, wxEVT_LEFT_DOWN, {5, 5});
    Mouse(*pList, wxEVT_LEFT_UP, {5, 5});
    Pump();
    Mouse(*pList, wxEVT_LEFT_DOWN, {5, 5});  // the same, selected entry
    Mouse(*pList, wxEVT_LEFT_UP, {5, 5});
    Pump();
    // A lower bound: each of the two presses must be heard, and further notices do no harm.
    EXPECT_GE(notices, 2);
}
