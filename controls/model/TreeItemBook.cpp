/*
 * Keeps a tree of items with its selection, caret and expansion, and reports changes to an
 * attached view. Items are numbers that index a node list, and a node may point to a record
 * holding the caller's object and its lasting state. Mouse input goes through Press and Release to
 * ApplyClick, keys through KeyDown, and both end in the same small setters that notify the view.
 * Expand asks the listeners to fill a lazy item before opening it. For a refill, SaveItemStates
 * sets the records aside so that earlier expand states can still be looked up by object.
 */
#include "controls/model/TreeItemBook.h"

#include <algorithm>

namespace {
// GetChildren returns a reference, so an unknown item needs a lasting empty list to refer to.
const std::vector<TreeItem> kNoChildren;

char32_t UpperAscii(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }
bool IsAlphaNumeric(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0x80;
}
}  // namespace

// Item n lives in slot n - 1. Deleted nodes keep their slot with alive false, so a number is not
// given out again and an old one yields nullptr rather than another item.
TreeItemBook::Node* TreeItemBook::NodeOf(TreeItem item) {
    if (item <= 0 || item > static_cast<int>(m_nodes.size())) return nullptr;
    Node& node = m_nodes[item - 1];
    return node.alive ? &node : nullptr;
}

const TreeItemBook::Node* TreeItemBook::NodeOf(TreeItem item) const {
    return const_cast<TreeItemBook*>(this)->NodeOf(item);
}

void TreeItemBook::AddListener(ITreeListener* pListener) {
    // A listener added twice is called twice.
    if (pListener != nullptr) m_listeners.push_back(pListener);
}

// The new size is the item's number, so the first item is 1. A parent that cannot be found puts
// the item among the roots, but the parent number is stored as given.
TreeItem TreeItemBook::NewNode(TreeItem parent, const std::string& text) {
    m_nodes.emplace_back();
    const TreeItem item = static_cast<TreeItem>(m_nodes.size());
    Node& node = m_nodes.back();
    node.alive = true;
    node.parent = parent;
    node.text = text;
    if (Node* pParent = NodeOf(parent)) pParent->children.push_back(item);
    else m_roots.push_back(item);
    return item;
}

TreeItem TreeItemBook::InsertItem(const TreeInsertSpec& insert) {
    // An object is required because FindItem, the parent search and the saved states all identify
    // an item by it.
    if (insert.object == nullptr) return kNoTreeItem;
    auto record = std::make_unique<TreeItemRecord>();
    record->object = insert.object;
    record->parentObject = insert.parentObject;
    record->text = insert.text;
    record->image = insert.image;
    record->expandedImage = insert.expandedImage;
    record->expandState = insert.expandState;
    record->filled = !insert.lazyChildren;
    record->draggable = insert.draggable;
    // Taken before the move: m_current owns the record, while the node only points to it.
    TreeItemRecord* pRecord = record.get();
    m_current.push_back(std::move(record));

    // The parent: depth first from the root, descending only into items
    // that already have children.
    TreeItem parent = kNoTreeItem;
    // Children are pushed in reverse so that the first is looked at first; if several items carry
    // the parent object, the topmost wins. When none does, the new item becomes a root.
    if (insert.parentObject != nullptr) {
        std::vector<TreeItem> stack(m_roots.rbegin(), m_roots.rend());
        while (!stack.empty() && parent == kNoTreeItem) {
            const TreeItem item = stack.back();
            stack.pop_back();
            const Node* node = NodeOf(item);
            if (node == nullptr) continue;
            if (node->record != nullptr && node->record->object == insert.parentObject) parent = item;
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(*it);
        }
    }
    const TreeItem item = NewNode(parent, insert.text);
    Node& node = *NodeOf(item);
    node.record = pRecord;
    node.childrenButton = insert.lazyChildren;
    node.bold = insert.bold;
    node.overlay = insert.overlay;
    node.image = insert.image;
    // Told only after the node's fields are set, so the view can read them through the getters.
    if (m_pView) m_pView->OnItemInserted(item);
    // The button stood for children not yet loaded; with a real child ItemHasChildren is true
    // without it.
    if (Node* pParent = NodeOf(parent)) {
        pParent->childrenButton = false;
        Changed(parent);
    }
    // This bypasses Expand, so no listener is asked to fill the item. Of the parent only the
    // record is marked, not the node; for a root item RestoreExpandStates later carries that mark
    // into the node.
    if (insert.expandState == kTreeExpanded) {
        if (Node* pParent = NodeOf(parent); pParent != nullptr && pParent->record != nullptr)
            pParent->record->expandState = kTreeExpanded;
        SetExpandedState(item, true);
    }
    return item;
}

