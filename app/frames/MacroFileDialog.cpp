/*
 * Lists a folder's macro files and turns the chosen or typed name into a path for the macro
 * actions. All buttons and the double click lead to Act, which takes the path from SelectedPath,
 * calls the matching action and closes the dialog if the outcome says so. The editor link used by
 * Edit and New works in two steps: Connect checks that the configured editor exists, and Execute
 * starts it on the file named in the command. The dialog holds references to its services, so
 * these must outlive it.
 */
#include "app/frames/MacroFileDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "NativePath.h"
#include "PathUtils.h"
#include "PrefStore.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/AppToolCommands.h"
#include "dialogs/query/DialogEnd.h"

namespace {

constexpr UINT kMacroTemplateId = 500;

enum : int {
    IDC_MACRO_EDIT = 10911,
    IDC_MACRO_NEW = 10912,
    IDC_MACRO_RUN = 10913,
    IDC_MACRO_TOOL = 10914,
    IDC_MACRO_CLOSE = 11150,
    IDC_MACRO_FOLDER = 10905,
    IDC_MACRO_FILES = 10906,
    IDC_MACRO_NAME = 10907,
};

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The shortcut's target: links are symbolic links here.
std::string ResolveLink(const std::string& path) {
    // With an error code read_symlink does not throw: a plain or absent file gives an empty
    // string, meaning there is no link to follow. A relative target counts from the link's own
    // folder, so /m/a.lnk pointing to ../b.mac gives /m/../b.mac.
    std::error_code error;
    const std::filesystem::path native(ZelNativePath(path));
    const std::filesystem::path target = std::filesystem::read_symlink(native, error);
    if (error) return {};
    return (target.is_absolute() ? target : native.parent_path() / target).string();
}

}  // namespace

// Starts nothing: it only finds out whether an editor is configured and present, and tells the
// user if not. The program itself is started for each command in Execute.
bool DesktopMacroEditorLink::Connect() {
    const CString editor = m_prefs.GetText(IDS_PREF_MACRO_EDITOR_PROGRAM);
    if (editor.IsEmpty() || !FileExistsAtPath(editor.GetString())) {
        ZelMessageBoxById(IDS_MACRO_EDITOR_NOT_STARTED, MB_ICONINFORMATION, "2");
        return false;
    }
    return true;
}

bool DesktopMacroEditorLink::Execute(const std::string& command) {
    // The open command names its file between [open(" and ")]; the editor
    // is started on that file (as a quoted argument, never through a shell).
    const std::string head = "[open(\"";
    const std::string tail = "\")]";
    // The head has 7 characters and the tail 3, so a command under 10 is refused before the
    // subtraction below could wrap around. For [open("/m/a.mac")], 18 characters long, the file is
    // the 8 characters from position 7: /m/a.mac.
    if (command.size() < head.size() + tail.size() || command.compare(0, head.size(), head) != 0) return false;
    const std::string file = command.substr(head.size(), command.size() - head.size() - tail.size());
    const std::string editor = m_prefs.GetText(IDS_PREF_MACRO_EDITOR_PROGRAM).GetString();
    if (!m_starter.StartCommand("\"" + editor + "\" \"" + file + "\"")) {
        ZelMessageBoxById(IDS_MACRO_EDITOR_NO_ANSWER, MB_ICONINFORMATION);
        return false;
    }
    return true;
}

