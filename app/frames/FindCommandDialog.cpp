#include "FindCommandDialog.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "ReportPageView.h"
#include "ViewListScrolling.h"

#include "ProcessController.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "view/commands/FindCommands.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <optional>

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The program's find dialog, when the view's main frame made one.
FindCommandDialog* FindDialogOf(wxWindow& view) {
    for (wxWindow* pWindow = &view; pWindow != nullptr; pWindow = pWindow->GetParent())
        if (auto* pMain = dynamic_cast<CMainFrame*>(pWindow)) return pMain->GetFindDialog();
    return nullptr;
}

// What a search tells the user and the dialog. The not-found message waits
// until the search's controller is gone, so that the status bar no longer
// shows the search while the message is up.
class DialogFindHost : public IFindCommandHost {
public:
    DialogFindHost(ReportPageView& view, FindCommandDialog* pDialog, bool bStoppable)
        : m_view(view), m_pDialog(pDialog), m_bStoppable(bStoppable) {}
    void ShowNotFound(const CString& findText) override {
        m_bNotFound = true;
        m_findText = findText;
    }
    void RememberFailure() override {
        if (m_pDialog == nullptr) return;
        m_pDialog->EnableFindNext(true);
        m_pDialog->RememberFailure();
    }
    // The toolkit's pass over its windows (their idle updates among them)
    // costs far more than a row: the controller is asked at most every
    // 30 ms, which keeps the windows painting and Stop answering.
    bool GoOn() override {
        if (!m_bStoppable) return true;
        const DWORD now = ZelGetTickCount();
        if (m_bAsked && static_cast<DWORD>(now - m_lastAsked) < kAskEveryMs) return true;
        m_bAsked = true;
        m_lastAsked = now;
        return ContinueProcess() != FALSE;
    }
    // A list that scrolls in its window shows the found row.
    void ShowFoundRow(InListFr& list, DWORD dwRow) override {
        if (ReportView* pCore = m_view.Core()) m_view.ListScrolling().ShowFoundRow(*pCore, list, dwRow);
    }

    // The message, with Repeat withdrawn while it is up.
    void TellNotFound(ViewFindSettings& settings) const {
        if (!m_bNotFound) return;
        settings.bRepeatAllowed = false;
        ZelMessageBoxById(IDS_FIND_NOT_FOUND, MB_OK | MB_ICONEXCLAMATION, m_findText.GetString());
        settings.bRepeatAllowed = true;
    }

private:
    static constexpr DWORD kAskEveryMs = 30;
    ReportPageView& m_view;
    FindCommandDialog* m_pDialog;
    bool m_bStoppable;
    bool m_bAsked = false;
    DWORD m_lastAsked = 0;
    bool m_bNotFound = false;
    CString m_findText;
};

}  // namespace

FindCommandDialog::FindCommandDialog(wxWindow* pParent, std::function<ChildFrame*()> activeWindow,
                                     const ViewFindSettings& settings)
    : wxDialog(pParent, wxID_ANY, Text(IDS_FIND_DIALOG_TITLE)), m_activeWindow(std::move(activeWindow)) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(new wxStaticText(this, wxID_ANY, Text(IDS_FIND_DIALOG_WHAT)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    m_pText = new wxTextCtrl(this, ID_FIND_TEXT, wxString(), wxDefaultPosition, wxSize(240, -1));
    pRow->Add(m_pText, 1);
    pSizer->Add(pRow, 0, wxEXPAND | wxALL, 8);
    m_pWhole = new wxCheckBox(this, ID_FIND_WHOLE_WORD, Text(IDS_FIND_DIALOG_WHOLE_WORD));
    m_pWhole->SetValue(settings.bWholeWord);
    m_pCase = new wxCheckBox(this, ID_FIND_MATCH_CASE, Text(IDS_FIND_DIALOG_MATCH_CASE));
    m_pCase->SetValue(settings.bMatchCase);
    m_pUp = new wxRadioButton(this, ID_FIND_UP, Text(IDS_FIND_DIALOG_UP), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_pDown = new wxRadioButton(this, ID_FIND_DOWN, Text(IDS_FIND_DIALOG_DOWN));
    (settings.bSearchDown ? m_pDown : m_pUp)->SetValue(true);
    m_state.SetSearchDown(settings.bSearchDown);
    pSizer->Add(m_pWhole, 0, wxLEFT | wxRIGHT, 8);
    pSizer->Add(m_pCase, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pDirection = new wxBoxSizer(wxHORIZONTAL);
    pDirection->Add(m_pUp, 0, wxRIGHT, 12);
    pDirection->Add(m_pDown);
    pSizer->Add(pDirection, 0, wxALL, 8);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    // Wide enough for both of its texts.
    m_pFindNext = new wxButton(this, ID_FIND_NEXT, Text(IDS_FIND_DIALOG_FIND_NEXT));
    m_pFindNext->SetLabel(Text(IDS_FIND_DIALOG_STOP));
    const wxSize stop = m_pFindNext->GetBestSize();
    m_pFindNext->SetLabel(Text(IDS_FIND_DIALOG_FIND_NEXT));
    m_pFindNext->SetMinSize(wxSize(std::max(stop.GetWidth(), m_pFindNext->GetBestSize().GetWidth()), -1));
    m_pFindNext->SetDefault();
    pButtons->Add(m_pFindNext, 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(this, wxID_CANCEL));
    pSizer->Add(pButtons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(pSizer);
    SetEscapeId(wxID_CANCEL);

    m_pFindNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindNext(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    m_pUp->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnDirection(false); });
    m_pDown->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnDirection(true); });
    m_pText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_state.SetEditText(m_pText->GetValue().utf8_string()); });
    Bind(wxEVT_ACTIVATE, &FindCommandDialog::OnActivate, this);
}

