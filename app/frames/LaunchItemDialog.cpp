/*
 * Edits one launch item through a LaunchItemEditor, which holds the state while the controls only
 * display it. Handlers pass the user's input to the editor, and those whose change can affect
 * other controls then call ShowEditor to refill the dialog from it. The caller's item is replaced
 * with the editor's result only after OK.
 */
#include "app/frames/LaunchItemDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "PathUtils.h"
#include "PrefStore.h"
#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/DialogEnd.h"
#include "services/macros/MacroFiles.h"

using toolbars::LaunchItemEditor;

namespace {

constexpr UINT kLaunchTemplateId = 601;

enum : int {
    IDC_LAUNCH_DESCRIPTION = 10987,
    IDC_LAUNCH_PROGRAM_MODE = 10988,
    IDC_LAUNCH_MACRO_MODE = 10989,
    IDC_LAUNCH_COMMAND_LINE = 10990,
    IDC_LAUNCH_MACRO_PATH = 10991,
    IDC_LAUNCH_PROGRAM_BROWSE = 10992,
    IDC_LAUNCH_MACRO_BROWSE = 10993,
    IDC_LAUNCH_MINIMIZE = 10994,
    IDC_LAUNCH_OWN_ICON = 10996,
    IDC_LAUNCH_DEFAULT_ICON = 10997,
    IDC_LAUNCH_RESET = 10999,
    IDC_LAUNCH_STEP = 11000,
};

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
std::string Utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

}  // namespace

