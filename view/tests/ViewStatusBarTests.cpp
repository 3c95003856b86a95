// The status bar's states: the report state's panes, timed messages, the
// prompt state that menus interrupt with, and the activity and progress
// states with their Cancel button, driven also by the process controllers.
#include "ViewStatusBar.h"

#include "ProcessController.h"
#include "ZelAppContext.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The window's bar: its states' panes, what it painted, its timers and
// buttons.
class FakeStatusWindow : public IViewStatusBarWindow {
public:
    // The value starts at -1, outside the 0 to 100 the tests use, so a pane that was never given a
    // percent or marker position differs from one set to 0.
    struct Pane {
        DWORD style = 0;
        int width = 0;
        std::string text;
        UINT align = 0;
        int value = -1;
        int kind = 0;
        UINT image = 0;
    };

    // Every state starts with one default pane, so a state whose panes are never counted still has
    // a pane 0. Calling this again drops all recorded panes, but leaves the timers, buttons and
    // repaint counts as they are.
    BOOL SetStateCount(int nStates) override {
        panes.assign(static_cast<size_t>(nStates), std::vector<Pane>(1));
        shown = 0;
        return TRUE;
    }
    // The panes are replaced by fresh ones, so the count has to be set before any style or text of
    // that state; a later call would wipe them. The index is not checked: SetStateCount must
    // already have made the state.
    BOOL SetPaneCount(int nState, int nPanes) override {
        panes[static_cast<size_t>(nState)].assign(static_cast<size_t>(nPanes), Pane{});
        return TRUE;
    }
    BOOL SetState(int nState) override {
        shown = nState;
        ++stateChanges;
        return TRUE;
    }
    int GetState() const override { return shown; }
    void SetPaneStyle(int nState, int nPane, DWORD dwStyle, int nWidth) override {
        At(nState, nPane).style = dwStyle;
        At(nState, nPane).width = nWidth;
    }
    BOOL SetPaneText(int nState, int nPane, const std::string& text, UINT nAlign) override {
        At(nState, nPane).text = text;
        At(nState, nPane).align = nAlign;
        // Text is recorded for any state, but counts as a repaint only in the state on show. That
        // lets a test read a hidden pane's text while the counts follow what would be visible.
        if (nState == shown) ++repaints[{nState, nPane}];
        return TRUE;
    }
    // Percent and marker position go into the same field. At(2, 3).value is therefore the progress
    // percent and At(1, 3).value the bouncing indicator's position.
    BOOL SetPanePercent(int nState, int nPane, int nPercent) override {
        At(nState, nPane).value = nPercent;
        return TRUE;
    }
    BOOL SetPaneMarker(int nState, int nPane, int nPercent, int nKind) override {
        At(nState, nPane).value = nPercent;
        At(nState, nPane).kind = nKind;
        return TRUE;
    }
    BOOL SetPaneImage(int nState, int nPane, UINT nImageId) override {
        At(nState, nPane).image = nImageId;
        // Unlike text, an image counts as a repaint in whatever state it is set, and even when it
        // equals the old one. If a repeated request leaves the count alone, it was the bar that
        // held the call back.
        ++repaints[{nState, nPane}];
        return TRUE;
    }
    // Seven units a character make widths predictable: "Short" measures 35, the eight characters
    // of "000,000+" measure 56, and a title of 40 characters 280.
    int MeasureText(const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    // Nothing ever fires here: tests call OnTimer themselves. Setting an id again overwrites its
    // entry, so the map holds the latest interval for each running timer.
    void SetTimer(UINT nId, UINT nMs) override { timers[nId] = nMs; }
    void KillTimer(UINT nId) override { timers.erase(nId); }
    HWND CreateCancelButton(int nState, int nPane, UINT nId) override {
        buttons.push_back(std::make_tuple(nState, nPane, nId));
        ++liveButtons;
        // The button is pushed before the handle is made, so the first is 0x1001 and later ones
        // differ from it; none is null. The handle stands for no real window and serves only as an
        // identity.
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + buttons.size()));
    }
    // The history in buttons stays, so its size tells how many were ever created, while
    // liveButtons is back at 0 only when each creation has been matched by a destruction.
    void DestroyCancelButton(HWND) override { --liveButtons; }

    Pane& At(int nState, int nPane) { return panes[static_cast<size_t>(nState)][static_cast<size_t>(nPane)]; }

    std::vector<std::vector<Pane>> panes;
    int shown = -1;
    int stateChanges = 0;
    std::map<std::pair<int, int>, int> repaints;
    std::map<UINT, UINT> timers;
    std::vector<std::tuple<int, int, UINT>> buttons;
    int liveButtons = 0;
};

