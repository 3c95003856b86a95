// The decode forms of the lookup and if-then-else nodes for the databases
// that read them ("O6", "OR"): the exact texts of every predicate kind, the
// cases that fall back to CASE, and the forms running through the database
// layer's translation on SQLite and PostgreSQL with the rows worked out by
// hand from the sample data.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CExprFunction.h"
#include "SqlDecode.h"
#include "TransformerTestSupport.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"

using namespace sqltest;
using xtest::Plus;

namespace {

// Column nodes of a known data type, through an address the resolver
// below answers for.
class TypedAddress : public CObject {
public:
    explicit TypedAddress(int nType) : nType(nType) {}
    int nType;
};

// Building one installs it as the column resolver, and destroying it puts the earlier one back.
// Several must go in the reverse order of their creation, as nested scopes do, or a stale pointer
// would be restored. One has to be alive while TypedCol nodes are written, since their type is
// asked for through it.
class TypedColumns : public ISqlColumnResolver {
public:
    TypedColumns() : m_pPrevious(SetSqlColumnResolver(this)) {}
    ~TypedColumns() override { SetSqlColumnResolver(m_pPrevious); }
    BOOL WriteColumnSql(CObject*, CString&) override { return FALSE; }
    // The cast is unchecked, so an address that arrives here has to be a TypedAddress.
    int GetColumnDataType(CObject* pAddress) override { return static_cast<TypedAddress*>(pAddress)->nType; }
    // Identity of the address decides, not the text: two calls of TypedCol with the same text make
    // two different columns.
    BOOL IsSameColumn(CObject* a, CObject* b) override { return a == b; }
    CObject* GetColumnTable(CObject*) override { return nullptr; }

private:
    ISqlColumnResolver* m_pPrevious;
};

// The two codes lead to different forms. A kString column can be tested with substr for a prefix
// but falls back to CASE when compared by order; a kOther column falls back even in a plain
// lookup.
constexpr int kString = 3;
constexpr int kOther = 8;

// Text and type are independent, so T1."s" can appear as a string in one case and as the other
// type in another.
CExprDbCol* TypedCol(const char* lpszText, int nType) {
    auto* p = new CExprDbCol;
    p->Init(lpszText, new TypedAddress(nType));
    return p;
}

// Order comparisons decode the sign of the difference: 64 matches 1, 65 matches 1 and 0, 66
// matches -1, 67 matches -1 and 0. With a = 7 and b = 5, sign( 7 - 5 ) is 1, so > and >= give the
// then value while < and <= give the else value.
CExpr* Cmp(int nKind, CExpr* a, CExpr* b) { return MakeComparison(nKind, a, b); }

// Decode has no connectives, so the second test is nested. An and puts it in the then place and
// repeats the else value; an or puts it in the else place and repeats the then value. For a = 1
// and b = 2 with a row of 1 and 3, the outer decode matches 1, the inner one finds 3 instead of 2
// and gives 'F'.
template <class Connective>
CExpr* Join(CExpr* a, CExpr* b) {
    auto* p = new Connective;
    p->Init(a, b);
    return p;
}

CExpr* Not(CExpr* a) {
    auto* p = new CCondExprNot;
    p->Init(a);
    return p;
}

// Decode treats two NULLs as a match, so a NULL search value can express IS NULL. The negated form
// keeps that pair and swaps the two results.
CExpr* IsNull(CExpr* a, BOOL bNegated = FALSE) {
    auto* p = new CCondExprNullPred;
    p->Init(a, bNegated);
    return p;
}

// The form multiplies the signs of the distances to both bounds. For 1 to 5, the value 3 gives 1 *
// -1 = -1 (inside), 1 gives 0 * -1 = 0 (on a bound) and 7 gives 1 * 1 = 1 (outside). The plain
// test accepts -1 and 0, the negated one 1.
CExpr* Between(CExpr* a, CExpr* low, CExpr* high, BOOL bNegated = FALSE) {
    auto* p = new CCondExprBetween;
    p->Init(a, low, high, bNegated);
    return p;
}

// Each listed value becomes a search value with the same result. The negated form adds the pair
// NULL, 'F': in SQL a missing value is not NOT IN (1,2), but without the pair decode would find no
// match and return the default 'T'.
CExpr* In(CExpr* a, std::initializer_list<CExpr*> values, BOOL bNegated = FALSE) {
    CObList items;
    for (CExpr* pValue : values) items.AddTail(pValue);
    auto* pList = new CExprInValueList;
    pList->Init(items);
    auto* p = new CCondExprIn;
    p->Init(a, pList, bNegated);
    return p;
}

// value LIKE prefix + '%', the form a starts-with test takes.
CExpr* StartsWith(CExpr* a, const char* lpszPrefix, BOOL bNegated = FALSE) {
    auto* p = new CCondExprLike;
    // Ha turns into substr( s, 1, 2 ) compared with 'Ha'. A prefix such as a_b stays a LIKE inside
    // CASE, because _ stands for any one character and an equality test cannot express that.
    p->Init(a, Plus(Chars(lpszPrefix), Chars("%")), bNegated, "");
    return p;
}

// Takes the pattern whole, for shapes StartsWith does not build, such as a wildcard in front or a
// prefix read from a column.
CExpr* Like(CExpr* a, CExpr* pattern) {
    auto* p = new CCondExprLike;
    p->Init(a, pattern, FALSE, "");
    return p;
}

// The nodes are added in the order given, and that order carries the meaning: a condition or
// search value first, then its result. The count must be even.
void AddPairs(CObArray& array, std::initializer_list<CExpr*> pairs) {
    for (CExpr* pNode : pairs) array.Add(pNode);
}

// IF condition THEN value [ELSE IF ...] ELSE else value.
CExpr* If(std::initializer_list<CExpr*> pairs, CExpr* pElse) {
    // A later condition goes into the else place of the one before it. In the chain a = 1 'one', a
    // > 5 'many', else 'few', the value 7 misses 1, then sign( 7 - 5 ) is 1 and gives 'many'. A
    // nullptr else writes no ELSE and a null literal writes ELSE NULL; both keep the CASE form.
    CObArray array;
    AddPairs(array, pairs);
    auto* p = new CExprIfCase;
    p->Init(pElse, array);
    return p;
}

// A missing default and a null literal give the same decode text, since decode returns NULL when
// nothing matches. Unlike If, a lookup without a default can still take the decode form.
CExpr* Lookup(CExpr* pValue, std::initializer_list<CExpr*> pairs, CExpr* pDefault) {
    CObArray array;
    AddPairs(array, pairs);
    auto* p = new CExprLookupCase;
    p->Init(pValue, pDefault, array);
    return p;
}

// Carries ready-made SQL. An operand whose text already contains CASE makes the form around it
// fall back to CASE.
CExpr* Opaque(const char* lpszText) {
    auto* p = new CExprOpaque;
    p->SetSqlText(lpszText, TRUE);
    return p;
}

CExpr* Upper(CExpr* a) {
    auto* p = new CExprFnUpper;
    p->Init(a);
    return p;
}

// The TRUE asks for the sum the database computes, written SUM. Without it the helper writes XSUM,
// and a condition over that stays a CASE.
CExpr* DbSum(CExpr* a) { return xtest::Sum(a, nullptr, TRUE); }

const char* const kA = "T1.\"a\"";
const char* const kB = "T1.\"b\"";
const char* const kS = "T1.\"s\"";

// These are functions because a tree needs nodes of its own; one node could not serve in several
// trees that are deleted separately.
CExpr* A() { return Col(kA); }
CExpr* B() { return Col(kB); }
CExpr* S() { return TypedCol(kS, kString); }
CExpr* T() { return Chars("T"); }
CExpr* F() { return Chars("F"); }

struct DecodeCase {
    // This becomes the end of the test's name, so it must be unique in the table and consist of
    // letters, digits or underscores.
    const char* lpszName;
    std::function<CExpr*()> build;
    const char* lpszText;
};

class DecodeTextTest : public ::testing::TestWithParam<DecodeCase> {
protected:
    // Declared ahead of the run so that the resolver is installed first and removed last.
    TypedColumns columns;
    TestRun run;
};

TEST_P(DecodeTextTest, WritesItsExactText) {
    // The code has to be set before the node is written: under an empty code the same trees come
    // out as CASE.
    run->SetDatabaseCode("OR");
    std::unique_ptr<CExpr> node(GetParam().build());
    EXPECT_EQ(Text(*node), GetParam().lpszText);
}

// The cases up to ADatabaseAggregate expect decode, the rest CASE. A null literal is accepted in
// the then place (ANullThenValue) but not in the else place of an if (AnElseThatIsNull). One
// unsuitable part, be it an operand, a type or a pattern, turns the whole form into CASE.
INSTANTIATE_TEST_SUITE_P(
    Forms, DecodeTextTest,
    ::testing::Values(
        DecodeCase{"LookupWithDefault",
                   [] { return Lookup(A(), {Num("1"), Chars("x"), Num("2"), Chars("y")}, Chars("z")); },
                   "decode( T1.\"a\", 1, 'x', 2, 'y', 'z' )"},
        DecodeCase{"LookupWithoutDefault", [] { return Lookup(A(), {Num("1"), Chars("x")}, nullptr); },
                   "decode( T1.\"a\", 1, 'x' )"},
        DecodeCase{"LookupWithANullDefault",
                   [] { return Lookup(A(), {Num("1"), Chars("x")}, new CExprNullLiteral); },
                   "decode( T1.\"a\", 1, 'x' )"},
        DecodeCase{"GreaterThanZero", [] { return If({Paren(Cmp(64, A(), Num("0"))), Paren(Num("1"))}, Paren(Num("2"))); },
                   "decode( sign( T1.\"a\" - 0 ), 1, 1, 2 )"},
        DecodeCase{"Equal", [] { return If({Cmp(63, A(), B()), T()}, F()); }, "decode( T1.\"a\", T1.\"b\", 'T', 'F' )"},
        DecodeCase{"NotEqual", [] { return If({Cmp(68, A(), B()), T()}, F()); },
                   "decode( T1.\"a\", T1.\"b\", 'F', NULL, 'F', 'T' )"},
        DecodeCase{"GreaterOrEqual", [] { return If({Cmp(65, A(), B()), T()}, F()); },
                   "decode( sign( T1.\"a\" - T1.\"b\" ), 1, 'T', 0, 'T', 'F' )"},
        DecodeCase{"Less", [] { return If({Cmp(66, A(), B()), T()}, F()); },
                   "decode( sign( T1.\"a\" - T1.\"b\" ), -1, 'T', 'F' )"},
        DecodeCase{"LessOrEqual", [] { return If({Cmp(67, A(), B()), T()}, F()); },
                   "decode( sign( T1.\"a\" - T1.\"b\" ), -1, 'T', 0, 'T', 'F' )"},
        DecodeCase{"Between", [] { return If({Between(A(), Num("1"), Num("5")), T()}, F()); },
                   "decode( sign( T1.\"a\" - 1 ) * sign( T1.\"a\" - 5 ), -1, 'T', 0, 'T', 'F' )"},
        DecodeCase{"NotBetween", [] { return If({Between(A(), Num("1"), Num("5"), TRUE), T()}, F()); },
                   "decode( sign( T1.\"a\" - 1 ) * sign( T1.\"a\" - 5 ), 1, 'T', 'F' )"},
        DecodeCase{"IsNull", [] { return If({IsNull(A()), T()}, F()); }, "decode( T1.\"a\", NULL, 'T', 'F' )"},
        DecodeCase{"IsNotNull", [] { return If({IsNull(A(), TRUE), T()}, F()); },
                   "decode( T1.\"a\", NULL, 'F', 'T' )"},
        DecodeCase{"InValues", [] { return If({In(A(), {Num("1"), Num("2"), Num("3")}), T()}, F()); },
                   "decode( T1.\"a\", 1, 'T', 2, 'T', 3, 'T', 'F' )"},
        DecodeCase{"NotInValues", [] { return If({In(A(), {Num("1"), Num("2")}, TRUE), T()}, F()); },
                   "decode( T1.\"a\", 1, 'F', 2, 'F', NULL, 'F', 'T' )"},
        DecodeCase{"StartsWith", [] { return If({StartsWith(S(), "Ha"), T()}, F()); },
                   "decode( substr( T1.\"s\", 1, 2 ), 'Ha', 'T', 'F' )"},
        // The prefix counts characters: a doubled quote is one, and so is
        // a character of several bytes.
        DecodeCase{"StartsWithAQuote", [] { return If({StartsWith(S(), "O'"), T()}, F()); },
                   "decode( substr( T1.\"s\", 1, 2 ), 'O''', 'T', 'F' )"},
        DecodeCase{"StartsWithAWideCharacter", [] { return If({StartsWith(S(), "\xC3\xA9t"), T()}, F()); },
                   "decode( substr( T1.\"s\", 1, 2 ), '\xC3\xA9t', 'T', 'F' )"},
        DecodeCase{"NotStartsWith", [] { return If({StartsWith(S(), "Ha", TRUE), T()}, F()); },
                   "decode( substr( T1.\"s\", 1, 2 ), 'Ha', 'F', NULL, 'F', 'T' )"},
        DecodeCase{"And", [] { return If({Join<CCondExprAnd>(Cmp(63, A(), Num("1")), Cmp(63, B(), Num("2"))), T()}, F()); },
                   "decode( T1.\"a\", 1, decode( T1.\"b\", 2, 'T', 'F' ), 'F' )"},
        DecodeCase{"Or", [] { return If({Join<CCondExprOr>(Cmp(63, A(), Num("1")), Cmp(63, B(), Num("2"))), T()}, F()); },
                   "decode( T1.\"a\", 1, 'T', decode( T1.\"b\", 2, 'T', 'F' ) )"},
        DecodeCase{"Not", [] { return If({Not(Paren(Cmp(63, A(), Num("1")))), T()}, F()); },
                   "decode( T1.\"a\", 1, 'F', 'T' )"},
        DecodeCase{"ElseIfChain",
                   [] { return If({Cmp(63, A(), Num("1")), Chars("one"), Cmp(64, A(), Num("5")), Chars("many")}, Chars("few")); },
                   "decode( T1.\"a\", 1, 'one', decode( sign( T1.\"a\" - 5 ), 1, 'many', 'few' ) )"},
        DecodeCase{"ANullThenValue", [] { return If({Cmp(63, A(), Num("1")), new CExprNullLiteral}, Num("2")); },
                   "decode( T1.\"a\", 1, NULL, 2 )"},
        DecodeCase{"ADatabaseAggregate", [] { return If({Cmp(63, DbSum(A()), Num("1")), T()}, F()); },
                   "decode( SUM(T1.\"a\"), 1, 'T', 'F' )"},
        // What falls back to CASE.
        DecodeCase{"AnElseThatIsNull", [] { return If({Cmp(63, A(), Num("1")), T()}, new CExprNullLiteral); },
                   "CASE WHEN T1.\"a\" = 1 THEN 'T' ELSE NULL END"},
        DecodeCase{"NoElse", [] { return If({Cmp(63, A(), Num("1")), T()}, nullptr); },
                   "CASE WHEN T1.\"a\" = 1 THEN 'T' END"},
        DecodeCase{"AStringComparedByOrder", [] { return If({Cmp(64, S(), Chars("x")), T()}, F()); },
                   "CASE WHEN T1.\"s\" > 'x' THEN 'T' ELSE 'F' END"},
        DecodeCase{"AnOperandWithCaseText",
                   [] { return Lookup(Opaque("CASE WHEN x THEN 1 END"), {Num("1"), Chars("x")}, nullptr); },
                   "CASE CASE WHEN x THEN 1 END WHEN 1 THEN 'x' END"},
        DecodeCase{"AProgramAggregate", [] { return If({Cmp(63, xtest::Sum(A()), Num("1")), T()}, F()); },
                   "CASE WHEN XSUM(T1.\"a\") = 1 THEN 'T' ELSE 'F' END"},
        DecodeCase{"AFunctionCall", [] { return Lookup(Upper(S()), {Chars("A"), Num("1")}, Num("0")); },
                   "CASE upper(T1.\"s\") WHEN 'A' THEN 1 ELSE 0 END"},
        DecodeCase{"AValueOfTheOtherType", [] { return Lookup(TypedCol(kS, kOther), {Num("1"), Num("1")}, Num("0")); },
                   "CASE T1.\"s\" WHEN 1 THEN 1 ELSE 0 END"},
        DecodeCase{"ALikeWithAWildcardInsideThePrefix", [] { return If({StartsWith(S(), "a_b"), T()}, F()); },
                   "CASE WHEN T1.\"s\" LIKE 'a_b%' THEN 'T' ELSE 'F' END"},
        DecodeCase{"ALikeOverAColumnPrefix",
                   [] { return If({Like(S(), Plus(TypedCol("T1.\"p\"", kString), Chars("%"))), T()}, F()); },
                   "CASE WHEN T1.\"s\" LIKE T1.\"p\" || '%' THEN 'T' ELSE 'F' END"},
        DecodeCase{"ALikeWithoutAPrefix", [] { return If({Like(S(), Chars("%ab")), T()}, F()); },
                   "CASE WHEN T1.\"s\" LIKE '%ab' THEN 'T' ELSE 'F' END"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.lpszName); });

// The same node under each condition of the statement and the dialect.
TEST(DecodeChoiceTest, OnlyTheDialectsModesAndSettingsThatAllowItGetDecode) {
    TypedColumns columns;
    TestRun run;
    // One tree serves all the checks below, which works because the form is chosen anew each time
    // the text is written and not when the node is built.
    std::unique_ptr<CExpr> node(If({Cmp(63, DbSum(A()), Num("1")), T()}, F()));
    const std::string decoded = "decode( SUM(T1.\"a\"), 1, 'T', 'F' )";
    const std::string cased = "CASE WHEN SUM(T1.\"a\") = 1 THEN 'T' ELSE 'F' END";

    // The code is compared exactly: lower-case or is not OR, and O7 is not taken for a relative of
    // O6.
    for (const char* lpszCode : {"", "PG", "SL", "or", "O7"}) {
        run->SetDatabaseCode(lpszCode);
        EXPECT_EQ(Text(*node), cased) << lpszCode;
    }
    run->SetDatabaseCode("O6");
    EXPECT_EQ(Text(*node), decoded);
    run->SetDatabaseCode("OR");
    EXPECT_EQ(Text(*node), decoded);

    run->SetCaseRenderingMode(1);
    EXPECT_EQ(Text(*node), cased);
    // Mode 2 takes no aggregate at all, mode 0 one the database computes.
    run->SetCaseRenderingMode(2);
    EXPECT_EQ(Text(*node), cased);
    // Each switch is put back before the next one is tried, so a CASE further down has a single
    // possible cause.
    run->SetCaseRenderingMode(0);

    run->SetFullOuterJoin(TRUE);
    EXPECT_EQ(Text(*node), cased);
    run->SetFullOuterJoin(FALSE);
    run->SetSnapshotTable(TRUE);
    EXPECT_EQ(Text(*node), cased);
    run->SetSnapshotTable(FALSE);

    // The setting is read while writing, so a change shows in the next text of the same node. The
    // second write below restores decode and leaves the value at 1.
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ALLOW_DECODE, "0"));
    EXPECT_EQ(Text(*node), cased);
    ASSERT_TRUE(PrefWriteNumbered(IDS_SECTION_QUERY, IDS_KEY_ALLOW_DECODE, "1"));
    EXPECT_EQ(Text(*node), decoded);
}

