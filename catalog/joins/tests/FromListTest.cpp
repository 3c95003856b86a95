// The FROM list a join path builds: plain and outer-join references, the
// conditions that go to the WHERE clause, tables brought in by joins and
// by join conditions, lone tables, loops inside a group, and the join
// editor's lists.
#include <gtest/gtest.h>

#include <memory>

#include "CRqtSpecTable.h"
#include "catalog/joins/JoinPath.h"
#include "catalog/joins/JoinTree.h"
#include "JoinsTestSupport.h"
#include "Exceptions.h"
#include "ResourceTextOr.h"
#include "SqlGenerationErrors.h"
#include "ZelTextIds.h"

namespace {

struct FromCase {
    const char* name;
    std::vector<std::pair<const char*, int>> tables;  // name, weight
    // first, second, type, first column, second column
    std::vector<std::tuple<const char*, const char*, int>> joins;
    std::vector<const char*> requested;  // numbered 1, 2, ... as the statement builder does
    BOOL bOuterJoins;
    const char* groups;
    const char* from;
    const char* where;
};

class FromList : public ::testing::TestWithParam<FromCase> {};

TEST_P(FromList, GivesTheSpecifiedFromText) {
    const FromCase& c = GetParam();
    JoinsCatalog catalog;
    for (const auto& [name, weight] : c.tables) catalog.AddTable(name, weight);
    for (const auto& [a, b, type] : c.joins) catalog.Join(a, b, type);
    TableList tables(catalog, c.requested);
    WORD wNumber = 0;
    for (const char* name : c.requested) catalog.Table(name)->SetCorrelationNumber(++wNumber);

    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), tables);
    EXPECT_EQ(DescribeGroups(path), c.groups);
    std::unique_ptr<CRqtSpecJoin> join(path.BuildJoinSpec(tables, c.bOuterJoins, TRUE));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(FromText(*join), Sql(c.from));
    EXPECT_EQ(WhereText(*join), Sql(c.where));
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FromList,
    ::testing::Values(
        FromCase{"InnerJoin", {{"A", 1}, {"B", 2}}, {{"A", "B", 0}}, {"A", "B"}, TRUE, "A-B",
                 R"("A" T1 / "B" T2)", R"((T1."ID" = T2."ID"))"},
        FromCase{"OuterJoin", {{"A", 1}, {"B", 2}}, {{"A", "B", 1}}, {"A", "B"}, TRUE, "A-B",
                 R"(("A" T1{LOJ}"B" T2{ON}T1."ID" = T2."ID"))", ""},
        FromCase{"OuterJoinsOff", {{"A", 1}, {"B", 2}}, {{"A", "B", 1}}, {"A", "B"}, FALSE, "A-B",
                 R"("A" T1 / "B" T2)", R"((T1."ID" = T2."ID"))"},
        // B is the start: a type-2 reference with B on the left, written as above.
        FromCase{"OuterJoinFromLighterSecond", {{"A", 2}, {"B", 1}}, {{"A", "B", 1}}, {"A", "B"}, TRUE, "B-A",
                 R"(("A" T1{LOJ}"B" T2{ON}T1."ID" = T2."ID"))", ""},
        FromCase{"FullOuterJoin", {{"A", 1}, {"B", 2}}, {{"A", "B", 3}}, {"A", "B"}, TRUE, "A-B",
                 R"(("A" T1{FOJ}"B" T2{ON}T1."ID" = T2."ID"))", ""},
        // B's inner condition travels up into a plain wrapper of the outer join.
        FromCase{"OuterJoinOntoInnerJoin", {{"A", 1}, {"B", 2}, {"D", 3}}, {{"A", "B", 0}, {"B", "D", 1}},
                 {"A", "B", "D"}, TRUE, "A-B B-D", R"("A" T1 / ("B" T2{LOJ}"D" T3{ON}T2."ID" = T3."ID"))",
                 R"((T1."ID" = T2."ID"))"},
        // X, brought in by the joins, is numbered after the three given tables.
        FromCase{"JoinBringsInTable", {{"A", 1}, {"B", 2}, {"D", 3}, {"X", 5}},
                 {{"A", "X", 0}, {"X", "D", 0}, {"A", "B", 0}}, {"A", "B", "D"}, TRUE, "A-B A-X X-D",
                 R"("A" T1 / "B" T2 / "D" T3 / "X" T4)",
                 R"((T1."ID" = T2."ID"){AND}(T1."ID" = T4."ID"){AND}(T4."ID" = T3."ID"))"},
        // A loop in the group (A-B-Y-A): the closing join's condition is AND-ed
        // into the WHERE clause and B stands in the FROM list once.
        FromCase{"LoopInGroup", {{"A", 1}, {"B", 2}, {"D", 3}, {"E", 4}, {"Y", 0}},
                 {{"A", "B", 0}, {"A", "Y", 0}, {"Y", "D", 0}, {"Y", "B", 0}, {"B", "E", 0}}, {"A", "B", "D", "E"},
                 TRUE, "A-B A-Y Y-D Y-B B-E", R"("Y" T5 / "A" T1 / "B" T2 / "D" T3 / "E" T4)",
                 R"(((T1."ID" = T2."ID") and (T5."ID" = T2."ID")){AND}(T1."ID" = T5."ID"){AND})"
                 R"((T5."ID" = T3."ID"){AND}(T2."ID" = T4."ID"))"},
        // The same loop closing onto an outer join: a plain wrapper carries
        // the closing condition to the WHERE clause.
        FromCase{"LoopOntoOuterJoin", {{"A", 1}, {"B", 2}, {"D", 3}, {"E", 4}, {"Y", 0}},
                 {{"A", "B", 1}, {"A", "Y", 0}, {"Y", "D", 0}, {"Y", "B", 0}, {"B", "E", 0}}, {"A", "B", "D", "E"},
                 TRUE, "A-B A-Y Y-D Y-B B-E",
                 R"("Y" T5 / "D" T3 / "E" T4 / ("A" T1{LOJ}"B" T2{ON}T1."ID" = T2."ID"))",
                 R"((T5."ID" = T2."ID"){AND}(T1."ID" = T5."ID"){AND}(T5."ID" = T3."ID"){AND}(T2."ID" = T4."ID"))"}),
    [](const auto& info) { return std::string(info.param.name); });