// The bar's texts come from the text resource beside the test program.
class TextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts are loaded once for the test program; later tests find them present and skip
        // the initialisation.
        if (!ZelResourcesLoaded()) {
            ASSERT_EQ(ZEL_SUPPORT_OK, ZelSupportInit(nullptr));
        }
    }
};

class StatusBarTest : public TextsTest {
protected:
    // The base goes first so that the texts are loaded by the time Create runs. A failed assertion
    // in SetUp keeps the test body from running.
    void SetUp() override {
        TextsTest::SetUp();
        ASSERT_TRUE(bar.Create());
    }

    // The window must be declared before the bar, which is constructed with it. Members are
    // destroyed in reverse order, so the window also outlives the bar.
    FakeStatusWindow window;
    CZelStatusBar bar{window};
};

using Bar = CZelStatusBar;

}  // namespace

TEST_F(StatusBarTest, CreatesFourStatesAndShowsTheReportState) {
    EXPECT_EQ(Bar::kReportState, window.shown);
    ASSERT_EQ(4u, window.panes.size());
    EXPECT_EQ(1u, window.panes[0].size());
    EXPECT_EQ(4u, window.panes[1].size());
    EXPECT_EQ(4u, window.panes[2].size());
    ASSERT_EQ(6u, window.panes[3].size());
    EXPECT_EQ(Bar::kActivityPane | Bar::kStretch, window.At(1, 3).style);
    EXPECT_EQ(250, window.At(1, 2).width);
    EXPECT_EQ(Bar::kValuePane | Bar::kStretch, window.At(2, 3).style);
    EXPECT_EQ(" ", window.At(3, Bar::kTitlePane).text);
    EXPECT_EQ(123u, window.At(3, Bar::kConnectionPane).image);
    EXPECT_EQ(123u, window.At(3, Bar::kQueryStatePane).image);
    EXPECT_EQ(Bar::kTextPane | Bar::kStretch, window.At(3, Bar::kMessagePane).style);
    EXPECT_EQ(7 * 8 + 2, window.At(3, Bar::kRowCountPane).width);  // "000,000+" and 2
    // The open catalog's name, last.
    EXPECT_EQ(Bar::kTextPane, window.At(3, Bar::kCatalogPane).style);
    bar.SetCatalogName("sample.cat");
    EXPECT_EQ("sample.cat", window.At(3, Bar::kCatalogPane).text);
}

TEST_F(StatusBarTest, RowCountTextsAndRepaintsOnlyOnAChange) {
    // Below a million the count is followed by "+" when there are more rows and by a space when
    // not; zero is a lone space either way. From 1000000 on the text is "1M++" whatever the flag.
    // 4000000000 exceeds the signed 32-bit maximum of 2147483647, so this case fails if the count
    // is ever handled as signed.
    const std::vector<std::tuple<DWORD, BOOL, std::string>> cases = {
        {0, TRUE, " "}, {0, FALSE, " "}, {1, FALSE, "1 "}, {999999, TRUE, "999999+"}, {999999, FALSE, "999999 "},
        {1000000, TRUE, "1M++"}, {1000000, FALSE, "1M++"}, {4000000000u, FALSE, "1M++"},
    };
    for (const auto& [count, more, text] : cases) EXPECT_EQ(text, StatusRowCountText(count, more)) << count;

    bar.SetRowCount(42, TRUE);
    EXPECT_EQ("42+", window.At(3, Bar::kRowCountPane).text);
    EXPECT_EQ(Bar::kAlignRight, window.At(3, Bar::kRowCountPane).align);
    const int painted = window.repaints[{3, Bar::kRowCountPane}];
    bar.SetRowCount(42, TRUE);
    // The extra parentheses are needed: without them the preprocessor takes the comma inside the
    // braces as separating macro arguments.
    EXPECT_EQ(painted, (window.repaints[{3, Bar::kRowCountPane}]));
    bar.SetRowCount(43, TRUE);
    EXPECT_EQ(painted + 1, (window.repaints[{3, Bar::kRowCountPane}]));
}

