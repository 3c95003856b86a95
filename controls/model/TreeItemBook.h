// The bookkeeping of the program's tree control without a window: the items
// with their records (the object each stands for, its parent object, label,
// tips, images for both expand states, lazy filling, draggability), the
// selection of several items with Shift and Ctrl, the caret and the anchor,
// expansion with lazy filling through listeners, the expand states kept over
// a refill, and type-ahead. The tree window (controls/ZelTreeCtrl.h) shows
// what this book holds and hands it the user's clicks, keys and expansions;
// a view attached to the book hears every change.
//
// Items are handles (0 is none). Objects are untyped here; the window's
// template gives them their type.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

using TreeItem = int;
constexpr TreeItem kNoTreeItem = 0;
// The drop position "before every item" (the top of a tree).
constexpr TreeItem kTreeItemFirst = -1;

// Expand states of a record: the values of the collapse and expand actions.
constexpr int kTreeCollapsed = 1;
constexpr int kTreeExpanded = 2;

class TreeItemBook;

// Told what the user does with the tree's items.
class ITreeListener {
public:
    virtual ~ITreeListener() = default;
    // A lazily filled item opens for the first time: insert its children;
    // answer whether it is filled now (false asks again at the next opening).
    virtual bool OnItemExpanding(TreeItemBook& tree, TreeItem item) = 0;
    virtual void OnDeleteKey(TreeItemBook& /*tree*/) {}
};

// The window that shows the book.
class ITreeItemView {
public:
    virtual ~ITreeItemView() = default;
    virtual void OnItemInserted(TreeItem item) = 0;
    virtual void OnItemDeleted(TreeItem item) = 0;
    // Selection, bold, images or the children button of the item changed.
    virtual void OnItemChanged(TreeItem item) = 0;
    virtual void OnItemExpandChanged(TreeItem item) = 0;
    virtual void OnCaretChanged(TreeItem item) = 0;
};

// One record per inserted item. Records outlive their items: deleting items
// keeps them until the next-but-one SaveItemStates.
struct TreeItemRecord {
    void* object = nullptr;
    void* parentObject = nullptr;
    std::string text;
    std::string imageTip;
    std::string labelTip;
    int image = 0;
    int expandedImage = 0;
    int expandState = kTreeCollapsed;
    bool filled = true;
    bool draggable = false;
};

struct TreeInsertSpec {
    void* object = nullptr;
    void* parentObject = nullptr;
    std::string text;
    int image = 0;
    int expandedImage = 0;
    int expandState = kTreeCollapsed;
    bool lazyChildren = false;
    bool draggable = false;
    bool bold = false;
    bool overlay = false;
};

class TreeItemBook {
public:
    TreeItemBook() = default;
    TreeItemBook(const TreeItemBook&) = delete;
    TreeItemBook& operator=(const TreeItemBook&) = delete;

    void SetView(ITreeItemView* pView) { m_pView = pView; }
    // Appended; null ignored; one listener added twice is called twice.
    void AddListener(ITreeListener* pListener);

    // ---- items ----------------------------------------------------------
    // Inserts under the first item (depth first, through filled branches)
    // whose record holds the parent object, at the root when none does;
    // null for a null object.
    TreeItem InsertItem(const TreeInsertSpec& insert);
    // An item without a record (owners' separators, captions).
    TreeItem InsertPlainItem(TreeItem parent, const std::string& text);
    void DeleteItem(TreeItem item);
    void DeleteAllItems();

    TreeItem GetRoot() const;  // the first root-level item
    TreeItem GetParent(TreeItem item) const;
    TreeItem GetChild(TreeItem item) const;
    TreeItem GetNextSibling(TreeItem item) const;
    TreeItem GetPrevSibling(TreeItem item) const;
    const std::vector<TreeItem>& GetChildren(TreeItem item) const;
    bool ItemHasChildren(TreeItem item) const;
    bool IsExpanded(TreeItem item) const;
    bool IsSelected(TreeItem item) const;
    bool IsBold(TreeItem item) const;
    // Bold on or off (the view hears of a change).
    void SetBold(TreeItem item, bool bold);
    bool HasOverlay(TreeItem item) const;
    int GetImage(TreeItem item) const;
    std::string GetItemText(TreeItem item) const;
    bool IsAncestor(TreeItem ancestor, TreeItem item) const;
    // The visible items in display order (every ancestor expanded).
    std::vector<TreeItem> VisibleItems() const;
    TreeItem NextVisible(TreeItem item) const;
    TreeItem PrevVisible(TreeItem item) const;

