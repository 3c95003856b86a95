// The Format sheet on the toolkit: the tabs a selection offers, the pattern
// and border pages over the merged working copies, the font and
// data-format pages, and OK writing the objects after one undo step.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QueryServices.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "controls/BitmapButtons.h"
#include "controls/BorderSamples.h"
#include "controls/Pickers.h"
#include "controls/TabButtons.h"
#include "dialogs/format/FormatPreviewBox.h"
#include "dialogs/format/FormatSheet.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "controls/model/PickerRules.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtFont.h"
#include "layout/props/CLine.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "view/ReportView.h"

using fmtdlg::FormatSheetModel;
using fmtdlgtest::BoxFrame;
using fmtdlgtest::NumberBox;

namespace {

// Notes the text id of each undo step in order. Comparing the whole list with one expected id also
// catches a second step, which a mere flag would miss.
struct RecordingUndo : IReportViewUndo {
    void PushUndo(UINT nTextId, BOOL) override { steps.push_back(nTextId); }
    std::vector<UINT> steps;
};

// Message boxes answered OK and kept.
struct RecordingPresenter : IZelMessagePresenter {
    // Answers at once without opening a window, since a real message box would wait for a user and
    // stop the test run.
    int Show(const char* text, const char*, UINT, UINT) override {
        texts.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;
};

// The sheet answered by a test's steps, then OK through its button.
struct StepRunner : IWxModalRunner {
    // Takes the place of the modal loop: the steps run first, then a click event goes straight to
    // the OK button's handler, and the code the dialog ended with is returned. The runner does not
    // show the dialog itself. A failed ASSERT inside the steps leaves just that lambda, so OK is
    // still sent.
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (steps) steps(dialog);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dialog.FindWindow(wxID_OK));
        dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        return dialog.GetReturnCode();
    }
    std::function<void(wxDialog&)> steps;
    std::vector<std::string> asked;
};

// Shows the dialog for the shot, because StepRunner does not, and pumps events first so that the
// controls have painted before the capture. It is hidden again so that the remaining steps go on
// as before.
void LooksAsItsGolden(wxDialog& dialog, const std::string& name) {
    dialog.Show();
    ZelWxPump(100);
    wxImage shot;
    ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
    ExpectMatchesGolden(shot, name);
    dialog.Hide();
}

// Sends the click to the button's handler without mouse or focus. It serves the page tabs too,
// whose window ids are the page ids, such as kPagePattern. The id must belong to a window in the
// dialog, as the result of FindWindow is used unchecked.
void Click(wxWindow& dialog, int nId) {
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(dialog.FindWindow(nId));
    dialog.FindWindow(nId)->GetEventHandler()->ProcessEvent(click);
}

// Chooses an entry by its zero-based index. SetSelection sends no event by itself, so the page
// would not hear of the choice without the event built here.
void Pick(wxWindow& dialog, int nId, int nIndex) {
    auto* pCombo = dynamic_cast<wxOwnerDrawnComboBox*>(dialog.FindWindow(nId));
    ASSERT_NE(pCombo, nullptr) << nId;
    pCombo->SetSelection(nIndex);
    wxCommandEvent event(wxEVT_COMBOBOX, nId);
    event.SetEventObject(pCombo);
    event.SetInt(nIndex);
    pCombo->GetEventHandler()->ProcessEvent(event);
}

class FormatSheetWindowTest : public FormatWindowTest {
protected:
    void SetUp() override {
        FormatWindowTest::SetUp();
        // A skip or a fatal failure in the base class returns from its SetUp alone, so it has to
        // be asked about here before this one goes on.
        if (IsSkipped() || HasFatalFailure()) return;
        m_pPrevious = ZelSetMessagePresenter(&m_messages);
        // A flag of its own, because the previous presenter may have been null and a null
        // m_pPrevious would not tell whether there is anything to put back.
        m_bPresenterSet = true;
        AtPattrn pattern;
        // The two boxes get different pattern styles, 2 and 4, so that the merged pattern has no
        // common choice.
        pattern.Set(2, 0, 0xFFFFFF);
        m_frame.Add("A", 0, 0, 100, 50)->SetPattern(pattern);
        pattern.Set(4, 0, 0xFFFFFF);
        m_frame.Add("B", 0, 0, 100, 50)->SetPattern(pattern);
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, hence the flag. The old presenter goes back
        // before m_messages is destroyed with the fixture.
        if (m_bPresenterSet) ZelSetMessagePresenter(m_pPrevious);
        FormatWindowTest::TearDown();
    }