// A nested conditional form decides for itself; one written in decode form
// leaves no CASE text that would stop the outer one.
TEST(DecodeChoiceTest, NestedFormsAreDecodedInsideOut) {
    TypedColumns columns;
    TestRun run;
    run->SetDatabaseCode("OR");
    std::unique_ptr<CExpr> node(
        If({Cmp(63, Lookup(A(), {Num("1"), Num("10")}, Num("20")), Num("10")), T()}, F()));
    // With a = 1 the inner decode gives 10 and the outer one 'T'; another value gives 20 and then
    // 'F'.
    EXPECT_EQ(Text(*node), "decode( decode( T1.\"a\", 1, 10, 20 ), 10, 'T', 'F' )");
    // Both levels ask for this flag, so they change to CASE together.
    run->SetSnapshotTable(TRUE);
    EXPECT_EQ(Text(*node), "CASE WHEN CASE T1.\"a\" WHEN 1 THEN 10 ELSE 20 END = 10 THEN 'T' ELSE 'F' END");
}

// The select sets the mode before each part it writes: a select that reads
// a derived table forbids decode forms in its own parts, the flat select
// inside it allows them.
TEST(DecodeChoiceTest, ASelectOverADerivedTableWritesCaseAndTheFlatOneInsideDecode) {
    TypedColumns columns;
    TestRun run;
    run->SetDatabaseCode("OR");
    CRqtHandle root;
    CRqtSpecSelect* pInner = xtest::Select(xtest::Table("\"t\"", "T1"),
                                           {Lookup(A(), {Num("1"), Chars("x")}, Chars("y"))});
    auto* pDerived = new CRqtSpecDerivedTable;
    pDerived->Init(pInner);
    // c1 is the alias the inner select gives its only column. The numbering runs on across both
    // selects, which makes the outer column c2.
    CRqtSpecSelect* pOuter = xtest::Select(pDerived, {Lookup(Col("c1"), {Chars("x"), Num("1")}, Num("0"))});
    root.AddChild(pOuter);
    const std::string sql = Text(root);
    EXPECT_NE(sql.find("CASE c1 WHEN 'x' THEN 1 ELSE 0 END AS c2"), std::string::npos) << sql;
    EXPECT_NE(sql.find("decode( T1.\"a\", 1, 'x', 'y' ) AS c1"), std::string::npos) << sql;
}