TreeItem TreeItemBook::InsertPlainItem(TreeItem parent, const std::string& text) {
    // An unknown parent is replaced here because NewNode would store it, and the sibling lookups
    // would then search the wrong list.
    const TreeItem item = NewNode(NodeOf(parent) ? parent : kNoTreeItem, text);
    if (m_pView) m_pView->OnItemInserted(item);
    return item;
}

void TreeItemBook::DeleteItem(TreeItem item) {
    Node* node = NodeOf(item);
    if (node == nullptr) return;
    // A copy, since each recursive call erases its item from this node's own child list.
    const std::vector<TreeItem> children = node->children;
    for (TreeItem child : children) DeleteItem(child);
    // Looked up again, because the recursive calls have changed the tree and called the view
    // meanwhile.
    node = NodeOf(item);
    std::vector<TreeItem>& siblings = NodeOf(node->parent) ? NodeOf(node->parent)->children : m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    node->alive = false;
    node->children.clear();
    // The caret, anchor and pressed item must not keep naming a dead item. The caret is reset
    // without OnCaretChanged.
    if (m_caret == item) m_caret = kNoTreeItem;
    if (m_anchor == item) m_anchor = kNoTreeItem;
    if (m_pressed == item) m_pressed = kNoTreeItem;
    // Children are reported before their parent, and the node is already dead, so the getters no
    // longer find the item.
    if (m_pView) m_pView->OnItemDeleted(item);
}

void TreeItemBook::DeleteAllItems() {
    // A copy, because DeleteItem shortens m_roots during the loop.
    const std::vector<TreeItem> roots = m_roots;
    for (TreeItem root : roots) DeleteItem(root);
}

TreeItem TreeItemBook::GetRoot() const { return m_roots.empty() ? kNoTreeItem : m_roots.front(); }

TreeItem TreeItemBook::GetParent(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node ? node->parent : kNoTreeItem;
}

// The reference is to the live list, so a caller that adds or deletes items while walking it must
// copy it first, as DeleteItem does.
const std::vector<TreeItem>& TreeItemBook::GetChildren(TreeItem item) const {
    if (item == kNoTreeItem) return m_roots;
    const Node* node = NodeOf(item);
    return node ? node->children : kNoChildren;
}

TreeItem TreeItemBook::GetChild(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node && !node->children.empty() ? node->children.front() : kNoTreeItem;
}

TreeItem TreeItemBook::GetNextSibling(TreeItem item) const {
    const Node* node = NodeOf(item);
    if (node == nullptr) return kNoTreeItem;
    // For a root item the parent is kNoTreeItem, which makes GetChildren return the roots.
    const std::vector<TreeItem>& siblings = GetChildren(node->parent);
    auto it = std::find(siblings.begin(), siblings.end(), item);
    return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : kNoTreeItem;
}

TreeItem TreeItemBook::GetPrevSibling(TreeItem item) const {
    const Node* node = NodeOf(item);
    if (node == nullptr) return kNoTreeItem;
    const std::vector<TreeItem>& siblings = GetChildren(node->parent);
    auto it = std::find(siblings.begin(), siblings.end(), item);
    return it != siblings.end() && it != siblings.begin() ? *(it - 1) : kNoTreeItem;
}