    BoxFrame m_frame;
    RecordingPresenter m_messages;
    IZelMessagePresenter* m_pPrevious = nullptr;
    bool m_bPresenterSet = false;
};

TEST_F(FormatSheetWindowTest, ThePatternAndBorderPagesWriteEveryObjectAfterOneUndoStep) {
    FormatSheetModel sheet(m_frame.boxes);
    RecordingUndo undo;
    StepRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        // Boxes show no value and no text: no data-format and no font page.
        EXPECT_FALSE(tabs.GetTabButton(fmtdlg::kPageDataFormat)->IsEnabled());
        EXPECT_FALSE(tabs.GetTabButton(fmtdlg::kPageFont)->IsEnabled());
        Click(dialog, fmtdlg::kPagePattern);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPagePattern);
        // The patterns differ: nothing is chosen until a pattern is.
        EXPECT_EQ(dynamic_cast<CPattrnComboBox*>(dialog.FindWindow(IDC_PATTERN_PICKER))->GetSelectedPattern(), -1);
        // For this picker the index is the pattern style: entry 7 is expected as style 7 in the
        // model and later in the boxes.
        Pick(dialog, IDC_PATTERN_PICKER, 7);
        Click(dialog, fmtdlg::kPageBorder);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageBorder);
        // Read after the switch to the border page and before OK: the choice is already in the
        // sheet's working copy, while the boxes are written later.
        EXPECT_EQ(sheet.pattern.GetStyle(), 7);
        // All four sides are chosen first, because the line style picked next goes to the chosen
        // sides.
        Click(dialog, IDC_BORDER_ALL);
        Pick(dialog, IDC_BORDER_LINE_STYLE, 3);
    };
    ASSERT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageBorder, &undo, runner));
    EXPECT_EQ(runner.asked, std::vector<std::string>{"format-sheet"});
    // Two pages edited on two boxes still make a single undo step.
    EXPECT_EQ(undo.steps, std::vector<UINT>{static_cast<UINT>(IDS_UNDO_FORMAT)});
    for (AtRepObj* pBox : m_frame.boxes) {
        EXPECT_EQ(pBox->GetPattern(nullptr, FALSE).GetStyle(), 7);
        for (int nSide = 0; nSide < 4; ++nSide) EXPECT_EQ(pBox->GetBorder(nullptr, FALSE).GetSide(nSide).GetStyle(), 3);
    }
}

TEST_F(FormatSheetWindowTest, TheFontPageGivesTheTextFramesWhatWasChosen) {
    AtTextFr first(SIZE{400, 60}, CString("Revenue"));
    AtTextFr second(SIZE{400, 60}, CString("Region"));
    // Zeroed, so the attributes not set below start out off, and both fonts are built from the
    // same values.
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    lf.lfWeight = 400;
    AtFont font;
    font.SetFromLogFont(nullptr, lf, 10, 0);
    first.SetFont(font);
    // Underline is the one difference between the two fonts. Face and size therefore show a common
    // value on the page, and just the underline box is undecided.
    lf.lfUnderline = 1;
    font.SetFromLogFont(nullptr, lf, 10, 0);
    second.SetFont(font);
    FormatSheetModel sheet({&first, &second});
    StepRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageFont);
        EXPECT_FALSE(tabs.GetTabButton(fmtdlg::kPageDataFormat)->IsEnabled());
        auto* pFace = dynamic_cast<CFaceComboBox*>(dialog.FindWindow(IDC_FONT_FACE));
        ASSERT_NE(pFace, nullptr);
        EXPECT_EQ(pFace->GetSelectedValue(), "Liberation Sans");
        auto* pSize = dynamic_cast<CSizeComboBox*>(dialog.FindWindow(IDC_FONT_SIZE));
        ASSERT_NE(pSize, nullptr);
        EXPECT_EQ(pSize->GetSelectedValue(), 10);
        // The frames differ in underline: undecided until clicked.
        auto* pUnderline = dynamic_cast<wxCheckBox*>(dialog.FindWindow(IDC_FONT_UNDERLINE));
        ASSERT_NE(pUnderline, nullptr);
        EXPECT_EQ(pUnderline->Get3StateValue(), wxCHK_UNDETERMINED);
        // Set3StateValue changes the box silently, so the checkbox event is sent by hand for the
        // page to take the value over.
        pUnderline->Set3StateValue(wxCHK_CHECKED);
        wxCommandEvent click(wxEVT_CHECKBOX, IDC_FONT_UNDERLINE);
        click.SetEventObject(pUnderline);
        pUnderline->GetEventHandler()->ProcessEvent(click);
        // The entry is looked up by its text, because Pick wants an index and the place of 14 in
        // the size list is not fixed here.
        const int nEntry = pSize->FindString("14");
        ASSERT_NE(nEntry, wxNOT_FOUND);
        Pick(dialog, IDC_FONT_SIZE, nEntry);
        Pick(dialog, IDC_FONT_COLOUR, 1);
        LooksAsItsGolden(dialog, "format-sheet-font");
    };
    ASSERT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageFont, nullptr, runner));
    // The first frame gains the underline and the second keeps the one it had, so both end up
    // alike. The colour is entry 1 of the picker's own table.
    for (AtTextFr* pText : {&first, &second}) {
        EXPECT_EQ(pText->GetFont().GetFaceName(), CString("Liberation Sans"));
        EXPECT_EQ(pText->GetFont().GetPointSize(), 14);
        EXPECT_EQ(pText->GetFont().GetUnderline(), 1);
        EXPECT_EQ(pText->GetFont().GetColor(), kPickerColours[1]);
    }
}

