// The macro file dialog (Tools > Macros): the macro files of a folder, a
// file name, and Run, Edit, New, Open in Tool and Close over the headless
// actions of services/macros. Run hands the macro to the application's
// pending request; Edit and New reach the macro editor through its link.
#pragma once

#include <string>

#include "controls/ZelDialog.h"
#include "services/macros/MacroFiles.h"

class APref;
class IProgramStarter;
class IWxModalRunner;
class wxListBox;
class wxTextCtrl;

// The editor link for an editor that does not answer on the session bus
// (services/macros/MacroEditorBus.h): the configured macro editor is
// started on the file.
class DesktopMacroEditorLink : public macros::IMacroEditorLink {
public:
    DesktopMacroEditorLink(IProgramStarter& starter, const APref& prefs) : m_starter(starter), m_prefs(prefs) {}
    bool Connect() override;
    bool Execute(const std::string& command) override;

private:
    IProgramStarter& m_starter;
    const APref& m_prefs;
};

class CZelFileDialogMacros : public CZelDialog {
public:
    // The dialog's actions go to the requests, the editor and, for Open in
    // Tool, the starter.
    CZelFileDialogMacros(wxWindow* pParent, const APref& prefs, macros::IMacroRunRequests& requests,
                         macros::IMacroEditorLink& editor, IProgramStarter& starter);

    // The folder listed (the macro folder at first) and the files in it.
    void ShowFolder(const std::string& folder);
    // The path the file name names (in the folder shown).
    std::string SelectedPath() const;

private:
    void Act(int nAction);

    const APref& m_prefs;
    macros::IMacroRunRequests& m_requests;
    macros::IMacroEditorLink& m_editor;
    IProgramStarter& m_starter;
    std::string m_folder;
    wxTextCtrl* m_pFolder;
    wxListBox* m_pFiles;
    wxTextCtrl* m_pName;
};

// Runs the dialog through the runner.
void RunMacroFileDialog(wxWindow* pParent, IWxModalRunner& runner, const APref& prefs,
                        macros::IMacroRunRequests& requests, macros::IMacroEditorLink& editor, IProgramStarter& starter);
