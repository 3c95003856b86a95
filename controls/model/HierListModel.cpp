/*
 * Keeps a tree as a flat vector in which the entries of the open path are followed by the children
 * of the last one. Opening, closing and showing an object all delete entries and let the derived
 * class's FillChildren append new ones through AddObject. Deletions shift m_current and m_caret
 * along with the vector, since both are plain indices. SelectObject and OnChar report a changed
 * selection to the window, while SetSel, SetCurSel and ClearSelection stay silent. Rebuild,
 * ShowObject and ToggleSelected ask for a redraw once the new entries stand.
 */
#include "controls/model/HierListModel.h"

#include <algorithm>
#include <cwctype>

namespace {

// The first character of a UTF-8 text as a code point (0 for an empty
// text); a damaged sequence gives its first byte.
char32_t FirstCharacter(const std::string& text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    // The lead byte tells how many bytes follow. A stray continuation byte, 0x80 to 0xBF, gets 0
    // here and is returned as it is.
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    if (extra == 0 || text.size() <= static_cast<size_t>(extra)) return b0;
    // The mask drops the length bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F, so
    // c starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    char32_t c = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return b0;
        c = (c << 6) | (b & 0x3F);
    }
    return c;
}

// towupper follows the C locale in force, so which letters beyond ASCII are matched without regard
// to case depends on it.
char32_t UpperCase(char32_t c) { return static_cast<char32_t>(std::towupper(static_cast<wint_t>(c))); }

}  // namespace

HierListModel::HierListModel(bool multiSelect, int imageWidth, int itemHeight, int indentStep)
    : m_multiSelect(multiSelect), m_imageWidth(imageWidth), m_itemHeight(itemHeight), m_indentStep(indentStep) {}

// ---- entries ---------------------------------------------------------------------------

int HierListModel::AddObject(void* pObject, bool open) {
    HierListEntry entry;
    entry.pObject = pObject;
    entry.open = open;
    if (!m_entries.empty()) {
        // One step further than the listed parent; an object whose parent is
        // not listed starts at the left edge.
        void* pParent = GetParentObject(pObject);
        if (pParent != nullptr) {
            for (const HierListEntry& e : m_entries) {
                if (e.pObject == pParent) {
                    // The indent comes from the entry already listed, so a parent has to be added
                    // before its children. A parent at 8 with a step of 8 puts the child at 16.
                    entry.indent = e.indent + m_indentStep;
                    break;
                }
            }
        }
    }
    // Without a window, a five-byte text at indent 16 with 24-pixel images needs 35 + 16 + 24 + 3
    // = 78 pixels. The width is stored so that the extent can be recomputed later without asking
    // the object.
    entry.width = MeasureText(GetObjectText(pObject)) + entry.indent + m_imageWidth + 3;
    m_extent = std::max(m_extent, entry.width);
    m_entries.push_back(entry);
    return GetCount() - 1;
}

void HierListModel::DeleteEntry(int index) {
    if (index < 0 || index >= GetCount()) return;
    const int width = m_entries[index].width;
    m_entries.erase(m_entries.begin() + index);
    // Deleting the current entry leaves none current; deleting one above it moves the index up, so
    // current 3 becomes 2 when entry 1 goes.
    if (m_current == index) m_current = -1;
    else if (m_current > index) --m_current;
    if (m_caret > index) --m_caret;
    // The caret stays at its index when its own entry goes, which is then the next entry. It falls
    // back to the last one at the end of the list, and to 0 when the list is empty.
    if (m_caret >= GetCount()) m_caret = std::max(0, GetCount() - 1);
    // Only stored widths are compared and -1 measures nothing, so no object is asked for its text.
    // RefreshObject relies on this, because the objects of the entries it deletes have already
    // been removed from the model.
    if (width >= m_extent) UpdateHorizontalExtent(-1);
}

void HierListModel::DeleteEntriesBelow(int index) {
    for (int i = GetCount() - 1; i > index; --i) DeleteEntry(i);
}