// On an editable combo box SetValue sends the text event itself, so unlike Pick no event has to be
// built.
void SetBoxText(wxWindow& dialog, int nId, const char* lpszText) {
    auto* pBox = dynamic_cast<wxComboBox*>(dialog.FindWindow(nId));
    ASSERT_NE(pBox, nullptr) << nId;
    pBox->SetValue(wxString::FromUTF8(lpszText));
}

TEST_F(FormatSheetWindowTest, TheDataFormatPageRefusesAnEmptyFirstSectionAndWritesWhatWasTyped) {
    // A pattern has four sections parted by semicolons, one for each box on the page. These two
    // boxes fill in the first section alone, and differently.
    NumberBox first("0.00;;;");
    NumberBox second("#,##0;;;");
    FormatSheetModel sheet({&first, &second});
    StepRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageDataFormat);
        auto* pFirst = dynamic_cast<wxComboBox*>(dialog.FindWindow(IDC_DATAFMT_FIRST_BOX));
        ASSERT_NE(pFirst, nullptr);
        // Although the patterns differ, the page starts with the first object's section, "0.00"
        // and not "#,##0".
        EXPECT_EQ(pFirst->GetValue(), "0.00");
        EXPECT_GT(pFirst->GetCount(), 0u);
        // An empty first section blocks three ways out: OK, the box for the next section, and the
        // switch to another page.
        SetBoxText(dialog, IDC_DATAFMT_FIRST_BOX, "");
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        EXPECT_FALSE(dialog.FindWindow(IDC_DATAFMT_FIRST_BOX + 1)->IsEnabled());
        EXPECT_FALSE(tabs.SelectPage(fmtdlg::kPageBorder));
        // A semicolon typed into a box belongs to that section's text, so it is stored escaped.
        // "0;0" in the first box and "none" in the fourth give 0\;0;;;none, with the two sections
        // between them empty.
        SetBoxText(dialog, IDC_DATAFMT_FIRST_BOX, "0;0");
        SetBoxText(dialog, IDC_DATAFMT_FIRST_BOX + 3, "none");
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        LooksAsItsGolden(dialog, "format-sheet-data-format");
    };
    ASSERT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageDataFormat, nullptr, runner));
    EXPECT_TRUE(sheet.bDataFormatChanged);
    EXPECT_EQ(first.pattern, CString("0\\;0;;;none"));
    EXPECT_EQ(second.pattern, CString("0\\;0;;;none"));
}

