// The hierarchical list: listing a path, opening and closing entries,
// refreshing after removals, type-ahead and the search by text.
#include "controls/model/HierListModel.h"
#include "controls/model/tests/NodeListModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Node = TestNode;
using NodeList = TestNodeList;

class RecordingView : public IHierListView {
public:
    int MeasureText(const std::string& text) override { return static_cast<int>(text.size()) * 10; }
    void NotifySelChange() override { ++notifications; }
    void EntriesChanged() override { ++redraws; }
    int notifications = 0;
    int redraws = 0;
};

// root: Alpha (a1, a2 (a21, a22)), Beta, Gamma (g1)
class HierListTest : public ::testing::TestWithParam<bool> {
protected:
    HierListTest() {
        for (auto* p : {&alpha, &beta, &gamma}) Attach(root, *p);
        Attach(alpha, a1);
        Attach(alpha, a2);
        Attach(a2, a21);
        Attach(a2, a22);
        Attach(gamma, g1);
        list = std::make_unique<NodeList>(root, GetParam());
        list->SetView(&view);
    }
    static void Attach(Node& parent, Node& child) { parent.Attach(child); }
    // "name/indent/open" per entry, blank-separated.
    std::string Shown() const {
        std::string out;
        for (int i = 0; i < list->GetCount(); ++i) {
            const HierListEntry* e = list->GetEntry(i);
            out += (out.empty() ? "" : " ") + list->GetItemText(i) + "/" + std::to_string(e->indent) +
                   (e->open ? "+" : "");
        }
        return out;
    }
    void Select(int index) {
        if (list->IsMultiSelect()) list->ClearSelection();
        list->SetSel(index, true);
    }
    std::string SelectedText() const {
        for (int i = 0; i < list->GetCount(); ++i)
            if (list->IsSelected(i)) return list->GetItemText(i);
        return "";
    }

    Node root{"root"}, alpha{"Alpha"}, beta{"Beta"}, gamma{"Gamma"}, a1{"a1"}, a2{"a2"}, a21{"a21"},
        a22{"a22"}, g1{"g1"};
    RecordingView view;
    std::unique_ptr<NodeList> list;
};

TEST_P(HierListTest, RebuildListsTheTopObjectsAndNotifies) {
    list->Rebuild();
    EXPECT_EQ(Shown(), "Alpha/0 Beta/0 Gamma/0");
    EXPECT_EQ(view.notifications, 1);
    // The widest entry: text 10 px a byte + indent + 24 + 3.
    EXPECT_EQ(list->GetHorizontalExtent(), 50 + 24 + 3);
}

TEST_P(HierListTest, ShowObjectListsThePathAndTheChildren) {
    list->ShowObject(&a21, true, true);  // a leaf: the path ends at its parent
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8+ a21/16 a22/16");
    EXPECT_EQ(SelectedText(), "a21");
    list->ShowObject(&a2, true, false);  // expandable: itself at the end
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8+ a21/16 a22/16");
    list->ShowObject(&a2, false, false);
    EXPECT_EQ(Shown(), "Alpha/0+ a1/8 a2/8");
    list->ShowObject(nullptr, true, false);
    EXPECT_EQ(Shown(), "Alpha/0 Beta/0 Gamma/0");
}

TEST_P(HierListTest, OpeningReplacesTheSiblingsAndClosingGoesBackUp) {
    list->Rebuild();
    Select(0);
    ASSERT_TRUE(list->ToggleSelected());
    EXPECT_EQ(Shown(), "Alpha/0+ a1/8 a2/8");
    EXPECT_EQ(SelectedText(), "Alpha");  // nothing was selected: the opened entry
    Select(2);
    ASSERT_TRUE(list->ToggleSelected());
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8+ a21/16 a22/16");
    Select(1);  // close a2: Alpha's children again, a2 selected
    ASSERT_TRUE(list->ToggleSelected());
    EXPECT_EQ(Shown(), "Alpha/0+ a1/8 a2/8");
    EXPECT_EQ(SelectedText(), "a2");
    // Closing the top entry lists its parent's children and selects it again.
    Select(0);
    ASSERT_TRUE(list->ToggleSelected());
    EXPECT_EQ(Shown(), "Alpha/0 Beta/0 Gamma/0");
    EXPECT_EQ(SelectedText(), "Alpha");
}

TEST_P(HierListTest, ALeafOrANonSingleSelectionDoesNotToggle) {
    EXPECT_FALSE(list->ToggleSelected());  // empty
    list->Rebuild();
    EXPECT_FALSE(list->ToggleSelected());  // nothing selected
    Select(1);                             // Beta has no children
    EXPECT_FALSE(list->OnDoubleClick());   // the dialog sees the double click
    EXPECT_EQ(Shown(), "Alpha/0 Beta/0 Gamma/0");
    if (list->IsMultiSelect()) {
        list->SetSel(0, true);
        EXPECT_FALSE(list->ToggleSelected());  // two selected
    }
    Select(2);
    EXPECT_TRUE(list->OnDoubleClick());
    EXPECT_EQ(Shown(), "Gamma/0+ g1/8");
}

