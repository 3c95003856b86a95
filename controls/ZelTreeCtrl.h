// The program's tree control on the toolkit: every item stands for one
// object; several items are selected with Shift and Ctrl, children are
// filled lazily through listeners, expand states survive a refill, images
// follow the expand state, tips describe images and labels, a letter jumps
// to the next item starting with it, and items are dragged to other trees
// and to list controls. The bookkeeping is the windowless TreeItemBook
// (controls/model/TreeItemBook.h); this window shows it and hands it the
// user's input.
//
// The owner (the dialog) hears the tree through the events below, which
// travel up from the tree like command events:
//
//     m_tree.SetDragDropOptions(true, true);
//     m_tree.AddListener(this);                   // ITreeListener: lazy fill
//     m_tree.InsertItem({pFolder, nullptr, "Folder", kFolderImage, kOpenImage});
//     Bind(ZEL_EVT_TREE_ITEM_DROPPED, &D_Folders::OnDropped, this);
//
// An event's answer (SetAnswer) tells the tree what the owner decided:
// ITEM_CAN_DRAG refuses a drop where answered nonzero, ITEM_HANDLE_DROPPED
// takes the drop when answered nonzero (else ITEM_DROPPED follows).
#pragma once

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/model/TreeItemBook.h"

class ZelTreeWindow;
class wxListCtrl;

// An event of a tree for its owner.
class ZelTreeEvent : public wxCommandEvent {
public:
    ZelTreeEvent(wxEventType type, ZelTreeWindow* pTree, TreeItem item);
    wxEvent* Clone() const override { return new ZelTreeEvent(*this); }

    // The tree that sent it (ITEM_DROPPED: the tree the drag came from, null
    // after a drop outside every tree and list).
    ZelTreeWindow* GetTree() const { return m_pTree; }
    // ITEM_CLICKED, ITEM_DBLCLICKED, ITEM_CAN_DRAG: the item; ITEM_DROPPED
    // and ITEM_HANDLE_DROPPED: the dragged item.
    TreeItem GetItem() const { return m_item; }
    // ITEM_HANDLE_DROPPED: where it was dropped (an item or kTreeItemFirst).
    TreeItem GetDropItem() const { return m_dropItem; }
    // The point: client point of the tree (ITEM_CAN_DRAG, SELECTDROPTARGET);
    // screen point (VSCROLL_OTHER_TREE).
    wxPoint GetPoint() const { return m_point; }
    // VSCROLL_OTHER_TREE: 0 up, 1 down.
    int GetDirection() const { return m_direction; }
    void SetAnswer(long answer) const { m_answer = answer; }
    long GetAnswer() const { return m_answer; }

    TreeItem m_dropItem = kNoTreeItem;
    wxPoint m_point;
    int m_direction = 0;

private:
    ZelTreeWindow* m_pTree;
    TreeItem m_item;
    mutable long m_answer = 0;
};

wxDECLARE_EVENT(ZEL_EVT_TREE_ITEM_CLICKED, ZelTreeEvent);
wxDECLARE_EVENT(ZEL_EVT_TREE_ITEM_DBLCLICKED, ZelTreeEvent);
wxDECLARE_EVENT(ZEL_EVT_TREE_ITEM_CAN_DRAG, ZelTreeEvent);
wxDECLARE_EVENT(ZEL_EVT_TREE_ITEM_HANDLE_DROPPED, ZelTreeEvent);
wxDECLARE_EVENT(ZEL_EVT_TREE_ITEM_DROPPED, ZelTreeEvent);
wxDECLARE_EVENT(ZEL_EVT_TREE_SELECTDROPTARGET_OTHER_TREE, ZelTreeEvent);
wxDECLARE_EVENT(ZEL_EVT_TREE_VSCROLL_OTHER_TREE, ZelTreeEvent);