// A crosstab frame's list sheet previews a crosstab, not a list; a grid
// switch clicked on the grid page shows over it at once.
TEST_F(FormatSheetWindowTest, ACrosstabFramesSheetPreviewsACrosstabWithItsGridSwitches) {
    InstallQueryModelForms();
    AtXtabQuery crosstab;
    AtListFr pivot(SIZE{500, 300});
    AtListFr plain(SIZE{500, 300});
    pivot.GetOwnQueryMediator().SetQuery(&crosstab);
    // All four switches start off, so that the click on the first one has a visible change to
    // make.
    pivot.SetGridFlags(FALSE, FALSE, FALSE, FALSE);
    // One plain list in the selection is enough for the sheet not to count as a crosstab sheet.
    EXPECT_FALSE(FormatSheetModel({&pivot, &plain}).ShowsCrosstabs());
    EXPECT_FALSE(FormatSheetModel({&plain}).ShowsCrosstabs());
    FormatSheetModel sheet({&pivot});
    ASSERT_TRUE(sheet.ShowsCrosstabs());
    // With true the runner ends the sheet with OK and RunFormatSheet returns true. The tests that
    // pass false see the sheet cancelled.
    fmtwintest::ShownSheetRunner runner(true);
    // These start with the opposite of what is expected, so steps that stop early at a failed
    // ASSERT cannot leave values that pass the checks after the run.
    fmtdlg::FormatPreview::Picture picture = fmtdlg::FormatPreview::Picture::None;
    bool bFrameBefore = true, bFrameAfter = false;
    runner.steps = [&](wxDialog& dialog) {
        auto* pSheet = dynamic_cast<D_ListFormat*>(&dialog);
        ASSERT_NE(pSheet, nullptr);
        const FormatPreviewBox& preview = *pSheet->PreviewBox();
        picture = preview.Preview().GetPicture();
        realinput::ClickOn(*pSheet->GetTabButton(fmtdlg::kPageGrid));
        ASSERT_EQ(pSheet->Tabs().CurrentPageId(), fmtdlg::kPageGrid);
        bFrameBefore = preview.Preview().Overlays()[0];
        realinput::ClickOn(*dialog.FindWindow(IDC_GRID_FIRST_SWITCH));
        bFrameAfter = preview.Preview().Overlays()[0];
    };
    EXPECT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageBorder, nullptr, runner));
    EXPECT_EQ(picture, fmtdlg::FormatPreview::Picture::Crosstab);
    EXPECT_FALSE(bFrameBefore);
    EXPECT_TRUE(bFrameAfter);
    BOOL b[4] = {};
    pivot.GetGridFlags(b[0], b[1], b[2], b[3]);
    EXPECT_TRUE(b[0]);
    // The crosstab is a local of this test, so it is taken out of the frame's mediator before
    // either of them is destroyed.
    pivot.GetOwnQueryMediator().SetQuery(nullptr);
}

