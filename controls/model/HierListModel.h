// The hierarchical list without a window: a tree shown one level at a time,
// as a folder path. The entries of the open path come first, each indented
// one step further than the one above; below the deepest open entry come its
// children. Opening a child replaces its siblings by its own children;
// closing an entry goes back up one level.
//
// The list knows nothing of the objects it shows (it never owns them): a
// derived list answers the parent, text, pictures and children of its kind
// of object. The window (controls/HierListBox.h) draws the entries and
// passes the user's clicks and keys in; this class holds the entries, their
// selection and the horizontal extent, and is what the tests drive.
#pragma once

#include <memory>
#include <string>
#include <vector>

// What the list tells its window.
class IHierListView {
public:
    virtual ~IHierListView() = default;
    // Pixels the text needs in the list's font.
    virtual int MeasureText(const std::string& text) = 0;
    // The selection changed (the window sends the dialog its selection
    // command).
    virtual void NotifySelChange() = 0;
    // The entries or their selection changed: draw them again.
    virtual void EntriesChanged() = 0;
};

struct HierListEntry {
    void* pObject = nullptr;  // not owned
    int indent = 0;           // pixels to the picture
    bool open = false;        // its children are listed below it
    int width = 0;            // text width + indent + image width + 3
    bool selected = false;    // multiple selection only
};

class HierListModel {
public:
    // Every list of the program: 24-pixel cells, 16-pixel entries, 8 pixels
    // per level.
    static constexpr int kImageWidth = 24;
    static constexpr int kItemHeight = 16;
    static constexpr int kIndentStep = 8;
    // The message a dialog sends to find an entry by its text: start index
    // in the low bits, bit 15 set searches from the first entry.
    static constexpr unsigned kFindFromFirst = 0x8000;

    explicit HierListModel(bool multiSelect, int imageWidth = kImageWidth, int itemHeight = kItemHeight,
                           int indentStep = kIndentStep);
    virtual ~HierListModel() = default;
    HierListModel(const HierListModel&) = delete;
    HierListModel& operator=(const HierListModel&) = delete;

    // The window that shows the list; null for none (headless, a text's
    // width is then 7 pixels a byte).
    void SetView(IHierListView* pView) { m_pView = pView; }

    // ---- what a derived list answers ----------------------------------------
    // The parent of an object; null for a top object of the list.
    virtual void* GetParentObject(void* pObject) const = 0;
    virtual std::string GetObjectText(void* pObject) const = 0;
    // The object can have children in this list.
    virtual bool IsExpandable(void* pObject) const = 0;
    // AddObject(child, false) for each child to list; null: the top objects.
    virtual void FillChildren(void* pObject) = 0;
    // The cells of the image strip to draw one over the other.
    virtual void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const = 0;
    // Lists the top objects (horizontal extent 0, then FillChildren of null).
    virtual void Refill();
    // After the selected entries' objects were removed from the model, with
    // the object that held them: brings the entries below it up to date.
    virtual void RefreshObject(void* pObject);
    // Appends an entry; its index.
    virtual int AddObject(void* pObject, bool open);

    // ---- operations of the dialogs --------------------------------------------
    // Empties the list and lists the top objects again; notifies.
    void Rebuild();
    // Lists the path to an object (the object itself at its end when
    // includeObject and it is expandable) and its children; null rebuilds.
    void ShowObject(void* pObject, bool includeObject, bool select);
    // Lists the current open path again with fresh children.
    void RefreshOpenPath();
    // Opens or closes the one selected entry (space, double click); false
    // when there is not exactly one selected entry that can open or close.
    bool ToggleSelected();
    // Selects a listed object (multiple selection adds it) and notifies.
    void SelectObject(void* pObject);

    // ---- reading the entries ---------------------------------------------------
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const HierListEntry* GetEntry(int index) const;
    void* GetItemObject(int index) const;
    // The first entry with that object, -1 when absent.
    int FindObject(const void* pObject) const;
    bool IsItemOpen(int index) const;
    std::string GetItemText(int index) const;
    // The first entry at or after start (0 when kFindFromFirst is set) whose
    // text equals text exactly; -1 when none.
    int FindText(unsigned start, const std::string& text) const;
    int GetHorizontalExtent() const { return m_extent; }
    // The extent becomes the largest stored width, entry k measured again
    // (-1: none).
    void UpdateHorizontalExtent(int k);
    // Deletes an entry; the extent is recomputed when it was the widest.
    void DeleteEntry(int index);

    // ---- the selection ---------------------------------------------------------
    bool IsMultiSelect() const { return m_multiSelect; }
    int GetImageWidth() const { return m_imageWidth; }
    int GetItemHeight() const { return m_itemHeight; }
    int GetIndentStep() const { return m_indentStep; }
    // Multiple selection: the count; single selection: -1 (as a list box
    // answers).
    int GetSelCount() const;
    // Multiple selection: all selected indices, ascending; else empty.
    std::vector<int> GetSelectedIndices() const;
    // Multiple selection: the selected entries up to the first whose indent
    // differs from the first selected one's, at most capacity; their count
    // (-1 for a single-selection list).
    int GetSelectedSiblings(int capacity, std::vector<int>& indices) const;
    // Single selection: the current entry, -1 none.
    int GetCurSel() const { return m_current; }
    int GetCaretIndex() const { return m_caret; }
    bool IsSelected(int index) const;
    // The user's clicks as the window saw them (no notification: the window
    // sends the dialog its own).
    void SetSel(int index, bool select);
    void SetCurSel(int index);
    void ClearSelection();

    // ---- keys ---------------------------------------------------------------------
    // Space toggles the selected entry; a letter or digit selects the next
    // entry whose text starts with it (upper case compared, wrapping, the
    // first letter only); anything else is ignored.
    void OnChar(char32_t ch);
    // A double click: true when the list opened or closed the entry, false
    // when the dialog is to see the double click (a leaf).
    bool OnDoubleClick() { return ToggleSelected(); }

protected:
    // Every entry below the index, from the bottom up.
    void DeleteEntriesBelow(int index);
    void DeleteAll();
    void SetOpen(int index, bool open);
    void Changed();
    void NotifySelChange();

private:
    int MeasureText(const std::string& text) const;
    void OpenEntry(int n);
    void CloseEntry(int n);
    bool IsSelectionChildOf(int index) const;

    IHierListView* m_pView = nullptr;
    bool m_multiSelect;
    int m_imageWidth;
    int m_itemHeight;
    int m_indentStep;
    std::vector<HierListEntry> m_entries;
    int m_current = -1;  // single selection
    int m_caret = 0;     // multiple selection
    int m_extent = 0;
};
