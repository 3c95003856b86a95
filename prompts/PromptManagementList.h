// The model of the prompt management dialog: the list of prompt names it
// shows, which buttons its selection enables, and what New, Edit, Delete,
// Cascade and OK do to the list through the prompt manager. The windowed
// dialog shows the names and buttons and forwards its commands here; the
// order list's drag and drop moves names with MoveName.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

class PromptManager;

// The state of the dialog's buttons for the current selection.
struct PromptManagementButtons {
    BOOL ok = FALSE;
    BOOL edit = FALSE;
    BOOL remove = FALSE;
    BOOL removeShown = TRUE;  // the choosing mode hides Delete
    BOOL cascade = FALSE;
    UINT editCaption = 0;  // Edit, or View for a catalog prompt reference
    CString usage;         // where the selected prompt is used
};

class PromptManagementList {
public:
    // editing: the dialog edits the list (delete, reorder); otherwise it
    // chooses a prompt. Lists the manager's prompt names, each once, the
    // first selected.
    PromptManagementList(PromptManager& manager, BOOL editing);

    const std::vector<CString>& GetNames() const { return m_names; }
    // -1 when nothing is selected.
    int GetSelection() const { return m_selection; }
    void Select(int index);
    // The choosing mode over no prompt starts with New.
    BOOL StartsWithNew() const { return !m_editing && m_names.empty(); }
    // The window title (empty in the choosing mode).
    UINT GetCaptionId() const;

    // Brings the buttons up to date; the selected name becomes the
    // manager's.
    PromptManagementButtons UpdateButtons();

    // The commands; each answers whether the list changed.
    BOOL New();
    BOOL Edit();
    BOOL Delete();
    BOOL Cascade();
    // The order list moved the name at from to the place to.
    void MoveName(int from, int to);
    // OK: the editing mode hands the order to the manager.
    void Accept();

private:
    // Selects the first name that begins with name (after clearing the
    // selection), as the list box does.
    void SelectStartingWith(const CString& name);
    int IndexOf(const CString& name) const;

    PromptManager& m_manager;
    BOOL m_editing;
    std::vector<CString> m_names;
    int m_selection = -1;
};
