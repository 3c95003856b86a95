// The format pickers in a dialog: what they list, what they select and
// give back, and the line and pattern samples as the drawing layer draws
// them (against a golden picture).
#include "controls/tests/ControlsWindowTest.h"
#include "platform/wxui/tests/WindowGoldens.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/settings.h>

#include <filesystem>
#include <set>

#include "ZelTextIds.h"
#include "controls/Pickers.h"
#include "controls/model/PickerRules.h"

namespace {

std::vector<std::string> Texts(const wxOwnerDrawnComboBox& combo) {
    std::vector<std::string> texts;
    for (unsigned i = 0; i < combo.GetCount(); ++i) texts.push_back(std::string(combo.GetString(i).utf8_str()));
    return texts;
}

// Draws the entries of a picker one under the other, as its list does.
template <class Picker>
class Sampled : public Picker {
public:
    using Picker::Picker;
    wxImage Sample(int width) {
        const int height = static_cast<int>(this->OnMeasureItem(0));
        wxBitmap bitmap(width, height * static_cast<int>(this->GetCount()), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            for (unsigned i = 0; i < this->GetCount(); ++i)
                this->OnDrawItem(dc, wxRect(0, static_cast<int>(i) * height, width, height), static_cast<int>(i),
                                 wxODCB_PAINTING_CONTROL & 0);
        }
        return bitmap.ConvertToImage();
    }
};

// The samples are drawn by the drawing layer through a memory DC, whose
// anti-aliasing varies more than a window's: a channel may differ by 48.
void ExpectSampleMatchesGolden(const wxImage& actual, const std::string& name) {
    ExpectMatchesGolden(actual, name, 48);
}

}  // namespace

