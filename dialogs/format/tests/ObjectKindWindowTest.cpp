// The form-frame and text-frame sheets on the toolkit: the sheet chosen by
// the selection, the repeat page's partition boxes and bindings written
// into the form frames, and the text page's layout written into the text
// frames by OK.
#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WxModal.h"
#include "ZelMessageBox.h"
#include "controls/BorderSamples.h"
#include "controls/TabButtons.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "dialogs/format/model/tests/FormatModelTestSupport.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "platform/wxui/tests/WindowGoldens.h"
#include "controls/BitmapButtons.h"
#include "WxPaintBridge.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtTextFr.h"

namespace {

using fmtwintest::ChooseRadio;
using fmtwintest::Click;

// The sheet answered by the test's steps, then OK.
struct StepRunner : IWxModalRunner {
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        if (steps) steps(dialog);
        Click(dialog, wxID_OK);
        return dialog.GetReturnCode();
    }
    std::function<void(wxDialog&)> steps;
    std::vector<std::string> asked;
};

class ObjectKindWindowTest : public FormatWindowTest {};

TEST_F(ObjectKindWindowTest, TheRepeatPageLightsThePartitionBoxesAndOkRepeatsTheFrames) {
    AtFormFr outer(SIZE{2000, 1000});
    auto* pForm = new AtFormFr(SIZE{500, 300});
    outer.AddChild(pForm, SIZE{0, 0});
    fmtdlgtest::RecordingSheetView view;
    fmtdlg::ObjectSheetModel sheet({pForm}, view);
    StepRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        auto& form = dynamic_cast<D_ObjForm&>(dialog);
        EXPECT_FALSE(form.IsGridLocked());
        Click(dialog, fmtdlg::kPageObjectKind);
        ASSERT_EQ(form.Tabs().CurrentPageId(), fmtdlg::kPageObjectKind);
        // Formed once: the grid is off and the page-event tab on.
        EXPECT_FALSE(dialog.FindWindow(10158)->IsEnabled());
        ChooseRadio(dialog, IDC_FORM_EACH_ROW);
        EXPECT_TRUE(dialog.FindWindow(10158)->IsEnabled());
        EXPECT_FALSE(form.GetTabButton(fmtdlg::kPageEvent)->IsEnabled());
        Click(dialog, 10143 + 4 * 2 + 1);  // down 3, across 2
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_FORM_ACROSS))->GetValue(), " 2");
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_FORM_DOWN))->GetValue(), " 3");
        int nLit = 0;
        for (int nBox = 10143; nBox <= 10158; ++nBox)
            nLit += dynamic_cast<PartitionBox*>(dialog.FindWindow(nBox))->IsPushed() ? 1 : 0;
        EXPECT_EQ(nLit, 6);
        // A typed count beyond the grid is kept at its edge.
        dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_FORM_ACROSS))->ChangeValue("99");
    };
    EXPECT_TRUE(RunObjectSheetFor(nullptr, sheet, 0, runner));
    EXPECT_EQ(runner.asked, std::vector<std::string>{"object-sheet"});
    EXPECT_EQ(pForm->GetAcrossCount(), 4);
    EXPECT_EQ(pForm->GetDownCount(), 3);
    EXPECT_NE(pForm->GetGroupMode(), 0);
    EXPECT_EQ(view.undo.size(), 1u);
}

TEST_F(ObjectKindWindowTest, TheTextPageWritesTheLayoutIntoEveryTextFrame) {
    fmtdlgtest::BoxFrame frame;
    std::vector<AtRepObj*> texts;
    for (int i = 0; i < 2; ++i) {
        auto* pText = new AtTextFr(SIZE{200, 40}, CString("text"));
        frame.pFrame->AddChild(pText, SIZE{10, 10 + i * 50});
        texts.push_back(pText);
    }
    fmtdlgtest::RecordingSheetView view;
    fmtdlg::ObjectSheetModel sheet(texts, view);
    fmtwintest::ShownSheetRunner runner(true);
    int nCurrentBefore = -1, nCurrentAfter = -1;
    wxImage aligns;
    runner.steps = [&](wxDialog& dialog) {
        auto* pSheet = dynamic_cast<D_ObjText*>(&dialog);
        ASSERT_NE(pSheet, nullptr);
        realinput::ClickOn(*pSheet->GetTabButton(fmtdlg::kPageObjectKind));
        auto* pLeft = dynamic_cast<RadioBitmap*>(dialog.FindWindow(IDC_TEXT_FIRST_ALIGN));
        auto* pRight = dynamic_cast<RadioBitmap*>(dialog.FindWindow(IDC_TEXT_FIRST_ALIGN + 2));
        ASSERT_NE(pRight, nullptr);
        ASSERT_NE(pLeft, nullptr);
        nCurrentBefore = pLeft->CurrentCell();
        // A press moves the group's value; the left one shows up again.
        realinput::ClickOn(*pRight);
        nCurrentAfter = pLeft->CurrentCell();
        EXPECT_EQ(pRight->CurrentCell(), 1);
        wxImage shot;
        ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
        wxRect row = pLeft->GetRect();
        row.Union(pRight->GetRect());
        row.Offset(pLeft->GetParent()->ClientToScreen(wxPoint(0, 0)) - dialog.GetScreenPosition());
        aligns = shot.GetSubImage(row);
        realinput::ClickOn(*dialog.FindWindow(IDC_TEXT_WORD_WRAP));
    };
    EXPECT_TRUE(RunObjectSheetFor(nullptr, sheet, 0, runner));
    EXPECT_EQ(nCurrentBefore, 1);  // new text frames are set left
    EXPECT_EQ(nCurrentAfter, 0);
    ASSERT_TRUE(aligns.IsOk());
    ExpectMatchesGolden(aligns, "text-page-aligns");
    for (AtRepObj* pObject : texts) {
        auto* pText = dynamic_cast<AtTextFr*>(pObject);
        EXPECT_EQ(pText->GetTextFlags() & TEXT_ALIGN_MASK, 2u);
        EXPECT_TRUE(pText->IsWordWrap());
        EXPECT_FALSE(pText->IsSingleLine());
    }
}

}  // namespace