TEST_F(StatusBarTest, QueryStateImagesAndRepeatedRequestsIgnored) {
    const int zero = 0, one = 1, two = 2, three = 3, four = 4, nine = 9;
    // A null pointer means no state and gives the same image as the unknown state 9. The flag is
    // tried with state 1, where it turns 132 into 133; states 2 and 4 share an image.
    EXPECT_EQ(123u, StatusQueryStateImage(nullptr, FALSE));
    EXPECT_EQ(125u, StatusQueryStateImage(&zero, FALSE));
    EXPECT_EQ(132u, StatusQueryStateImage(&one, FALSE));
    EXPECT_EQ(133u, StatusQueryStateImage(&one, TRUE));
    EXPECT_EQ(131u, StatusQueryStateImage(&two, FALSE));
    EXPECT_EQ(131u, StatusQueryStateImage(&four, FALSE));
    EXPECT_EQ(138u, StatusQueryStateImage(&three, FALSE));
    EXPECT_EQ(123u, StatusQueryStateImage(&nine, FALSE));

    const int before = window.repaints[{3, Bar::kQueryStatePane}];
    bar.SetQueryStateIcon(nullptr, FALSE);  // 123, shown already
    EXPECT_EQ(before, (window.repaints[{3, Bar::kQueryStatePane}]));
    bar.SetQueryStateIcon(&one, TRUE);
    bar.SetQueryStateIcon(&one, TRUE);
    EXPECT_EQ(before + 1, (window.repaints[{3, Bar::kQueryStatePane}]));
    EXPECT_EQ(133u, window.At(3, Bar::kQueryStatePane).image);
    bar.SetRetrievedImage(TRUE);
    EXPECT_EQ(125u, window.At(3, Bar::kConnectionPane).image);
}

TEST_F(StatusBarTest, TimedMessagesAndTheTitle) {
    bar.ShowMessageText("Saved", 5);
    EXPECT_EQ("Saved", window.At(3, Bar::kMessagePane).text);
    // The time is given in seconds and the timer set in milliseconds, so 5 becomes 5000.
    EXPECT_EQ(5000u, window.timers.at(Bar::kMessageTimer));
    // A new message restarts the timer; one of 0 seconds stays.
    bar.ShowMessageText("Again", 2);
    EXPECT_EQ(2000u, window.timers.at(Bar::kMessageTimer));
    bar.ShowMessageText("Stays", 0);
    EXPECT_EQ(0u, window.timers.count(Bar::kMessageTimer));
    // Longer than 65 seconds keeps its time (the 16-bit product would not).
    bar.ShowMessageText("Long", 70);
    EXPECT_EQ(70000u, window.timers.at(Bar::kMessageTimer));
    // The timer works once: its handler empties the pane and also kills the timer, which is why
    // the entry has gone from the map.
    bar.OnTimer(Bar::kMessageTimer);
    EXPECT_EQ("", window.At(3, Bar::kMessagePane).text);
    EXPECT_EQ(0u, window.timers.count(Bar::kMessageTimer));
    // Id 0: empty, no timer.
    bar.ShowMessageById(0, 9);
    EXPECT_EQ(0u, window.timers.count(Bar::kMessageTimer));

    bar.SetReportTitle("Short");
    // 150 is the least width of the title pane: "Short" measures only 35. A longer title gets
    // exactly its measured width, 40 * 7 = 280, with no margin added.
    EXPECT_EQ(150, window.At(3, Bar::kTitlePane).width);
    const std::string longTitle(40, 'x');
    bar.SetReportTitle(longTitle);
    EXPECT_EQ(280, window.At(3, Bar::kTitlePane).width);
    EXPECT_EQ(longTitle, window.At(3, Bar::kTitlePane).text);
}