bool TreeItemBook::ItemHasChildren(TreeItem item) const {
    const Node* node = NodeOf(item);
    // A lazy item counts as having children until Expand finds it empty.
    return node && (!node->children.empty() || node->childrenButton);
}

bool TreeItemBook::IsExpanded(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node && node->expanded;
}

bool TreeItemBook::IsSelected(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node && node->selected;
}

bool TreeItemBook::IsBold(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node && node->bold;
}

void TreeItemBook::SetBold(TreeItem item, bool bold) {
    Node* node = NodeOf(item);
    if (node == nullptr || node->bold == bold) return;
    node->bold = bold;
    Changed(item);
}

bool TreeItemBook::HasOverlay(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node && node->overlay;
}

int TreeItemBook::GetImage(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node ? node->image : -1;
}

std::string TreeItemBook::GetItemText(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node ? node->text : std::string();
}

bool TreeItemBook::IsAncestor(TreeItem ancestor, TreeItem item) const {
    // Starts at the parent, so an item is not its own ancestor; TreeDropRefused tests that case
    // itself.
    for (TreeItem p = GetParent(item); p != kNoTreeItem; p = GetParent(p))
        if (p == ancestor) return true;
    return false;
}

// Lists items in display order, with an explicit stack instead of recursion. Children are pushed
// last to first, so the first comes off next, and those of a collapsed item are left out. Roots 1
// and 4, with 1 expanded over 2 and 3, give 1, 2, 3, 4; with 1 collapsed, 1, 4.
std::vector<TreeItem> TreeItemBook::VisibleItems() const {
    std::vector<TreeItem> visible;
    std::vector<TreeItem> stack(m_roots.rbegin(), m_roots.rend());
    while (!stack.empty()) {
        const TreeItem item = stack.back();
        stack.pop_back();
        const Node* node = NodeOf(item);
        if (node == nullptr) continue;
        visible.push_back(item);
        if (node->expanded)
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(*it);
    }
    return visible;
}

TreeItem TreeItemBook::NextVisible(TreeItem item) const {
    // The list is built anew on every call. An item hidden under a collapsed parent is not in it
    // and has no neighbour.
    const std::vector<TreeItem> visible = VisibleItems();
    auto it = std::find(visible.begin(), visible.end(), item);
    return it != visible.end() && it + 1 != visible.end() ? *(it + 1) : kNoTreeItem;
}

TreeItem TreeItemBook::PrevVisible(TreeItem item) const {
    const std::vector<TreeItem> visible = VisibleItems();
    auto it = std::find(visible.begin(), visible.end(), item);
    return it != visible.end() && it != visible.begin() ? *(it - 1) : kNoTreeItem;
}

TreeItemRecord* TreeItemBook::GetRecord(TreeItem item) const {
    const Node* node = NodeOf(item);
    return node ? node->record : nullptr;
}

void* TreeItemBook::GetObject(TreeItem item) const {
    const TreeItemRecord* record = GetRecord(item);
    return record ? record->object : nullptr;
}

TreeItem TreeItemBook::FindItem(const void* object) const {
    if (object == nullptr) return kNoTreeItem;
    // Searches in order of insertion, not of display, so the oldest live item wins when objects
    // repeat. Plain items have no record and are passed over.
    for (size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].alive && m_nodes[i].record != nullptr && m_nodes[i].record->object == object)
            return static_cast<TreeItem>(i + 1);
    return kNoTreeItem;
}

// ---- selection -------------------------------------------------------------

void TreeItemBook::SetSelected(TreeItem item, bool selected) {
    // Ignoring unknown items lets SelectItem and ApplyClick pass a caret that may be none.
    Node* node = NodeOf(item);
    if (node == nullptr || node->selected == selected) return;
    node->selected = selected;
    Changed(item);
}

void TreeItemBook::SetCaret(TreeItem item) {
    m_caret = item;
    if (m_pView) m_pView->OnCaretChanged(item);
}