void HierListModel::DeleteAll() {
    m_entries.clear();
    m_current = -1;
    m_caret = 0;
    m_extent = 0;
}

void HierListModel::UpdateHorizontalExtent(int k) {
    if (k >= 0 && k < GetCount()) {
        HierListEntry& e = m_entries[k];
        e.width = MeasureText(GetObjectText(e.pObject)) + e.indent + m_imageWidth + 3;
    }
    m_extent = 0;
    for (const HierListEntry& e : m_entries) m_extent = std::max(m_extent, e.width);
}

void HierListModel::SetOpen(int index, bool open) {
    if (index >= 0 && index < GetCount()) m_entries[index].open = open;
}

const HierListEntry* HierListModel::GetEntry(int index) const {
    return index >= 0 && index < GetCount() ? &m_entries[index] : nullptr;
}

void* HierListModel::GetItemObject(int index) const {
    const HierListEntry* pEntry = GetEntry(index);
    return pEntry != nullptr ? pEntry->pObject : nullptr;
}

int HierListModel::FindObject(const void* pObject) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[i].pObject == pObject) return i;
    return -1;
}

bool HierListModel::IsItemOpen(int index) const {
    const HierListEntry* pEntry = GetEntry(index);
    return pEntry != nullptr && pEntry->open;
}

std::string HierListModel::GetItemText(int index) const {
    const HierListEntry* pEntry = GetEntry(index);
    return pEntry != nullptr ? GetObjectText(pEntry->pObject) : std::string();
}

int HierListModel::FindText(unsigned start, const std::string& text) const {
    // With bit 15 set the low bits are ignored and the search starts at entry 0.
    const int from = (start & kFindFromFirst) != 0 ? 0 : static_cast<int>(start);
    for (int i = from; i < GetCount(); ++i)
        if (GetObjectText(m_entries[i].pObject) == text) return i;
    return -1;
}

int HierListModel::MeasureText(const std::string& text) const {
    return m_pView != nullptr ? m_pView->MeasureText(text) : static_cast<int>(text.size()) * 7;
}

void HierListModel::Changed() {
    if (m_pView != nullptr) m_pView->EntriesChanged();
}

void HierListModel::NotifySelChange() {
    if (m_pView != nullptr) m_pView->NotifySelChange();
}

// ---- selection -------------------------------------------------------------------------

int HierListModel::GetSelCount() const {
    if (!m_multiSelect) return -1;
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const HierListEntry& e) { return e.selected; }));
}

std::vector<int> HierListModel::GetSelectedIndices() const {
    std::vector<int> indices;
    if (!m_multiSelect) return indices;
    for (int i = 0; i < GetCount(); ++i)
        if (m_entries[i].selected) indices.push_back(i);
    return indices;
}

int HierListModel::GetSelectedSiblings(int capacity, std::vector<int>& indices) const {
    indices.clear();
    if (!m_multiSelect) return -1;
    const std::vector<int> selected = GetSelectedIndices();
    if (selected.empty()) return 0;
    const int indent = m_entries[selected.front()].indent;
    for (int index : selected) {
        // The run ends at the first other indent, not just skipping it: selected entries with
        // indents 8, 8, 16, 8 give the first two.
        if (static_cast<int>(indices.size()) >= capacity || m_entries[index].indent != indent) break;
        indices.push_back(index);
    }
    return static_cast<int>(indices.size());
}

bool HierListModel::IsSelected(int index) const {
    if (index < 0 || index >= GetCount()) return false;
    return m_multiSelect ? m_entries[index].selected : m_current == index;
}

void HierListModel::SetSel(int index, bool select) {
    if (index < 0 || index >= GetCount()) return;
    if (!m_multiSelect) {
        // In a single-selection list, deselecting an entry that is not the current one changes
        // nothing.
        if (select) m_current = index;
        else if (m_current == index) m_current = -1;
        return;
    }
    m_entries[index].selected = select;
    // The caret follows the entry even when it is being deselected, and OnChar searches on from
    // there.
    m_caret = index;
}

