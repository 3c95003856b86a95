// The launch-item dialog of a launch button: the program (a command line)
// or macro it starts, its tool tip, its picture, whether the main window is
// minimized first and what is copied before, over the headless editor of
// services/toolbars. The bars open it for a button with Ctrl held or
// without an item.
#pragma once

#include "controls/ZelDialog.h"
#include "services/toolbars/LaunchItemEditor.h"

class IWxModalRunner;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

class CLaunchDlg : public CZelDialog {
public:
    CLaunchDlg(wxWindow* pParent, const toolbars::LaunchItem* pItem, IWxModalRunner& runner);
    toolbars::LaunchItemEditor& Editor() { return m_editor; }

private:
    void ShowEditor();
    void Browse(bool bMacro);

    IWxModalRunner& m_runner;
    toolbars::LaunchItemEditor m_editor;
    wxRadioButton* m_pProgramMode;
    wxRadioButton* m_pMacroMode;
    wxTextCtrl* m_pCommandLine;
    wxTextCtrl* m_pMacroPath;
    wxTextCtrl* m_pDescription;
    wxCheckBox* m_pMinimize;
    wxRadioButton* m_pOwnIcon;
    wxRadioButton* m_pDefaultIcon;
    wxChoice* m_pStep;
    bool m_bShowing = false;
};

// Edits the item; true with rItem written back on OK (flags 0: undefined).
bool EditLaunchItem(wxWindow* pParent, IWxModalRunner& runner, toolbars::LaunchItem& rItem);