void FindCommandDialog::ShowFor(ViewFindSettings& settings) {
    m_state.ResetNotFound();
    SetFindText(settings.findText);
    EnableFindNext(true);
    Show();
    Raise();
    m_pText->SetFocus();
    settings.bRepeatAllowed = true;
}

void FindCommandDialog::SetFindText(const CString& text) {
    m_state.SetFindText(text.GetString());
    m_pText->ChangeValue(wxString::FromUTF8(m_state.GetEditText()));
    m_pText->MarkDirty();
    m_pText->SelectAll();
    m_pText->SetFocus();
}

void FindCommandDialog::EnableFindNext(bool bEnable) {
    m_state.ForgetNotFoundIfDirectionChanged();
    m_pFindNext->Enable(bEnable);
}

void FindCommandDialog::RefreshFromView() {
    ChildFrame* pWindow = m_activeWindow();
    std::optional<ViewCommandTarget> target =
        pWindow != nullptr ? pWindow->View().CommandTarget() : std::optional<ViewCommandTarget>();
    if (!target || !CanFind(*target, pWindow->View().FindSettings())) {
        EnableFindNext(false);
        return;
    }
    SetFindText(pWindow->View().FindSettings().findText);
    EnableFindNext(true);
}

void FindCommandDialog::OnDirection(bool bDown) {
    if (m_state.SetSearchDown(bDown)) RefreshFromView();
}

void FindCommandDialog::OnActivate(wxActivateEvent& event) {
    event.Skip();
    // Coming back to the dialog after working in a report: a cell selected
    // there meanwhile gives its text, and a failed search is forgotten once
    // the text differs.
    if (!event.GetActive() || m_bSearching || !IsShown()) return;
    m_state.ForgetNotFoundIfTextChanged();
    RefreshFromView();
}

void FindCommandDialog::OnCancel() {
    // A press that reached the dialog during a search ends the search
    // through its controller; here only the window goes.
    m_pFindNext->SetLabel(Text(IDS_FIND_DIALOG_FIND_NEXT));
    Hide();
}

void FindCommandDialog::OnFindNext() {
    // The controller takes presses on the dialog while a search runs; a
    // second press that still arrives here must not start another.
    if (m_bSearching) return;
    ChildFrame* pWindow = m_activeWindow();
    if (pWindow == nullptr) return;
    Search(*pWindow);
}

void FindCommandDialog::Search(ChildFrame& window) {
    ReportPageView& view = window.View();
    std::optional<ViewCommandTarget> target = view.CommandTarget();
    ViewFindSettings& settings = view.FindSettings();
    if (!target || !CanFind(*target, settings)) {
        EnableFindNext(false);
        return;
    }
    settings.SetFindParameters(m_pDown->GetValue(), m_pWhole->GetValue(), m_pCase->GetValue(),
                               CString(m_pText->GetValue().utf8_str().data()));
    DialogFindHost host(view, this, true);
    m_bSearching = true;
    m_pFindNext->SetLabel(Text(IDS_FIND_DIALOG_STOP));
    {
        // The windows keep repainting; a left press on the dialog (Stop,
        // Cancel) or Escape stops the search, other input waits.
        ProcessControllerScope running(ProcessControllerInfo(1, TRUE, TRUE, FALSE, reinterpret_cast<HWND>(this),
                                                             WM_LBUTTONDOWN));
        FindNext(*target, settings, host);
    }
    m_pFindNext->SetLabel(Text(IDS_FIND_DIALOG_FIND_NEXT));
    m_bSearching = false;
    view.Refresh();
    host.TellNotFound(settings);
}

bool FindAgain(ReportPageView& view, const ViewCommandTarget& target, ViewFindSettings& settings) {
    DialogFindHost host(view, FindDialogOf(view), false);
    const bool bFound = FindNext(target, settings, host);
    host.TellNotFound(settings);
    return bFound;
}

bool FindAgainFromKey(ReportPageView& view) {
    std::optional<ViewCommandTarget> target = view.CommandTarget();
    ViewFindSettings& settings = view.FindSettings();
    if (!target || !settings.bRepeatAllowed || !CanFind(*target, settings)) return false;
    const bool bFound = FindAgain(view, *target, settings);
    view.Refresh();
    return bFound;
}
