// The prompt management dialog and the cascade dialog on the toolkit. The
// management dialog lists the manager's prompts with New, Edit (View for a
// catalog prompt reference), Delete and Cascade; choosing a prompt, or, in
// the editing mode, also deleting prompts and dragging them into the order
// in which they are asked. What the list and its buttons do is the model's
// (PromptManagementList); the dialog shows it and forwards the commands.
// The cascade dialog shows the prompts a report pick list brings along
// through its source reports as a tree, each viewable.
#pragma once

#include <wx/dialog.h>
#include <wx/treebase.h>

#include <vector>

#include "PromptManagementList.h"

class PromptManager;
class wxButton;
class wxListBox;
class wxStaticText;
class wxTreeCtrl;

// The ids of the dialogs' controls.
enum PromptManagementControlId {
    ID_PROMPT_MANAGE_DELETE = 10274,
    ID_PROMPT_MANAGE_EDIT = 10275,
    ID_PROMPT_MANAGE_CASCADE = 10276,
    ID_PROMPT_MANAGE_NEW = 10360,
    ID_PROMPT_MANAGE_LIST = 10361,
    ID_PROMPT_MANAGE_USAGE = 10636,
    ID_PROMPT_MANAGE_LABEL = 10638,
    ID_PROMPT_CASCADE_VIEW = 10639,
    ID_PROMPT_CASCADE_TREE = 10640,
};

class PromptManagementDialog : public wxDialog {
public:
    PromptManagementDialog(wxWindow* pParent, PromptManager& manager, bool bEditing);

    PromptManagementList& List() { return m_list; }
    // The order list's drop: the entry at nFrom moves to nTo.
    void MoveEntry(int nFrom, int nTo);
    // The choosing mode over no prompt starts with New once the dialog runs.
    bool StartsWithNew() const { return m_list.StartsWithNew() != FALSE; }
    void RunCommand(int nId);
    // OK handed the order to the manager.
    bool IsAccepted() const { return m_bAccepted; }

private:
    void Refill();
    void UpdateButtons();
    void OnButton(wxCommandEvent& event);
    void OnListMouseDown(wxMouseEvent& event);
    void OnListMouseUp(wxMouseEvent& event);

    PromptManager& m_manager;
    PromptManagementList m_list;
    bool m_bEditing;
    wxListBox* m_pNames = nullptr;
    wxStaticText* m_pUsage = nullptr;
    int m_nPressed = -1;
    bool m_bAccepted = false;
};

class PromptCascadeDialog : public wxDialog {
public:
    PromptCascadeDialog(wxWindow* pParent, PromptManager& manager);

    wxTreeCtrl* GetTree() const { return m_pTree; }
    // The tree item of a cascade entry's index.
    wxTreeItemId ItemOf(int nIndex) const;
    // View: the selected entry's definition, read-only.
    void ViewSelected();

private:
    PromptManager& m_manager;
    wxTreeCtrl* m_pTree = nullptr;
    std::vector<wxTreeItemId> m_items;
};
