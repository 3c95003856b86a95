// The preview box as drawn: the picture centred in its well, a picture
// larger than the well scaled down into it, the page frame's folded corner,
// and the plain well once the picture is hidden.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "GdiDC.h"
#include "GdiObjects.h"
#include "controls/PreviewBox.h"
#include "platform/gdi/bitmap/DibBlock.h"

namespace {

// A packed bitmap of one colour.
std::vector<BYTE> SolidPicture(int nWidth, int nHeight, COLORREF colour) {
    std::unique_ptr<CDC> pDC = CDC::CreateImage(nWidth, nHeight);
    pDC->FillRect(RECT{0, 0, nWidth, nHeight}, CBrush(colour));
    return pDC->CopyToDib(24)->GetBytes();
}

wxImage Drawn(CPreviewBox& box) {
    const wxSize size = box.GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        box.Draw(dc);
    }
    return bitmap.ConvertToImage();
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

}  // namespace

TEST_F(ControlsWindowTest, ThePreviewBoxCentresItsPictureAndScalesALargeOneDown) {
    wxDialog dialog(nullptr, wxID_ANY, "Preview");
    auto* pBox = new CPreviewBox(&dialog, 1020, wxDefaultPosition, wxSize(121, 131));
    pBox->SetSize(121, 131);
    pBox->SetPicture(SolidPicture(40, 30, RGB(255, 0, 0)));
    ASSERT_TRUE(pBox->IsPictureShown());
    wxImage image = Drawn(*pBox);
    // The well is 110 by 120 from (6, 6): the picture at (41, 51).
    EXPECT_EQ(pBox->DrawnRect(), CRect(41, 51, 81, 81));
    EXPECT_TRUE(IsColour(image, 60, 65, *wxRED));
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    EXPECT_TRUE(IsColour(image, 20, 20, face));

    // Four times the well's width: it fits the width, its height a quarter.
    pBox->SetPicture(SolidPicture(440, 120, RGB(0, 0, 255)));
    image = Drawn(*pBox);
    EXPECT_EQ(pBox->DrawnRect().Width(), 110);
    EXPECT_EQ(pBox->DrawnRect().Height(), 30);
    EXPECT_TRUE(IsColour(image, 60, 65, *wxBLUE));

    // A page: the corner above the picture's top right is folded away.
    pBox->SetFrameStyle(PREVIEW_FRAME_PAGE);
    image = Drawn(*pBox);
    const CRect drawn = pBox->DrawnRect();
    EXPECT_TRUE(IsColour(image, drawn.right - 1, drawn.top + 1, face));
    EXPECT_TRUE(IsColour(image, drawn.left + 10, drawn.top + 10, *wxBLUE));

    // Hidden (or no bitmap at all), the well is empty.
    pBox->SetShowPicture(false);
    image = Drawn(*pBox);
    EXPECT_TRUE(pBox->DrawnRect().IsRectEmpty());
    EXPECT_TRUE(IsColour(image, 60, 65, face));
    pBox->SetShowPicture(true);
    pBox->SetPicture({1, 2, 3});
    EXPECT_FALSE(pBox->HasPicture());
}
