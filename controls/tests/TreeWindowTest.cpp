// The tree control in a real dialog: clicks with Shift and Ctrl, keys,
// type-ahead, lazy filling through the toolkit's expansion, the refill, and
// dragging an item onto another tree, onto a list control and outside.
#include "controls/tests/ControlsWindowTest.h"

#include <wx/listctrl.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include "controls/ZelTreeCtrl.h"

namespace {

// The tree refers to these by address, and the tests find items again through the same pointers. A
// node must therefore stay where it is while its item exists.
struct Node {
    std::string name;
};

// Gives each test a shown dialog with a tree of five draggable top-level items, Alpha to Epsilon.
// The last three of the eight nodes are left for tests that need another item.
class TreeWindowTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        // A skip in the base class only leaves the base SetUp, so it has to be checked here before
        // any window is made. TearDown still runs after a skip, which is why it tests the dialog
        // for null.
        if (IsSkipped()) return;
        pDialog = new wxDialog(nullptr, wxID_ANY, "Folders", wxPoint(0, 0), wxSize(700, 400));
        pTree = new CZelTreeCtrl<Node>(pDialog, 500, wxPoint(10, 10), wxSize(300, 350));
        for (int i = 0; i < 5; ++i) {
            // The second field is the parent, given as a node and not as an item; null puts the
            // item at the top level.
            TreeInsertSpec insert{&nodes[i], nullptr, nodes[i].name};
            insert.draggable = true;
            items[i] = pTree->InsertItem(insert);
        }
        pDialog->Show();
        // The events are run here so that the items are laid out before a test asks for their
        // rectangles.
        Pump();
    }
    void TearDown() override {
        // Destroying the dialog takes its child windows with it, so the tree is not deleted
        // separately.
        if (pDialog != nullptr) pDialog->Destroy();
        ControlsWindowTest::TearDown();
    }
    // Gives a point 3 pixels into the item's text and halfway down it, in the client coordinates
    // of the tree passed in. The item has to be visible, since a hidden one has no rectangle and
    // fails the expectation.
    wxPoint LabelPoint(ZelTreeWindow& tree, TreeItem item) {
        wxRect rect;
        EXPECT_TRUE(tree.GetBoundingRect(tree.WxItem(item), rect, true));
        return rect.GetPosition() + wxPoint(3, rect.GetHeight() / 2);
    }
    void Click(TreeItem item, bool shift = false, bool ctrl = false) {
        const wxPoint point = LabelPoint(*pTree, item);
        Mouse(*pTree, wxEVT_LEFT_DOWN, point, shift, ctrl);
        Mouse(*pTree, wxEVT_LEFT_UP, point, shift, ctrl);
    }
    // Each name is followed by a space, the last one too, so the expected strings end in a space.
    std::string Selected() {
        std::vector<Node*> selected;
        pTree->GetSelectedObjects(selected);
        std::string out;
        for (Node* p : selected) out += p->name + " ";
        return out;
    }

    wxDialog* pDialog = nullptr;
    CZelTreeCtrl<Node>* pTree = nullptr;
    Node nodes[8] = {{"Alpha"}, {"Beta"}, {"Gamma"}, {"Delta"}, {"Epsilon"}, {"Zeta"}, {"Eta"}, {"Theta"}};
    TreeItem items[5] = {};
};

}  // namespace

