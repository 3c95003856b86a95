// Joins and their comparison lists; the join map's proposals, removals and
// pending joins.
#include <gtest/gtest.h>

#include <memory>

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "JoinsTestSupport.h"

namespace {

// The token carries an id and a default value, so an operator in these tests is told from others
// by its id alone.
AtExprToken* Op(int nId) { return CreateExprTokenFromValue(nId, ExprTokenValue()); }
AtExprToken* Col(JoinsCatalog& c, const char* t, const char* n) { return new AtExprAtColumnMeta(c.Column(t, n)); }

class JoinListTest : public ::testing::Test {
protected:
    // The four columns of A and B have different names, so a name in the text from Tokens() also
    // tells its table. A is the first table of the join and B the second, which the join type test
    // relies on. The join starts without a condition.
    JoinListTest() {
        catalog.AddTable("A", 1, {"X", "Z"});
        catalog.AddTable("B", 2, {"Y", "W"});
        catalog.AddTable("C", 3, {"V"});
        pPath = catalog.GetMap().NewJoin(catalog.Table("A"), catalog.Table("B"));
    }
    // A condition of the listed tokens (column "T.N", operator ids).
    void SetCondition(std::initializer_list<const char*> tokens) {
        auto* pExpr = new AtExpr(AtExpr::KindJoin);
        for (const char* t : tokens) {
            std::string s(t);
            // The dot is tested as well as the length because parenthesis ids have three digits:
            // "112" is as long as "A.X", but its second character is '1', so it goes to std::stoi.
            if (s.size() > 2 && s[1] == '.')
                pExpr->AddToken(Col(catalog, s.substr(0, 1).c_str(), s.substr(2).c_str()));
            else
                pExpr->AddToken(Op(std::stoi(s)));
        }
        pPath->SetExpression(pExpr);
    }
    // Gives column names and operator ids separated by blanks, as in "X 18 Y". The expression is
    // used unchecked, so the join must have a condition when this is called.
    std::string Tokens() const {
        std::string text;
        for (AtExprToken* pToken : pPath->GetExpression()->GetTokenList()) {
            if (!text.empty()) text += " ";
            auto* pMeta = dynamic_cast<AtExprAtColumnMeta*>(pToken);
            text += pMeta != nullptr ? std::string(pMeta->GetMetaObject()->GetMetaName()) : std::to_string(pToken->GetId());
        }
        return text;
    }
    JoinsCatalog catalog;
    // Comes from the map's NewJoin; the fixture never deletes it.
    AtPath* pPath = nullptr;
};

TEST_F(JoinListTest, ReadsComparisonsSkippingParenthesesAndWritesThemBack) {
    // Ids 112 and 113 are the parentheses, here around the second comparison only, and 26 is the
    // "and" between the two.
    SetCondition({"A.X", "18", "B.Y", "26", "112", "A.Z", "21", "B.W", "113"});
    JoinList list(catalog.Table("A"), pPath);
    ASSERT_TRUE(list.IsEditable());
    ASSERT_EQ(list.GetCount(), 2);
    auto* pSecond = static_cast<AtJoin*>(list.GetTail());
    EXPECT_EQ(pSecond->GetLeftColumn(), catalog.Column("A", "Z"));
    EXPECT_EQ(pSecond->GetOperator(), 21);
    // The operator as it reads with the two columns swapped: Z 21 W is the same comparison as W 19
    // Z.
    EXPECT_EQ(pSecond->GetReversedOperator(), 19);
    list.WriteTo(pPath);
    // The list holds comparisons only, so the parentheses do not come back: nine tokens went in
    // and seven come out.
    EXPECT_EQ(Tokens(), "X 18 Y 26 Z 21 W");
    EXPECT_TRUE(pPath->GetExpression()->IsParsed());
}

TEST_F(JoinListTest, OtherShapesAreNotEditable) {
    const std::vector<std::vector<const char*>> cases = {
        {"A.X", "18", "A.Z"},              // two columns of one table
        {"A.X", "18", "C.V"},              // a third table
        {"A.X", "18", "B.Y", "25", "A.Z", "18", "B.W"},  // or
        {"A.X", "18"},                     // ends after an operator
        {"A.X", "18", "B.Y", "26"},        // ends after and
        {"A.X", "B.Y"},                    // no operator
    };
    for (const auto& tokens : cases) {
        auto* pExpr = new AtExpr(AtExpr::KindJoin);
        for (const char* t : tokens) {
            std::string s(t);
            // Length alone separates columns from operators here, since the ids in these cases all
            // have two digits. A three-digit id would be taken for a column and needs the dot test
            // of SetCondition.
            pExpr->AddToken(s.size() > 2 ? Col(catalog, s.substr(0, 1).c_str(), s.substr(2).c_str()) : Op(std::stoi(s)));
        }
        pPath->SetExpression(pExpr);
        JoinList list(catalog.Table("A"), pPath);
        EXPECT_FALSE(list.IsEditable()) << tokens.size() << " tokens, first " << tokens[0];
        // Writing a list that is not editable changes nothing.
        list.WriteTo(pPath);
        // Compares the pointer, not the tokens, so replacing the expression by an equal one would
        // fail too.
        EXPECT_EQ(pPath->GetExpression(), pExpr);
    }
}

TEST_F(JoinListTest, EmptyConditionGivesEmptyEditableListAndBack) {
    // Must be built before the comparison is added below: the list keeps what it read, and it read
    // a join without a condition.
    JoinList list(catalog.Table("B"), pPath);
    EXPECT_TRUE(list.IsEditable());
    EXPECT_TRUE(list.IsEmpty());
    pPath->AddComparison(catalog.Column("A", "X"), catalog.Column("B", "Y"), 18);
    list.WriteTo(pPath);
    // Writing the empty list takes away the comparison added in between and leaves a null
    // expression, not one without tokens.
    EXPECT_EQ(pPath->GetExpression(), nullptr);
}

TEST_F(JoinListTest, ComparisonWithoutComparisonOperator) {
    // With 24 no operator token is stored and the two columns stand side by side. This first
    // comparison also creates the expression, whose kind is checked below.
    pPath->AddComparison(catalog.Column("A", "X"), catalog.Column("B", "Y"), 24);
    EXPECT_EQ(Tokens(), "X Y");
    EXPECT_EQ(pPath->GetExpression()->GetKind(), AtExpr::KindJoin);
    // A further comparison is appended behind a 26, even though the one before it has no operator.
    pPath->AddComparison(catalog.Column("A", "Z"), catalog.Column("B", "W"), 22);
    EXPECT_EQ(Tokens(), "X Y 26 Z 22 W");
}

TEST_F(JoinListTest, JoinTypeAsSeenFromEachTable) {
    AtTable* pA = catalog.Table("A");
    AtTable* pB = catalog.Table("B");
    // The row is the stored type, the columns are the views from A and from B. Types 1 and 2
    // change places for the second table, while 0 and 3 read the same from both sides.
    const int expected[4][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
    for (int nType = 0; nType < 4; ++nType) {
        pPath->SetJoinType(nType);
        EXPECT_EQ(pPath->GetJoinTypeFor(pA), expected[nType][0]);
        EXPECT_EQ(pPath->GetJoinTypeFor(pB), expected[nType][1]);
    }
    EXPECT_TRUE(pPath->ConnectsTables(pB, pA));
    EXPECT_FALSE(pPath->InvolvesTable(catalog.Table("C")));
    EXPECT_EQ(pPath->GetOtherTable(pB), pA);
    // Has the same two tables in opposite order and is in no map; IsSameJoin must disregard the
    // order.
    AtPath crosswise(pB, pA);
    EXPECT_TRUE(pPath->IsSameJoin(&crosswise));
    CString description;
    pPath->GetDescription(description);
    EXPECT_NE(description.Find("A"), -1);
    // Find gives -1 for a missing text. As A was found, its position is at least 0, so this line
    // also proves that B is there.
    EXPECT_GT(description.Find("B"), description.Find("A"));
}

// ---- the join map ----------------------------------------------------------------

std::string Conditions(AtMap& map) {
    std::string text;
    for (POSITION pos = map.GetJoins().GetHeadPosition(); pos != nullptr;) {
        auto* pJoin = static_cast<AtPath*>(map.GetJoins().GetNext(pos));
        if (!text.empty()) text += " | ";
        text += std::string(pJoin->GetFirstTable()->GetName()) + "-" + std::string(pJoin->GetSecondTable()->GetName()) + ":";
        if (AtExpr* pExpr = pJoin->GetExpression())
            for (AtExprToken* pToken : pExpr->GetTokenList()) {
                auto* pMeta = dynamic_cast<AtExprAtColumnMeta*>(pToken);
                text += " " + (pMeta != nullptr ? std::string(pMeta->GetMetaObject()->GetMetaName())
                                                : std::to_string(pToken->GetId()));
            }
    }
    return text;
}

// A column text may start with '$', which gives it another type, and end with '*', which marks a
// key. Neither is part of the name: "$N" is looked up as "N".
struct ProposalCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    std::vector<std::string> a;
    std::vector<std::string> b;
    int nKind;
    // The expected text from Conditions(). An empty one means that no join is made and that
    // ProposeJoins returns null.
    const char* joins;
};

class JoinProposal : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(JoinProposal, MatchesColumnsByNameAndType) {
    const ProposalCase& c = GetParam();
    JoinsCatalog catalog;
    catalog.AddTable("A", 1, c.a);
    catalog.AddTable("B", 2, c.b);
    AtPath* pFirst = catalog.GetMap().ProposeJoins(TableList(catalog, {"A"}), TableList(catalog, {"B"}), c.nKind, FALSE);
    EXPECT_EQ(Conditions(catalog.GetMap()), c.joins);
    EXPECT_EQ(pFirst != nullptr, std::string(c.joins).size() > 0);
    if (pFirst != nullptr) {
        EXPECT_TRUE(pFirst->GetExpression()->IsParsed());
    }
}

// Three cases share the columns X, Y, Z and Z, Y and differ in kind. Kind 0 gives one comparison,
// on Z, because B lists Z first; kind 1 gives both in A's order, Y before Z; kind 2 gives none, as
// there are no keys. Kind 3 gives nothing even for matching keys.
INSTANTIATE_TEST_SUITE_P(
    Examples, JoinProposal,
    ::testing::Values(
        // Keys of the same name and type; nothing else is tried.
        ProposalCase{"Keys", {"ID*", "CUSTOMER_ID", "$DATE"}, {"ID*", "$NAME", "CUSTOMER_ID"}, 0, "A-B: ID 18 ID"},
        ProposalCase{"OneByEarlierPartner", {"X", "Y", "Z"}, {"Z", "Y"}, 0, "A-B: Z 18 Z"},
        ProposalCase{"All", {"X", "Y", "Z"}, {"Z", "Y"}, 1, "A-B: Y 18 Y 26 Z 18 Z"},
        ProposalCase{"KeysOnly", {"X", "Y", "Z"}, {"Z", "Y"}, 2, ""},
        ProposalCase{"NoAutomaticJoins", {"ID*"}, {"ID*"}, 3, ""},
        ProposalCase{"IgnoresCase", {"Id"}, {"ID"}, 0, "A-B: Id 18 ID"},
        ProposalCase{"TypesMustMatch", {"$ID*"}, {"ID*"}, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoinMapTest, ProposingAgainKeepsOrRebuildsConditions) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1, {"ID*", "X"});
    catalog.AddTable("B", 2, {"ID*", "X"});
    // The same list is passed for both sides, so the pair is met as A, B and as B, A. The tests
    // below show that this still gives a single join.
    const TableList tables(catalog, {"A", "B"});
    AtPath* pFirst = catalog.GetMap().ProposeJoins(tables, tables, 0, FALSE);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Conditions(catalog.GetMap()), "A-B: ID 18 ID");
    // The user changes the condition; proposing without replace keeps it.
    pFirst->AddComparison(catalog.Column("A", "X"), catalog.Column("B", "X"), 19);
    // Null means that nothing was proposed, not that the tables are unjoined.
    EXPECT_EQ(catalog.GetMap().ProposeJoins(tables, tables, 0, FALSE), nullptr);
    EXPECT_EQ(Conditions(catalog.GetMap()), "A-B: ID 18 ID 26 X 19 X");
    // With replace it is rebuilt (once, though both orders of the pair are met).
    EXPECT_NE(catalog.GetMap().ProposeJoins(tables, tables, 0, TRUE), nullptr);
    EXPECT_EQ(Conditions(catalog.GetMap()), "A-B: ID 18 ID");
    // A join without condition is replaced by a proposal.
    catalog.GetMap().RemoveJoin(static_cast<AtPath*>(catalog.GetMap().GetJoins().GetHead()), TRUE);
    // The bare join runs from B to A. The proposal must find it in spite of the order and take its
    // place, so the map ends with one join, A-B, and not two.
    catalog.BareJoin("B", "A");
    EXPECT_NE(catalog.GetMap().ProposeJoins(tables, tables, 0, FALSE), nullptr);
    EXPECT_EQ(catalog.GetMap().GetJoins().GetCount(), 1);
    EXPECT_EQ(Conditions(catalog.GetMap()), "A-B: ID 18 ID");
}

