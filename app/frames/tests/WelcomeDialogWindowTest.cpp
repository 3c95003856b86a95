// The welcome base and the start-up choice over it on the virtual X server
// the test runner starts (scripts/with-xvfb.sh): the tiled background seen
// between the controls, the top picture, the four picture buttons (the
// support program's disabled without its path), choices made with the mouse
// and the keys, and the base's option pictures that show another picture
// while their options are off.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "WxModal.h"
#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "app/StartupChoice.h"
#include "app/frames/AppDialogs.h"
#include "app/frames/ProgramPictures.h"
#include "app/frames/WelcomeDialog.h"
#include "app/frames/tests/RealInput.h"
#include "controls/BitmapButtons.h"
#include "controls/TransparentBitmaps.h"
#include "controls/tests/ControlsWindowTest.h"
#include "dialogs/catalog/tests/ShownRunner.h"

namespace {

bool IsBackgroundColour(const wxImage& shot, int x, int y) {
    const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
    return (r == 236 && g == 243 && b == 252) || (r == 222 && g == 233 && b == 248);
}

class WelcomeDialogWindowTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        if (IsSkipped()) return;
        InstallProgramPictures();
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "welcome", wxPoint(40, 40), wxSize(700, 500));
        m_pFrame->Show();
        Pump();
    }
    void TearDown() override {
        if (m_pFrame != nullptr) m_pFrame->Destroy();
        ControlsWindowTest::TearDown();
    }
    wxFrame* m_pFrame = nullptr;
    ShownRunner m_runner;
};

TEST(WelcomeBackgroundTiles, TilesStartAtTheTopLeftAndTheLastOnesAreClipped) {
    const std::vector<wxRect> tiles = WelcomeBackgroundTiles(wxSize(130, 70), wxSize(64, 64));
    ASSERT_EQ(tiles.size(), 6u);
    EXPECT_EQ(tiles[0], wxRect(0, 0, 64, 64));
    EXPECT_EQ(tiles[1], wxRect(0, 64, 64, 64));
    EXPECT_EQ(tiles[4], wxRect(128, 0, 64, 64));
    EXPECT_TRUE(WelcomeBackgroundTiles(wxSize(0, 50), wxSize(64, 64)).empty());
}

// The choice's pictures as shown: the background tiles between the
// controls, the top picture's mark; the support program's button and label
// disabled (its face the disabled one) while no support path is set; a
// click on Open Report ends the dialog with that choice.
TEST_F(WelcomeDialogWindowTest, TheStartupChoiceShowsItsPicturesAndAClickChooses) {
    wxImage shot;
    int nSupportCell = -1;
    bool bSupportLabelEnabled = true;
    m_runner.scripts["startup-choice"] = [&](wxDialog& dialog) {
        realinput::Pump([] { return false; }, 300);
        ASSERT_TRUE(ZelCaptureWindow(dialog, shot));
        auto* pSupport = dynamic_cast<TavBitmapButton*>(dialog.FindWindow(ID_STARTUP_SUPPORT));
        ASSERT_NE(pSupport, nullptr);
        nSupportCell = pSupport->CurrentCell();
        bSupportLabelEnabled = dialog.FindWindow(ID_STARTUP_SUPPORT_LABEL)->IsEnabled();
        realinput::Click(*dialog.FindWindow(ID_STARTUP_OPEN_REPORT));
    };
    StartupChoiceRequest request;
    request.bSupportEnabled = false;
    const StartupChoiceAnswer answer = RunStartupChoiceDialog(m_pFrame, m_runner, request);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.choice, STARTUP_CHOICE_OPEN_REPORT);
    EXPECT_EQ(nSupportCell, 3);  // the disabled face
    EXPECT_FALSE(bSupportLabelEnabled);
    ASSERT_TRUE(shot.IsOk());
    // The top-left corner and the right edge beside the buttons are the
    // background's; the top picture's mark (its blue disc) is there too.
    EXPECT_TRUE(IsBackgroundColour(shot, 2, 2));
    EXPECT_TRUE(IsBackgroundColour(shot, shot.GetWidth() - 3, shot.GetHeight() / 2));
    int nMark = 0;
    for (int y = 0; y < 70 && y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            if (shot.GetRed(x, y) == 40 && shot.GetGreen(x, y) == 90 && shot.GetBlue(x, y) == 200) ++nMark;
    EXPECT_GT(nMark, 500);
}