TEST_F(TreeWindowTest, ClicksSelectWithShiftAndCtrlAndTheToolkitShowsIt) {
    std::vector<TreeItem> clicked;
    pDialog->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [&](ZelTreeEvent& event) { clicked.push_back(event.GetItem()); });
    Click(items[1]);
    // With Beta as the anchor, Shift takes the whole range from item 1 to item 3. The Ctrl click
    // below then removes Gamma alone but leaves the focus on it.
    Click(items[3], true);
    EXPECT_EQ(Selected(), "Beta Gamma Delta ");
    Click(items[2], false, true);
    EXPECT_EQ(Selected(), "Beta Delta ");
    EXPECT_EQ(clicked, (std::vector<TreeItem>{items[1], items[3], items[2]}));
    EXPECT_TRUE(pTree->IsSelected(pTree->WxItem(items[1])));
    EXPECT_FALSE(pTree->IsSelected(pTree->WxItem(items[2])));
    EXPECT_EQ(pTree->GetFocusedItem(), pTree->WxItem(items[2]));
    EXPECT_EQ(pTree->GetSelectedCount(), 2);
    // A plain Down collapses the selection onto the next item.
    Key(*pTree, wxEVT_KEY_DOWN, WXK_DOWN);
    // The step starts from the focused Gamma, although it is not selected, and so lands on Delta.
    // Shift+Up then extends the selection back to Gamma.
    EXPECT_EQ(Selected(), "Delta ");
    Key(*pTree, wxEVT_KEY_DOWN, WXK_UP, true);
    EXPECT_EQ(Selected(), "Gamma Delta ");
}

TEST_F(TreeWindowTest, ALetterJumpsToTheNextItemStartingWithIt) {
    Click(items[3]);
    // A typed letter arrives as a key down and then a character, so both are sent. Beta lies above
    // the selected Delta, so the search has to wrap round past the last item.
    Key(*pTree, wxEVT_KEY_DOWN, 'B');
    Key(*pTree, wxEVT_CHAR, 'b');
    EXPECT_EQ(pTree->Book().GetCaret(), items[1]);
    EXPECT_EQ(Selected(), "Beta ");
    Key(*pTree, wxEVT_KEY_DOWN, 'E');
    Key(*pTree, wxEVT_CHAR, 'e');
    EXPECT_EQ(Selected(), "Epsilon ");
}

// Adds one child under the item being expanded and counts how often it is asked. The child node
// belongs to the listener.
class LazyFolders : public ITreeListener {
public:
    bool OnItemExpanding(TreeItemBook& tree, TreeItem item) override {
        ++fills;
        tree.InsertItem({&child, tree.GetObject(item), "Child"});
        return true;
    }
    int fills = 0;
    Node child{"Child"};
};

TEST_F(TreeWindowTest, TheToolkitsExpansionFillsALazyItemOnceAndTheRefillKeepsItOpen) {
    LazyFolders listener;
    pTree->AddListener(&listener);
    TreeInsertSpec insert{&nodes[5], nullptr, "Zeta"};
    insert.lazyChildren = true;
    const TreeItem lazy = pTree->InsertItem(insert);
    // The item reports children before it has any; without that there would be nothing to expand
    // and the listener would not be asked.
    ASSERT_TRUE(pTree->ItemHasChildren(pTree->WxItem(lazy)));
    pTree->Expand(pTree->WxItem(lazy));  // as a click on its button does
    Pump();
    EXPECT_EQ(listener.fills, 1);
    EXPECT_TRUE(pTree->IsExpanded(pTree->WxItem(lazy)));
    EXPECT_EQ(pTree->GetChildrenCount(pTree->WxItem(lazy)), 1u);
    pTree->Collapse(pTree->WxItem(lazy));
    pTree->Expand(pTree->WxItem(lazy));
    // Opening it again must not ask the listener, or a second Child would be inserted.
    EXPECT_EQ(listener.fills, 1);

    // The refill: every item again, each with the state it had.
    pTree->BeginRefill();
    TreeItem again = kNoTreeItem;
    for (int i = 0; i < 6; ++i) {
        // Saved states are looked up by node, because the refill makes new items. The state goes
        // into the spec before insertion. The loop ends with node 5, so the variable outside it
        // keeps the new item of Zeta, the one that was open.
        TreeInsertSpec item{&nodes[i], nullptr, nodes[i].name};
        pTree->GetSavedExpandState(&nodes[i], &item.expandState);
        again = pTree->InsertItem(item);
    }
    // Zeta's child is put back by hand, and the expanded state is checked only after the refill
    // has ended.
    pTree->InsertItem({&listener.child, &nodes[5], "Child"});
    pTree->EndRefill();
    EXPECT_TRUE(pTree->IsExpanded(pTree->WxItem(again)));
    EXPECT_FALSE(pTree->IsExpanded(pTree->WxItem(pTree->Book().FindItem(&nodes[0]))));
}

