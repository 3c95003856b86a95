// The Options dialog on the toolkit: the pages' controls filled from the
// preferences store, OK writing what they hold, a page that refuses keeping
// the dialog open with nothing written, and Cancel taking everything back.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>
#include <optional>
#include <string>

#include "PrefStore.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"
#include "controls/TabButtons.h"
#include "dialogs/format/tests/FormatWindowTest.h"
#include "dialogs/prefs/PreferencesDialog.h"
#include "dialogs/prefs/model/FormatPrefs.h"

namespace {

using fmtwintest::Click;

// The dialog answered by the test's steps, then by OK unless the steps
// chose another answer (Cancel).
struct StepRunner : IWxModalRunner {
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        nAnswer = 0;
        if (steps) steps(dialog);
        if (nAnswer != 0) return nAnswer;
        Click(dialog, wxID_OK);
        return dialog.GetReturnCode();
    }
    std::function<void(wxDialog&)> steps;
    std::vector<std::string> asked;
    int nAnswer = 0;
};

template <typename T>
T& Control(wxWindow& dialog, int nId) {
    T* pControl = dynamic_cast<T*>(dialog.FindWindow(nId));
    EXPECT_NE(pControl, nullptr) << nId;
    return *pControl;
}

void Tick(wxWindow& dialog, int nId, bool bValue) {
    auto& box = Control<wxCheckBox>(dialog, nId);
    box.SetValue(bValue);
    wxCommandEvent event(wxEVT_CHECKBOX, nId);
    event.SetEventObject(&box);
    box.GetEventHandler()->ProcessEvent(event);
}

void TypePath(wxWindow& dialog, int nId, const std::string& text) {
    auto& edit = Control<wxTextCtrl>(dialog, nId);
    edit.ChangeValue(wxString::FromUTF8(text));
    edit.MarkDirty();
}

class PreferencesWindowTest : public FormatWindowTest {
protected:
    void SetUp() override {
        FormatWindowTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_config.Ok());
        if (const char* previous = std::getenv("XDG_CONFIG_HOME")) m_previousConfig = previous;
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        m_prefs.Reload();
        *D_Pref::GetLastPageStore() = 0;
    }
    void TearDown() override {
        if (m_previousConfig) setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
        FormatWindowTest::TearDown();
    }
    int Run() {
        return RunPreferencesDialog(nullptr, m_runner, m_prefs, {[this](bool b) { m_copiedTemplate = b; }, {}},
                                    CString(m_config.Path().c_str()));
    }
    APref Reread() const {
        APref again;
        again.Reload();
        return again;
    }

    zeltest::TempFolder m_config{"prefs-window"};
    std::optional<std::string> m_previousConfig;
    APref m_prefs;
    StepRunner m_runner;
    std::optional<bool> m_copiedTemplate;
    ZelRecordingPresenter m_boxes;
    ZelScopedMessagePresenter m_presenter{&m_boxes};
};

TEST_F(PreferencesWindowTest, OkWritesTheGeneralPageWithTheGridSizeInTheUnitShown) {
    const bool bSnapBefore = m_prefs.GetNumber(IDS_PREF_SNAP_TO_GRID) != 0;
    m_runner.steps = [&](wxDialog& dialog) {
        auto& pref = dynamic_cast<D_Pref&>(dialog);
        ASSERT_EQ(pref.Tabs().CurrentPageId(), kPrefPageGeneral);
        Tick(dialog, 10934, true);
        auto& units = Control<wxChoice>(dialog, 10933);
        units.SetSelection(0);
        wxCommandEvent chosen(wxEVT_CHOICE, 10933);
        chosen.SetEventObject(&units);
        units.GetEventHandler()->ProcessEvent(chosen);
        // One digit typed, in inches: 2.00 in.
        auto& grid = Control<CPicEdit>(dialog, 10935);
        EXPECT_TRUE(grid.IsEnabled());
        grid.SetFocus();
        grid.SetSelection(0, -1);
        Type(grid, "2");
        Tick(dialog, 11152, !m_prefs.GetNumber(IDS_PREF_NEW_REPORT_USES_TEMPLATE));
    };
    EXPECT_EQ(Run(), wxID_OK);
    EXPECT_EQ(m_runner.asked, std::vector<std::string>{"preferences"});
    const APref again = Reread();
    EXPECT_EQ(again.GetNumber(IDS_PREF_SNAP_TO_GRID), 1);
    EXPECT_EQ(again.GetNumber(IDS_PREF_METRIC_UNITS), 0);
    EXPECT_EQ(again.GetNumber(IDS_PREF_GRID_SIZE), 508);
    ASSERT_TRUE(m_copiedTemplate.has_value());
    EXPECT_EQ(*m_copiedTemplate, again.GetNumber(IDS_PREF_NEW_REPORT_USES_TEMPLATE) != 0);
    (void)bSnapBefore;
}