// The border sample takes the user's presses: one on a side chooses it
// alone, Ctrl adds another; the side boxes and the arrowheads follow, and
// the line chosen then goes to those sides only.
TEST_F(FormatSheetWindowTest, PressesOnTheBorderSampleChooseItsSides) {
    FormatSheetModel sheet(m_frame.boxes);
    fmtwintest::ShownSheetRunner runner(true);
    std::vector<bool> boxesAfterTop, boxesAfterLeft, arrowsAfterLeft;
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        realinput::ClickOn(*tabs.GetTabButton(fmtdlg::kPageBorder));
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageBorder);
        auto* pSample = dynamic_cast<CBorderButton*>(dialog.FindWindow(IDC_BORDER_SAMPLE));
        ASSERT_NE(pSample, nullptr);
        auto boxes = [&] {
            std::vector<bool> values;
            // The four side boxes have consecutive ids, in the order of the border's sides: 0 is
            // the top and 3 the left.
            for (int nSide = 0; nSide < 4; ++nSide)
                values.push_back(dynamic_cast<wxCheckBox*>(dialog.FindWindow(IDC_BORDER_FIRST_SIDE + nSide))->GetValue());
            return values;
        };
        const wxSize size = pSample->GetClientSize();
        // The sides are placed two tenths of the width in from the edge, on both axes. With a
        // width of 100, m is 10, the side lies at 20 and the press lands at 15, half a step
        // outside it.
        const int m = size.x / 10;
        // Just outside the top side, then (with Ctrl) outside the left one.
        realinput::ClickAt(*pSample, wxPoint(size.x / 2, 2 * m - m / 2));
        boxesAfterTop = boxes();
        // Without Ctrl this press would choose the left side alone and drop the top one.
        realinput::ClickAt(*pSample, wxPoint(2 * m - m / 2, size.y / 2), wxMOUSE_BTN_LEFT, wxMOD_CONTROL);
        boxesAfterLeft = boxes();
        // The arrowheads are read from the sample's own state and must agree with the side boxes,
        // as both show the same choice.
        for (int nSide = 0; nSide < 4; ++nSide) arrowsAfterLeft.push_back(pSample->Sample().GetSide(nSide).chosen);
        Pick(dialog, IDC_BORDER_LINE_STYLE, 1);
    };
    ASSERT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageBorder, nullptr, runner));
    EXPECT_EQ(boxesAfterTop, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(boxesAfterLeft, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(arrowsAfterLeft, boxesAfterLeft);
    const AtBorder& written = m_frame.boxes.front()->GetBorder(nullptr, FALSE);
    EXPECT_EQ(written.GetSide(0).GetStyle(), 1);
    EXPECT_EQ(written.GetSide(3).GetStyle(), 1);
    // The right and bottom sides were never chosen, so they keep style 0 although a line was
    // picked.
    EXPECT_EQ(written.GetSide(1).GetStyle(), 0);
    EXPECT_EQ(written.GetSide(2).GetStyle(), 0);
}

// Each selection's sheet at the default font, every tab it offers clicked:
// number boxes (the data-format page), text frames (the font page), list
// frames and a crosstab's (the grid page) hold every page whole.
TEST_F(FormatSheetWindowTest, EverySelectionsSheetShowsEveryPageWhole) {
    InstallQueryModelForms();
    NumberBox number("0.00;;;");
    NumberBox other("#,##0;;;");
    AtTextFr text(SIZE{400, 60}, CString("Revenue"));
    AtListFr list(SIZE{500, 300});
    AtXtabQuery crosstab;
    AtListFr pivot(SIZE{500, 300});
    pivot.GetOwnQueryMediator().SetQuery(&crosstab);
    const struct {
        const char* what;
        std::vector<AtRepObj*> objects;
    } selections[] = {
        {"number boxes", {&number, &other}},
        {"a text frame", {&text}},
        {"a list frame", {&list}},
        {"a crosstab frame", {&pivot}},
    };
    // Each selection gets its own model and dialog, and the trace names the selection in a failure
    // message, since the check itself is shared.
    for (const auto& selection : selections) {
        SCOPED_TRACE(selection.what);
        FormatSheetModel sheet(selection.objects);
        // The model decides which dialog fits: selections with a grid page need the list sheet,
        // the others the plain one.
        std::unique_ptr<D_Format> pDialog = sheet.HasGridPage() ? std::make_unique<D_ListFormat>(nullptr, sheet, 0)
                                                                 : std::make_unique<D_Format>(nullptr, sheet, 0);
        fmtwintest::ExpectEveryPageShowsItsControlsWhole(*pDialog);
    }
    pivot.GetOwnQueryMediator().SetQuery(nullptr);
}

TEST_F(FormatSheetWindowTest, ListFramesGetTheListSheetWhoseGridPageSetsTheirGrid) {
    AtListFr first(SIZE{500, 300});
    AtListFr second(SIZE{500, 300});
    // The first frame starts with two switches on and the second with its defaults. The end result
    // must be the same for both, so the sheet has to overwrite the old flags too.
    first.SetGridFlags(TRUE, TRUE, FALSE, FALSE);
    FormatSheetModel sheet({&first, &second});
    fmtwintest::ShownSheetRunner runner(true);
    bool bRowsOn = false, bRowsOffAgain = true, bRowsFinallyOn = false;
    wxImage switches;
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        ASSERT_NE(dynamic_cast<D_ListFormat*>(&dialog), nullptr);
        realinput::ClickOn(*tabs.GetTabButton(fmtdlg::kPageGrid));
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageGrid);
        // No line clears the switches; a switch turned on brings a line back.
        Pick(dialog, IDC_GRID_LINE_STYLE, 0);
        auto* pRows = dynamic_cast<CheckBoxBitmap*>(dialog.FindWindow(IDC_GRID_FIRST_SWITCH + 3));
        ASSERT_NE(pRows, nullptr);
        EXPECT_FALSE(dynamic_cast<CheckBoxBitmap*>(dialog.FindWindow(IDC_GRID_FIRST_SWITCH))->GetCheck());
        realinput::ClickOn(*pRows);
        bRowsOn = pRows->GetCheck();
        // Choosing no line had set the style to 0. The switch brings back style 1, because a grid
        // line that is switched on needs a line to be drawn with.
        EXPECT_EQ(dynamic_cast<CLineStyleComboBox*>(dialog.FindWindow(IDC_GRID_LINE_STYLE))->GetCurSel(), 1);
        // A quick second click turns it off again, a third on.
        realinput::ClickOn(*pRows);
        bRowsOffAgain = pRows->GetCheck();
        realinput::ClickOn(*pRows);
        bRowsFinallyOn = pRows->GetCheck();
        // A press that leaves the box before its release changes nothing.
        realinput::Drag(*pRows, wxPoint(10, 10), dialog, wxPoint(2, 2));
        ZelWxPump(60);
        // The parent of a switch is captured, which puts the switches together in one picture. The
        // comparison with the golden waits until the sheet has closed.
        ASSERT_TRUE(ZelCaptureWindow(*dialog.FindWindow(IDC_GRID_FIRST_SWITCH)->GetParent(), switches));
    };
    ASSERT_TRUE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageGrid, nullptr, runner));
    EXPECT_TRUE(bRowsOn);
    EXPECT_FALSE(bRowsOffAgain);
    EXPECT_TRUE(bRowsFinallyOn);
    ASSERT_TRUE(switches.IsOk());
    ExpectMatchesGolden(switches, "format-sheet-grid");
    for (AtListFr* pList : {&first, &second}) {
        BOOL b[4] = {};
        pList->GetGridFlags(b[0], b[1], b[2], b[3]);
        EXPECT_FALSE(b[0]);
        EXPECT_FALSE(b[1]);
        EXPECT_TRUE(b[3]);
        EXPECT_EQ(pList->GetGridLine().GetStyle(), 1);
    }
}