    // The record of an item, null for none.
    TreeItemRecord* GetRecord(TreeItem item) const;
    void* GetObject(TreeItem item) const;
    // The first item whose record holds the object.
    TreeItem FindItem(const void* object) const;

    // ---- selection --------------------------------------------------------
    TreeItem GetCaret() const { return m_caret; }
    TreeItem GetAnchor() const { return m_anchor; }
    // The tree control's own selection of one item: the caret moves and
    // becomes selected, the old caret loses its selection.
    void SelectItem(TreeItem item);
    void SetSelected(TreeItem item, bool selected);
    // The objects of the selected visible items in display order.
    std::vector<void*> GetSelectedObjects() const;
    int GetSelectedCount() const;
    void ClearSelection();
    // Selects the visible items from a to b (either order), deselects the
    // others, makes b the caret; false when neither is visible.
    bool SelectRange(TreeItem a, TreeItem b);

    // ---- the user -----------------------------------------------------------
    // A click on an item with the keys held (Part of the press, or of the
    // release of a press on a selected item).
    void ApplyClick(TreeItem item, bool shift, bool ctrl);
    // A press on an item: applied at once on an unselected item, deferred to
    // the release on a selected one (so that the selection can be dragged).
    void Press(TreeItem item, bool shift, bool ctrl);
    void Release();
    // A drag begins from the press: its deferred click is dropped.
    void DropPress();
    bool PressedOnSelected() const { return m_pressedOnSelected; }
    TreeItem GetPressedItem() const { return m_pressed; }

    // Character: a key that types (its character follows for type-ahead);
    // Control: keys below the space (Tab, Enter) and the modifiers.
    enum class Key { Up, Down, Home, End, Left, Right, Delete, OtherNavigation, Character, Control };
    // Answers whether the key was used (false: the window's own handling).
    bool KeyDown(Key key, bool shift);
    // Type-ahead: the next visible item after the caret (wrapping once)
    // whose label starts with the letter or digit c. Answers the item found.
    TreeItem TypeAhead(char32_t c);

    // ---- expansion ----------------------------------------------------------
    // Expands or collapses (kTreeExpanded, kTreeCollapsed) as the user's
    // click on the button does, with the bookkeeping: a collapse deselects
    // the hidden descendants, a first expansion of a lazy item asks the
    // listeners, and the record keeps the state and shows its image.
    void Expand(TreeItem item, int action);
    // Expansion bookkeeping off: the state changes, the records do not.
    bool noExpandHandling = false;
    bool multiSelect = true;
    bool copyMode = false;

    // ---- states over a refill ---------------------------------------------
    // Frees the previous records and keeps the current ones as previous.
    void SaveItemStates();
    // The expand state the object's item had before the refill.
    bool GetSavedExpandState(const void* object, int* pState) const;
    // Root-level items take their record's state (collapsed without
    // children); an expanded one expands its parent too.
    void RestoreExpandStates();

private:
    struct Node {
        TreeItem parent = kNoTreeItem;
        std::vector<TreeItem> children;
        std::string text;
        TreeItemRecord* record = nullptr;
        bool alive = false;
        bool selected = false;
        bool bold = false;
        bool overlay = false;
        bool expanded = false;
        bool childrenButton = false;  // shows a button before it has children
        int image = 0;
    };
    Node* NodeOf(TreeItem item);
    const Node* NodeOf(TreeItem item) const;
    TreeItem NewNode(TreeItem parent, const std::string& text);
    void SetExpandedState(TreeItem item, bool expanded);
    void SetImage(TreeItem item, int image);
    void Changed(TreeItem item) { if (m_pView) m_pView->OnItemChanged(item); }
    void SetCaret(TreeItem item);
    void DeselectDescendants(TreeItem item);

    std::vector<Node> m_nodes;           // handle - 1
    std::vector<TreeItem> m_roots;
    std::list<std::unique_ptr<TreeItemRecord>> m_current;
    std::list<std::unique_ptr<TreeItemRecord>> m_previous;
    std::vector<ITreeListener*> m_listeners;
    ITreeItemView* m_pView = nullptr;
    TreeItem m_caret = kNoTreeItem;
    TreeItem m_anchor = kNoTreeItem;
    TreeItem m_pressed = kNoTreeItem;
    bool m_pressedOnSelected = false;
    bool m_deferredShift = false;
    bool m_deferredCtrl = false;
};
