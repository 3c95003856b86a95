/*
 * Keeps the names and the selection behind a prompt management dialog, while the manager does the
 * work on the prompts themselves. Creating, editing and deleting go to the manager at once and the
 * list then follows the outcome, whereas a changed order stays local until Accept. The selection
 * is an index into the names or -1 for none, and UpdateButtons derives the button states from it,
 * so it has to be called again after the selection or the names change.
 */
#include "PromptManagementList.h"

#include "CollLists.h"
#include "PromptManager.h"
#include "ZelTextIds.h"

PromptManagementList::PromptManagementList(PromptManager& manager, BOOL editing)
    : m_manager(manager), m_editing(editing ? TRUE : FALSE) {
    // Names that differ only in case count as one, and the first spelling wins: "Region" followed
    // by "REGION" leaves just "Region".
    CStringList names;
    m_manager.ListPromptNames(names);
    for (POSITION pos = names.GetHeadPosition(); pos != nullptr;) {
        const CString& name = names.GetNext(pos);
        if (IndexOf(name) < 0) m_names.push_back(name);
    }
    m_selection = m_names.empty() ? -1 : 0;
}

UINT PromptManagementList::GetCaptionId() const {
    return m_editing ? IDS_PROMPT_MANAGE_CAPTION : 0;
}

int PromptManagementList::IndexOf(const CString& name) const {
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].CompareNoCase(name) == 0) return static_cast<int>(i);
    return -1;
}

// An index outside the list clears the selection instead of being clamped.
void PromptManagementList::Select(int index) {
    m_selection = index >= 0 && index < static_cast<int>(m_names.size()) ? index : -1;
}

// Picks the first name that begins with the text, ignoring case: "re" selects "Region". An empty
// text matches the first entry, and no match leaves nothing selected.
void PromptManagementList::SelectStartingWith(const CString& name) {
    m_selection = -1;
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i].Left(name.GetLength()).CompareNoCase(name) == 0) {
            m_selection = static_cast<int>(i);
            return;
        }
    }
}

// Also moves the manager's own selection: the name and the prompt are set first, because the
// questions asked after them take no name and answer for whatever the manager has selected.
PromptManagementButtons PromptManagementList::UpdateButtons() {
    PromptManagementButtons buttons;
    buttons.ok = buttons.edit = m_selection >= 0;
    buttons.editCaption = IDS_PROMPT_MANAGE_EDIT;
    if (m_selection >= 0) {
        const CString& name = m_names[m_selection];
        m_manager.SetSelectedName(name);
        // The prompt of that name is the one whose sources are looked at.
        m_manager.GetSelectedPrompt() = m_manager.FindPrompt(name);
        buttons.cascade = m_manager.SourceHasPrompts();
        const BOOL reference = m_manager.IsSelectedNameCatalogReference();
        buttons.editCaption = reference ? IDS_PROMPT_MANAGE_VIEW : IDS_PROMPT_MANAGE_EDIT;
        m_manager.GetPromptUsage(name, buttons.usage);
        // A prompt can be removed only while its usage text is empty and it is no catalog
        // reference.
        buttons.remove = !reference && buttons.usage.IsEmpty();
    }
    if (m_editing) {
        // When editing, OK accepts the list as a whole and so needs no selection; otherwise it
        // depends on a chosen name.
        buttons.ok = TRUE;
    } else {
        buttons.remove = FALSE;
        buttons.removeShown = FALSE;
    }
    return buttons;
}

// Returns FALSE with the list unchanged when the manager makes no prompt or reports no name for
// it.
BOOL PromptManagementList::New() {
    if (!m_manager.NewPrompt()) return FALSE;
    const CString name = m_manager.GetSelectedPromptName();
    if (name.IsEmpty()) return FALSE;
    if (IndexOf(name) < 0) m_names.push_back(name);
    SelectStartingWith(name);
    return TRUE;
}

// TRUE means that the name changed, not merely that the edit went through. The comparison minds
// case, so "region" changed to "Region" counts as a rename, and a renamed entry moves to the end
// of the list.
BOOL PromptManagementList::Edit() {
    if (m_selection < 0) return FALSE;
    const CString old = m_names[m_selection];
    m_manager.SetCurrentPrompt(old);
    // A catalog prompt reference is only viewed.
    if (!m_manager.EditPrompt(!m_manager.IsSelectedNameCatalogReference())) return FALSE;
    const CString renamed = m_manager.GetSelectedPromptName();
    if (renamed.IsEmpty()) return FALSE;
    if (renamed != old) {
        for (auto it = m_names.begin(); it != m_names.end(); ++it) {
            if (*it == old) {
                m_names.erase(it);
                break;
            }
        }
        m_names.push_back(renamed);
    }
    SelectStartingWith(renamed);
    return renamed != old;
}

BOOL PromptManagementList::Delete() {
    if (m_selection < 0) return FALSE;
    // The manager decides first; if it refuses, names and selection stay as they were.
    if (!m_manager.DeletePrompt(m_names[m_selection])) return FALSE;
    m_names.erase(m_names.begin() + m_selection);
    m_selection = m_selection - 1;  // the entry before it; none after the first
    return TRUE;
}

BOOL PromptManagementList::Cascade() {
    if (m_selection < 0) return FALSE;
    m_manager.SetCurrentPrompt(m_names[m_selection]);
    m_manager.EditCascade();
    // FALSE even after the cascade was edited, as the names in this list are not touched here.
    return FALSE;
}

void PromptManagementList::MoveName(int from, int to) {
    const int count = static_cast<int>(m_names.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
    const CString name = m_names[from];
    m_names.erase(m_names.begin() + from);
    // The target is the position in the finished list: moving 0 to 2 in A, B, C first leaves B, C
    // and then gives B, C, A. The selection follows the moved name.
    m_names.insert(m_names.begin() + to, name);
    m_selection = to;
}

// Hands the order to the manager, and only when editing; without this call, moves made in the list
// have no effect on it.
void PromptManagementList::Accept() {
    if (!m_editing) return;
    CStringList order;
    for (const CString& name : m_names) order.AddTail(name);
    m_manager.ApplyPromptOrder(order, TRUE);
}