TEST_F(StatusBarTest, MenuPromptsInterruptAndTheIdlePromptReturns) {
    // The bar tells the idle prompt by its text, so the test passes the same resource string. That
    // text, or null as further down, ends the prompt state instead of being shown as a prompt.
    const std::string idle = ZelGetString(IDS_STATUS_READY);
    bar.OnSetText("Opens a report");
    EXPECT_EQ(Bar::kPromptState, window.shown);
    EXPECT_EQ("Opens a report", window.At(0, 0).text);
    bar.OnSetText(idle.c_str());
    EXPECT_EQ(Bar::kReportState, window.shown);

    // A menu opened while a long query runs: back to the activity state,
    // and when the query ends meanwhile, to the report state.
    bar.BeginActivity(TRUE);
    bar.OnSetText("Saves the report");
    EXPECT_EQ(Bar::kPromptState, window.shown);
    EXPECT_EQ(Bar::kActivityState, bar.GetSavedState());
    EXPECT_TRUE(bar.StepActivityIndicator());  // saved counts
    bar.OnSetText(nullptr);
    EXPECT_EQ(Bar::kActivityState, window.shown);
    bar.OnSetText("Saves the report");
    // The activity ends behind the open prompt: only the saved state changes, to the report state,
    // and the prompt stays on show until the idle text arrives. Switching at once would take the
    // menu's prompt away.
    EXPECT_TRUE(bar.EndActivityState());
    EXPECT_EQ(Bar::kPromptState, window.shown);
    EXPECT_EQ(Bar::kReportState, bar.GetSavedState());
    bar.OnSetText(idle.c_str());
    EXPECT_EQ(Bar::kReportState, window.shown);

    // With an item active in place prompts never switch the state.
    bar.SetInPlaceActive(TRUE);
    bar.OnSetText("Copies");
    EXPECT_EQ(Bar::kReportState, window.shown);
    EXPECT_EQ("Copies", window.At(0, 0).text);

    // The idle text's timer clears the prompt pane in the prompt state.
    bar.SetInPlaceActive(FALSE);
    bar.OnSetText("Copies");
    // The idle text shares its timer id with the timed messages. What OnTimer clears depends on
    // the state on show: the prompt pane here, the message pane in the report state.
    bar.SetIdleText("Done", 3);
    EXPECT_EQ(3000u, window.timers.at(Bar::kMessageTimer));
    bar.OnTimer(Bar::kMessageTimer);
    EXPECT_EQ("", window.At(0, 0).text);
}

TEST_F(StatusBarTest, ActivityIndicatorBouncesAndCancelButtonComesAndGoes) {
    EXPECT_FALSE(bar.StepActivityIndicator());
    bar.BeginActivity(TRUE);
    EXPECT_EQ(Bar::kActivityState, window.shown);
    ASSERT_EQ(1u, window.buttons.size());
    EXPECT_EQ(std::make_tuple(1, 0, Bar::kCancelButtonId), window.buttons[0]);
    EXPECT_EQ(ZelGetString(IDS_ACTIVITY_CANCEL), window.At(1, 1).text);
    // A nested begin shares the indicator and the button.
    bar.BeginActivity(TRUE);
    EXPECT_EQ(1u, window.buttons.size());

    std::vector<int> positions;
    // Each step moves by 2, so step 50 (index 49) reaches 100, step 51 turns back to 98 and step
    // 52 ends at 96. The nested begin above neither doubles the pace nor restarts the position.
    for (int i = 0; i < 52; ++i) {
        bar.StepActivityIndicator();
        positions.push_back(bar.GetActivityPosition());
    }
    EXPECT_EQ(2, positions[0]);
    EXPECT_EQ(100, positions[49]);
    EXPECT_EQ(98, positions[50]);  // turned at 100
    EXPECT_EQ(positions.back(), window.At(1, 3).value);

    EXPECT_FALSE(bar.IsCancelPressed());
    bar.OnParentNotify(WM_LBUTTONDOWN, bar.GetCancelButton());
    EXPECT_TRUE(bar.IsCancelPressed());
    // One end closes both begins: nesting is not counted, and the second call below finds no
    // activity and returns FALSE.
    EXPECT_TRUE(bar.EndActivityState());
    EXPECT_EQ(Bar::kReportState, window.shown);
    EXPECT_EQ(0, window.liveButtons);
    EXPECT_EQ(nullptr, bar.GetCancelButton());
    EXPECT_EQ(" ", window.At(1, 2).text);
    EXPECT_FALSE(bar.EndActivityState());

    // A new begin clears the flag.
    bar.BeginActivity(TRUE);
    EXPECT_FALSE(bar.IsCancelPressed());
    bar.EndActivityState();
}

TEST_F(StatusBarTest, ProgressStateShowsItsValue) {
    EXPECT_FALSE(bar.ShowProgress());
    bar.BeginProgress(FALSE);
    EXPECT_EQ(Bar::kProgressState, window.shown);
    EXPECT_TRUE(window.buttons.empty());
    bar.SetProgressPosition(40);
    EXPECT_EQ(40, window.At(2, 3).value);
    bar.SetProgressPosition(140);
    // Positions above the range are clamped, so 140 is shown as 100.
    EXPECT_EQ(100, window.At(2, 3).value);
    bar.SetProgressText("Page 3");
    EXPECT_EQ("Page 3", window.At(2, 2).text);
    EXPECT_TRUE(bar.EndProgressState());
    EXPECT_EQ(Bar::kReportState, window.shown);
    bar.SetProgressPosition(10);
    EXPECT_EQ(100, window.At(2, 3).value);  // not shown: unchanged
}