// The tables of each entry of the FROM list, in child order.
std::string EntryTables(CRqtSpecJoin& join) {
    std::string text;
    for (int i = 0; i < join.GetChildCount(); ++i) {
        CObList atomic;
        static_cast<CRqtSpecTable*>(join.GetChild(i))->CollectAtomicTables(atomic);
        if (!text.empty()) text += " | ";
        std::string entry;
        for (POSITION pos = atomic.GetHeadPosition(); pos != nullptr;) {
            if (!entry.empty()) entry += " ";
            entry += std::string(static_cast<CRqtSpecAtomicTable*>(atomic.GetNext(pos))->GetTableText());
        }
        text += entry;
    }
    return text;
}

TEST(FromListTest, ConditionTableWithoutJoinStandsAlone) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.AddTable("E", 3);
    AtPath* pPath = catalog.Join("A", "B");
    pPath->AddComparison(catalog.Column("A", "ID"), catalog.Column("E", "ID"), 18);
    TableList tables(catalog, {"A", "B"});
    catalog.Table("A")->SetCorrelationNumber(1);
    catalog.Table("B")->SetCorrelationNumber(2);
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), tables);
    std::unique_ptr<CRqtSpecJoin> join(path.BuildJoinSpec(tables, TRUE, TRUE));
    EXPECT_EQ(FromText(*join), R"("A" T1 / "B" T2 / "E" T3)");
    EXPECT_EQ(WhereText(*join), R"(((T1."ID" = T2."ID") and (T1."ID" = T3."ID")))");
    ASSERT_EQ(tables.Get().GetCount(), 3);
    EXPECT_EQ(tables.Get().GetTail(), catalog.Table("E"));
    EXPECT_EQ(catalog.Table("E")->GetCorrelationNumber(), 3);
}

TEST(FromListTest, LoneTablesFollowTheGroupsInTheirOrder) {
    JoinsCatalog catalog;
    catalog.AddTable("M", 1);
    catalog.AddTable("A", 2);
    catalog.AddTable("B", 3);
    catalog.AddTable("N", 4);
    catalog.Join("A", "B");
    TableList tables(catalog, {"N", "A", "B", "M"});
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), tables);
    EXPECT_EQ(DescribeLoneTables(path), "M N");
    std::unique_ptr<CRqtSpecJoin> join(path.BuildJoinSpec(tables, TRUE, FALSE));
    EXPECT_EQ(EntryTables(*join), R"("A" | "B" | "M" | "N")");
    // Written by weight, all being single-table entries.
    EXPECT_EQ(FromText(*join), R"("M" T / "A" T / "B" T / "N" T)");
    EXPECT_EQ(tables.Get().GetCount(), 4);
}

TEST(FromListTest, OuterJoinQuestionsAndPaths) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.AddTable("D", 3);
    AtPath* pAB = catalog.Join("A", "B");
    AtPath* pBD = catalog.Join("B", "D");
    JoinPath inner(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, {"A", "B", "D"}));
    EXPECT_FALSE(inner.HasOuterJoin());
    CObList paths;
    inner.CollectPaths(paths);
    ASSERT_EQ(paths.GetCount(), 2);
    EXPECT_EQ(paths.GetHead(), pAB);
    EXPECT_EQ(paths.GetTail(), pBD);
    pBD->SetJoinType(2);
    EXPECT_TRUE(inner.HasOuterJoin());
}

