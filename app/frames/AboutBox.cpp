#include "AboutBox.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

#include "DialogSupport.h"
#include "EnvHelpers.h"
#include "NlsInfo.h"
#include "OutputFiles.h"
#include "PrefFolders.h"
#include "ProgramLauncher.h"
#include "ProgramPictures.h"
#include "WxModal.h"
#include "ZelDialog.h"
#include "ZelDocumentServices.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/AboutTexts.h"
#include "app/AppToolCommands.h"
#include "controls/TransparentBitmaps.h"

namespace {

// The box's template number, which names its help.
constexpr unsigned kAboutTemplate = 550;

wxString Utf8(const std::string& text) { return DialogUtf8(text); }

// The product and the user's texts stand out; the small print is small.
// Multi-byte scripts get two points more to stay legible.
wxFont AboutFont(const wxWindow& dialog, bool bBold) {
    wxFont font = dialog.GetFont();
    const bool bMultiByte = IsMultiByteEnabled() != FALSE;
    font.SetPointSize(bBold ? (bMultiByte ? 10 : 8) : (bMultiByte ? 9 : 7));
    font.SetWeight(bBold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    return font;
}

wxStaticText* AddText(wxDialog& dialog, wxSizer& sizer, int id, const std::string& text, const wxFont* pFont,
                      int nFlags = wxLEFT | wxRIGHT) {
    auto* pText = new wxStaticText(&dialog, id, Utf8(text));
    if (pFont != nullptr) pText->SetFont(*pFont);
    sizer.Add(pText, 0, nFlags, 8);
    return pText;
}

// Starts the system-information program by its path alone (no shell); when
// it cannot start, the system's own words for the reason are shown.
void StartSystemInfo(const CString& path) {
    int nError = 0;
    if (ZelStartProgram({std::string(path.GetString())}, nError) > 0) return;
    ZelMessageBoxText(SystemErrorText(nError).c_str(), MB_ICONINFORMATION);
}

}  // namespace

void ShowAboutBox(wxWindow* pParent, IWxModalRunner& runner, IProgramStarter& starter,
                  std::function<void()> onShowSplash) {
    std::string title = ZelGetString(IDS_ABOUT_TITLE);
    ZelReplaceProductPlaceholders(title);
    wxDialog dialog(pParent, wxID_ANY, Utf8(title));
    ZelVersionInfo* pInfo = ZelVersionInfoCreate(nullptr);
    const AboutTexts texts = MakeAboutTexts(pInfo);
    ZelVersionInfoDelete(pInfo);
    const wxFont bold = AboutFont(dialog, true);
    const wxFont normal = AboutFont(dialog, false);

    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    InstallProgramPictures();
    auto* pLogo = new ColorTransBitmapStatic(&dialog, ID_ABOUT_LOGO, kPictureAboutMark, wxALIGN_CENTRE_HORIZONTAL);
    pSizer->Add(pLogo, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 8);
    AddText(dialog, *pSizer, ID_ABOUT_PRODUCT, texts.product, &bold, wxALL);
    std::string version = ZelGetString(IDS_ABOUT_VERSION);
    version = ZelInsertTexts(version, texts.version.c_str());
    AddText(dialog, *pSizer, 10982, version, nullptr);
    AddText(dialog, *pSizer, 10981, texts.build, nullptr);
    AddText(dialog, *pSizer, 10973, texts.company, nullptr);
    AddText(dialog, *pSizer, 10974, texts.copyright, nullptr);
    // Whom the installation was registered to, when it was.
    CString user, company;
    if (ZelDocumentServices* pServices = ZelGetDocumentServices()) {
        pServices->GetUserName(user);
        pServices->GetCompany(company);
    }
    if (!user.IsEmpty() || !company.IsEmpty()) {
        pSizer->AddSpacer(8);
        AddText(dialog, *pSizer, ID_ABOUT_USER, user.GetString(), &bold);
        AddText(dialog, *pSizer, ID_ABOUT_COMPANY, company.GetString(), &bold);
    }
    AddText(dialog, *pSizer, ID_ABOUT_NOTICE, ZelGetString(IDS_ABOUT_NOTICE), &normal, wxALL);

    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    auto* pSystemInfo = new wxButton(&dialog, ID_ABOUT_SYSTEM_INFO, DialogText(IDS_ABOUT_SYSTEM_INFO));
    auto* pSecondHelp = new wxButton(&dialog, ID_ABOUT_SECOND_HELP, DialogText(IDS_ABOUT_SECOND_HELP));
    auto* pHelp = new wxButton(&dialog, ID_ABOUT_HELP, DialogText(IDS_SHEET_BUTTON_HELP));
    auto* pOk = new wxButton(&dialog, wxID_OK);
    pOk->SetDefault();
    for (wxButton* pButton : {pSystemInfo, pSecondHelp, pHelp}) pButtons->Add(pButton, 0, wxRIGHT, 8);
    pButtons->Add(pOk, 0);
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    dialog.SetSizerAndFit(pSizer);
    dialog.CentreOnParent();

    // The system-information program and the second help file are offered
    // only when they are there.
    CString systemInfo;
    pSystemInfo->Enable(FindSystemInfoProgram(systemInfo) != FALSE);
    const CString secondHelp = PrefGetInstallFileById(IDS_ABOUT_HELP_FILE);
    pSecondHelp->Enable(!secondHelp.IsEmpty());
    pSystemInfo->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { StartSystemInfo(systemInfo); });
    pSecondHelp->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { starter.OpenDocument(secondHelp.GetString()); });
    pHelp->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { ZelShowDialogHelp("about", kAboutTemplate); });

    // The hidden way back to the splash: a right click pressed and released
    // on the logo, without Ctrl or Shift. The toolkit sends the release to
    // the window that had the press (its implicit grab), wherever the pointer
    // went meanwhile, so the press is remembered and the point tested.
    bool bSplash = false;
    bool bPressedOnLogo = false;
    auto plainClick = [](const wxMouseEvent& event) { return !event.ControlDown() && !event.ShiftDown(); };
    pLogo->Bind(wxEVT_RIGHT_DOWN, [&](wxMouseEvent& event) {
        event.Skip();
        bPressedOnLogo = plainClick(event);
    });
    pLogo->Bind(wxEVT_RIGHT_UP, [&](wxMouseEvent& event) {
        event.Skip();
        const bool bPressed = bPressedOnLogo;
        bPressedOnLogo = false;
        if (!bPressed || !plainClick(event) || !wxRect(pLogo->GetClientSize()).Contains(event.GetPosition()) ||
            !onShowSplash)
            return;
        bSplash = true;
        EndDialogWith(dialog, wxID_OK);
    });
    runner.Run(dialog, "about");
    if (bSplash) onShowSplash();
}