// The process controllers reach the bar once it is installed; the Cancel
// button's press ends the operation at its next ContinueProcess.
TEST_F(StatusBarTest, TheActivityControllerDrivesTheBarAndCancels) {
    // The scopes set up what the controller meets: an interactive program with this bar installed.
    // The controller gets its own inner block so that its destructor has run before the checks
    // that the report state is back and the button gone.
    InteractiveScope interactive(TRUE);
    ZelStatusBarScope installed(&bar);
    ASSERT_EQ(&bar, StatusBarHandle().Get());
    {
        ProcessControllerScope scope(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
        EXPECT_EQ(Bar::kActivityState, window.shown);
        ASSERT_NE(nullptr, bar.GetCancelButton());
        EXPECT_EQ(ZelGetString(IDS_ACTIVITY_TITLE), window.At(1, 1).text);
        ShowProcessStatus("Counting pages");
        EXPECT_EQ("Counting pages", window.At(1, 2).text);
        EXPECT_TRUE(ContinueProcess());
        bar.OnParentNotify(WM_LBUTTONDOWN, bar.GetCancelButton());
        EXPECT_FALSE(ContinueProcess());
        // Asked a second time, the answer is still no: the cancellation lasts for the rest of the
        // operation and is not used up by the first check.
        EXPECT_FALSE(ContinueProcess());
    }
    EXPECT_EQ(Bar::kReportState, window.shown);
    EXPECT_EQ(0, window.liveButtons);
    // With the controller gone the earlier press no longer counts, and work outside any operation
    // may go on.
    EXPECT_TRUE(ContinueProcess());
}

TEST(StatusBarHandle, EmptyWithoutTheBar) { EXPECT_EQ(nullptr, StatusBarHandle().Get()); }

using StatusSelection = TextsTest;

TEST_F(StatusSelection, MessageInInchesAndCentimetres) {
    // Sizes and positions are in tenths of a millimetre: 254 reads as 1.00 inch or 2.54 cm, and
    // 508 as 2.00 inches or 5.08 cm.
    StatusSelectionInfo info;
    info.isDataFrame = true;
    info.name = "Revenue";
    info.width = 254;
    info.height = 127;
    info.left = 508;
    info.top = 0;
    const std::string inches = StatusSelectionMessage(info, false);
    EXPECT_NE(std::string::npos, inches.find(std::string(ZelGetString(IDS_DATA_FRAME_LABEL)) + "Revenue")) << inches;
    EXPECT_NE(std::string::npos, inches.find("1.00 x 0.50 at 2.00, 0.00 in")) << inches;
    info.isDataFrame = false;
    const std::string cm = StatusSelectionMessage(info, true);
    // Found at position 0, the name opens the message, so an object that is no data frame gets no
    // label in front.
    EXPECT_EQ(0u, cm.find("Revenue")) << cm;
    EXPECT_NE(std::string::npos, cm.find("2.54 x 1.27 at 5.08, 0.00 cm")) << cm;
}

TEST_F(StatusBarTest, SelectionInfoWithoutAViewOrASingleInstanceClears) {
    // A time of 0 sets no timer, so an empty pane afterwards can only come from ShowSelectionInfo.
    // Both calls clear it; they differ in the result, FALSE without the flag and TRUE with it.
    bar.ShowMessageText("Something", 0);
    EXPECT_FALSE(bar.ShowSelectionInfo(nullptr, false, 0));
    EXPECT_EQ("", window.At(3, Bar::kMessagePane).text);
    bar.ShowMessageText("Something", 0);
    EXPECT_TRUE(bar.ShowSelectionInfo(nullptr, true, 0));
    EXPECT_EQ("", window.At(3, Bar::kMessagePane).text);
}

TEST(AppendFormatted, AppendsAndCutsAt1033Characters) {
    CString text("n=");
    // The result is the number of characters appended, 2 for "42", not the new length of 4. When
    // the text is cut, it is the 1033 kept and not the 2000 asked for, unlike snprintf.
    EXPECT_EQ(2, AppendFormatted(text, "%d", 42));
    EXPECT_STREQ("n=42", text.GetString());
    CString big;
    EXPECT_EQ(1033, AppendFormatted(big, "%s", std::string(2000, 'a').c_str()));
    EXPECT_EQ(1033, big.GetLength());
}
