// The tree control's bookkeeping: multi-selection with Shift and Ctrl, the
// keyboard, type-ahead, lazy filling, expand states over a refill.
#include "controls/model/TreeItemBook.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Five root items a..e with the objects 0..4; c has children c1, c2.
class TreeItemBookTest : public ::testing::Test {
protected:
    // Item c goes in before c1 and c2, because a parent is looked up by its object at the time of
    // the insertion. Nothing is expanded, so five items are visible at the start.
    void SetUp() override {
        for (int i = 0; i < 5; ++i) items[i] = book.InsertItem({&objects[i], nullptr, std::string(1, char('a' + i))});
        c1 = book.InsertItem({&objects[5], &objects[2], "c1"});
        c2 = book.InsertItem({&objects[6], &objects[2], "c2"});
    }
    // Walks the visible items only, in display order; a selected item under a collapsed parent
    // would not show up here.
    std::string Selected() const {
        std::string out;
        for (TreeItem item : book.VisibleItems())
            if (book.IsSelected(item)) out += book.GetItemText(item) + " ";
        return out;
    }

    TreeItemBook book;
    // Only the addresses count, as the identity of each item's object. Index 7 is left free for
    // tests that insert one more item.
    int objects[8] = {};
    TreeItem items[5] = {};
    TreeItem c1 = 0, c2 = 0;
};

// An unknown parent still lets the item in, at the root, but an item without an object of its own
// is refused.
TEST_F(TreeItemBookTest, InsertFindsTheParentByItsObject) {
    EXPECT_EQ(book.GetParent(c1), items[2]);
    EXPECT_EQ(book.GetChildren(items[2]).size(), 2u);
    int stranger = 0;
    const TreeItem orphan = book.InsertItem({&objects[7], &stranger, "orphan"});
    EXPECT_EQ(book.GetParent(orphan), kNoTreeItem);  // unknown parent object: at the root
    EXPECT_EQ(book.InsertItem({nullptr, nullptr, "none"}), kNoTreeItem);
    EXPECT_EQ(book.GetObject(c2), &objects[6]);
}

TEST_F(TreeItemBookTest, CtrlClicksToggleOneItemAndMoveTheCaret) {
    book.ApplyClick(items[0], false, false);
    book.ApplyClick(items[2], false, true);
    EXPECT_EQ(Selected(), "a c ");
    EXPECT_EQ(book.GetCaret(), items[2]);
    book.ApplyClick(items[0], false, true);
    EXPECT_EQ(Selected(), "c ");
    // The caret follows the click even when that click has just deselected the item.
    EXPECT_EQ(book.GetCaret(), items[0]);
    EXPECT_TRUE(book.copyMode);
}

// Shift selects from the anchor to the clicked item in either direction. The plain click on b in
// between sets a new anchor, so the second block grows downwards from there.
TEST_F(TreeItemBookTest, ShiftClickSelectsTheSameBlockFromAboveOrBelow) {
    book.ApplyClick(items[3], false, false);
    book.ApplyClick(items[1], true, false);
    EXPECT_EQ(Selected(), "b c d ");
    book.ApplyClick(items[1], false, false);
    book.ApplyClick(items[3], true, false);
    EXPECT_EQ(Selected(), "b c d ");
    EXPECT_EQ(book.GetAnchor(), items[1]);
    EXPECT_EQ(book.GetCaret(), items[3]);
}

TEST_F(TreeItemBookTest, ShiftArrowsGrowAndShrinkAndPlainArrowsCollapseTheSelection) {
    book.ApplyClick(items[0], false, false);
    book.KeyDown(TreeItemBook::Key::Down, true);
    book.KeyDown(TreeItemBook::Key::Down, true);
    EXPECT_EQ(Selected(), "a b c ");
    book.KeyDown(TreeItemBook::Key::Up, true);
    EXPECT_EQ(Selected(), "a b ");
    // The caret stood on b after the shrinking step, so a plain Down moves it to c and selects
    // that alone; the anchor is dropped with the old block.
    book.KeyDown(TreeItemBook::Key::Down, false);
    EXPECT_EQ(Selected(), "c ");
    EXPECT_EQ(book.GetAnchor(), kNoTreeItem);
}

TEST_F(TreeItemBookTest, CollapsingDeselectsTheHiddenDescendants) {
    // Item c is opened first so that c1 is on show and can be clicked like any other item.
    book.Expand(items[2], kTreeExpanded);
    book.ApplyClick(c1, false, false);
    book.ApplyClick(items[4], false, true);
    ASSERT_EQ(book.GetSelectedCount(), 2);
    book.Expand(items[2], kTreeCollapsed);
    // Selected() would leave out a hidden c1 even if it were still selected, so the check asks for
    // the selected objects and then for the item itself.
    EXPECT_EQ(book.GetSelectedObjects(), (std::vector<void*>{&objects[4]}));
    EXPECT_FALSE(book.IsSelected(c1));
}