// A join whose condition does not convert stops the FROM list with an
// error: it is never written without its condition (which would join every
// row with every row, or drop an outer join's ON part).
TEST(FromListTest, AConditionThatDoesNotConvertIsAnErrorAndFreesEverything) {
    for (int nType : {0, 1}) {
        JoinsCatalog catalog;
        catalog.AddTable("A", 1);
        catalog.AddTable("B", 2);
        catalog.AddTable("D", 3);
        catalog.Join("A", "B");
        catalog.BrokenJoin("B", "D")->SetJoinType(nType);
        TableList tables(catalog, {"A", "B", "D"});
        JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), tables);
        try {
            std::unique_ptr<CRqtSpecJoin> join(path.BuildJoinSpec(tables, TRUE, TRUE));
            ADD_FAILURE() << "a FROM list was built without the join's condition";
        } catch (CSqlGenerationError& e) {
            EXPECT_EQ(e.GetMessageId(), CSqlGenerationError::nJoinCondition);
            EXPECT_EQ(std::string(e.GetDetail()), "B - D");
        }
        EXPECT_TRUE(tables.Get().IsEmpty());
    }
}

class RecordingListBox : public IJoinListBox {
public:
    void SetRedraw(BOOL bRedraw) override { redraws.push_back(bRedraw); }
    void ResetContent() override { lines.clear(); }
    int AddString(const char* lpszText) override {
        lines.emplace_back(lpszText, nullptr);
        return static_cast<int>(lines.size()) - 1;
    }
    void SetItemData(int nIndex, void* pData) override { lines[static_cast<size_t>(nIndex)].second = pData; }
    std::vector<std::pair<std::string, void*>> lines;
    std::vector<BOOL> redraws;
};

TEST(FromListTest, FillsTheJoinEditorsLists) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.AddTable("L", 3);
    AtPath* pJoin = catalog.Join("A", "B", 1);
    catalog.Table("B")->SetAlias("Bee");
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, {"A", "B", "L"}));

    RecordingListBox links;
    links.lines.emplace_back("old", nullptr);
    path.FillLinkList(links);
    const std::string word(ZelLoadTextOr(IDS_JOIN_WORD_LEFT, ""));
    ASSERT_EQ(links.lines.size(), 4u);
    EXPECT_EQ(links.lines[0].first, "A" + word + "Bee (B)");
    EXPECT_EQ(links.lines[1], std::make_pair(std::string(), static_cast<void*>(nullptr)));
    EXPECT_EQ(links.lines[2], std::make_pair(std::string("L"), static_cast<void*>(catalog.Table("L"))));
    EXPECT_EQ(links.redraws, (std::vector<BOOL>{FALSE, TRUE}));
    auto* pLink = static_cast<TreeLink*>(links.lines[0].second);
    CString text;
    CString expected;
    pJoin->GetExpressionText(expected);
    EXPECT_FALSE(expected.IsEmpty());
    EXPECT_EQ(std::string(pLink->GetConditionText(text)), std::string(expected));

    RecordingListBox tables;
    path.FillTableList(tables);
    ASSERT_EQ(tables.lines.size(), 5u);
    EXPECT_EQ(tables.lines[0].first, "A");
    EXPECT_EQ(tables.lines[1].first, "Bee (B)");
    EXPECT_EQ(tables.lines[3].first, "L");
}

}  // namespace

#include "catalog/model/AtColumnMetadataAddress.h"
#include "catalog/joins/CatalogSqlColumns.h"
#include "SqlGenerationErrors.h"

namespace {

TEST(CatalogSqlColumnsTest, ColumnNodesResolveTheirAddresses) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1, {"ID", "Na\"me"});
    catalog.Table("A")->SetCorrelationNumber(3);
    ISqlColumnResolver* pPrevious = InstallCatalogSqlColumnResolver();
    CExprDbCol node;
    node.SetColumnAddress(new AtColumnMetadataAddress(catalog.Column("A", "Na\"me")));
    CString text;
    node.GenerateSql(text);
    EXPECT_EQ(std::string(text), "T3.\"Na\"\"me\"");
    CExprDbCol gone;
    gone.SetColumnAddress(new AtColumnMetadataAddress(static_cast<const AtColumn*>(nullptr)));
    text.Empty();
    // A lost column stops the statement; no made-up name reaches the SQL.
    EXPECT_THROW(gone.GenerateSql(text), CSqlGenerationError);
    EXPECT_TRUE(text.IsEmpty());
    SetSqlColumnResolver(pPrevious);

    // Table names are quoted the same way in the FROM list.
    AtDbTable* pOrders = catalog.Table("A");
    pOrders->SetName("Or\"ders");
    std::unique_ptr<CRqtSpecAtomicTable> pTable(pOrders->CreateRequestSpecNode());
    text.Empty();
    pTable->GenerateSql(text);
    EXPECT_EQ(std::string(text), "\"Or\"\"ders\" T3");
}

}  // namespace