TEST_F(PreferencesWindowTest, AnInvalidFolderKeepsThePageAndNothingIsWritten) {
    const std::string reportFolder = m_config.Path();
    m_runner.steps = [&](wxDialog& dialog) {
        auto& pref = dynamic_cast<D_Pref&>(dialog);
        ASSERT_TRUE(pref.SelectPage(kPrefPageFiles));
        TypePath(dialog, 10939, reportFolder);
        TypePath(dialog, 10941, "/no/such/temp/folder");
        // Neither another page nor OK can be had.
        EXPECT_FALSE(pref.SelectPage(kPrefPageGeneral));
        EXPECT_EQ(pref.Tabs().CurrentPageId(), kPrefPageFiles);
        EXPECT_FALSE(pref.AcceptAndClose());
        ASSERT_EQ(m_boxes.Boxes().size(), 2u);
        EXPECT_NE(m_boxes.Boxes()[0].text.find("/no/such/temp/folder"), std::string::npos);
        EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(10941));
        // The valid entry before it is pending only: nothing is in the file.
        EXPECT_TRUE(Reread().GetText(IDS_KEY_REPORT_DIRECTORY).IsEmpty());
        m_runner.nAnswer = wxID_CANCEL;
    };
    EXPECT_EQ(Run(), wxID_CANCEL);
    EXPECT_TRUE(m_prefs.GetText(IDS_KEY_REPORT_DIRECTORY).IsEmpty());
    EXPECT_TRUE(Reread().GetText(IDS_KEY_REPORT_DIRECTORY).IsEmpty());
}

TEST_F(PreferencesWindowTest, CancelTakesBackTheStartupPageWhateverItChanged) {
    const long long nShowBefore = m_prefs.GetNumber(IDS_PREF_SHOW_STARTUP_DIALOG);
    m_runner.steps = [&](wxDialog& dialog) {
        auto& pref = dynamic_cast<D_Pref&>(dialog);
        ASSERT_TRUE(pref.SelectPage(kPrefPageStartup));
        Tick(dialog, 10936, nShowBefore == 0);
        // The catalog entry takes input only with the third action.
        EXPECT_FALSE(dialog.FindWindow(10924)->IsEnabled());
        fmtwintest::ChooseRadio(dialog, 10923);
        EXPECT_TRUE(dialog.FindWindow(10924)->IsEnabled());
        ASSERT_TRUE(pref.SelectPage(kPrefPageDrillThrough));
        EXPECT_TRUE(m_prefs.IsPending(IDS_PREF_SHOW_STARTUP_DIALOG));
        m_runner.nAnswer = wxID_CANCEL;
    };
    EXPECT_EQ(Run(), wxID_CANCEL);
    EXPECT_EQ(m_prefs.GetNumber(IDS_PREF_SHOW_STARTUP_DIALOG), nShowBefore);
    EXPECT_EQ(Reread().GetNumber(IDS_PREF_SHOW_STARTUP_DIALOG), nShowBefore);
    EXPECT_EQ(Reread().GetInt(IDS_PREF_STARTUP_ACTION), 0);
}

TEST_F(PreferencesWindowTest, TheDialogOpensOnThePageShownWhenItLastClosed) {
    m_runner.steps = [&](wxDialog& dialog) { ASSERT_TRUE(dynamic_cast<D_Pref&>(dialog).SelectPage(kPrefPageObjectFormat)); };
    EXPECT_EQ(Run(), wxID_OK);
    m_runner.steps = [&](wxDialog& dialog) {
        EXPECT_EQ(dynamic_cast<D_Pref&>(dialog).Tabs().CurrentPageId(), kPrefPageObjectFormat);
        // Graphs have no pattern; only text frames edit the default font.
        auto* pKinds = dialog.FindWindow(10951);
        ASSERT_NE(pKinds, nullptr);
        EXPECT_FALSE(dialog.FindWindow(10952)->IsEnabled());
        EXPECT_TRUE(dialog.FindWindow(10954)->IsEnabled());
    };
    EXPECT_EQ(Run(), wxID_OK);
}