TEST_F(TreeItemBookTest, PressOnASelectedItemDefersTheClickToTheRelease) {
    book.ApplyClick(items[0], false, false);
    book.ApplyClick(items[1], false, true);
    // A plain click on b would reduce the selection to b. As b is already selected, that step
    // waits for Release.
    book.Press(items[1], false, false);
    EXPECT_TRUE(book.PressedOnSelected());
    EXPECT_EQ(Selected(), "a b ");  // still both: a drag could take them
    book.Release();
    EXPECT_EQ(Selected(), "b ");
    book.Press(items[3], false, false);  // unselected: at once
    EXPECT_EQ(Selected(), "d ");
    EXPECT_FALSE(book.PressedOnSelected());
}

TEST_F(TreeItemBookTest, TypeAheadWrapsAndFindsTheFirstItem) {
    book.ApplyClick(items[3], false, false);
    EXPECT_EQ(book.TypeAhead(U'b'), items[1]);  // above the caret: wraps
    EXPECT_EQ(book.GetCaret(), items[1]);
    book.ClearSelection();
    // Upper case finds the lower case text, and after the selection is cleared the first item can
    // be found too. A character without a match returns kNoTreeItem.
    EXPECT_EQ(book.TypeAhead(U'A'), items[0]);
    EXPECT_EQ(book.TypeAhead(U'z'), kNoTreeItem);
    EXPECT_EQ(book.TypeAhead(U'-'), kNoTreeItem);
}

// Stands in for the owner of a tree that fills an item only on its first expansion. The counters
// show how often the book called back.
class FillOnce : public ITreeListener {
public:
    bool OnItemExpanding(TreeItemBook& tree, TreeItem item) override {
        ++calls;
        // The new child finds its parent through the object of the item being expanded, like every
        // other insertion.
        tree.InsertItem({&child, tree.GetObject(item), "child"});
        return true;
    }
    void OnDeleteKey(TreeItemBook&) override { ++deletes; }
    int calls = 0;
    int deletes = 0;
    int child = 0;
};

TEST_F(TreeItemBookTest, LazyItemsAreFilledOnceAndShowTheExpandedImage) {
    FillOnce listener;
    book.AddListener(&listener);
    int lazy = 0;
    TreeInsertSpec insert{&lazy, nullptr, "lazy"};
    // Claims children before there are any, so ItemHasChildren is true while the item is still
    // empty.
    insert.lazyChildren = true;
    insert.image = 3;
    insert.expandedImage = 4;
    const TreeItem item = book.InsertItem(insert);
    EXPECT_TRUE(book.ItemHasChildren(item));
    book.Expand(item, kTreeExpanded);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(book.GetImage(item), 4);
    EXPECT_EQ(book.GetRecord(item)->expandState, kTreeExpanded);
    book.Expand(item, kTreeCollapsed);
    EXPECT_EQ(book.GetImage(item), 3);
    book.Expand(item, kTreeExpanded);
    // The second expansion reuses the child already there; another callback would insert it twice.
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(book.GetChildren(item).size(), 1u);
    // The test expects the Delete key to be reported to the listener.
    book.KeyDown(TreeItemBook::Key::Delete, false);
    EXPECT_EQ(listener.deletes, 1);
}

TEST_F(TreeItemBookTest, ExpandStatesSurviveARefill) {
    book.Expand(items[2], kTreeExpanded);
    // The refill: delete, keep the states, insert again with the saved ones.
    book.DeleteAllItems();
    // The states are saved after the items are gone, so DeleteAllItems must not discard them.
    book.SaveItemStates();
    for (int i = 0; i < 5; ++i) {
        TreeInsertSpec insert{&objects[i], nullptr, std::string(1, char('a' + i))};
        book.GetSavedExpandState(&objects[i], &insert.expandState);
        items[i] = book.InsertItem(insert);
    }
    int state = 0;
    // The variable serves twice, as an object the book has never seen and as the target for the
    // state; without a saved state the result is false.
    EXPECT_FALSE(book.GetSavedExpandState(&state, &state));
    book.InsertItem({&objects[5], &objects[2], "c1"});
    // Runs after c1 is back, so that c has a child to show when its state is restored. Item c2 is
    // not inserted again, which makes six visible items: five roots and c1.
    book.RestoreExpandStates();
    EXPECT_TRUE(book.IsExpanded(items[2]));
    EXPECT_FALSE(book.IsExpanded(items[0]));
    EXPECT_EQ(book.VisibleItems().size(), 6u);
}

// Only the child is inserted as expanded, yet the record of a changes at once. RestoreExpandStates
// then has to leave a expanded.
TEST_F(TreeItemBookTest, AChildInsertedExpandedMarksItsParentExpanded) {
    TreeInsertSpec insert{&objects[7], &objects[0], "a1"};
    insert.expandState = kTreeExpanded;
    const TreeItem a1 = book.InsertItem(insert);
    EXPECT_EQ(book.GetRecord(items[0])->expandState, kTreeExpanded);
    EXPECT_TRUE(book.IsExpanded(a1));
    book.RestoreExpandStates();
    EXPECT_TRUE(book.IsExpanded(items[0]));
}

}  // namespace