void HierListModel::SetCurSel(int index) {
    if (m_multiSelect) {
        // An index out of range still clears the selection, and SetSel then does nothing, so -1
        // means no selection in both modes.
        ClearSelection();
        SetSel(index, true);
    } else {
        m_current = index >= 0 && index < GetCount() ? index : -1;
    }
}

void HierListModel::ClearSelection() {
    // The caret is left where it is, so a key search goes on from the same place after clearing.
    for (HierListEntry& e : m_entries) e.selected = false;
    m_current = -1;
}

void HierListModel::SelectObject(void* pObject) {
    const int index = FindObject(pObject);
    // An object that is not listed leaves the selection as it was and sends no notification.
    if (index < 0) return;
    if (m_multiSelect) {
        m_entries[index].selected = true;
        m_caret = index;
    } else {
        m_current = index;
    }
    NotifySelChange();
}

// ---- listing ---------------------------------------------------------------------------

void HierListModel::Refill() {
    m_extent = 0;
    FillChildren(nullptr);
}

void HierListModel::Rebuild() {
    DeleteAll();
    Refill();
    // DeleteAll dropped the selection, so the window is told even though nothing new was selected.
    NotifySelChange();
    Changed();
}

void HierListModel::ShowObject(void* pObject, bool includeObject, bool select) {
    if (pObject == nullptr) {
        Rebuild();
        return;
    }
    std::vector<void*> path;  // top first
    if (includeObject && IsExpandable(pObject)) path.push_back(pObject);
    // Climbs to the top and puts each parent in front, so the parents come first as AddObject
    // needs. For C below B below A the path is A, B, C with indents 0, 8, 16, and the children of
    // C stand at 24. A leaf is not put on the path itself but appears among its parent's children.
    for (void* p = GetParentObject(pObject); p != nullptr; p = GetParentObject(p)) path.insert(path.begin(), p);
    DeleteAll();
    for (void* p : path) AddObject(p, true);
    FillChildren(path.empty() ? nullptr : path.back());
    if (select) SelectObject(pObject);
    Changed();
}

void HierListModel::RefreshOpenPath() {
    // The open entries at the head of the list are the path, and the last of them is shown again.
    // If the first entry is closed there is no path, and the top objects are listed afresh. The
    // selection is lost either way.
    int firstClosed = 0;
    while (firstClosed < GetCount() && m_entries[firstClosed].open) ++firstClosed;
    if (firstClosed > 0) ShowObject(m_entries[firstClosed - 1].pObject, true, false);
    else Rebuild();
}

bool HierListModel::ToggleSelected() {
    if (m_entries.empty()) return false;
    int index = -1;
    if (m_multiSelect) {
        const std::vector<int> selected = GetSelectedIndices();
        if (selected.size() != 1) return false;
        index = selected.front();
    } else {
        index = m_current;
    }
    if (index < 0 || index >= GetCount()) return false;
    const HierListEntry& entry = m_entries[index];
    // An open entry may be closed even if its object can no longer have children.
    if (!entry.open && !IsExpandable(entry.pObject)) return false;
    // Cleared before the list changes, so that OpenEntry finds nothing selected and selects the
    // opened object.
    ClearSelection();
    if (entry.open) CloseEntry(index);
    else OpenEntry(index);
    Changed();
    return true;
}

void HierListModel::OpenEntry(int n) {
    DeleteEntriesBelow(n);
    const int indent = m_entries[n].indent;
    // Its listed siblings above it go.
    while (n > 0 && m_entries[n - 1].indent == indent) {
        // Each deletion above moves the opened entry up by one, and n follows it. With a parent at
        // 0 and siblings at 1 to 3, opening 3 deletes 2 and then 1 and ends with n at 1.
        DeleteEntry(n - 1);
        --n;
    }
    m_extent = 0;
    void* pObject = m_entries[n].pObject;
    FillChildren(pObject);
    // Set through the index after filling, because appending children can move the vector's
    // storage and would leave an earlier reference dangling.
    m_entries[n].open = true;
    const bool nothingSelected = m_multiSelect ? GetSelCount() == 0 : m_current < 0;
    if (nothingSelected) SelectObject(pObject);
}