// The tree window over untyped objects; CZelTreeCtrl<T> gives them a type.
class ZelTreeWindow : public wxTreeCtrl, private ITreeItemView {
public:
    ZelTreeWindow(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~ZelTreeWindow() override;

    TreeItemBook& Book() { return m_book; }
    const TreeItemBook& Book() const { return m_book; }

    TreeItem InsertItem(const TreeInsertSpec& insert) { return m_book.InsertItem(insert); }
    void AddListener(ITreeListener* pListener) { m_book.AddListener(pListener); }
    // The refill: the items go, their states are kept for the new ones.
    void BeginRefill();
    void EndRefill();

    void SetDragDropOptions(bool dragSource, bool dropTarget, bool option3 = false, bool option4 = false,
                            bool option5 = false);
    bool CanDrag() const { return m_dragSource; }
    bool CanDrop() const { return m_dropTarget; }
    bool GetOption3() const { return m_option3; }
    void SetMultiSelect(bool on) { m_book.multiSelect = on; }
    void SetNoExpandHandling(bool on) { m_book.noExpandHandling = on; }
    void SetShowTips(bool on) { m_showTips = on; }
    bool GetCopyMode() const { return m_book.copyMode; }
    void SetCopyMode(bool on) { m_book.copyMode = on; }
    // The tip an image or label shows (empty: none).
    std::string TipAt(const wxPoint& clientPoint) const;

    // The toolkit's item of a book item and back.
    wxTreeItemId WxItem(TreeItem item) const;
    TreeItem BookItem(const wxTreeItemId& id) const;
    TreeItem HitItem(const wxPoint& clientPoint, int* pFlags = nullptr) const;

    // ---- drag and drop -------------------------------------------------
    bool IsDragging() const { return m_dragging; }
    TreeItem GetDraggedItem() const { return m_dragged; }
    TreeItem GetDropTargetItem() const { return m_dropTargetItem; }
    wxWindow* GetTargetWindow() const { return m_pWindowUnderCursor; }
    // Ends a drag without a drop (owners of several trees call it on each
    // when a drop arrived).
    void CancelDrag();
    // Windows other than trees and list controls that take this tree's
    // items: asked while the dragged item is over a window (drop false:
    // whether it may drop there) and when it is let go there (drop true:
    // the drop itself; answered true, no warning sounds).
    using WindowDropHandler = std::function<bool(wxWindow& window, TreeItem dragged, bool drop)>;
    void SetWindowDropHandler(WindowDropHandler handler) { m_windowDrop = std::move(handler); }
    // Shows the item under the point (or item) with the drop highlight.
    void OnSelectDropTargetOtherTree(ZelTreeWindow* pTree, const wxPoint& point, TreeItem item);
    // The drag-time scroll of a tree the owner forwards: the first or last
    // visible item becomes the drop target (direction 0 up, 1 down).
    void OnVScrollOtherTree(ZelTreeWindow* pTree, int direction);

    // The drag threshold and the 80 ms that must pass since the press.
    static constexpr int kDragDelayMs = 80;
    static constexpr int kScrollTimerMs = 75;
    static constexpr int kHoverTimerMs = 1500;

private:
    void OnItemInserted(TreeItem item) override;
    void OnItemDeleted(TreeItem item) override;
    void OnItemChanged(TreeItem item) override;
    void OnItemExpandChanged(TreeItem item) override;
    void OnCaretChanged(TreeItem item) override;

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnExpanding(wxTreeEvent& event, int action);
    void OnScrollTimer();
    void OnHoverTimer();

    bool BeginDrag(TreeItem item);
    void DropAt(const wxPoint& screenPoint, bool bControlDown);
    void DropOnList(wxListCtrl& list, const wxPoint& screenPoint);
    void ClearDragState();
    long Send(wxEventType type, TreeItem item, const wxPoint& point = wxPoint(), TreeItem dropItem = kNoTreeItem,
              int direction = 0);
    void SetDropHighlight(TreeItem item);
    void SyncSelection();

    TreeItemBook m_book;
    std::vector<wxTreeItemId> m_wxItems;  // by book item - 1
    bool m_inToolkitExpansion = false;
    bool m_showTips = false;
    wxString m_shownTip;
    bool m_dragSource = false;
    bool m_dropTarget = false;
    bool m_option3 = false;
    bool m_option4 = false;
    bool m_option5 = false;

    // Drag state.
    bool m_dragging = false;
    bool m_dropAllowed = false;
    TreeItem m_dragged = kNoTreeItem;
    TreeItem m_dropTargetItem = kNoTreeItem;
    TreeItem m_highlighted = kNoTreeItem;
    TreeItem m_hoverItem = kNoTreeItem;
    wxWindow* m_pWindowUnderCursor = nullptr;
    WindowDropHandler m_windowDrop;
    wxPoint m_pressPoint;
    long long m_pressTime = 0;
    int m_clientTop = 0;
    int m_clientBottom = 0;
    int m_tick = 0;
    wxTimer m_scrollTimer;
    wxTimer m_hoverTimer;
};

// The tree over objects of type T.
template <class T>
class CZelTreeCtrl : public ZelTreeWindow {
public:
    using ZelTreeWindow::ZelTreeWindow;
    T* GetObject(TreeItem item) const { return static_cast<T*>(Book().GetObject(item)); }
    void GetSelectedObjects(std::vector<T*>& rObjects) const {
        rObjects.clear();
        for (void* p : Book().GetSelectedObjects()) rObjects.push_back(static_cast<T*>(p));
    }
    int GetSelectedCount() const { return Book().GetSelectedCount(); }
    bool GetSavedExpandState(const T* pObject, int* pState) const { return Book().GetSavedExpandState(pObject, pState); }
};
