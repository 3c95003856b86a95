/*
 * Builds three dialogs from sizers and hands each to the caller's runner, which shows it until it
 * has ended. The dialogs are locals of the function that runs them, while their controls are made
 * with new and deleted by the dialog that is their parent. The error and cell dialogs give nothing
 * back. The start-up dialog records the choice, the box and whether Close ended it, and
 * RunStartupChoiceDialog reads these after the run, before the dialog goes out of scope.
 */
#include "AppDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

#include "DialogSupport.h"
#include "ProgramPictures.h"
#include "WelcomeDialog.h"
#include "controls/BitmapButtons.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ErrorLog.h"
#include "WxModal.h"

namespace {

wxString Text(UINT id) { return DialogText(id); }
wxString Utf8(const std::string& text) { return DialogUtf8(text); }

}  // namespace

// The message is the short form and stays in view; the details serve twice, as the text behind the
// button and as the entry written to the error log.
void ShowErrorDetails(wxWindow* pParent, IWxModalRunner& runner, const std::string& message, const std::string& details) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_ERROR_DETAILS_TITLE), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(&dialog, 11017, Utf8(message)), 0, wxALL, 8);
    // The short form first: the details show on request.
    auto* pDetails = new wxTextCtrl(&dialog, ID_ERROR_DETAILS_TEXT, Utf8(details), wxDefaultPosition, wxSize(420, 160),
                                    wxTE_MULTILINE | wxTE_READONLY);
    // Hidden before the sizer is fitted, so the first size leaves the box out: a sizer gives
    // hidden windows no room.
    pDetails->Hide();
    pSizer->Add(pDetails, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    auto* pShow = new wxButton(&dialog, ID_ERROR_DETAILS_BUTTON, Text(IDS_ERROR_DETAILS_BUTTON));
    pButtons->Add(pShow, 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(&dialog, wxID_OK), 0);
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    // The handler refers to locals of this function, which works because the dialog that owns the
    // button ends with the same scope. Show and Hide come before Layout and Fit, so that the new
    // size counts the 420 by 160 box and no longer the button.
    pShow->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        pDetails->Show();
        pShow->Hide();
        dialog.Layout();
        dialog.Fit();
        pDetails->SetFocus();
    });
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    runner.Run(dialog, "error-details");
    // Written after the run whichever way the dialog ended, and whether or not the details were
    // opened.
    AppendToErrorLog(details);
}

