// The join-path search: cheapest chains, the joins of a set of tables, the
// spanning forest and the loop finder.
#include <gtest/gtest.h>

#include "catalog/joins/JoinPath.h"
#include "catalog/joins/JoinTree.h"
#include "JoinsTestSupport.h"

namespace {

struct SearchCase {
    const char* name;
    std::vector<std::pair<const char*, int>> tables;  // name, weight
    std::vector<std::pair<const char*, const char*>> joins;
    std::vector<const char*> requested;
    // Joins of a group are separated by blanks and groups by " | ", so "A-B | C-D" is two groups
    // of one join each.
    const char* groups;
    // The requested tables that no join reaches. A table that was not requested is not listed,
    // such as B in the case OneTable.
    const char* lone;
};

class JoinSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(JoinSearch, GivesTheSpecifiedJoins) {
    const SearchCase& c = GetParam();
    JoinsCatalog catalog;
    for (const auto& [name, weight] : c.tables) catalog.AddTable(name, weight);
    // The joins are made in the order of the case, and that order decides between chains of equal
    // cost.
    for (const auto& [a, b] : c.joins) catalog.Join(a, b);
    // With a table list the constructor searches for the joins of those tables; without one it
    // builds the spanning forest.
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, c.requested));
    EXPECT_EQ(DescribeGroups(path), c.groups);
    EXPECT_EQ(DescribeLoneTables(path), c.lone);
}

// The costs quoted here fit one per join plus ten for each table passed that was not requested:
// A-X-D is 2 + 10 = 12, A-B-Y-D is 3 + 10 = 13, and A-B-D with B requested is 2. The two tie cases
// differ only in which of A's joins comes first, and the result follows it.
INSTANTIATE_TEST_SUITE_P(
    Examples, JoinSearch,
    ::testing::Values(
        SearchCase{"OneTable", {{"A", 1}, {"B", 2}}, {{"A", "B"}}, {"A"}, "", "A"},
        SearchCase{"NoJoin", {{"A", 1}, {"B", 2}}, {}, {"A", "B"}, "", "A B"},
        // A-D costs 1, A-B-D 2.
        SearchCase{"Triangle", {{"A", 1}, {"B", 2}, {"D", 3}}, {{"A", "B"}, {"B", "D"}, {"A", "D"}}, {"A", "B", "D"},
                   "A-B A-D", ""},
        // Through an unrequested table (cost 12); X, lighter, becomes the start.
        SearchCase{"Detour", {{"A", 2}, {"D", 3}, {"X", 1}}, {{"A", "X"}, {"X", "D"}}, {"A", "D"}, "A-X X-D", ""},
        // D through B (cost 2), not through X (cost 12).
        SearchCase{"RequestedWins", {{"A", 1}, {"B", 2}, {"D", 3}, {"X", 5}},
                   {{"A", "X"}, {"X", "D"}, {"A", "B"}, {"B", "D"}}, {"A", "B", "D"}, "A-B B-D", ""},
        // A-B-Y-D costs 13, A-X-D 12.
        SearchCase{"CheaperDetour", {{"A", 1}, {"B", 2}, {"D", 3}, {"X", 5}, {"Y", 5}},
                   {{"A", "X"}, {"X", "D"}, {"A", "B"}, {"B", "Y"}, {"Y", "D"}}, {"A", "B", "D"}, "A-B A-X X-D", ""},
        // Equal weights and costs: the order of the map's joins decides.
        SearchCase{"TieByMapOrder", {{"A", 5}, {"B", 5}, {"C", 5}, {"D", 5}},
                   {{"A", "B"}, {"A", "C"}, {"B", "D"}, {"C", "D"}}, {"A", "D"}, "A-B B-D", ""},
        SearchCase{"TieByMapOrderSwapped", {{"A", 5}, {"B", 5}, {"C", 5}, {"D", 5}},
                   {{"A", "C"}, {"A", "B"}, {"B", "D"}, {"C", "D"}}, {"A", "D"}, "A-C C-D", ""},
        // Two parts: each pass gives one group.
        SearchCase{"TwoParts", {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}, {{"A", "B"}, {"C", "D"}},
                   {"A", "B", "C", "D"}, "A-B | C-D", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinSearchTest, JoinsWithoutUsableConditionAreNotWalked) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.AddTable("C", 3);
    catalog.BareJoin("A", "B");
    // A condition between columns of different types does not validate.
    catalog.AddTable("T", 4, {"$ID"});
    catalog.Join("A", "T");
    // Both joins of A are unusable, one for want of a condition and one for its types, so all
    // three tables end up alone.
    JoinPath pair(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, {"A", "B", "T"}));
    EXPECT_EQ(DescribeGroups(pair), "");
    EXPECT_EQ(DescribeLoneTables(pair), "A B T");
    // The spanning forest counts every join.
    JoinPath forest(catalog.GetRootNode(), &catalog.GetMap());
    EXPECT_EQ(DescribeGroups(forest), "A-B A-T");
    EXPECT_EQ(DescribeLoneTables(forest), "C");
}

TEST(JoinSearchTest, SpanningForestGroupsEachConnectedPart) {
    JoinsCatalog catalog;
    // Equal weights leave the order of tables and joins to decide the result.
    for (const char* name : {"A", "B", "C", "D", "E"}) catalog.AddTable(name, 5);
    catalog.Join("A", "B");
    catalog.Join("B", "C");
    catalog.Join("A", "C");  // closes a loop: left out of the forest
    catalog.Join("D", "E");
    JoinPath forest(catalog.GetRootNode(), &catalog.GetMap());
    // Both B and C are reached directly from A, so the join between B and C is the one that is not
    // needed.
    EXPECT_EQ(DescribeGroups(forest), "A-B A-C | D-E");
    CObList groups;
    forest.GetGroups(groups);
    EXPECT_EQ(groups.GetCount(), 2);
}