TEST_F(TreeWindowTest, DroppingOnAnotherTreeTellsTheOwnerWhereAndWhat) {
    auto* pOther = new CZelTreeCtrl<Node>(pDialog, 501, wxPoint(350, 10), wxSize(300, 350));
    pOther->SetDragDropOptions(false, true);
    const TreeItem target = pOther->InsertItem({&nodes[6], nullptr, "Eta"});
    pTree->SetDragDropOptions(true, true);
    Pump();
    TreeItem handledDrop = kNoTreeItem, handledItem = kNoTreeItem;
    ZelTreeWindow* droppedFrom = nullptr;
    // The handler only notes the items and gives no answer, so the second event still has to come.
    pDialog->Bind(ZEL_EVT_TREE_ITEM_HANDLE_DROPPED, [&](ZelTreeEvent& event) {
        handledDrop = event.GetDropItem();
        handledItem = event.GetItem();
    });
    pDialog->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [&](ZelTreeEvent& event) { droppedFrom = event.GetTree(); });
    const wxPoint start = LabelPoint(*pTree, items[1]);
    Mouse(*pTree, wxEVT_LEFT_DOWN, start);
    // Waits a little longer than the drag delay, so that the motion that follows counts as a drag
    // and not as part of a click.
    wxMilliSleep(ZelTreeWindow::kDragDelayMs + 20);
    // During the drag the source tree gets all the mouse events, even over the other tree. The
    // target point is therefore taken to the screen and back into the source's coordinates, where
    // it lies outside its client area.
    const wxPoint over = pTree->ScreenToClient(pOther->ClientToScreen(LabelPoint(*pOther, target)));
    // The first motion only starts the drag; the next one carries it to the target.
    Mouse(*pTree, wxEVT_MOTION, start + wxPoint(20, 0));
    ASSERT_TRUE(pTree->IsDragging());
    Mouse(*pTree, wxEVT_MOTION, over);
    EXPECT_EQ(pOther->GetDropTargetItem(), target);
    Mouse(*pTree, wxEVT_LEFT_UP, over);
    EXPECT_FALSE(pTree->IsDragging());
    EXPECT_EQ(handledDrop, target);
    EXPECT_EQ(handledItem, items[1]);
    // Not taken by the owner: the drop follows, naming the source tree.
    EXPECT_EQ(droppedFrom, pTree);
    EXPECT_EQ(Selected(), "Beta ");  // the dragged item alone
}

TEST_F(TreeWindowTest, ADropOnItsOwnParentOrOutsideEveryTreeIsRefusedWithTheWarning) {
    pTree->SetDragDropOptions(true, true);
    const TreeItem child = pTree->InsertItem({&nodes[5], &nodes[0], "Zeta"});
    // Opens Alpha so that the child is visible and has a label to press on.
    pTree->Expand(pTree->WxItem(items[0]));
    Pump();
    static_cast<void>(pTree->Book().GetRecord(child));
    // The short form of the spec above does not set the flag, so it is set on the record before
    // the drag.
    pTree->Book().GetRecord(child)->draggable = true;
    int drops = 0, handled = 0;
    std::vector<ZelTreeWindow*> sources;
    pDialog->Bind(ZEL_EVT_TREE_ITEM_HANDLE_DROPPED, [&](ZelTreeEvent&) { ++handled; });
    pDialog->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [&](ZelTreeEvent& event) {
        ++drops;
        sources.push_back(event.GetTree());
    });
    // Press, wait past the delay, a 12 pixel move to start the drag, then the move to the target
    // and the release. All points are in the source tree's coordinates.
    const auto drag = [&](TreeItem item, wxPoint to) {
        const wxPoint start = LabelPoint(*pTree, item);
        Mouse(*pTree, wxEVT_LEFT_DOWN, start);
        wxMilliSleep(ZelTreeWindow::kDragDelayMs + 20);
        Mouse(*pTree, wxEVT_MOTION, start + wxPoint(0, 12));
        Mouse(*pTree, wxEVT_MOTION, to);
        Mouse(*pTree, wxEVT_LEFT_UP, to);
    };
    drag(child, LabelPoint(*pTree, items[0]));  // onto its parent
    // The drop on the present parent ends in a beep, and neither drop event is sent.
    EXPECT_EQ(beeps.size(), 1u);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(drops, 0);
    drag(items[2], wxPoint(-500, -500));  // outside every window of ours
    EXPECT_EQ(beeps.size(), 2u);
    EXPECT_EQ(drops, 1);
    // Outside every window there is a beep as well, but the dropped event is still sent, with null
    // for the tree.
    EXPECT_EQ(sources, (std::vector<ZelTreeWindow*>{nullptr}));
    // The owner refusing at every point: no drop messages at all.
    pDialog->Bind(ZEL_EVT_TREE_ITEM_CAN_DRAG, [](ZelTreeEvent& event) { event.SetAnswer(1); });
    drag(items[3], LabelPoint(*pTree, items[4]));
    EXPECT_EQ(handled, 0);
    // Still 1 from the drop outside: the refused drag added nothing.
    EXPECT_EQ(drops, 1);
}

