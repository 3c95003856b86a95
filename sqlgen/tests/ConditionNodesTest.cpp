// Condition nodes: their exact texts, negations, like folding by node class
// (literals folded, numbered markers handed to the binder, other operands
// concatenated), equivalence, the normal forms and the clause
// simplification.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CExprArithmetic.h"
#include "CollLists.h"
#include "SqlTestSupport.h"
#include "ZelArchiveTestSupport.h"

using namespace sqltest;

namespace {

using Make = std::function<CExpr*()>;

// The kinds are plain numbers: 63 writes =, 64 >, 65 >=, 66 <, 67 <= and 68 <>. Both operands
// become column nodes written as given, so Cmp(63, "a", "1") reads a = 1 although no literal node
// is involved.
CExpr* Cmp(int kind, const char* a, const char* b) { return MakeComparison(kind, Col(a), Col(b)); }

// The negated flag is part of the node, so negating turns IS NULL into IS NOT NULL with no not
// around it. Between and In carry the same flag.
CExpr* Null(const char* a, BOOL negated) {
    auto* p = new CCondExprNullPred;
    p->Init(Col(a), negated);
    return p;
}

CExpr* Between(const char* a, const char* lo, const char* hi, BOOL negated) {
    auto* p = new CCondExprBetween;
    p->Init(Col(a), Num(lo), Num(hi), negated);
    return p;
}

CExpr* In(const char* a, std::initializer_list<const char*> values, BOOL negated) {
    // This list holds bare pointers and deletes nothing when it goes out of scope, so the value
    // nodes live on in the value list node.
    CObList items;
    for (const char* v : values) items.AddTail(Num(v));
    auto* list = new CExprInValueList;
    list->Init(items);
    auto* p = new CCondExprIn;
    p->Init(Col(a), list, negated);
    return p;
}

// A call makes a new node with the same two texts, so two quantified nodes built on it differ just
// in what the caller varies.
CExpr* Subquery() {
    auto* p = new CExprOpaqueSubquery;
    p->Init("SELECT T2.\"K\" AS c9 FROM \"B\" T2", "B.K");
    return p;
}

// T is the any, all or some node. The kind supplies the operator between the operand and the
// quantifier word; kind 0 supplies neither operator nor space, which is why v with some is
// expected as vSOME.
template <class T>
CExpr* Quantified(const char* a, int kind) {
    auto* p = new T;
    p->Init(Col(a), kind, Subquery());
    return p;
}

// A comparison below the not is written bare, a connective in parentheses: not a = b, but not ((a
// = b) and (c = d)).
CExpr* Not(CExpr* operand) {
    auto* p = new CCondExprNot;
    p->Init(operand);
    return p;
}

CExpr* Or(CExpr* a, CExpr* b) { return MakeOr(a, b); }
CExpr* And(CExpr* a, CExpr* b) { return MakeAnd(a, b); }

CExpr* Addition(CExpr* a, CExpr* b) {
    auto* p = new CExprAddition;
    p->Init(a, b);
    return p;
}

// Starts with (S) and contains (C) as the tokens build them.
CExpr* StartsWith(CExpr* value, CExpr* operand) {
    auto* p = new CCondExprLike;
    // The wildcard enters the tree as a literal of its own, so the like node has to work out how
    // to join the two: the literal ab gives 'ab%', a column gives the column || '%'. The empty
    // last argument writes no ESCAPE.
    p->Init(value, Addition(operand, Chars("%")), FALSE, "");
    return p;
}

CExpr* Contains(CExpr* value, CExpr* operand) {
    auto* p = new CCondExprLike;
    // The additions nest to the left, ('%' + operand) + '%', so the leading wildcard lies one
    // level deeper than the trailing one and both must be found.
    p->Init(value, Addition(Addition(Chars("%"), operand), Chars("%")), FALSE, "");
    return p;
}

// The escape is SQL text written as it stands after ESCAPE, so its quotes are part of the
// argument. An empty string leaves the clause out.
CExpr* Like(CExpr* value, CExpr* pattern, const char* escape = "") {
    auto* p = new CCondExprLike;
    p->Init(value, pattern, FALSE, escape);
    return p;
}

// The tree is deleted as soon as its text is taken, so the argument is a factory that builds a
// fresh one and not a finished node.
std::string Write(const Make& make) {
    std::unique_ptr<CExpr> node(make());
    return Text(*node);
}

// Spacing counts as well: EXISTS is followed by two blanks, and the values of an IN list have no
// blank after the comma.
TEST(ConditionNodesTest, EveryPredicateWritesItsExactText) {
    const std::vector<std::pair<Make, const char*>> cases = {
        {[] { return Cmp(63, "a", "b"); }, "a = b"},
        {[] { return Cmp(64, "a", "b"); }, "a > b"},
        {[] { return Cmp(65, "a", "b"); }, "a >= b"},
        {[] { return Cmp(66, "a", "b"); }, "a < b"},
        {[] { return Cmp(67, "a", "b"); }, "a <= b"},
        {[] { return Cmp(68, "a", "b"); }, "a <> b"},
        {[] { return Null("v", FALSE); }, "v IS NULL"},
        {[] { return Null("v", TRUE); }, "v IS NOT NULL"},
        {[] { return Between("v", "1", "5", FALSE); }, "v BETWEEN 1 AND 5"},
        {[] { return Between("v", "1", "5", TRUE); }, "v NOT BETWEEN 1 AND 5"},
        {[] { return In("v", {"1", "2"}, FALSE); }, "v IN (1,2)"},
        {[] { return In("v", {"1"}, TRUE); }, "v NOT IN (1)"},
        {[] {
             auto* p = new CCondExprExists;
             p->Init(Subquery());
             return p;
         },
         "EXISTS  (SELECT T2.\"K\" AS c9 FROM \"B\" T2)"},
        {[] { return Quantified<CCondExprAny>("v", 64); }, "v > ANY (SELECT T2.\"K\" AS c9 FROM \"B\" T2)"},
        {[] { return Quantified<CCondExprAll>("v", 68); }, "v <> ALL (SELECT T2.\"K\" AS c9 FROM \"B\" T2)"},
        {[] { return Quantified<CCondExprSome>("v", 0); }, "vSOME (SELECT T2.\"K\" AS c9 FROM \"B\" T2)"},
        {[] {
             auto* p = new CCondExprMatchPattern;
             p->Init(Col("v"), Chars("a*"), FALSE);
             return p;
         },
         "(matchpattern(v,'a*') <> 0)"},
        {[] {
             // Negation leaves the call alone and changes how its result is compared with 0.
             auto* p = new CCondExprMatchPattern;
             p->Init(Col("v"), Chars("a*"), TRUE);
             return p;
         },
         "(matchpattern(v,'a*') == 0)"},
        {[] { return And(Cmp(63, "a", "b"), Or(Cmp(63, "c", "d"), Cmp(63, "e", "f"))); },
         "(a = b) and ((c = d) or (e = f))"},
        {[] { return Not(And(Cmp(63, "a", "b"), Cmp(63, "c", "d"))); }, "not ((a = b) and (c = d))"},
        {[] { return Not(Cmp(63, "a", "b")); }, "not a = b"},
        {[] { return Like(Col("v"), Chars("a_b")); }, "v LIKE 'a_b'"},
        {[] { return Like(Col("v"), Chars("a!%"), "'!'"); }, "v LIKE 'a!%' ESCAPE '!'"},
    };
    for (const auto& [make, lpszText] : cases) EXPECT_EQ(Write(make), lpszText);
}

TEST(ConditionNodesTest, LikeFoldsLiteralsAndKeepsEveryWildcard) {
    // Over literals: one literal with the wildcards inside (quotes doubled).
    EXPECT_EQ(Write([] { return StartsWith(Col("R"), Chars("ab")); }), "R LIKE 'ab%'");
    // The quote goes in single and is doubled once for the folded literal, with both wildcards
    // inside the same pair of quotes.
    EXPECT_EQ(Write([] { return Contains(Col("R"), Chars("O'N")); }), "R LIKE '%O''N%'");
    // Over a column or a computed string the concatenation keeps the
    // wildcards (a quote-looking text proves nothing).
    EXPECT_EQ(Write([] { return StartsWith(Col("R"), Col("T1.\"P\"")); }), "R LIKE T1.\"P\" || '%'");
    EXPECT_EQ(Write([] { return Contains(Col("R"), Col("T1.\"P\"")); }), "R LIKE '%' || T1.\"P\" || '%'");
    // The operand is an addition that ends in a column, so it cannot become one literal. Its own +
    // stays, and the wildcard alone is joined with ||.
    EXPECT_EQ(Write([] { return StartsWith(Col("R"), Addition(Chars("a"), Col("c"))); }),
              "R LIKE 'a' + c || '%'");
    // A plain like writes its pattern unchanged.
    EXPECT_EQ(Write([] { return Like(Col("R"), Addition(Chars("%"), Col("c"))); }), "R LIKE '%' + c");

    // Over a numbered marker: the marker alone, its like kind recorded once.
    TestRun run;
    run->SetParameterMarkerMode(TRUE);
    run->SetNumberedMarkers(TRUE);
    // The returned text goes into ordinary Num nodes below. It is written as :P1, while the lookup
    // by name uses P1 without the colon.
    const CString marker = run->AddMarker("Region", nullptr);
    EXPECT_EQ(Write([&] { return Contains(Col("R"), Num(marker)); }), "R LIKE :P1");
    // The contains form is written first and records C followed by a blank. The starts-with form
    // below finds a kind already recorded and leaves it, so the order of the two writes decides
    // the expected value.
    EXPECT_EQ(std::string(run->FindMarker("P1")->likeKind), "C ");
    EXPECT_EQ(Write([&] { return StartsWith(Col("R"), Num(marker)); }), "R LIKE :P1");
    EXPECT_EQ(std::string(run->FindMarker("P1")->likeKind), "C ");
    // When the marker cannot stay (no prompt behind it here) the wildcards
    // travel through the concatenation.
    run->SetParameterMarkerMode(FALSE);
    EXPECT_EQ(Write([&] { return StartsWith(Col("R"), Num(marker)); }), "R LIKE :P1 || '%'");
}

// Comparisons turn into their opposites: 63 into 68, 64 into 67, 65 into 66, 66 into 65. ANY and
// SOME also become ALL, because "equal to any row" fails exactly when the value differs from all
// rows.
TEST(ConditionNodesTest, NegationsAreNewNodes) {
    const std::vector<std::pair<Make, const char*>> cases = {
        {[] { return Cmp(63, "a", "b"); }, "a <> b"},
        {[] { return Cmp(64, "a", "b"); }, "a <= b"},
        {[] { return Cmp(65, "a", "b"); }, "a < b"},
        {[] { return Cmp(66, "a", "b"); }, "a >= b"},
        {[] { return Null("v", FALSE); }, "v IS NOT NULL"},
        {[] { return Between("v", "1", "5", FALSE); }, "v NOT BETWEEN 1 AND 5"},
        {[] { return In("v", {"1"}, TRUE); }, "v IN (1)"},
        {[] { return Quantified<CCondExprAny>("v", 63); }, "v <> ALL (SELECT T2.\"K\" AS c9 FROM \"B\" T2)"},
        {[] { return Quantified<CCondExprSome>("v", 64); }, "v <= ALL (SELECT T2.\"K\" AS c9 FROM \"B\" T2)"},
        {[] {
             auto* p = new CCondExprExists;
             p->Init(Subquery());
             return p;
         },
         "not EXISTS  (SELECT T2.\"K\" AS c9 FROM \"B\" T2)"},
        {[] { return Not(Cmp(63, "a", "b")); }, "a = b"},
        {[] { return And(Cmp(63, "a", "b"), Null("c", FALSE)); }, "(a <> b) or (c IS NOT NULL)"},
        {[] { return Or(Cmp(63, "a", "b"), Cmp(64, "c", "d")); }, "(a <> b) and (c <= d)"},
    };
    for (const auto& [make, lpszText] : cases) {
        std::unique_ptr<CExpr> node(make());
        // This has to be read ahead of Negate; taken afterwards, an operand changed by the call
        // would go unnoticed.
        const std::string before = Text(*node);
        std::unique_ptr<CExpr> negated(node->Negate());
        ASSERT_NE(negated, nullptr) << before;
        EXPECT_EQ(Text(*negated), lpszText);
        EXPECT_EQ(Text(*node), before);  // the node itself is unchanged
    }
    std::unique_ptr<CExpr> null(Null("v", FALSE));
    // The first negation is a temporary that lives to the end of this statement: it is there while
    // the second is made and is then deleted. The result may therefore share no node with it.
    std::unique_ptr<CExpr> twice(std::unique_ptr<CExpr>(null->Negate())->Negate());
    EXPECT_TRUE(IsEquivalentExpr(twice.get(), null.get()));
    // 7 lies outside the comparison kinds 63 to 68, and such a kind has the opposite 0.
    EXPECT_EQ(NegateComparisonKind(7), 0);
}

TEST(ConditionNodesTest, EquivalenceKeepsOrderFlagsAndQuantifiers) {
    // a = b and b = a hold for the same rows, yet they count as different because operands are
    // compared by position.
    std::unique_ptr<CExpr> ab(Cmp(63, "a", "b")), ba(Cmp(63, "b", "a")), ab2(Cmp(63, "a", "b"));
    EXPECT_TRUE(IsEquivalentExpr(ab.get(), ab2.get()));
    EXPECT_FALSE(IsEquivalentExpr(ab.get(), ba.get()));
    std::unique_ptr<CExpr> n1(Null("v", FALSE)), n2(Null("v", TRUE));
    EXPECT_FALSE(IsEquivalentExpr(n1.get(), n2.get()));
    std::unique_ptr<CExpr> any1(Quantified<CCondExprAny>("v", 63)), any2(Quantified<CCondExprAny>("v", 64));
    EXPECT_FALSE(IsEquivalentExpr(any1.get(), any2.get()));
    // The value and the pattern agree; the escape on one side is enough to tell the two apart.
    std::unique_ptr<CExpr> l1(Like(Col("v"), Chars("a"))), l2(Like(Col("v"), Chars("a"), "'!'"));
    EXPECT_FALSE(IsEquivalentExpr(l1.get(), l2.get()));
}

TEST(ConditionNodesTest, DeMorganAndTheConjunctiveForm) {
    // not (a = 1 and b is missing) gives (a <> 1) or (b IS NOT NULL).
    std::unique_ptr<CExpr> notAnd(Not(And(MakeComparison(63, Col("a"), Num("1")), Null("b", FALSE))));
    // The result and its source are deleted separately at the end of the test, so the rewritten
    // tree must not share nodes with the one it came from.
    std::unique_ptr<CExpr> pushed(notAnd->RemoveNot());
    EXPECT_EQ(Text(*pushed), "(a <> 1) or (b IS NOT NULL)");
    EXPECT_TRUE(pushed->IsDisjunction());
    // not over exists stays a not; not not x gives x.
    auto* pExists = new CCondExprExists;
    pExists->Init(Subquery());
    std::unique_ptr<CExpr> notExists(Not(pExists));
    EXPECT_EQ(Text(*std::unique_ptr<CExpr>(notExists->RemoveNot())),
              "not EXISTS  (SELECT T2.\"K\" AS c9 FROM \"B\" T2)");
    std::unique_ptr<CExpr> notNot(Not(Not(Cmp(63, "x", "y"))));
    EXPECT_EQ(Text(*std::unique_ptr<CExpr>(notNot->RemoveNot())), "x = y");

    // (a and b) or c stays: distributing would make it larger.
    std::unique_ptr<CExpr> small(Or(And(Cmp(63, "a", "1"), Cmp(63, "b", "1")), Cmp(63, "c", "1")));
    // Distributing would give (a or c) and (b or c), four comparisons in place of three.
    std::unique_ptr<CExpr> same(small->ToConjunctiveForm());
    EXPECT_TRUE(IsEquivalentExpr(same.get(), small.get()));
    // (c and g) or (c and f) gives c and (g or f).
    std::unique_ptr<CExpr> common(Or(And(Cmp(63, "c", "1"), Cmp(63, "g", "1")), And(Cmp(63, "c", "1"), Cmp(63, "f", "1"))));
    // Here the rewrite pays: c = 1 stands in both ands and is written once, so four comparisons
    // become three.
    std::unique_ptr<CExpr> factored(common->ToConjunctiveForm());
    EXPECT_EQ(Text(*factored), "(c = 1) and ((g = 1) or (f = 1))");
    // An or of two equal ands is one of them.
    std::unique_ptr<CExpr> twin(Or(And(Cmp(63, "a", "1"), Cmp(63, "b", "1")), And(Cmp(63, "a", "1"), Cmp(63, "b", "1"))));
    EXPECT_EQ(Text(*std::unique_ptr<CExpr>(twin->ToConjunctiveForm())), "(a = 1) and (b = 1)");
}

TEST(ConditionNodesTest, ClausesSimplifyAndOrsLoseDuplicates) {
    // (a or b) and a simplifies to a; a and a to a.
    std::unique_ptr<CExpr> absorbed(And(Or(Cmp(63, "a", "1"), Cmp(63, "b", "1")), Cmp(63, "a", "1")));
    EXPECT_EQ(Text(*std::unique_ptr<CExpr>(SimplifyCondition(absorbed.get()))), "a = 1");
    std::unique_ptr<CExpr> doubled(And(Cmp(63, "a", "1"), Cmp(63, "a", "1")));
    EXPECT_EQ(Text(*std::unique_ptr<CExpr>(SimplifyCondition(doubled.get()))), "a = 1");
    // Of (a or b), (b or a), c one of the first two survives (after the
    // clauses that have no duplicate).
    CObList conjuncts;
    conjuncts.AddTail(Or(Cmp(63, "a", "1"), Cmp(63, "b", "1")));
    // The same two comparisons in the opposite order, so the match cannot depend on the order
    // inside the or.
    conjuncts.AddTail(Or(Cmp(63, "b", "1"), Cmp(63, "a", "1")));
    conjuncts.AddTail(Cmp(63, "c", "1"));
    std::unique_ptr<CExpr> simplified(SimplifyConjuncts(conjuncts));
    // The source clauses are deleted before the result is written. The result must consist of
    // copies, or the next line would read freed nodes.
    DeleteExprList(conjuncts);
    const std::string text = Text(*simplified);
    // The survivor is the second form, b before a, and c comes first although it was added last.
    EXPECT_EQ(text, "(c = 1) and ((b = 1) or (a = 1))");
    // The duplicate-free copy of a or b or a or c is a balanced or of a, b, c.
    std::unique_ptr<CExpr> chain(Or(Or(Or(Cmp(63, "a", "1"), Cmp(63, "b", "1")), Cmp(63, "a", "1")), Cmp(63, "c", "1")));
    // Clone itself drops the second a = 1. Of the three that remain, the first two pair up and c
    // is left over.
    EXPECT_EQ(Text(*std::unique_ptr<CExpr>(chain->Clone())), "((a = 1) or (b = 1)) or (c = 1)");
    // Balanced ands of five: and(and(and(a,b),and(c,d)),e).
    std::vector<CExpr*> five;
    // The vector holds bare pointers and frees nothing; the columns go into the tree that the
    // unique pointer below deletes.
    for (const char* n : {"a", "b", "c", "d", "e"}) five.push_back(Col(n));
    EXPECT_EQ(Text(*std::unique_ptr<CExpr>(MakeBalancedAnd(five))), "(((a) and (b)) and ((c) and (d))) and (e)");
}

TEST(ConditionNodesTest, StoredConditionsReadBack) {
    // These four hold details that could be lost in storage: an escape text, the comparison kind
    // of a quantifier, a negated flag and a tree nested under a not.
    std::vector<std::unique_ptr<CExpr>> nodes;
    nodes.emplace_back(Like(Col("v"), Chars("a%"), "'!'"));
    nodes.emplace_back(Quantified<CCondExprAll>("v", 66));
    nodes.emplace_back(Between("v", "1", "2", TRUE));
    nodes.emplace_back(Not(Or(Cmp(63, "a", "b"), Null("c", TRUE))));
    for (const auto& node : nodes) {
        std::unique_ptr<CExpr> read(zeltest::LoadObject<CExpr>(zeltest::StoreObject(node.get())));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(IsEquivalentExpr(read.get(), node.get()));
        EXPECT_EQ(Text(*read), Text(*node));
    }
}

}  // namespace