CZelFileDialogMacros::CZelFileDialogMacros(wxWindow* pParent, const APref& prefs, macros::IMacroRunRequests& requests,
                                           macros::IMacroEditorLink& editor, IProgramStarter& starter)
    : CZelDialog(pParent, kMacroTemplateId, Text(IDS_MACRO_TITLE)),
      m_prefs(prefs),
      m_requests(requests),
      m_editor(editor),
      m_starter(starter) {
    auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* pLeft = new wxBoxSizer(wxVERTICAL);
    m_pFolder = new wxTextCtrl(this, IDC_MACRO_FOLDER, wxEmptyString, wxDefaultPosition, wxSize(320, -1), wxTE_READONLY);
    pLeft->Add(m_pFolder, 0, wxALL | wxEXPAND, 4);
    m_pFiles = new wxListBox(this, IDC_MACRO_FILES, wxDefaultPosition, wxSize(320, 200));
    pLeft->Add(m_pFiles, 1, wxALL | wxEXPAND, 4);
    m_pName = new wxTextCtrl(this, IDC_MACRO_NAME, wxEmptyString, wxDefaultPosition, wxSize(320, -1));
    pLeft->Add(m_pName, 0, wxALL | wxEXPAND, 4);
    pSizer->Add(pLeft, 1, wxEXPAND);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    const struct {
        int nId;
        UINT nTextId;
    } buttons[] = {{IDC_MACRO_RUN, IDS_MACRO_RUN},   {IDC_MACRO_EDIT, IDS_MACRO_EDIT}, {IDC_MACRO_NEW, IDS_MACRO_NEW},
                   {IDC_MACRO_TOOL, IDS_MACRO_TOOL}, {IDC_MACRO_CLOSE, IDS_MACRO_CLOSE}};
    for (const auto& button : buttons) {
        auto* pButton = new wxButton(this, button.nId, Text(button.nTextId));
        pButtons->Add(pButton, 0, wxALL | wxEXPAND, 4);
        // The id is captured by value, since the button table is a local of the constructor and is
        // gone when a click arrives.
        pButton->Bind(wxEVT_BUTTON, [this, nId = button.nId](wxCommandEvent&) { Act(nId); });
    }
    pSizer->Add(pButtons, 0, wxEXPAND);
    SetSizerAndFit(pSizer);
    // Escape closes the dialog as its Close button does.
    SetEscapeId(IDC_MACRO_CLOSE);
    // The name field, not the list's selection, is what the actions read, so selecting a file
    // copies its name there. ChangeValue does this without sending a text event.
    m_pFiles->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_pName->ChangeValue(m_pFiles->GetStringSelection()); });
    // Confirming a file (a double click, Enter) runs it.
    m_pFiles->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { Act(IDC_MACRO_RUN); });

    // Edit and New need the editor, Run the runner and no request waiting,
    // Open in Tool the tool program.
    const CString editorProgram = prefs.GetText(IDS_PREF_MACRO_EDITOR_PROGRAM);
    // These states are worked out once, while the dialog is built; nothing in this class updates
    // them later.
    const bool bEditor = !editorProgram.IsEmpty() && FileExistsAtPath(editorProgram.GetString());
    FindWindow(IDC_MACRO_EDIT)->Enable(bEditor);
    FindWindow(IDC_MACRO_NEW)->Enable(bEditor);
    const CString runner = prefs.GetText(IDS_KEY_MACRO_PROGRAM);
    FindWindow(IDC_MACRO_RUN)->Enable(!runner.IsEmpty() && FileExistsAtPath(runner.GetString()) && !requests.HasPendingRequest());
    FindWindow(IDC_MACRO_TOOL)->Enable(IsCompanionProgramAvailable());
    // Comes last because ShowFolder fills the folder field and the list, which must exist by then.
    ShowFolder(macros::MacroFolder().GetString());
}

// Replaces the whole list but leaves the name field as it is. A folder that cannot be opened gives
// an empty list, because the iterator reports through the error code and starts at its end.
void CZelFileDialogMacros::ShowFolder(const std::string& folder) {
    m_folder = folder;
    m_pFolder->ChangeValue(wxString::FromUTF8(folder));
    m_pFiles->Clear();
    // The preference holds the extension without its dot, while the path's extension has one: mac
    // becomes .mac. Case is ignored in the comparison, and links ending in .lnk are listed
    // whatever they point to.
    const std::string extension = std::string(".") + m_prefs.GetText(IDS_KEY_MACRO_EXTENSION).GetString();
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(ZelNativePath(folder), error)) {
        const CString ext(item.path().extension().string().c_str());
        if (ext.CompareNoCase(extension.c_str()) == 0 || ext.CompareNoCase(".lnk") == 0)
            names.push_back(item.path().filename().string());
    }
    // A directory is read in no particular order. The sort compares bytes, so B.mac comes before
    // a.mac.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) m_pFiles->Append(wxString::FromUTF8(name));
}

// An empty name gives an empty path. With the folder /m, the name a.mac gives /m/a.mac, while
// /x/b.mac is returned unchanged because it brings its own folder.
std::string CZelFileDialogMacros::SelectedPath() const {
    const std::string name(m_pName->GetValue().utf8_str().data());
    if (name.empty()) return {};
    if (name.front() == '/' || HasDirectoryPart(CString(name.c_str()))) return name;
    return m_folder + "/" + name;
}

void CZelFileDialogMacros::Act(int nAction) {
    const CString selection(SelectedPath().c_str());
    // Close is the starting value, so the Close button, which has no case of its own, ends the
    // dialog through the default branch.
    macros::MacroOutcome outcome = macros::MacroOutcome::Close;
    switch (nAction) {
    case IDC_MACRO_RUN: outcome = macros::RunSelectedMacro(selection, ResolveLink, m_requests); break;
    case IDC_MACRO_EDIT: outcome = macros::EditSelectedMacro(selection, ResolveLink, m_editor); break;
    case IDC_MACRO_NEW: outcome = macros::NewMacro(m_editor); break;
    case IDC_MACRO_TOOL: {
        // The macro is resolved while the dialog still stands, then the dialog ends, then the
        // program starts, without an argument when no macro results. The return keeps the code
        // below from ending the dialog a second time.
        const std::optional<CString> macro = macros::SelectedMacro(selection, ResolveLink);
        querydlg::EndDialogWith(*this, wxID_CANCEL);
        RunCompanionProgram(m_starter, macro ? macro->GetString() : nullptr);
        return;
    }
    default: break;
    }
    // With another outcome the dialog stays open, so that the user can choose again.
    if (outcome == macros::MacroOutcome::Close) querydlg::EndDialogWith(*this, wxID_CANCEL);
}

void RunMacroFileDialog(wxWindow* pParent, IWxModalRunner& runner, const APref& prefs,
                        macros::IMacroRunRequests& requests, macros::IMacroEditorLink& editor, IProgramStarter& starter) {
    // The dialog's result is not needed: Act has carried out the chosen action by the time Run
    // returns.
    CZelFileDialogMacros dialog(pParent, prefs, requests, editor, starter);
    runner.Run(dialog, "macro-files");
}