CLaunchDlg::CLaunchDlg(wxWindow* pParent, const toolbars::LaunchItem* pItem, IWxModalRunner& runner)
    : CZelDialog(pParent, kLaunchTemplateId, Text(IDS_LAUNCH_TITLE)),
      m_runner(runner),
      m_editor(pItem, ZelGetString(IDS_SHARED_LIBRARY_EXTENSION),
               PrefCreate().GetText(IDS_KEY_MACRO_EXTENSION).GetString(), PrefGetMacroProgram().GetString()) {
    // Three columns: label or mode button, field, browse button. Rows without a browse button need
    // a spacer as their third cell, or the next row's label would slip into it.
    auto* pGrid = new wxFlexGridSizer(3, 4, 4);
    pGrid->AddGrowableCol(1);
    // wxRB_GROUP starts a group that the macro button below joins. The own-icon button starts a
    // second one, so choosing an icon does not change the mode.
    m_pProgramMode = new wxRadioButton(this, IDC_LAUNCH_PROGRAM_MODE, Text(IDS_LAUNCH_PROGRAM), wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
    m_pCommandLine = new wxTextCtrl(this, IDC_LAUNCH_COMMAND_LINE, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
    auto* pProgramBrowse = new wxButton(this, IDC_LAUNCH_PROGRAM_BROWSE, Text(IDS_LAUNCH_BROWSE));
    m_pMacroMode = new wxRadioButton(this, IDC_LAUNCH_MACRO_MODE, Text(IDS_LAUNCH_MACRO));
    m_pMacroPath = new wxTextCtrl(this, IDC_LAUNCH_MACRO_PATH, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
    auto* pMacroBrowse = new wxButton(this, IDC_LAUNCH_MACRO_BROWSE, Text(IDS_LAUNCH_BROWSE));
    for (wxWindow* pWindow : std::initializer_list<wxWindow*>{m_pProgramMode, m_pCommandLine, pProgramBrowse, m_pMacroMode,
                                                               m_pMacroPath, pMacroBrowse})
        pGrid->Add(pWindow, 0, wxEXPAND);
    pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_LAUNCH_DESCRIPTION)));
    m_pDescription = new wxTextCtrl(this, IDC_LAUNCH_DESCRIPTION, wxString::FromUTF8(m_editor.description));
    pGrid->Add(m_pDescription, 0, wxEXPAND);
    pGrid->AddSpacer(1);
    pGrid->Add(new wxStaticText(this, wxID_ANY, Text(IDS_LAUNCH_STEP_LABEL)));
    // The position in this list is the value stored in nStep: none is 0, selection 1, data 2 and
    // report 3. Reordering the entries would change the meaning of the stored steps.
    m_pStep = new wxChoice(this, IDC_LAUNCH_STEP);
    for (UINT nId : {IDS_LAUNCH_STEP_NONE, IDS_LAUNCH_STEP_SELECTION, IDS_LAUNCH_STEP_DATA, IDS_LAUNCH_STEP_REPORT})
        m_pStep->Append(Text(nId));
    pGrid->Add(m_pStep, 0, wxEXPAND);
    pGrid->AddSpacer(1);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(pGrid, 0, wxALL | wxEXPAND, 8);
    std::string minimize = ZelGetString(IDS_LAUNCH_MINIMIZE);
    ZelReplaceProductPlaceholders(minimize);
    m_pMinimize = new wxCheckBox(this, IDC_LAUNCH_MINIMIZE, wxString::FromUTF8(minimize));
    pSizer->Add(m_pMinimize, 0, wxLEFT | wxRIGHT, 8);
    m_pOwnIcon = new wxRadioButton(this, IDC_LAUNCH_OWN_ICON, Text(IDS_LAUNCH_OWN_ICON), wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    m_pDefaultIcon = new wxRadioButton(this, IDC_LAUNCH_DEFAULT_ICON, Text(IDS_LAUNCH_DEFAULT_ICON));
    pSizer->Add(m_pOwnIcon, 0, wxLEFT | wxTOP, 8);
    pSizer->Add(m_pDefaultIcon, 0, wxLEFT, 8);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    auto* pReset = new wxButton(this, IDC_LAUNCH_RESET, Text(IDS_LAUNCH_RESET));
    pButtons->Add(pReset, 0, wxRIGHT, 8);
    pButtons->Add(CreateButtonSizer(wxOK | wxCANCEL));
    pSizer->Add(pButtons, 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizerAndFit(pSizer);

    // Captured by value in both handlers below, because this local is gone once the constructor
    // returns.
    const auto modeChosen = [this](LaunchItemEditor::Mode mode) {
        m_editor.SetMode(mode);
        ShowEditor();
    };
    m_pProgramMode->Bind(wxEVT_RADIOBUTTON, [modeChosen](wxCommandEvent&) { modeChosen(LaunchItemEditor::Mode::Program); });
    m_pMacroMode->Bind(wxEVT_RADIOBUTTON, [modeChosen](wxCommandEvent&) { modeChosen(LaunchItemEditor::Mode::Macro); });
    for (wxTextCtrl* pEdit : {m_pCommandLine, m_pMacroPath})
        pEdit->Bind(wxEVT_TEXT, [this, pEdit](wxCommandEvent&) {
            // Text that ShowEditor puts into a field is not typing and must not reach the editor.
            if (m_bShowing) return;
            m_editor.SetEntry(Utf8(pEdit->GetValue()));
            // Only OK is refreshed while typing; a full ShowEditor would rewrite the field under
            // the caret at each keystroke.
            FindWindow(wxID_OK)->Enable(m_editor.IsOkEnabled());
        });
    // A path typed is written back in full when the field is left.
    for (wxTextCtrl* pEdit : {m_pCommandLine, m_pMacroPath})
        pEdit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            // Skip lets the control do its own focus handling, which wxWidgets requires for focus
            // events.
            event.Skip();
            ShowEditor();
        });
    // The description, the minimize box and the step go straight into the editor's fields without
    // a ShowEditor, as each control already shows its new value.
    m_pDescription->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_editor.description = Utf8(m_pDescription->GetValue()); });
    m_pMinimize->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_editor.bMinimize = m_pMinimize->GetValue(); });
    m_pStep->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_editor.nStep = m_pStep->GetSelection(); });
    m_pOwnIcon->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        // ShowEditor then sets the buttons from OwnIconChosen, so they show what the editor holds
        // after the call.
        m_editor.ChooseOwnIcon(true);
        ShowEditor();
    });
    m_pDefaultIcon->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        m_editor.ChooseOwnIcon(false);
        ShowEditor();
    });
    pReset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_editor.Reset();
        ShowEditor();
    });
    pProgramBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(false); });
    pMacroBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(true); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_editor.IsOkEnabled()) querydlg::EndDialogWith(*this, wxID_OK);
    }, wxID_OK);
    // Must come after all controls are created: ShowEditor finds the browse and OK buttons by id
    // and uses the results without a null test.
    ShowEditor();
}