// The preview as its golden has it, and its picture so far.
wxImage PreviewShot(wxDialog& dialog) {
    // Without a preview box an image that is not OK is returned. Otherwise Refresh and Update
    // force a repaint, so the shot shows the latest edit and not an earlier picture.
    auto* pBox = dynamic_cast<FormatPreviewBox*>(dialog.FindWindow(IDC_FORMAT_PREVIEW));
    wxImage shot;
    if (pBox == nullptr) return shot;
    pBox->Refresh();
    pBox->Update();
    ZelWxPump(100);
    ZelCaptureWindow(*pBox, shot);
    return shot;
}

// Compares the pixels byte for byte, three bytes each. The sizes are checked first, so memcmp
// reads no further than either image goes, and the cast makes the product a size_t before it can
// overflow an int. An image that is not OK equals nothing, not even another such image.
bool SamePicture(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// A picker chosen from the keyboard: the focus on it, then the key.
void KeyIntoPicker(wxDialog& dialog, int nId, int nKey, int nTimes) {
    // The keys go to whichever window has the focus, so the focus change is pumped through before
    // the first press.
    wxWindow* pPicker = dialog.FindWindow(nId);
    ASSERT_NE(pPicker, nullptr) << nId;
    pPicker->SetFocus();
    ZelWxPump(60);
    for (int n = 0; n < nTimes; ++n) realinput::Press(nKey);
}

TEST_F(FormatSheetWindowTest, EachPagesPreviewFollowsItsEditBeforeOk) {
    AtTextFr text(SIZE{400, 60}, CString("Revenue"));
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    lf.lfWeight = 400;
    AtFont font;
    font.SetFromLogFont(nullptr, lf, 12, 0);
    text.SetFont(font);
    FormatSheetModel sheet({&text});
    // This run ends in Cancel, so the edits may show in the preview but must not reach the frame.
    fmtwintest::ShownSheetRunner runner(false);
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageFont);
        // Font: underline on.
        wxImage before = PreviewShot(dialog);
        realinput::ClickOn(*dialog.FindWindow(IDC_FONT_UNDERLINE));
        wxImage after = PreviewShot(dialog);
        EXPECT_FALSE(SamePicture(before, after)) << "the font page's edit";
        ExpectMatchesGolden(after, "format-preview-font");
        // Border: all four sides.
        realinput::ClickOn(*tabs.GetTabButton(fmtdlg::kPageBorder));
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageBorder);
        // The last shot of the previous page is the starting point, so each comparison covers the
        // edit made since then. The edits add up: the border picture still has the underlined
        // text.
        before = after;
        realinput::ClickOn(*dialog.FindWindow(IDC_BORDER_ALL));
        after = PreviewShot(dialog);
        EXPECT_FALSE(SamePicture(before, after)) << "the border page's edit";
        ExpectMatchesGolden(after, "format-preview-border");
        // Pattern: two patterns on in the picker.
        realinput::ClickOn(*tabs.GetTabButton(fmtdlg::kPagePattern));
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPagePattern);
        before = after;
        KeyIntoPicker(dialog, IDC_PATTERN_PICKER, WXK_DOWN, 3);
        after = PreviewShot(dialog);
        EXPECT_FALSE(SamePicture(before, after)) << "the pattern page's edit";
        ExpectMatchesGolden(after, "format-preview-pattern");
    };
    EXPECT_FALSE(RunFormatSheet(nullptr, sheet, fmtdlg::kPageFont, nullptr, runner));
    // Cancelled: the frame keeps its own font and border.
    EXPECT_EQ(text.GetFont().GetUnderline(), 0);
    EXPECT_EQ(text.GetBorder(nullptr, FALSE).GetSide(0).GetStyle(), 0);
}