// ---- on the engines -----------------------------------------------------------------------------------

const char* const kId = "T1.\"product_id\"";
const char* const kLine = "T1.\"line_id\"";
const char* const kPrice = "T1.\"unit_price\"";
const char* const kWeight = "T1.\"weight_kg\"";
const char* const kName = "T1.\"product_name\"";

struct EngineCase {
    const char* lpszName;
    std::function<CExpr*()> build;
    // A part of the statement, not all of it. It ends in the alias AS c2, so it also fixes the
    // form's place as the second column.
    const char* lpszText;
    std::vector<std::string> values;  // by product id 1 to 12
};

class DecodeOnEngines : public ::testing::TestWithParam<std::tuple<const char*, EngineCase>> {
protected:
    SampleEngine engine;
    TypedColumns columns;
    TestRun run;
};

TEST_P(DecodeOnEngines, TheDecodeFormTranslatesAndGivesTheRows) {
    ATTACH_ENGINE_OR_RETURN(engine, std::get<0>(GetParam()));
    const EngineCase& c = std::get<1>(GetParam());
    // The code stays OR although the statement runs on SQLite or PostgreSQL. That makes the writer
    // produce decode, sign and substr calls, which the database layer then has to translate for
    // the engine.
    run->SetDatabaseCode("OR");
    // The id becomes c1 and the tested form c2; the sort key and the expected text rely on these
    // names.
    std::unique_ptr<CRqtSpecSelect> select(
        xtest::Select(xtest::Table("\"products\"", "T1"), {Col(kId), c.build()}));
    auto* pOrderBy = new CRqtSpecOrderBy;
    auto* pKey = new CRqtSpecSortSpec;
    pKey->InitWithName("c1", SORT_ASCENDING);
    pOrderBy->AddSpec(pKey);
    // The rows are compared in sequence, and without an ORDER BY an engine may return them in any
    // order.
    select->SetSlot(CRqtSpecSelect::ORDER_BY, pOrderBy);
    const std::string sql = Text(*select);
    // Checked apart from the rows because a CASE would return the same ones, so the rows alone
    // could not show that decode was used.
    EXPECT_NE(sql.find(c.lpszText), std::string::npos) << sql;
    EngineRows expected;
    // Index 0 belongs to product 1, and values are compared as text: the first row of the lookup
    // case is "1", "hand".
    for (size_t i = 0; i < c.values.size(); ++i) expected.push_back({std::to_string(i + 1), c.values[i]});
    EXPECT_EQ(engine.Rows(sql), expected);
}