TEST_F(TreeWindowTest, DroppingOnAListControlMovesTheItemThere) {
    auto* pList = new wxListCtrl(pDialog, 600, wxPoint(350, 10), wxSize(300, 350), wxLC_LIST);
    pList->InsertItem(0, "Existing");
    pTree->SetDragDropOptions(true, false);
    Pump();
    const wxPoint start = LabelPoint(*pTree, items[4]);
    Mouse(*pTree, wxEVT_LEFT_DOWN, start);
    wxMilliSleep(ZelTreeWindow::kDragDelayMs + 20);
    Mouse(*pTree, wxEVT_MOTION, start + wxPoint(20, 0));
    // Well below the single existing row, and again converted into the coordinates of the tree
    // that gets the mouse events.
    const wxPoint below = pTree->ScreenToClient(pList->ClientToScreen(wxPoint(150, 300)));
    Mouse(*pTree, wxEVT_MOTION, below);
    Mouse(*pTree, wxEVT_LEFT_UP, below);
    ASSERT_EQ(pList->GetItemCount(), 2);
    // The item's text becomes a new selected row after the existing one.
    EXPECT_EQ(pList->GetItemText(1), "Epsilon");
    EXPECT_EQ(pList->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    // The item is moved, not copied: its node is no longer found and the tree goes from five items
    // to four.
    EXPECT_EQ(pTree->Book().FindItem(&nodes[4]), kNoTreeItem);
    EXPECT_EQ(pTree->GetCount(), 4u);
}

TEST_F(TreeWindowTest, TipsShowTheRecordsTextsOnlyWhereAsked) {
    wxImageList* pImages = new wxImageList(16, 16);
    pImages->Add(wxBitmap(16, 16));
    // The tree takes ownership of the list here, so the test does not delete it.
    pTree->AssignImageList(pImages);
    Pump();  // the items are laid out again with their images
    TreeItemRecord* record = pTree->Book().GetRecord(items[0]);
    // Set so that a mix-up would show: the pointer is over the label throughout, and this text
    // must not appear there.
    record->imageTip = "Folder";
    const wxPoint label = LabelPoint(*pTree, items[0]);
    EXPECT_EQ(pTree->TipAt(label), "");  // no label tip, tips off
    pTree->SetShowTips(true);
    // With tips on and no label tip of its own, the item falls back to its text. A label tip, once
    // set, takes precedence.
    EXPECT_EQ(pTree->TipAt(label), "Alpha");
    record->labelTip = "The first folder";
    EXPECT_EQ(pTree->TipAt(label), "The first folder");
    Mouse(*pTree, wxEVT_MOTION, label);  // the pointer over it shows it
    ASSERT_NE(pTree->GetToolTip(), nullptr);
    EXPECT_EQ(pTree->GetToolTip()->GetTip(), "The first folder");
}