void HierListModel::CloseEntry(int n) {
    // The object is remembered because its entry is deleted below; it is found again by pointer
    // once its siblings are listed.
    void* pClosed = m_entries[n].pObject;
    m_extent = 0;
    if (n > 0) {
        // Opening its parent on the path lists the closed object among its
        // siblings again.
        OpenEntry(n - 1);
    } else {
        // The first entry has nothing above it to reopen, so the children of its parent are listed
        // instead. A top object has a null parent, which lists the top objects.
        void* pParent = GetParentObject(pClosed);
        DeleteAll();
        FillChildren(pParent);
        SelectObject(pClosed);
    }
    // Opening the parent may have selected the parent, so that is undone to leave just the closed
    // object selected.
    ClearSelection();
    SelectObject(pClosed);
}

bool HierListModel::IsSelectionChildOf(int index) const {
    const std::vector<int> selected = GetSelectedIndices();
    // Goes by indent and looks at the first selected entry alone; index must be valid, as it is
    // not checked here.
    return !selected.empty() && m_entries[selected.front()].indent == m_entries[index].indent + m_indentStep;
}

void HierListModel::RefreshObject(void* pObject) {
    // A single-selection list answers no selection count, so it only redraws
    // and notifies.
    if (GetSelCount() > 0) {
        if (pObject == nullptr) {
            Rebuild();
            return;
        }
        const int a = FindObject(pObject);
        if (a < 0) {
            if (!IsExpandable(pObject)) {
                // An object that cannot have children has nothing to relist, so its parent is
                // tried. Climbing past the top passes null, which rebuilds the list.
                RefreshObject(GetParentObject(pObject));
                return;
            }
            // The list's invisible root.
            DeleteAll();
            FillChildren(pObject);
        } else if (IsSelectionChildOf(a)) {
            std::vector<int> siblings;
            GetSelectedSiblings(GetCount(), siblings);
            if (static_cast<int>(siblings.size()) == GetSelCount()) {
                // When the whole selection is one run of siblings, those entries are deleted
                // without refilling. Going from the bottom up keeps the remaining indices valid.
                for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) DeleteEntry(*it);
                // The entry stays open only while something is listed below it. With a at 2 and
                // entries 3 and 4 just deleted, the count is 3 and the entry is marked closed.
                m_entries[a].open = a + 1 < GetCount();
            } else {
                // The selection spans more than one level, so the children are listed again from
                // the object.
                DeleteEntriesBelow(a);
                FillChildren(pObject);
            }
        } else {
            DeleteEntriesBelow(a);
            m_entries[a].open = false;
        }
    }
    Changed();
    NotifySelChange();
}

// ---- keys ------------------------------------------------------------------------------

void HierListModel::OnChar(char32_t ch) {
    const int count = GetCount();
    if (count == 0) return;
    if (ch == U' ') {
        ToggleSelected();
        return;
    }
    if (!std::iswalnum(static_cast<wint_t>(ch))) return;
    const char32_t key = UpperCase(ch);
    // The search starts behind the caret or current entry and wraps. With four entries, current 3
    // gives (3 + 1) % 4 = 0, and no current entry, -1, gives 0 as well.
    const int start = ((m_multiSelect ? m_caret : m_current) + 1) % count;
    for (int k = 0; k < count - 1; ++k) {
        const int i = (start + k) % count;
        const std::string text = GetObjectText(m_entries[i].pObject);
        if (text.empty() || UpperCase(FirstCharacter(text)) != key) continue;
        if (m_multiSelect) {
            ClearSelection();
            m_entries[i].selected = true;
            m_caret = i;
        } else {
            m_current = i;
        }
        NotifySelChange();
        Changed();
        return;
    }
}
