// What the format dialogs' window tests share: the toolkit started under
// the virtual X server with the test faces and the text resource, as the
// dialog controls' window tests start it, and the clicks and message boxes
// the dialogs' tests make and answer.
#pragma once

#include "controls/tests/ControlsWindowTest.h"
#include "controls/tests/PicturesWhole.h"

#include <wx/radiobut.h>

#include <functional>
#include <string>
#include <vector>

#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "platform/wxui/tests/RealInput.h"
#include "platform/wxui/tests/WindowFits.h"
#include "controls/TabButtons.h"
#include "dialogs/format/TabDialog.h"

class FormatWindowTest : public ControlsWindowTest {};

namespace fmtwintest {

// A button's click as the toolkit sends it.
inline void Click(wxWindow& dialog, int nId) {
    wxWindow* pWindow = dialog.FindWindow(nId);
    ASSERT_NE(pWindow, nullptr) << nId;
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(pWindow);
    pWindow->GetEventHandler()->ProcessEvent(click);
}

inline void ChooseRadio(wxWindow& dialog, int nId) {
    auto* pRadio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(nId));
    ASSERT_NE(pRadio, nullptr) << nId;
    pRadio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, nId);
    event.SetEventObject(pRadio);
    pRadio->GetEventHandler()->ProcessEvent(event);
}

// Message boxes answered OK, their texts kept.
struct RecordingPresenter : IZelMessagePresenter {
    int Show(const char* text, const char*, UINT, UINT) override {
        texts.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> texts;
};

// The sheet shown on the screen and the test's steps made with the X
// server's own input; then OK clicked as a user clicks it (clickOk), or
// the sheet cancelled.
struct ShownSheetRunner : IWxModalRunner {
    explicit ShownSheetRunner(bool bClickOk) : clickOk(bClickOk) {}
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        dialog.Show();
        ZelWxPumpUntil([&] { return dialog.IsShownOnScreen(); }, 30000);
        ZelWxPump(150);
        if (steps) steps(dialog);
        int nAnswer = wxID_CANCEL;
        if (clickOk) {
            if (wxWindow* pOk = dialog.FindWindow(wxID_OK)) realinput::ClickOn(*pOk);
            nAnswer = dialog.GetReturnCode();
        }
        dialog.Hide();
        return nAnswer;
    }
    bool clickOk;
    std::function<void(wxDialog&)> steps;
    std::vector<std::string> asked;
};

// Every shown control of a sheet's page lies wholly within the page.
inline void ExpectPageHoldsItsControls(wxWindow& page) {
    const wxRect room(wxPoint(0, 0), page.GetSize());
    for (wxWindow* pChild : page.GetChildren()) {
        if (!pChild->IsShown()) continue;
        EXPECT_TRUE(room.Contains(pChild->GetRect()))
            << "control " << pChild->GetId() << " \"" << pChild->GetLabel().utf8_string() << "\" at "
            << pChild->GetRect().x << "," << pChild->GetRect().y << " " << pChild->GetRect().width << "x"
            << pChild->GetRect().height << " outside the page's " << room.width << "x" << room.height;
    }
}

// What a sheet's page shows is whole: its controls and their captions, and
// the pictures of its picture buttons.
inline void ExpectShowsItsControlsWhole(const wxWindow& shown, const std::string& what) {
    ExpectFitsItsControls(shown, what);
    ExpectPicturesWhole(shown, what);
}

// Each tab of a shown sheet that a user can choose, clicked in turn: every
// page holds its controls whole. onPage, when given, walks what a page
// shows in turn (its own switches) and checks each view itself.
inline void ExpectEveryShownPageShowsItsControlsWhole(D_Tab& sheet,
                                                     const std::function<void(D_Tab&, int)>& onPage = {}) {
    for (const fmtdlg::TabSpec& tab : sheet.Tabs().Tabs()) {
        if (!tab.bVisible || !tab.bEnabled) continue;
        realinput::ClickOn(*sheet.GetTabButton(tab.nPageId));
        ZelWxPumpUntil([&] { return sheet.Tabs().CurrentPageId() == tab.nPageId; }, 2000);
        ASSERT_EQ(sheet.Tabs().CurrentPageId(), tab.nPageId);
        ZelWxPump(50);
        ExpectShowsItsControlsWhole(sheet, "page " + std::to_string(tab.nPageId));
        if (onPage) onPage(sheet, tab.nPageId);
    }
}

// The sheet shown on the screen and walked as above.
inline void ExpectEveryPageShowsItsControlsWhole(D_Tab& sheet, const std::function<void(D_Tab&, int)>& onPage = {}) {
    sheet.Show();
    ZelWxPumpUntil([&] { return sheet.IsShownOnScreen(); }, 30000);
    ZelWxPump(100);
    ExpectEveryShownPageShowsItsControlsWhole(sheet, onPage);
    sheet.Hide();
}

}  // namespace fmtwintest