void TreeItemBook::SelectItem(TreeItem item) {
    if (NodeOf(item) == nullptr) return;
    // Only the old caret item is deselected. Other selected items stay, so a caller wanting a
    // single selection calls ClearSelection first.
    if (m_caret != item) SetSelected(m_caret, false);
    SetCaret(item);
    SetSelected(item, true);
}

std::vector<void*> TreeItemBook::GetSelectedObjects() const {
    std::vector<void*> objects;
    // Objects come in display order; selected items that are hidden or have no object are left
    // out.
    for (TreeItem item : VisibleItems())
        if (IsSelected(item))
            if (void* object = GetObject(item)) objects.push_back(object);
    return objects;
}

int TreeItemBook::GetSelectedCount() const {
    int count = 0;
    for (TreeItem item : VisibleItems())
        if (IsSelected(item) && GetRecord(item) != nullptr) ++count;
    return count;
}

void TreeItemBook::ClearSelection() {
    // Hidden items are not reached here; Expand deselects them when it collapses a branch, unless
    // noExpandHandling is set.
    for (TreeItem item : VisibleItems()) SetSelected(item, false);
}

bool TreeItemBook::SelectRange(TreeItem a, TreeItem b) {
    const std::vector<TreeItem> visible = VisibleItems();
    const auto ia = std::find(visible.begin(), visible.end(), a);
    const auto ib = std::find(visible.begin(), visible.end(), b);
    // One visible end is enough to select a range.
    if (ia == visible.end() && ib == visible.end()) return false;
    SetCaret(b);
    // From the first of the two met in display order to the other (to the
    // end when one of them is not visible).
    const auto first = std::min(ia, ib);
    const auto last = std::max(ia, ib) == visible.end() ? visible.end() - 1 : std::max(ia, ib);
    for (auto it = visible.begin(); it != visible.end(); ++it) SetSelected(*it, it >= first && it <= last);
    return true;
}

void TreeItemBook::ApplyClick(TreeItem item, bool shift, bool ctrl) {
    if (NodeOf(item) == nullptr) return;
    if (shift) {
        // Without an anchor the caret becomes one; with neither, the click does nothing. The
        // anchor then stays, so further shift clicks pivot on the same item.
        if (m_anchor == kNoTreeItem) m_anchor = m_caret;
        if (m_anchor != kNoTreeItem) SelectRange(m_anchor, item);
    } else if (ctrl) {
        copyMode = true;
        // SelectItem deselects the old caret item and selects the new one, so both states are
        // noted first and put right afterwards. With 1 selected as caret, a ctrl click on
        // unselected 3 leaves 1 and 3 selected; a second one on 3 deselects it and the caret stays
        // there.
        const bool itemWasSelected = IsSelected(item);
        const TreeItem oldCaret = m_caret;
        const bool caretWasSelected = IsSelected(oldCaret);
        SelectItem(item);
        if (oldCaret != item) SetSelected(oldCaret, caretWasSelected);
        SetSelected(item, !itemWasSelected);
        if (m_anchor == kNoTreeItem) m_anchor = item;
    } else {
        ClearSelection();
        SelectItem(item);
        m_anchor = item;
    }
}

void TreeItemBook::Press(TreeItem item, bool shift, bool ctrl) {
    if (NodeOf(item) == nullptr) return;
    m_pressed = item;
    // A press on a selected item waits for Release, because a plain click would at once reduce a
    // multiple selection to one item, and a drag could no longer carry it all.
    if (IsSelected(item)) {
        m_pressedOnSelected = true;
        m_deferredShift = shift;
        m_deferredCtrl = ctrl;
        // Set at the press already, since ApplyClick, which otherwise sets it, runs only on
        // Release.
        if (ctrl) copyMode = true;
    } else {
        ApplyClick(item, shift, ctrl);
        m_pressedOnSelected = false;
    }
}

void TreeItemBook::Release() {
    if (m_pressedOnSelected && m_pressed != kNoTreeItem) ApplyClick(m_pressed, m_deferredShift, m_deferredCtrl);
    m_pressedOnSelected = false;
    m_pressed = kNoTreeItem;
}