TEST_F(ControlsWindowTest, TheColourPickersGiveTheTableColoursBack) {
    wxDialog dialog(nullptr, wxID_ANY, "Font");
    auto* pColours = new CColourComboBox(&dialog, 900);
    auto* pNames = new CColourNameComboBox(&dialog, 901);
    EXPECT_EQ(pColours->GetCount(), 16u);
    pColours->SelectValue(RGB(255, 0, 0));
    EXPECT_EQ(pColours->GetSelection(), 9);
    EXPECT_EQ(pColours->GetSelectedValue(), RGB(255, 0, 0));
    pColours->SelectValue(RGB(1, 2, 3));  // not in the table
    EXPECT_EQ(pColours->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(pColours->GetSelectedValue(), 0u);
    pNames->SelectValue(RGB(0, 0, 128));
    EXPECT_EQ(pNames->GetSelection(), 4);
    auto* pGraph = new CGraphColorCombo(&dialog, 902);
    pGraph->AddColour(RGB(10, 20, 30));
    EXPECT_EQ(pGraph->GetColour(0), RGB(10, 20, 30));
}

TEST_F(ControlsWindowTest, TheFontPickersListFacesSizesAndStyles) {
    wxDialog dialog(nullptr, wxID_ANY, "Font");
    auto* pFaces = new CFaceComboBox(&dialog, 910);
    pFaces->FillList();
    const std::vector<std::string> faces = Texts(*pFaces);
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(std::set<std::string>(faces.begin(), faces.end()).size(), faces.size());  // each once
    std::string lower = faces[0].substr(0, 3);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    pFaces->SelectValue(lower);
    EXPECT_EQ(pFaces->GetSelectedValue().substr(0, 3), faces[0].substr(0, 3));
    pFaces->SelectValue("no such face at all");
    EXPECT_EQ(pFaces->GetSelectedValue(), "");
    // A face the system lacks, listed to be shown: selected, without the
    // outline mark, and gone at the next fill.
    pFaces->SelectOrListValue("No Such Face Zq");
    EXPECT_EQ(pFaces->GetSelectedValue(), "No Such Face Zq");
    std::vector<int> cells;
    EXPECT_EQ(pFaces->GetEntryBitmap(pFaces->GetSelection(), cells), nullptr);
    EXPECT_TRUE(cells.empty());
    EXPECT_NE(pFaces->GetEntryBitmap(pFaces->GetSelection() == 0 ? 1 : 0, cells), nullptr);
    pFaces->SelectOrListValue("Another Missing Face Zq");  // the first one goes
    EXPECT_EQ(pFaces->GetCount(), faces.size() + 1);
    EXPECT_EQ(pFaces->FindString("No Such Face Zq"), wxNOT_FOUND);
    pFaces->FillList();
    EXPECT_EQ(Texts(*pFaces), faces);

    auto* pSizes = new CSizeComboBox(&dialog, 911);
    pSizes->FillList();
    EXPECT_EQ(pSizes->GetCount(), 0u);  // no face: empty
    pSizes->SetFaceName(faces[0]);
    pSizes->FillList();
    ASSERT_EQ(pSizes->GetCount(), 122u);
    EXPECT_EQ(pSizes->GetString(0), "6");
    EXPECT_EQ(pSizes->GetString(121), "127");
    pSizes->SelectValue(1);
    EXPECT_EQ(pSizes->GetSelectedValue(), 10);
    pSizes->SelectValue(12);
    pSizes->FillList();  // the selection survives the refill
    EXPECT_EQ(pSizes->GetSelectedValue(), 12);

    auto* pStyles = new CStyleComboBox(&dialog, 912, pFaces);
    pFaces->SetSelection(0);
    pStyles->FillList();
    ASSERT_EQ(pStyles->GetCount(), 4u);
    pStyles->SelectStyle(700, 1);
    int weight = 0;
    BYTE italic = 0;
    pStyles->GetSelectedStyle(weight, italic);
    EXPECT_EQ(weight, 700);
    EXPECT_EQ(italic, 1);
    pStyles->SelectStyle(300, 0);  // no such weight: the first
    EXPECT_EQ(pStyles->GetSelection(), 0);
    pStyles->SetSelection(wxNOT_FOUND);
    pStyles->GetSelectedStyle(weight, italic);
    EXPECT_EQ(weight, 0xFFFF);
    EXPECT_EQ(italic, 0xFF);
}

TEST_F(ControlsWindowTest, ThePatternAndLinePickersSelectByCodeAndDrawTheirSamples) {
    wxDialog dialog(nullptr, wxID_ANY, "Pattern");
    auto* pPatterns = new Sampled<CPattrnComboBox>(&dialog, 920);
    pPatterns->FillPatterns();
    ASSERT_EQ(pPatterns->GetCount(), 13u);
    pPatterns->SelectPattern(5);
    EXPECT_EQ(pPatterns->GetSelectedPattern(), 5);
    pPatterns->SelectPattern(13);  // none: the selection stays
    EXPECT_EQ(pPatterns->GetSelectedPattern(), 5);
    pPatterns->SetForeColour(RGB(0, 0, 128));
    auto* pLines = new Sampled<CLineStyleComboBox>(&dialog, 921);
    pLines->FillStyles();
    ASSERT_EQ(pLines->GetCount(), 11u);
    pLines->SetSelection(3);
    EXPECT_EQ(pLines->GetCurSel(), 3);
    ASSERT_NE(pLines->GetLine(10), nullptr);
    pLines->SetSelection(wxNOT_FOUND);
    pPatterns->SetSelection(wxNOT_FOUND);
    ExpectSampleMatchesGolden(pPatterns->Sample(120), "pattern-picker");
    ExpectSampleMatchesGolden(pLines->Sample(120), "line-style-picker");
}

#include "controls/TabButtons.h"

TEST_F(ControlsWindowTest, TabsDrawTheirRowsAndTheFramesOpeningAndReportClicks) {
    wxDialog dialog(nullptr, wxID_ANY, "Format", wxDefaultPosition, wxSize(400, 300));
    auto* pFirst = new TabButton(&dialog, 1001, "Font", wxPoint(10, 30), wxSize(60, 22));
    auto* pSecond = new TabButton(&dialog, 1002, "A caption far too wide", wxPoint(70, 30), wxSize(60, 22));
    auto* pFrame = new TabFrame(&dialog, 1003, wxPoint(10, 51), wxSize(200, 80));
    std::vector<int> clicked;
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) { clicked.push_back(event.GetId()); });
    Mouse(*pSecond, wxEVT_LEFT_UP, wxPoint(5, 5));
    EXPECT_EQ(clicked, (std::vector<int>{1002}));
    pSecond->SetCurrent(true);
    EXPECT_TRUE(pSecond->IsCurrent());
    pFrame->SetOpening(60 + 1, 60 - 1);

    // The picture: the rear row, the two tabs (the second current, its
    // caption clipped) and the frame with its opening under the second.
    wxBitmap bitmap(220, 140, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.Clear();
        dc.SetFont(pFirst->GetFont());
        DrawRearTabFrame(dc, wxRect(4, 0, 196, 30));
        pFirst->Draw(dc, wxRect(0, 22, 60, 22));
        pSecond->Draw(dc, wxRect(60, 22, 60, 22));
        pFrame->Draw(dc, wxRect(0, 43, 200, 80));
    }
    ExpectSampleMatchesGolden(bitmap.ConvertToImage(), "tab-row");
    pFrame->SetOpening(0, 0);
    EXPECT_EQ(pFrame->GetOpeningWidth(), 0);
}