namespace {

// The text and picture sheets at the default font: every page they offer
// holds its controls whole.
TEST_F(ObjectKindWindowTest, TheTextAndPictureSheetsShowEveryPageWhole) {
    fmtdlgtest::BoxFrame frame;
    auto* pText = new AtTextFr(SIZE{200, 40}, CString("text"));
    frame.pFrame->AddChild(pText, SIZE{10, 10});
    auto* pPicture = new AtRepBMP(SIZE{200, 200});
    frame.pFrame->AddChild(pPicture, SIZE{10, 100});
    fmtdlgtest::RecordingSheetView view;
    StepRunner runner;
    {
        fmtdlg::ObjectSheetModel sheet({pText}, view);
        D_ObjText dialog(nullptr, sheet, 0);
        fmtwintest::ExpectEveryPageShowsItsControlsWhole(dialog);
    }
    {
        fmtdlg::ObjectSheetModel sheet({pPicture}, view);
        D_ObjBitmap dialog(nullptr, sheet, 0, runner);
        fmtwintest::ExpectEveryPageShowsItsControlsWhole(dialog);
    }
}

// The form frame's sheet, formed once and formed by rows (which greys the
// page events and lights the repeat page's grid), holds every page whole.
TEST_F(ObjectKindWindowTest, TheFormSheetShowsEveryPageWhole) {
    AtFormFr outer(SIZE{2000, 1000});
    auto* pForm = new AtFormFr(SIZE{500, 300});
    outer.AddChild(pForm, SIZE{0, 0});
    fmtdlgtest::RecordingSheetView view;
    fmtdlg::ObjectSheetModel sheet({pForm}, view);
    D_ObjForm dialog(nullptr, sheet, 0);
    fmtwintest::ExpectEveryPageShowsItsControlsWhole(dialog, [](D_Tab& shown, int nPage) {
        if (nPage != fmtdlg::kPageObjectKind) return;
        realinput::ClickOn(*shown.FindWindow(IDC_FORM_EACH_ROW));
        ASSERT_TRUE(dynamic_cast<wxRadioButton*>(shown.FindWindow(IDC_FORM_EACH_ROW))->GetValue());
        ExpectFitsItsControls(shown, "the repeat page formed by rows");
    });
}

TEST_F(ObjectKindWindowTest, APictureOfAReportWithoutQueryTakesOnlyAFileThatIsAPicture) {
    fmtdlgtest::BoxFrame frame;
    auto* pPicture = new AtRepBMP(SIZE{200, 200});
    frame.pFrame->AddChild(pPicture, SIZE{0, 0});
    fmtdlgtest::RecordingSheetView view;
    fmtdlg::ObjectSheetModel sheet({pPicture}, view);
    StepRunner runner;
    runner.steps = [&](wxDialog& dialog) {
        ASSERT_NE(dynamic_cast<D_ObjBitmap*>(&dialog), nullptr);
        Click(dialog, fmtdlg::kPagePictureSource);
        // The folder's row, the page's last, shows whole.
        fmtwintest::ExpectPageHoldsItsControls(*dynamic_cast<D_ObjBitmap&>(dialog).CurrentPage());
        EXPECT_FALSE(dialog.FindWindow(IDC_PICTURE_COLUMN_SOURCE)->IsEnabled());
        EXPECT_FALSE(dialog.FindWindow(IDC_PICTURE_COLUMN)->IsEnabled());
        auto* pPath = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IDC_PICTURE_PATH));
        ASSERT_NE(pPath, nullptr);
        pPath->SetValue("/no/such/picture.bmp");
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
    };
    // OK is refused with the file's message: the file is no picture.
    fmtwintest::RecordingPresenter messages;
    IZelMessagePresenter* pPrevious = ZelSetMessagePresenter(&messages);
    const bool bApplied = RunObjectSheetFor(nullptr, sheet, 0, runner);
    ZelSetMessagePresenter(pPrevious);
    EXPECT_FALSE(bApplied);
    EXPECT_TRUE(view.undo.empty());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("/no/such/picture.bmp"), std::string::npos) << messages.texts[0];
}

}  // namespace