void ShowCellDetail(wxWindow* pParent, IWxModalRunner& runner, const std::string& text, const char* pCaption) {
    wxDialog dialog(pParent, wxID_ANY, Text(IDS_CELL_DETAIL_TITLE), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // An empty caption counts as none, like a null one; the null test has to come first, since the
    // second test reads the first character.
    if (pCaption != nullptr && pCaption[0] != '\0') dialog.SetTitle(wxString::FromUTF8(pCaption));
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxTextCtrl(&dialog, ID_CELL_DETAIL_TEXT, Utf8(text), wxDefaultPosition, wxSize(360, 160),
                               wxTE_MULTILINE | wxTE_READONLY),
                1, wxEXPAND | wxALL, 8);
    pSizer->Add(dialog.CreateButtonSizer(wxOK), 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();
    runner.Run(dialog, "cell-detail");
}

namespace {

// The start-up choice (template 978): over the welcome base's pictures, four
// picture buttons with their labels, the "do not show again" box and Close.
class CInvocationDialogDlg : public TavWelcomeDlg {
public:
    CInvocationDialogDlg(wxWindow* pParent, const wxString& title, const StartupChoiceRequest& request,
                         std::function<void()> runSupport)
        : TavWelcomeDlg(pParent, 978, title), m_runSupport(std::move(runSupport)) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        // The places of the two pictures, which the base fills.
        pSizer->Add(new wxWindow(this, ID_WELCOME_TOP_PICTURE), 0, wxEXPAND | wxALL, 8);
        struct Option {
            int nButton;
            unsigned nPicture;
            UINT nText;
            int nChoice;
        };
        const Option options[] = {
            {ID_STARTUP_NEW_REPORT, kPictureWelcomeNewReport, IDS_STARTUP_NEW_REPORT, STARTUP_CHOICE_NEW_REPORT},
            {ID_STARTUP_NEW_FROM_TEMPLATE, kPictureWelcomeFromTemplate, IDS_STARTUP_NEW_FROM_TEMPLATE,
             STARTUP_CHOICE_NEW_FROM_TEMPLATE},
            {ID_STARTUP_OPEN_REPORT, kPictureWelcomeOpenReport, IDS_STARTUP_OPEN_REPORT, STARTUP_CHOICE_OPEN_REPORT},
            {ID_STARTUP_SUPPORT, kPictureWelcomeSupport, IDS_STARTUP_SUPPORT, STARTUP_CHOICE_SUPPORT},
        };
        auto* pOptions = new wxFlexGridSizer(2, 8, 12);
        for (const Option& option : options) {
            auto* pButton = new TavBitmapButton(this, option.nButton);
            const wxBitmap strip = ZelTableBitmap(option.nPicture);
            // Without a picture the height is passed as 0, so that an invalid bitmap is not asked
            // for its size.
            pButton->LoadBitmaps(strip, strip.IsOk() ? strip.GetHeight() : 0, ButtonCells::WithDefaults(0));
            pButton->SizeToContent();
            // The size taken from the content becomes the minimum, so the sizer does not lay the
            // button out smaller than that.
            pButton->SetMinSize(pButton->GetSize());
            // The label of a button is the id after it.
            auto* pLabel = new wxStaticText(this, option.nButton + 1, Text(option.nText));
            pOptions->Add(pButton, 0, wxALIGN_CENTER_VERTICAL);
            pOptions->Add(pLabel, 0, wxALIGN_CENTER_VERTICAL);
            // Confirm and the Enter handler find a button's choice here; the controls themselves
            // carry none.
            m_buttons.push_back({pButton, option.nChoice});
            // The support program is offered only when its path is set.
            if (option.nButton == ID_STARTUP_SUPPORT) {
                pButton->Enable(request.bSupportEnabled);
                pLabel->Enable(request.bSupportEnabled);
            }
            // The pressed button takes the focus, so when the support choice leaves the dialog
            // open, Enter runs that same button again.
            pButton->Bind(wxEVT_BUTTON, [this, pButton](wxCommandEvent&) {
                pButton->SetFocus();
                Confirm(pButton);
            });
        }
        pSizer->Add(pOptions, 0, wxLEFT | wxRIGHT, 24);
        auto* pBottomRow = new wxBoxSizer(wxHORIZONTAL);
        m_pDontShow = new wxCheckBox(this, ID_STARTUP_DONT_SHOW, Text(IDS_STARTUP_DONT_SHOW));
        m_pDontShow->SetValue(request.bDontShow);
        pBottomRow->Add(m_pDontShow, 1, wxALIGN_CENTER_VERTICAL);
        pBottomRow->Add(new wxButton(this, wxID_CLOSE), 0);
        pSizer->Add(pBottomRow, 0, wxEXPAND | wxALL, 12);
        pSizer->Add(new wxWindow(this, ID_WELCOME_BOTTOM_PICTURE), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        SetSizer(pSizer);
        SetBackground(kPictureWelcomeBackground);
        SetTopPicture(kPictureWelcomeTop);
        SetBottomPicture(kPictureWelcomeBottom);
        Fit();
        // Close takes the box's state; Escape leaves the preference as it was.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            // This handler is bound without an id, so it also meets the clicks of other buttons
            // that reach the dialog; those are passed on.
            if (event.GetId() != wxID_CLOSE) return event.Skip();
            m_bClosed = true;
            EndDialogWith(*this, wxID_CANCEL);
        });
        // Enter confirms the choice of the button that has the focus.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER) return event.Skip();
            // Enter with the focus elsewhere, on the box or on Close, matches no entry and goes on
            // to the usual handling.
            for (const auto& [pButton, nChoice] : m_buttons)
                if (pButton == wxWindow::FindFocus() && pButton->IsEnabled()) return Confirm(pButton);
            event.Skip();
        });
        CentreOnParent();
    }

    int Choice() const { return m_nChoice; }
    bool DontShow() const { return m_pDontShow->GetValue(); }
    bool WasClosed() const { return m_bClosed; }

private:
    // The support program starts and the dialog stays; any other choice
    // ends it.
    void Confirm(TavBitmapButton* pButton) {
        for (const auto& [pCandidate, nChoice] : m_buttons) {
            if (pCandidate != pButton) continue;
            // Set before the support branch returns: Support followed by Close reports
            // STARTUP_CHOICE_SUPPORT with ok false, so Choice counts only when the dialog ended
            // with wxID_OK.
            m_nChoice = nChoice;
            if (nChoice == STARTUP_CHOICE_SUPPORT) {
                if (m_runSupport) m_runSupport();
                return;
            }
            EndDialogWith(*this, wxID_OK);
            return;
        }
    }

    std::function<void()> m_runSupport;
    std::vector<std::pair<TavBitmapButton*, int>> m_buttons;
    wxCheckBox* m_pDontShow = nullptr;
    int m_nChoice = STARTUP_CHOICE_NEW_REPORT;
    bool m_bClosed = false;
};

}  // namespace

StartupChoiceAnswer RunStartupChoiceDialog(wxWindow* pParent, IWxModalRunner& runner, const StartupChoiceRequest& request,
                                           std::function<void()> runSupport) {
    // Comes before the dialog, whose constructor already asks for the button pictures.
    InstallProgramPictures();
    StartupChoiceAnswer answer;
    std::string title = ZelGetString(IDS_STARTUP_CHOICE_TITLE);
    ZelReplaceProductPlaceholders(title);
    CInvocationDialogDlg dialog(pParent, Utf8(title), request, std::move(runSupport));
    const int nResult = runner.Run(dialog, "startup-choice");
    answer.ok = nResult == wxID_OK;
    answer.choice = dialog.Choice();
    // The condition groups as (ok or closed). With the box unticked at first and then ticked, a
    // choice or Close answers true, while any other ending answers the request's false.
    answer.bDontShow = answer.ok || dialog.WasClosed() ? dialog.DontShow() : request.bDontShow;
    return answer;
}
