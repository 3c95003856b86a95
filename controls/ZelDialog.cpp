#include "ZelDialog.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/cshelp.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "EnvHelpers.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/model/DialogHelp.h"

namespace {

wxWindow* g_pMainWindow = nullptr;

IDialogHelp* Help() { return ZelService<IDialogHelp>::Find(); }

// The toolkit's help button and the command ids of the help buttons.
bool IsHelpButton(int id) { return id == wxID_HELP || ZelIsHelpCommand(id); }

// The control a help event is about: the window that asked, or the one
// under the context-help pointer.
wxWindow* HelpControl(wxHelpEvent& event) {
    auto* pWindow = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (event.GetOrigin() == wxHelpEvent::Origin_HelpButton) {
        if (wxWindow* pAt = wxFindWindowAtPoint(event.GetPosition())) pWindow = pAt;
    }
    return pWindow;
}

void CentreOverMain(wxTopLevelWindow& window) {
    auto* pMain = dynamic_cast<wxTopLevelWindow*>(ZelGetDialogMainWindow());
    if (pMain != nullptr && pMain->IsIconized()) window.CentreOnScreen();
    else window.CentreOnParent();
}

void SetCaption(wxWindow& sheet, int id, UINT stringId) {
    auto* pButton = dynamic_cast<wxButton*>(sheet.FindWindow(id));
    const char* text = ZelGetString(stringId);
    if (pButton != nullptr && text != nullptr && *text != '\0') pButton->SetLabel(wxString::FromUTF8(text));
}

}  // namespace

void ZelSetDialogMainWindow(wxWindow* pWindow) { g_pMainWindow = pWindow; }

wxWindow* ZelGetDialogMainWindow() {
    if (g_pMainWindow != nullptr) return g_pMainWindow;
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

void ZelActivateMainWindow() {
    auto* pMain = dynamic_cast<wxTopLevelWindow*>(ZelGetDialogMainWindow());
    if (pMain == nullptr || !pMain->IsShown()) return;
    if (pMain->IsIconized()) pMain->Iconize(false);
    pMain->Raise();
    // The dialogs open over it stay over it, as a window manager keeps a
    // window's transients above it (without one, raising the main window
    // would hide the modal dialog the user works in), in the order they
    // were opened.
    for (wxWindow* pWindow : wxTopLevelWindows) {
        auto* pDialog = dynamic_cast<wxDialog*>(pWindow);
        if (pDialog != nullptr && pDialog != pMain && pDialog->IsShown()) pDialog->Raise();
    }
}

bool ZelShowControlHelp(wxWindow* pControl) {
    if (pControl == nullptr) return false;
    // The toolkit's own button ids stand for OK, Cancel, Help and Apply.
    const int id = pControl->GetId();
    if (id == wxID_OK || id == wxID_CANCEL || id == wxID_HELP || id == wxID_APPLY) return true;
    const DWORD context = ZelControlHelpContext(id);
    if (context != 0 && Help() != nullptr) Help()->ShowHelp(context, kHelpContextPopup, false);
    return true;
}

void ZelShowDialogTopic(UINT helpId) {
    if (Help() != nullptr) Help()->ShowHelp(ZelDialogHelpTopic(helpId), kHelpContext, true);
}

void ZelShowDialogHelp(const std::string& page, UINT helpId) {
    if (page.empty()) return ZelShowDialogTopic(helpId);
    if (Help() != nullptr) Help()->ShowDialogPage(page, ZelDialogHelpTopic(helpId));
}

// ---- CZelDialog ----------------------------------------------------------------

CZelDialog::CZelDialog(wxWindow* pParent, UINT templateId, const wxString& title, long style) {
    Create(pParent, templateId, title, style);
}

bool CZelDialog::Create(wxWindow* pParent, UINT templateId, const wxString& title, long style) {
    m_helpId = templateId;
    SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(pParent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style)) return false;
    BindHandlers();
    return true;
}

CZelDialog::~CZelDialog() {
    // A wait cursor that showed before the dialog opened shows again.
    RestoreWaitCursor();
}

void CZelDialog::BindHandlers() {
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitDialog();
        event.Skip();  // the toolkit's own transfer of the controls' data
    });
    Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
        if (!OnHelpInfo(HelpControl(event))) event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (IsHelpButton(event.GetId())) OnHelp();
        else event.Skip();
    });
}

void CZelDialog::OnInitDialog() {
    ZelActivateMainWindow();
    CentreOverMain(*this);
}

bool CZelDialog::OnHelpInfo(wxWindow* pControl) { return ZelShowControlHelp(pControl); }

void CZelDialog::OnHelp() { ZelShowDialogHelp(m_helpPage, m_helpId); }

// ---- property sheets ------------------------------------------------------------

CZelPropertyPage::CZelPropertyPage(wxWindow* pSheetBook, UINT templateId, const wxString& caption)
    : wxPanel(pSheetBook, wxID_ANY), m_templateId(templateId), m_caption(caption) {
    Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
        // The book hands the page the help of its tabs: no pop-up for those.
        wxWindow* pControl = HelpControl(event);
        if (pControl == this) return;
        if (!OnHelpInfo(pControl)) event.Skip();
    });
}

CZelPropertySheet::CZelPropertySheet(wxWindow* pParent, const wxString& caption) {
    SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);
    // The main window comes to the front as the sheet is made.
    ZelActivateMainWindow();
    Create(pParent, wxID_ANY, caption);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitDialog();
        event.Skip();
    });
    Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
        if (!OnHelpInfo(HelpControl(event))) event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (IsHelpButton(event.GetId())) OnHelp();
        else event.Skip();
    });
}

CZelPropertySheet::~CZelPropertySheet() { RestoreWaitCursor(); }

void CZelPropertySheet::AddPage(CZelPropertyPage* pPage, bool select) {
    // A page the book does not show yet keeps the size it was made at until
    // it is chosen; laid out at its controls' sizes now, none of them (a
    // list's scroll bars, say) is ever given less room than it needs.
    if (pPage->GetSizer() != nullptr) pPage->Fit();
    GetBookCtrl()->AddPage(pPage, pPage->GetCaption(), select);
}

CZelPropertyPage* CZelPropertySheet::GetActivePage() const {
    return dynamic_cast<CZelPropertyPage*>(GetBookCtrl()->GetCurrentPage());
}

void CZelPropertySheet::CreateSheetButtons(int flags) {
    CreateButtons(flags);
    SetCaption(*this, wxID_OK, IDS_SHEET_BUTTON_OK);
    SetCaption(*this, wxID_CANCEL, IDS_SHEET_BUTTON_CANCEL);
    SetCaption(*this, wxID_HELP, IDS_SHEET_BUTTON_HELP);
    SetCaption(*this, wxID_APPLY, IDS_SHEET_BUTTON_APPLY);
    LayoutDialog();
}

void CZelPropertySheet::OnInitDialog() { CentreOnParent(); }

void CZelPropertySheet::OnHelp() {
    CZelPropertyPage* pPage = GetActivePage();
    if (!m_helpPage.empty() || pPage != nullptr) ZelShowDialogHelp(m_helpPage, pPage != nullptr ? pPage->GetTemplateId() : 0);
}
