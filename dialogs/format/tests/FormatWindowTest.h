// What the format dialogs' window tests share: the toolkit started under
// the virtual X server with the test faces and the text resource, as the
// dialog controls' window tests start it, and the clicks and message boxes
// the dialogs' tests make and answer.
#pragma once

#include "controls/tests/ControlsWindowTest.h"

#include <wx/radiobut.h>

#include <string>
#include <vector>

#include "ZelMessageBox.h"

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

}  // namespace fmtwintest