TEST(JoinSearchTest, TableInsertedAfterBuildIsLone) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.Join("A", "B");
    // The tree must exist before A2 is added, otherwise it would be built with A2 in it and the
    // insertion would not be tested.
    JoinTree* pTree = catalog.GetMap().GetJoinTree(catalog.GetRootNode());
    AtDbTable* pAlias = catalog.AddTable("A2", 1);
    catalog.GetMap().InsertTableAfter(pAlias, catalog.Table("A"));
    // Inserting a table keeps the tree, whereas adding a join drops it, so pTree may still be used
    // below.
    ASSERT_EQ(catalog.GetMap().GetExistingJoinTree(), pTree);
    // Index 1 counts from zero: the new node stands directly behind A's.
    EXPECT_EQ(pTree->FindNode(pAlias), static_cast<TreeNode*>(pTree->GetNodes().GetAt(pTree->GetNodes().FindIndex(1))));
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, {"A", "B", "A2"}));
    EXPECT_EQ(DescribeGroups(path), "A-B");
    EXPECT_EQ(DescribeLoneTables(path), "A2");
}

TEST(JoinSearchTest, JoinToUnresolvableTableIsLeftOutOfTheTree) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    AtRoot otherRoot;
    auto* pOtherDb = new AtDBase("Other", "", "", "DB", "", &otherRoot);
    auto* pStranger = new AtDbTable("S", pOtherDb);
    // No table of this catalog has the id 999, so the join cannot find its second table by id.
    pStranger->SetID(MetaListID(999, 0));
    catalog.GetMap().NewJoin(catalog.Table("A"), pStranger)->ResetTableCache();
    catalog.Join("A", "B");
    JoinTree tree(catalog.GetRootNode(), &catalog.GetMap());
    // The map holds two joins of A, but only the one to B becomes a link.
    EXPECT_EQ(tree.FindNode(catalog.Table("A"))->GetLinks().GetCount(), 1);
    EXPECT_EQ(tree.FindNode(pStranger), nullptr);
}

TEST(JoinSearchTest, FindPathWithUnknownTableFails) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    AtDbTable stranger;
    JoinTree tree(catalog.GetRootNode(), &catalog.GetMap());
    CPtrList links;
    // The list starts with an entry so that the check below proves that a failed search empties
    // it.
    links.AddTail(nullptr);
    CObList requested;
    EXPECT_FALSE(tree.FindPath(catalog.Table("A"), &stranger, links, requested));
    EXPECT_TRUE(links.IsEmpty());
}

// Counts the loops the finder reports and describes them.
std::vector<std::string> AllLoops(JoinTree& tree) {
    std::vector<std::string> loops;
    CObList path;
    CObList stack;
    for (BOOL bFound = tree.FindFirstLoop(path, stack); bFound; bFound = tree.FindNextLoop(path, stack)) {
        std::string text;
        for (POSITION pos = path.GetHeadPosition(); pos != nullptr;) {
            auto* pLink = static_cast<TreeLink*>(path.GetNext(pos));
            if (!text.empty()) text += " ";
            text += std::string(pLink->GetFromNode()->GetTable()->GetName()) + "-" +
                    std::string(pLink->GetToNode()->GetTable()->GetName());
        }
        loops.push_back(text);
        // Stops after the eleventh loop, so that a finder that keeps repeating itself fails the
        // test and does not hang it.
        if (loops.size() > 10) break;
    }
    return loops;
}

TEST(JoinSearchTest, LoopFinderReportsEachLoopOnce) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.Join("A", "B");
    // A second join of the same two tables makes a loop of two links, there and back. It is
    // expected once, not again from B.
    catalog.Join("A", "B", 0, "ID", "ID");
    EXPECT_EQ(AllLoops(*catalog.GetMap().GetJoinTree(catalog.GetRootNode())), std::vector<std::string>{"A-B B-A"});

    JoinsCatalog triangle;
    for (const char* name : {"A", "B", "C", "D"}) triangle.AddTable(name, 5);
    triangle.Join("A", "B");
    triangle.Join("B", "C");
    triangle.Join("C", "A");
    triangle.BareJoin("C", "D");
    triangle.BareJoin("D", "A");  // no condition: not part of any loop
    // If the two bare joins counted, there would be three loops: A-B-C, A-C-D and A-B-C-D.
    const std::vector<std::string> loops = AllLoops(*triangle.GetMap().GetJoinTree(triangle.GetRootNode()));
    ASSERT_EQ(loops.size(), 1u);
    // Compares only the length, 11 characters for three links, because neither the starting table
    // nor the direction is laid down.
    EXPECT_EQ(loops[0].size(), std::string("A-x x-x x-A").size());
}

TEST(JoinSearchTest, TreeIsDroppedWhenJoinsChange) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.GetMap().GetJoinTree(catalog.GetRootNode());
    ASSERT_NE(catalog.GetMap().GetExistingJoinTree(), nullptr);
    catalog.Join("A", "B");
    // GetExistingJoinTree does not build a tree, so null shows that the change dropped the old
    // one. The search below must then see the new join.
    EXPECT_EQ(catalog.GetMap().GetExistingJoinTree(), nullptr);
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, {"A", "B"}));
    EXPECT_EQ(DescribeGroups(path), "A-B");
}

}  // namespace