TEST(JoinMapTest, ColumnJoinReusesOnlyWhenAsked) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1, {"ID", "$N"});
    catalog.AddTable("B", 2, {"ID", "$N"});
    AtMap& map = catalog.GetMap();
    // ID and N have different types, so the call fails even with reuse allowed.
    EXPECT_EQ(map.AddColumnJoin(catalog.Column("A", "ID"), catalog.Column("B", "N"), TRUE, 18), nullptr);
    AtPath* pJoin = map.AddColumnJoin(catalog.Column("A", "ID"), catalog.Column("B", "ID"), FALSE, 18);
    ASSERT_NE(pJoin, nullptr);
    // A and B are already joined and reuse is not allowed, so nothing is added. Had the comparison
    // been stored, the final text would show N 18 N twice.
    EXPECT_EQ(map.AddColumnJoin(catalog.Column("B", "N"), catalog.Column("A", "N"), FALSE, 18), nullptr);
    EXPECT_EQ(map.AddColumnJoin(catalog.Column("B", "N"), catalog.Column("A", "N"), TRUE, 18), pJoin);
    EXPECT_EQ(Conditions(map), "A-B: ID 18 ID 26 N 18 N");
}

TEST(JoinMapTest, RemovingTablesRemovesTheirJoinsAndJoinsNamingTheirColumns) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.AddTable("C", 3);
    catalog.Join("A", "B");
    // Join already compares ID with ID, so with the comparison added next this join reads "ID 18
    // ID 26 ID 18 ID". That tells it from the second B-C join, which must survive.
    AtPath* pBC = catalog.Join("B", "C");
    pBC->AddComparison(catalog.Column("A", "ID"), catalog.Column("C", "ID"), 18);  // mentions A
    catalog.Join("B", "C", 0);
    AtTable* pA = catalog.Table("A");
    CObList tables;
    tables.AddTail(pA);
    // Needs the tables and their columns: A-B goes because A is one of its tables, the first B-C
    // only because its condition uses a column of A.
    catalog.GetMap().RemoveJoinsFor(tables, pA->GetChildList());
    EXPECT_EQ(Conditions(catalog.GetMap()), "B-C: ID 18 ID");
}

TEST(JoinMapTest, PendingJoinsBelongToTheirCreatorNotToAnyMap) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    auto* pPending = new AtPath(catalog.Table("A"), catalog.Table("B"));
    GetPendingJoins().AddTail(pPending);
    delete new AtMap;  // another map going away leaves the pending join alone
    ASSERT_NE(GetPendingJoins().Find(pPending), nullptr);
    // Reads through the pointer to show that the join itself still exists, not just its entry in
    // the list.
    EXPECT_EQ(pPending->GetFirstTable(), catalog.Table("A"));
    // Added to a map, it leaves the pending list: one owner frees it.
    catalog.GetMap().AddJoin(pPending);
    EXPECT_EQ(GetPendingJoins().Find(pPending), nullptr);
    // Found with the tables in reverse order, as FindEntry disregards which one is first.
    EXPECT_EQ(catalog.GetMap().FindEntry(catalog.Table("B"), catalog.Table("A")), pPending);
}

}  // namespace