// The data-format page: an emptied first box makes no format, so OK and
// the list of types wait (OK keeps the dialog open, nothing written); a
// pattern typed in again is the numbers' default once OK writes it.
TEST_F(PreferencesWindowTest, AnEmptyDataFormatWaitsAndATypedPatternIsTheNumbersDefault) {
    int nRound = 0;
    m_runner.steps = [&](wxDialog& dialog) {
        ASSERT_TRUE(dynamic_cast<D_Pref&>(dialog).SelectPage(kPrefPageDataFormat));
        auto& first = Control<wxComboBox>(dialog, 11081);
        wxWindow* pOk = dialog.FindWindow(wxID_OK);
        ASSERT_NE(pOk, nullptr);
        first.SetValue(wxString());
        EXPECT_FALSE(pOk->IsEnabled());
        EXPECT_FALSE(dialog.FindWindow(11080)->IsEnabled());
        EXPECT_FALSE(dynamic_cast<D_Pref&>(dialog).AcceptAndClose());
        first.SetValue("0.000");
        EXPECT_TRUE(pOk->IsEnabled());
        EXPECT_TRUE(dialog.FindWindow(11080)->IsEnabled());
        ++nRound;
    };
    EXPECT_EQ(Run(), wxID_OK);
    EXPECT_EQ(nRound, 1);
    EXPECT_EQ(std::string(Reread().ReadStringById(prefsdlg::DataFormatPrefOf(0), "", IDS_SECTION_DATA_FORMATS).GetString()),
              "0.000;;;");
}

// What the user sees of a shown tab: the window at its middle is the tab
// itself (or, for a page, the page or one of its controls), not something
// laid over it.
bool OnTop(wxWindow& window) {
    const wxRect rect = window.GetScreenRect();
    for (wxWindow* pAt = wxFindWindowAtPoint(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
         pAt != nullptr; pAt = pAt->GetParent())
        if (pAt == &window) return true;
    return false;
}

int s_nToolkitChecks = 0;

TEST_F(PreferencesWindowTest, ShownWithItsTabsInTwoRowsEveryTabAndThePageAreInFrontAndClicksReachThem) {
    // A failed toolkit check (a window made with an id the toolkit refuses)
    // is counted instead of printed.
    s_nToolkitChecks = 0;
    wxAssertHandler_t previous =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++s_nToolkitChecks; });
    fmtwintest::ShownSheetRunner shown(false);
    std::vector<int> pagesAfterClicks;
    shown.steps = [&](wxDialog& dialog) {
        auto& pref = dynamic_cast<D_Pref&>(dialog);
        for (int nPage : {kPrefPageGeneral, kPrefPageStartup, kPrefPageFiles, kPrefPageDataFormat, kPrefPageObjectFormat,
                          kPrefPageDrillThrough}) {
            ASSERT_NE(pref.GetTabButton(nPage), nullptr);
            EXPECT_TRUE(OnTop(*pref.GetTabButton(nPage))) << nPage;
        }
        ASSERT_NE(pref.CurrentPage(), nullptr);
        EXPECT_TRUE(OnTop(*pref.CurrentPage()));
        // A tab of the front row, then one of the row behind it.
        for (int nPage : {kPrefPageStartup, kPrefPageDrillThrough}) {
            realinput::ClickOn(*pref.GetTabButton(nPage));
            ZelWxPumpUntil([&] { return pref.Tabs().CurrentPageId() == nPage; }, 2000);
            pagesAfterClicks.push_back(pref.Tabs().CurrentPageId());
            ASSERT_NE(pref.CurrentPage(), nullptr);
            EXPECT_TRUE(OnTop(*pref.CurrentPage())) << nPage;
            EXPECT_TRUE(OnTop(*pref.GetTabButton(nPage))) << nPage;
        }
    };
    RunPreferencesDialog(nullptr, shown, m_prefs, {[](bool) {}, {}}, CString(m_config.Path().c_str()));
    wxSetAssertHandler(previous);
    EXPECT_EQ(pagesAfterClicks, (std::vector<int>{kPrefPageStartup, kPrefPageDrillThrough}));
    EXPECT_EQ(s_nToolkitChecks, 0);
}

// Opened as Options opens, every tab clicked in turn: each page holds its
// controls whole at the default font.
TEST_F(PreferencesWindowTest, EveryPageShowsItsControlsWhole) {
    fmtwintest::ShownSheetRunner shown(false);
    int nPagesWalked = 0;
    shown.steps = [&](wxDialog& dialog) {
        auto& pref = dynamic_cast<D_Pref&>(dialog);
        fmtwintest::ExpectEveryShownPageShowsItsControlsWhole(pref, [&](D_Tab&, int) { ++nPagesWalked; });
    };
    RunPreferencesDialog(nullptr, shown, m_prefs, {[](bool) {}, {}}, CString(m_config.Path().c_str()));
    EXPECT_GE(nPagesWalked, 6);
}

}  // namespace