TEST_F(FormatSheetWindowTest, TheDataFormatAndGridPreviewsFollowTheirPages) {
    NumberBox number("0.00;;;");
    FormatSheetModel numbers({&number});
    fmtwintest::ShownSheetRunner runner(false);
    runner.steps = [&](wxDialog& dialog) {
        auto* pFirst = dynamic_cast<wxComboBox*>(dialog.FindWindow(IDC_DATAFMT_FIRST_BOX));
        ASSERT_NE(pFirst, nullptr);
        auto* pBox = dynamic_cast<FormatPreviewBox*>(dialog.FindWindow(IDC_FORMAT_PREVIEW));
        ASSERT_NE(pBox, nullptr);
        EXPECT_EQ(pBox->Preview().PatternText(), CString("0.00;;;"));
        // Typed into the first box: the preview takes each pattern built.
        pFirst->SetFocus();
        // With the old text selected, the first key replaces it. The box then holds "0", "0." and
        // "0.0" in turn, and the preview ends with "0.0;;;".
        pFirst->SelectAll();
        ZelWxPump(60);
        for (int nKey : {'0', '.', '0'}) realinput::Press(nKey);
        EXPECT_EQ(pBox->Preview().PatternText(), CString("0.0;;;"));
        ExpectMatchesGolden(PreviewShot(dialog), "format-preview-data-format");
    };
    EXPECT_FALSE(RunFormatSheet(nullptr, numbers, fmtdlg::kPageDataFormat, nullptr, runner));
    // Cancelled, so the object still has the pattern it came with.
    EXPECT_EQ(number.pattern, CString("0.00;;;"));

    AtListFr list(SIZE{500, 300});
    list.SetGridFlags(FALSE, FALSE, FALSE, FALSE);
    FormatSheetModel lists({&list});
    // The same runner is used again with new steps, and still ends in Cancel.
    runner.steps = [&](wxDialog& dialog) {
        auto& tabs = dynamic_cast<D_Tab&>(dialog);
        ASSERT_EQ(tabs.Tabs().CurrentPageId(), fmtdlg::kPageGrid);
        // Taken with all four switches off, so the lines that appear in the second shot come from
        // the two clicks between them.
        const wxImage before = PreviewShot(dialog);
        // The lines between columns and between rows.
        realinput::ClickOn(*dialog.FindWindow(IDC_GRID_FIRST_SWITCH + 2));
        realinput::ClickOn(*dialog.FindWindow(IDC_GRID_FIRST_SWITCH + 3));
        const wxImage after = PreviewShot(dialog);
        EXPECT_FALSE(SamePicture(before, after)) << "the grid page's edit";
        ExpectMatchesGolden(after, "format-preview-grid");
    };
    EXPECT_FALSE(RunFormatSheet(nullptr, lists, fmtdlg::kPageGrid, nullptr, runner));
}

}  // namespace