// Forgets the press without carrying out the waiting click, so the selection stays as it is.
void TreeItemBook::DropPress() {
    m_pressedOnSelected = false;
    m_pressed = kNoTreeItem;
}

// Answers false for Delete, Control and Character and true for the other keys, also when nothing
// moves.
bool TreeItemBook::KeyDown(Key key, bool shift) {
    if ((key == Key::Up || key == Key::Down) && shift) {
        if (m_anchor == kNoTreeItem) {
            m_anchor = m_caret;
            ClearSelection();
        }
        const TreeItem next = key == Key::Up ? PrevVisible(m_caret) : NextVisible(m_caret);
        if (next != kNoTreeItem) {
            // A next item already selected means the range is shrinking, so the item left behind
            // stays deselected. From 3, shift+Down selects 3 and 4; shift+Up then finds 3 selected
            // and drops 4.
            const bool wasSelected = IsSelected(next);
            const TreeItem previous = m_caret;
            SelectItem(next);
            if (!wasSelected) SetSelected(previous, true);
        }
        return true;
    }
    switch (key) {
    case Key::Delete:
        // The tree deletes nothing itself; that is left to the listeners.
        for (ITreeListener* pListener : m_listeners) pListener->OnDeleteKey(*this);
        return false;
    case Key::Control: return false;
    case Key::Character:
        // Cleared here because TypeAhead only adds its match to the selection.
        m_anchor = kNoTreeItem;
        ClearSelection();
        return false;
    default: break;
    }
    // Navigation: the selection collapses to the new caret item.
    m_anchor = kNoTreeItem;
    ClearSelection();
    const std::vector<TreeItem> visible = VisibleItems();
    if (visible.empty()) return true;
    TreeItem target = m_caret;
    switch (key) {
    case Key::Up: target = m_caret == kNoTreeItem ? visible.front() : PrevVisible(m_caret); break;
    case Key::Down: target = m_caret == kNoTreeItem ? visible.front() : NextVisible(m_caret); break;
    case Key::Home: target = visible.front(); break;
    case Key::End: target = visible.back(); break;
    case Key::Left:
        // The first Left closes an open item and keeps the caret; on a closed item it goes to the
        // parent.
        if (IsExpanded(m_caret)) Expand(m_caret, kTreeCollapsed);
        else if (GetParent(m_caret) != kNoTreeItem) target = GetParent(m_caret);
        break;
    case Key::Right:
        // The first Right opens the item, which may fill it; the next one steps to its first
        // child.
        if (ItemHasChildren(m_caret) && !IsExpanded(m_caret)) Expand(m_caret, kTreeExpanded);
        else if (IsExpanded(m_caret) && GetChild(m_caret) != kNoTreeItem) target = GetChild(m_caret);
        break;
    default: break;
    }
    // At either end of the list there is no neighbour, so the caret item is selected again after
    // the clearing above.
    if (target == kNoTreeItem) target = m_caret;
    if (target != kNoTreeItem) SelectItem(target);
    return true;
}

TreeItem TreeItemBook::TypeAhead(char32_t c) {
    const std::vector<TreeItem> visible = VisibleItems();
    if (visible.empty() || !IsAlphaNumeric(c)) return kNoTreeItem;
    const char32_t wanted = UpperAscii(c);
    // The search begins behind the caret and wraps round, so repeating a letter cycles through its
    // matches. With Ash, Birch, Bee and the caret on Birch, b finds Bee and then Birch again.
    auto start = std::find(visible.begin(), visible.end(), m_caret);
    start = start == visible.end() ? visible.begin() : start + 1;
    const auto matches = [&](TreeItem item) {
        const std::string text = GetItemText(item);
        return !text.empty() && UpperAscii(static_cast<unsigned char>(text[0])) == wanted;
    };
    auto found = std::find_if(start, visible.end(), matches);
    if (found == visible.end()) found = std::find_if(visible.begin(), visible.end(), matches);
    if (found == visible.end()) return kNoTreeItem;
    SetCaret(*found);
    SetSelected(*found, true);
    return *found;
}