TEST_P(HierListTest, AnObjectWhoseParentIsNotListedStartsAtTheLeftEdge) {
    list->Rebuild();
    list->AddObject(&a21, false);
    EXPECT_EQ(list->GetEntry(3)->indent, 0);
}

TEST_P(HierListTest, RefreshOpenPathListsFreshChildren) {
    list->ShowObject(&a2, true, false);
    Node a23{"a23"};
    Attach(a2, a23);
    list->RefreshOpenPath();
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8+ a21/16 a22/16 a23/16");
    list->Rebuild();  // nothing open: a rebuild
    beta.name = "Bravo";
    list->RefreshOpenPath();
    EXPECT_EQ(Shown(), "Alpha/0 Bravo/0 Gamma/0");
}

TEST_P(HierListTest, TypeAheadComparesTheFirstLetterAndWraps) {
    Node gold{"gold"};
    Attach(root, gold);
    list->Rebuild();  // Alpha Beta Gamma gold
    Select(0);
    list->OnChar(U'g');
    EXPECT_EQ(SelectedText(), "Gamma");
    list->OnChar(U'G');
    EXPECT_EQ(SelectedText(), "gold");
    list->OnChar(U'g');  // wraps round
    EXPECT_EQ(SelectedText(), "Gamma");
    const int before = view.notifications;
    list->OnChar(U'z');  // no match
    list->OnChar(U'-');  // not a letter
    EXPECT_EQ(SelectedText(), "Gamma");
    EXPECT_EQ(view.notifications, before);
}

TEST_P(HierListTest, TypeAheadWithOneEntryExaminesNothing) {
    list->ShowObject(&g1, false, false);  // Gamma+, g1
    list->DeleteEntry(0);
    ASSERT_EQ(list->GetCount(), 1);
    list->OnChar(U'g');
    EXPECT_EQ(SelectedText(), "");
}

TEST_P(HierListTest, FindTextMatchesExactlyFromTheStart) {
    list->Rebuild();
    EXPECT_EQ(list->FindText(0, "Beta"), 1);
    EXPECT_EQ(list->FindText(2, "Beta"), -1);
    EXPECT_EQ(list->FindText(2 | HierListModel::kFindFromFirst, "Beta"), 1);
    EXPECT_EQ(list->FindText(0, "beta"), -1);  // case counts
}

TEST_P(HierListTest, DeletingTheWidestEntryShrinksTheExtent) {
    list->Rebuild();
    list->DeleteEntry(0);  // Alpha and Gamma are widest; Gamma stays
    EXPECT_EQ(list->GetHorizontalExtent(), 50 + 27);
    list->DeleteEntry(1);
    EXPECT_EQ(list->GetHorizontalExtent(), 40 + 27);
}

INSTANTIATE_TEST_SUITE_P(Selection, HierListTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Multiple" : "Single"; });

// Removals in a multiple-selection list.
class HierListRefreshTest : public HierListTest {};

TEST_P(HierListRefreshTest, RemovedSiblingsLeaveAndTheHolderStaysOpenWhileChildrenRemain) {
    list->ShowObject(&a2, true, false);  // Alpha+ a2+ a21 a22
    list->SetSel(2, true);
    a2.children.erase(a2.children.begin());  // a21 removed from the model
    list->RefreshObject(&a2);
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8+ a22/16");
    list->SetSel(2, true);
    a2.children.clear();
    list->RefreshObject(&a2);
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8");
}

TEST_P(HierListRefreshTest, AHolderWhoseSelectionIsNotItsChildrenCloses) {
    list->ShowObject(&a2, true, false);
    list->SetSel(1, true);  // a2 itself, not one of its children
    list->RefreshObject(&a2);
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8");
}

TEST_P(HierListRefreshTest, AnUnlistedLeafGoesUpToAnUnlistedHolderThatBecomesTheRoot) {
    list->ShowObject(&a2, true, false);
    list->SetSel(2, true);
    // g1 and Gamma are not listed; Gamma can have children, so the list
    // shows its children as the top.
    list->RefreshObject(&g1);
    EXPECT_EQ(Shown(), "g1/0");
}

TEST_P(HierListRefreshTest, WithoutASelectionNothingChanges) {
    list->ShowObject(&a2, true, false);
    a2.children.clear();
    list->RefreshObject(&a2);
    EXPECT_EQ(Shown(), "Alpha/0+ a2/8+ a21/16 a22/16");
}

INSTANTIATE_TEST_SUITE_P(Multiple, HierListRefreshTest, ::testing::Values(true));

TEST(HierListSingleTest, RefreshObjectOnASingleSelectionListOnlyRedrawsAndNotifies) {
    Node root{"root"}, a{"a"}, b{"b"};
    a.pParent = b.pParent = &root;
    root.children = {&a, &b};
    NodeList list(root, false);
    RecordingView view;
    list.SetView(&view);
    list.Rebuild();
    list.SetCurSel(0);
    root.children.erase(root.children.begin());
    const int redraws = view.redraws, notifications = view.notifications;
    list.RefreshObject(nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(view.redraws, redraws + 1);
    EXPECT_EQ(view.notifications, notifications + 1);
}

}  // namespace