// Refills every control from the editor, so it can be called after any change. The flag spans the
// whole refill: the field of the other mode is emptied here, and passing that empty text on
// through the typing handler would overwrite the current entry.
void CLaunchDlg::ShowEditor() {
    m_bShowing = true;
    const bool bMacro = m_editor.GetMode() == LaunchItemEditor::Mode::Macro;
    (bMacro ? m_pMacroMode : m_pProgramMode)->SetValue(true);
    // The other mode's entry is emptied on screen.
    m_pCommandLine->ChangeValue(bMacro ? wxString() : wxString::FromUTF8(m_editor.Entry()));
    // ChangeValue, unlike SetValue, sends no wxEVT_TEXT.
    m_pMacroPath->ChangeValue(bMacro ? wxString::FromUTF8(m_editor.Entry()) : wxString());
    m_pCommandLine->Enable(!bMacro);
    FindWindow(IDC_LAUNCH_PROGRAM_BROWSE)->Enable(!bMacro);
    m_pMacroPath->Enable(bMacro);
    FindWindow(IDC_LAUNCH_MACRO_BROWSE)->Enable(bMacro);
    m_pDescription->ChangeValue(wxString::FromUTF8(m_editor.description));
    m_pMinimize->SetValue(m_editor.bMinimize);
    m_pStep->SetSelection(m_editor.nStep);
    (m_editor.OwnIconChosen() ? m_pOwnIcon : m_pDefaultIcon)->SetValue(true);
    FindWindow(wxID_OK)->Enable(m_editor.IsOkEnabled());
    m_bShowing = false;
}

// ShowEditor enables only the current mode's browse button, so bMacro agrees with the editor's
// mode and Entry is the text of the matching field.
void CLaunchDlg::Browse(bool bMacro) {
    ZelFileDialogRequest request;
    request.bOpen = true;
    request.title = ZelGetString(IDS_PREFS_BROWSE_TITLE);
    request.filter = bMacro ? macros::MacroFilter(PrefCreate()).GetString() : ZelGetString(IDS_FILTER_LAUNCH_PROGRAMS);
    const std::string entry = m_editor.Entry();
    // The entry may be a command line with arguments, so its first path is taken out before the
    // folder is cut from it.
    request.folder = GetDirectoryPart(ExtractFirstPath(CString(entry.c_str()))).GetString();
    ZelFileDialogAnswer answer;
    if (!ZelRunFileDialog(this, request, m_runner, "launch-browse", answer)) return;
    // The chosen path is set as the whole entry, not merged into the text that was there.
    m_editor.SetEntry(answer.path);
    ShowEditor();
    wxTextCtrl* pEdit = bMacro ? m_pMacroPath : m_pCommandLine;
    // ShowEditor has just filled the field with ChangeValue, which leaves it marked as unmodified;
    // this marks it as changed again.
    pEdit->MarkDirty();
    pEdit->SelectAll();
    pEdit->SetFocus();
}

// Cancelling returns false with rItem as it was, since the edits live in the dialog's editor until
// Result is copied out.
bool EditLaunchItem(wxWindow* pParent, IWxModalRunner& runner, toolbars::LaunchItem& rItem) {
    CLaunchDlg dialog(pParent, &rItem, runner);
    if (runner.Run(dialog, "launch-item") != wxID_OK) return false;
    rItem = dialog.Editor().Result();
    return true;
}