// ---- expansion ---------------------------------------------------------------

void TreeItemBook::SetExpandedState(TreeItem item, bool expanded) {
    // Changes only the node and informs the view; keeping the record in step is up to the caller.
    Node* node = NodeOf(item);
    if (node == nullptr || node->expanded == expanded) return;
    node->expanded = expanded;
    if (m_pView) m_pView->OnItemExpandChanged(item);
}

void TreeItemBook::SetImage(TreeItem item, int image) {
    Node* node = NodeOf(item);
    if (node == nullptr || node->image == image) return;
    node->image = image;
    Changed(item);
}

void TreeItemBook::DeselectDescendants(TreeItem item) {
    // Goes through collapsed levels as well, which ClearSelection does not reach.
    for (TreeItem child : GetChildren(item)) {
        SetSelected(child, false);
        DeselectDescendants(child);
    }
}

void TreeItemBook::Expand(TreeItem item, int action) {
    if (NodeOf(item) == nullptr) return;
    if (!noExpandHandling) {
        // Done while the item is still open, so no selection remains hidden beneath it.
        if (action == kTreeCollapsed && ItemHasChildren(item)) DeselectDescendants(item);
        TreeItemRecord* record = GetRecord(item);
        if (action == kTreeExpanded && record != nullptr && !record->filled) {
            bool filled = record->filled;
            // Every listener is asked, and the last answer counts. False leaves the item unfilled,
            // so the next expansion asks again.
            for (ITreeListener* pListener : m_listeners) filled = pListener->OnItemExpanding(*this, item);
            record->filled = filled;
            if (Node* node = NodeOf(item); node != nullptr && node->children.empty()) {
                // A lazy item that turned out empty loses its button.
                node->childrenButton = false;
                Changed(item);
            }
        }
    }
    // Comes after the filling, so that the view opens an item whose children are already there.
    SetExpandedState(item, action == kTreeExpanded);
    // With noExpandHandling only the open state changes; selection, image and record stay
    // untouched.
    if (noExpandHandling) return;
    if (TreeItemRecord* record = GetRecord(item)) {
        SetImage(item, action == kTreeExpanded ? record->expandedImage : record->image);
        // Kept in the record so that it can be found by object after the tree has been refilled.
        record->expandState = action;
    }
}

// ---- states over a refill ----------------------------------------------------

void TreeItemBook::SaveItemStates() {
    // Frees the records saved before, so nodes that point to those must be gone by now. Nodes
    // pointing to the records moved here stay valid, as the records themselves do not move in
    // memory.
    m_previous = std::move(m_current);
    m_current.clear();
}

bool TreeItemBook::GetSavedExpandState(const void* object, int* pState) const {
    if (object == nullptr || pState == nullptr) return false;
    // Sees only records set aside by SaveItemStates. When the object is not among them, the
    // caller's state is left unchanged.
    for (const auto& record : m_previous) {
        if (record->object == object) {
            *pState = record->expandState;
            return true;
        }
    }
    return false;
}

void TreeItemBook::RestoreExpandStates() {
    // Walks the root items only, on a copy of the list because the view is called during the loop.
    for (TreeItem item : std::vector<TreeItem>(m_roots)) {
        TreeItemRecord* record = GetRecord(item);
        if (record == nullptr) continue;
        // An item without children cannot be open, so its record is set to collapsed as well.
        const int state = ItemHasChildren(item) ? record->expandState : kTreeCollapsed;
        SetExpandedState(item, state == kTreeExpanded);
        record->expandState = state;
        if (state == kTreeExpanded && GetParent(item) != kNoTreeItem) {
            SetExpandedState(GetParent(item), true);
            if (TreeItemRecord* parentRecord = GetRecord(GetParent(item))) parentRecord->expandState = kTreeExpanded;
        }
    }
}