// The support button starts the support program and leaves the dialog
// open; Enter on the focused template button chooses it. Closing with the
// check box ticked takes its state; Escape leaves the setting as it was.
TEST_F(WelcomeDialogWindowTest, SupportKeepsTheDialogEnterChoosesTheFocusedButtonAndCloseTakesTheBox) {
    int nSupportRuns = 0;
    bool bOpenAfterSupport = false;
    m_runner.scripts["startup-choice"] = [&](wxDialog& dialog) {
        realinput::Click(*dialog.FindWindow(ID_STARTUP_SUPPORT));
        bOpenAfterSupport = dialog.IsModal();
        dialog.FindWindow(ID_STARTUP_NEW_FROM_TEMPLATE)->SetFocus();
        realinput::Pump([] { return false; }, 100);
        realinput::Key(WXK_RETURN);
    };
    StartupChoiceRequest request;
    request.bSupportEnabled = true;
    StartupChoiceAnswer answer = RunStartupChoiceDialog(m_pFrame, m_runner, request, [&] { ++nSupportRuns; });
    EXPECT_EQ(nSupportRuns, 1);
    EXPECT_TRUE(bOpenAfterSupport);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.choice, STARTUP_CHOICE_NEW_FROM_TEMPLATE);

    m_runner.scripts["startup-choice"] = [&](wxDialog& dialog) {
        realinput::Click(*dialog.FindWindow(ID_STARTUP_DONT_SHOW));
        realinput::Click(*dialog.FindWindow(wxID_CLOSE));
    };
    answer = RunStartupChoiceDialog(m_pFrame, m_runner, request);
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.bDontShow);

    m_runner.scripts["startup-choice"] = [&](wxDialog& dialog) {
        realinput::Click(*dialog.FindWindow(ID_STARTUP_DONT_SHOW));
        realinput::Key(WXK_ESCAPE);
    };
    answer = RunStartupChoiceDialog(m_pFrame, m_runner, request);
    EXPECT_FALSE(answer.ok);
    EXPECT_FALSE(answer.bDontShow);
}

// The base's option pictures: each takes the place of its window with its
// enabled picture; switched off, each shows its disabled picture and its
// control takes no input; switched on again, the enabled pictures return.
// A background the program lacks is a fault of the program: it throws.
TEST_F(WelcomeDialogWindowTest, OptionPicturesShowTheirDisabledPictureWhileTheOptionsAreOff) {
    TavWelcomeDlg dialog(m_pFrame, 978, "welcome");
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxWindow(&dialog, 700), 0, wxALL, 4);
    pSizer->Add(new wxWindow(&dialog, 701), 0, wxALL, 4);
    pSizer->Add(new wxStaticText(&dialog, 702, "label"), 0, wxALL, 4);
    dialog.SetSizer(pSizer);
    EXPECT_TRUE(dialog.SetBackground(kPictureWelcomeBackground));
    EXPECT_THROW(dialog.SetBackground(99999), std::runtime_error);
    const int controls[] = {700, 701};
    const unsigned enabled[] = {kPictureWelcomeNewReport, kPictureWelcomeOpenReport};
    const unsigned disabled[] = {kPictureWelcomeSupport, kPictureWelcomeFromTemplate};
    ASSERT_TRUE(dialog.SetOptionPictures(2, controls, enabled, disabled));
    EXPECT_FALSE(dialog.SetTopPicture(kPictureWelcomeTop));  // no window 11218
    ASSERT_EQ(dialog.GetOptionCount(), 2);
    EXPECT_EQ(dialog.FindWindow(700), dialog.GetOptionPicture(0));
    const auto pixels = [](const wxBitmap& bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        return std::vector<unsigned char>(image.GetData(), image.GetData() + 3 * image.GetWidth() * image.GetHeight());
    };
    const auto shows = [&](int nOption, unsigned nPicture) {
        return pixels(dialog.GetOptionPicture(nOption)->GetPicture()) == pixels(ZelTableBitmap(nPicture));
    };
    EXPECT_TRUE(shows(0, kPictureWelcomeNewReport));
    dialog.EnableOptions(false);
    EXPECT_TRUE(shows(0, kPictureWelcomeSupport));
    EXPECT_TRUE(shows(1, kPictureWelcomeFromTemplate));
    EXPECT_FALSE(dialog.GetOptionPicture(1)->IsEnabled());
    dialog.EnableOptions(true);
    EXPECT_TRUE(shows(1, kPictureWelcomeOpenReport));
    EXPECT_TRUE(dialog.GetOptionPicture(1)->IsEnabled());
    // A control of the dialog that is no option takes no other picture.
    EXPECT_FALSE(dialog.SetOptionPictures(1, std::vector<int>{703}.data(), enabled, disabled));
}

}  // namespace