// Two engines times four forms give eight tests, and both engines must return the same rows.
INSTANTIATE_TEST_SUITE_P(
    Forms, DecodeOnEngines,
    ::testing::Combine(
        ::testing::Values("SQLite", "PostgreSQL"),
        ::testing::Values(
            EngineCase{"Lookup",
                       [] { return Lookup(Col(kLine), {Num("1"), Chars("hand"), Num("2"), Chars("fixing")}, Chars("other")); },
                       "decode( T1.\"line_id\", 1, 'hand', 2, 'fixing', 'other' ) AS c2",
                       {"hand", "hand", "hand", "fixing", "fixing", "fixing", "other", "other", "other", "other",
                        "other", "other"}},
            // Prices 182.53 161.06 140.59 119.12 98.65 77.18 56.71 35.24
            // 14.77 193.30 172.83 151.36; no weight for 4, 8 and 12.
            EngineCase{"OrderAndNullTests",
                       [] {
                           // The first condition that holds wins. Product 12 costs 151.36 and has
                           // no weight: sign( 151.36 - 150 ) is 1, so it is dear and its weight is
                           // never looked at. Product 4 costs 119.12, the sign is -1, the nested
                           // decode finds NULL and gives unweighed.
                           return If({Cmp(65, Col(kPrice), Num("150")), Chars("dear"), IsNull(Col(kWeight)),
                                      Chars("unweighed")},
                                     Chars("cheap"));
                       },
                       "decode( sign( T1.\"unit_price\" - 150 ), 1, 'dear', 0, 'dear', "
                       "decode( T1.\"weight_kg\", NULL, 'unweighed', 'cheap' ) ) AS c2",
                       {"dear", "dear", "cheap", "unweighed", "cheap", "cheap", "cheap", "unweighed", "cheap", "dear",
                        "dear", "dear"}},
            // Lines 2 and 3 are products 4 to 9; of them 5, 6 and 8 begin
            // with a W.
            EngineCase{"BetweenAndAPrefix",
                       [] {
                           return If({Join<CCondExprAnd>(Between(Col(kLine), Num("2"), Num("3")),
                                                         StartsWith(TypedCol(kName, kString), "W")),
                                      Num("1")},
                                     Num("0"));
                       },
                       "decode( sign( T1.\"line_id\" - 2 ) * sign( T1.\"line_id\" - 3 ), -1, "
                       "decode( substr( T1.\"product_name\", 1, 1 ), 'W', 1, 0 ), 0, "
                       "decode( substr( T1.\"product_name\", 1, 1 ), 'W', 1, 0 ), 0 ) AS c2",
                       {"0", "0", "0", "0", "1", "1", "0", "1", "0", "0", "0", "0"}},
            EngineCase{"ValueListsAndNegations",
                       [] {
                           return If({Join<CCondExprOr>(In(Col(kId), {Num("1"), Num("2")}),
                                                        Not(Cmp(68, Col(kLine), Num("4")))),
                                      Chars("x"), In(Col(kId), {Num("3"), Num("5")}, TRUE), Chars("y")},
                                     Chars("z"));
                       },
                       "decode( T1.\"product_id\", 1, 'x', 2, 'x', decode( T1.\"line_id\", 4, 'x', NULL, 'x', "
                       "decode( T1.\"product_id\", 3, 'z', 5, 'z', NULL, 'z', 'y' ) ) ) AS c2",
                       {"x", "x", "z", "y", "z", "y", "y", "y", "y", "x", "x", "x"}})),
    [](const ::testing::TestParamInfo<std::tuple<const char*, EngineCase>>& info) {
        // Joins engine and form, as in SQLiteLookup, which keeps the names unique when a form runs
        // on both engines.
        return std::string(std::get<0>(info.param)) + std::get<1>(info.param).lpszName;
    });

}  // namespace
