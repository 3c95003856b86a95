// Arithmetic and function nodes: the exact text of every node, the column
// that orders an expression and the direction, the rewrite of a
// subtraction, equivalence and stored forms of round and extract, and the
// projection-build flag that function nodes raise while they write.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CExprArithmetic.h"
#include "CExprFunction.h"
#include "CRqtSpecClauses.h"
#include "SqlTestSupport.h"
#include "ZelArchiveTestSupport.h"

using namespace sqltest;

namespace {

using Make = std::function<CExpr*()>;

// Builds a node and calls Init on it before anyone sees it. The caller receives a raw pointer and
// must own it; the tests here hold only the outermost node and leave the operands to it.
template <class T>
CExpr* F1(CExpr* a) {
    auto* p = new T;
    p->Init(a);
    return p;
}
// The second operand may be null where the node accepts that: soundex then writes a length of 4
// itself, as the case table below expects.
template <class T>
CExpr* F2(CExpr* a, CExpr* b) {
    auto* p = new T;
    p->Init(a, b);
    return p;
}
// A null third operand is used for substring, whose text then loses the whole "for" part instead
// of ending in an empty one.
template <class T>
CExpr* F3(CExpr* a, CExpr* b, CExpr* c) {
    auto* p = new T;
    p->Init(a, b, c);
    return p;
}
// The mode is a plain int and not an operand node, so this Init cannot go through F2 or F3. It is
// not checked here, which lets a test pass a mode the node does not know.
CExpr* Round(CExpr* a, CExpr* b, int mode) {
    auto* p = new CExprFnRound;
    p->Init(a, b, mode);
    return p;
}
// The field is a number counted from 0 for YEAR to 5 for SECOND. A number outside the known
// fields, such as 9 below, still builds a node and only leaves the field name blank in the text.
CExpr* Extract(CExpr* a, int field) {
    auto* p = new CExprFnExtract;
    p->Init(a, field);
    return p;
}

// Compares each node's text letter by letter, so a changed space or a changed case in a keyword
// fails here. Columns and literals serve as operands, which keeps every expected text down to what
// the node itself adds.
TEST(ValueNodesTest, EveryFunctionWritesTheOneNotation) {
    // The table stores factories, not nodes, so a node exists only during its own turn of the loop
    // and is freed there. To cover a new node, add a row with its builder and its full text.
    const std::vector<std::pair<Make, const char*>> cases = {
        {[] { return F1<CExprFnCharLength>(Col("s")); }, "char_length(s)"},
        {[] { return F1<CExprFnOctetLength>(Col("s")); }, "octet_length(s)"},
        {[] { return F1<CExprFnTrim>(Col("s")); }, "truncate(s)"},
        {[] { return F1<CExprFnUpper>(Col("T.NAME")); }, "upper(T.NAME)"},
        {[] { return F1<CExprFnLower>(Col("s")); }, "lower(s)"},
        {[] { return F2<CExprFnStringConcat>(Col("a"), Col("b")); }, "a || b"},
        {[] { return F1<CExprFnPack>(Col("s")); }, "pack(s)"},
        {[] { return F3<CExprFnSubstring>(Col("s"), Num("2"), Num("3")); }, "substring(s from 2 for 3)"},
        {[] { return F3<CExprFnSubstring>(Col("s"), Num("2"), nullptr); }, "substring(s from 2)"},
        {[] { return F2<CExprFnSoundex>(Col("x"), nullptr); }, "soundex(x,4)"},
        {[] { return F2<CExprFnSoundex>(Col("x"), Num("6")); }, "soundex(x,6)"},
        {[] { return F2<CExprFnSubstitute>(Col("s"), Col("t")); }, "substitute(s,t)"},
        {[] { return F1<CExprFnAscii>(Num("65")); }, "ascii(65)"},
        {[] { return F2<CExprFnAsciiz>(Num("1"), Num("2")); }, "asciiz(1,2)"},
        {[] { return F1<CExprFnCenter>(Col("s")); }, "center(s)"},
        {[] { return F1<CExprFnCharacters>(Col("x")); }, "characters(x)"},
        {[] { return F2<CExprFnDecrypt>(Col("s"), Col("k")); }, "decrypt(s,k)"},
        {[] { return F2<CExprFnEncrypt>(Col("s"), Col("k")); }, "encrypt(s,k)"},
        {[] { return F1<CExprFnLeftJustify>(Col("s")); }, "leftjustify(s)"},
        {[] { return F1<CExprFnRightJustify>(Col("s")); }, "rightjustify(s)"},
        {[] { return F1<CExprFnReverse>(Col("s")); }, "reverse(s)"},
        {[] { return F1<CExprFnSpread>(Col("s")); }, "spread(s)"},
        {[] { return F1<CExprFnZerofill>(Col("s")); }, "zerofill(s)"},
        {[] { return F1<CExprFnChecksum>(Col("s")); }, "checksum(s)"},
        {[] { return F1<CExprFnDays>(Col("d")); }, "days(d)"},
        {[] { return F3<CExprFnBitExtract>(Col("n"), Num("1"), Num("2")); }, "bitextract(n,1,2)"},
        {[] { return F1<CExprFnDate>(Col("n")); }, "date(n)"},
        {[] { return F1<CExprFnCDate>(Col("x")); }, "cdate(x)"},
        {[] { return F1<CExprFnCDateTime>(Col("x")); }, "cdatetime(x)"},
        {[] { return F1<CExprFnCInterval>(Col("x")); }, "cinterval(x)"},
        {[] { return F2<CExprFnDaysIntToYmdInt>(Col("d"), Col("i")); }, "daysint_to_ymdint(d,i)"},
        {[] { return F2<CExprFnYmdIntToDaysInt>(Col("d"), Col("i")); }, "ymdint_to_daysint(d,i)"},
        {[] { return F1<CExprFnYmdIntToDatetime>(Col("x")); }, "ymdint_to_datetime(x)"},
        {[] { return F1<CExprFnDatetimeToYmdint>(Col("x")); }, "datetime_to_ymdint(x)"},
        {[] { return F2<CExprFnYmdIntExtract>(Col("x"), Num("6")); }, "ymdint_extract(x,6)"},
        {[] { return F1<CExprFnNConvert>(Col("s")); }, "nconvert(s)"},
        {[] { return F3<CExprFnMakeDate>(Col("y"), Col("m"), Col("d")); }, "cdate((y) * 10000 + (m) * 100 + (d))"},
        {[] { return F1<CExprFnAsDate>(Col("x")); }, "cdate(x)"},
        {[] { return F1<CExprFnAbsolute>(Col("n")); }, "absolute(n)"},
        {[] { return F1<CExprFnCeiling>(Col("n")); }, "ceiling(n)"},
        {[] { return F1<CExprFnFloor>(Col("n")); }, "floor(n)"},
        {[] { return Round(Col("x"), Num("2"), 1); }, "round(x,2,1)"},
        {[] { return Round(Col("x"), Num("2"), 7); }, "round(x,2,)"},
        {[] { return F2<CExprFnPosition>(Chars("b"), Col("s")); }, "POSITION('b' IN s)"},
        {[] { return Extract(Col("d"), 0); }, "extract(YEAR FROM d)"},
        {[] { return Extract(Col("d"), 5); }, "extract(SECOND FROM d)"},
        {[] { return Extract(Col("d"), 9); }, "extract( FROM d)"},
        {[] { return F1<CExprFnLastDay>(Col("d")); }, "lastday(d)"},
        {[] { return F2<CExprFnMatchPattern>(Col("v"), Col("p")); }, "matchpattern(v,p)"},
        {[] { return F2<CExprFnIntDiv>(Col("a"), Col("b")); }, "intdiv(a,b)"},
        {[] { return F2<CExprFnMod>(Col("x"), Num("3")); }, "mod(x,3)"},
        {[] { return F2<CExprFnPower>(Col("a"), Col("b")); }, "power(a,b)"},
        {[] { return F1<CExprFnSqrt>(Col("n")); }, "sqrt(n)"},
        {[] { return F1<CExprFnCInteger>(Col("x")); }, "cinteger(x,0)"},
        {[] { return F3<CExprFnCtoi4>(Col("s"), Num("1"), Num("2")); }, "ctoi4(s,1,2)"},
        {[] { return F3<CExprFnRCtoi4>(Col("s"), Num("1"), Num("2")); }, "rctoi4(s,1,2)"},
        {[] { return F1<CExprFnCTime>(Col("x")); }, "ctime(x)"},
        {[] { return F2<CExprMultiplication>(Col("a"), Col("b")); }, "a * b"},
        {[] { return F2<CExprDivision>(Col("a"), Col("b")); }, "a / b"},
        {[] { return F2<CExprAddition>(Col("a"), Col("b")); }, "a + b"},
        {[] { return F2<CExprSubtraction>(Col("a"), Col("b")); }, "a - b"},
        {[] { return F1<CExprUnaryMinus>(Col("a")); }, "- a"},
    };
    for (const auto& [make, lpszText] : cases) {
        std::unique_ptr<CExpr> node(make());
        EXPECT_EQ(Text(*node), lpszText);
        // The operands contain no calls, so a tree contains a function exactly when its root is
        // one. The arithmetic rows at the end of the table are the ones that must answer no.
        EXPECT_EQ(ContainsFunctionCall(node.get()), node->IsKindOf(RUNTIME_CLASS(CExprFunction))) << lpszText;
    }
    // This node stays out of the table because its text holds a date that the test cannot fix in
    // advance. Only the shape is compared: 17 characters that begin with the DATE keyword and the
    // opening quote.
    CExprFnToday today;
    today.Init();
    const std::string text = Text(today);
    ASSERT_EQ(text.size(), std::string("DATE '2024-01-01'").size());
    EXPECT_EQ(text.substr(0, 6), "DATE '");
    EXPECT_TRUE(today.IsConstant());
}

// Asks each expression for ascending order and checks which column has to be sorted, and which
// way, to get it. For 10 - price the column must descend: prices 3 and 1 give 7 and 9.
TEST(ValueNodesTest, OrderingColumnsAndDirections) {
    struct Case {
        Make make;
        int nExpected;  // the direction asked of the column; 0: no column
    };
    // A negative factor or divisor reverses the order, and so does a column in the divisor. Two
    // reversals cancel out: -2 / price gives -2 for price 1 and -1 for price 2, so it rises with
    // the price. Floor and round may merge neighbours but never swap them. The year of a date
    // follows the date while the month starts again each year, and a substring keeps the order
    // only when it begins at the first character.
    const std::vector<Case> cases = {
        {[] { return F2<CExprSubtraction>(Col("price"), Num("10")); }, SORT_ASCENDING},
        {[] { return F2<CExprSubtraction>(Num("10"), Col("price")); }, SORT_DESCENDING},
        {[] { return F2<CExprMultiplication>(Col("price"), Num("-2")); }, SORT_DESCENDING},
        {[] { return F2<CExprDivision>(Col("price"), Num("-2")); }, SORT_DESCENDING},
        {[] { return F2<CExprDivision>(Num("2"), Col("price")); }, SORT_DESCENDING},
        {[] { return F2<CExprDivision>(Num("-2"), Col("price")); }, SORT_ASCENDING},
        {[] { return F2<CExprAddition>(Col("price"), Col("qty")); }, 0},
        {[] { return F1<CExprUnaryMinus>(Col("price")); }, SORT_DESCENDING},
        {[] { return F1<CExprFnFloor>(Col("price")); }, SORT_ASCENDING},
        {[] { return Round(Col("price"), Num("2"), 0); }, SORT_ASCENDING},
        {[] { return Extract(Col("price"), 0); }, SORT_ASCENDING},
        {[] { return Extract(Col("price"), 1); }, 0},
        {[] { return F2<CExprFnIntDiv>(Col("price"), Num("-3")); }, SORT_DESCENDING},
        {[] { return F2<CExprFnPower>(Col("price"), Num("-1")); }, SORT_DESCENDING},
        {[] { return F3<CExprFnSubstring>(Col("price"), Num("1"), Num("3")); }, SORT_ASCENDING},
        {[] { return F3<CExprFnSubstring>(Col("price"), Num("2"), Num("3")); }, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CExpr> node(c.make());
        int nOut = -1;
        const CExpr* pColumn = node->FindOrderingColumn(SORT_ASCENDING, nOut);
        // Zero marks the rows without a column, which works only while neither sort constant is
        // zero. The direction is not looked at for these rows.
        if (c.nExpected == 0) {
            EXPECT_EQ(pColumn, nullptr) << Text(*node);
            continue;
        }
        ASSERT_NE(pColumn, nullptr) << Text(*node);
        // Text takes a non-const node because writing SQL is a non-const operation, hence the
        // cast.
        EXPECT_EQ(Text(*const_cast<CExpr*>(pColumn)), "price");
        EXPECT_EQ(nOut, c.nExpected) << Text(*node);
    }
    std::unique_ptr<CExpr> minus(F1<CExprUnaryMinus>(Col("p")));
    int nOut = -1;
    // Seven is no direction that a minus could turn round, so the answer must be unspecified and
    // not the number handed back.
    minus->FindOrderingColumn(7, nOut);
    EXPECT_EQ(nOut, SORT_UNSPECIFIED);
}

// Covers the three outcomes of the rewrite: a guarded difference, a plain copy, and no copy at
// all.
TEST(ValueNodesTest, SubtractionsOfSmallConstantsBecomeGuardedDifferences) {
    struct Case {
        const char* lpszConstant;
        const char* lpszText;  // null: no rewritten copy
    };
    // The CASE has no ELSE, so a difference of zero or less becomes NULL: with the constant 1, c =
    // 3 gives 2 and c = 1 gives NULL. The space in "c - -1" matters, because two adjacent minus
    // signs start a comment in SQL.
    const Case cases[] = {{"1", "CASE WHEN c - 1 > 0 THEN c - 1 END"},
                          {"0.5", "CASE WHEN c - 0.5 > 0 THEN c - 0.5 END"},
                          {"-1", "c - -1"},
                          {"2", nullptr}};
    for (const Case& c : cases) {
        std::unique_ptr<CExpr> node(F2<CExprSubtraction>(Col("c"), Num(c.lpszConstant)));
        // Starts as null so that the owner below is valid for both outcomes. The copy is a tree of
        // its own and is freed separately from the node.
        CExpr* pCopy = nullptr;
        const BOOL bRewritten = node->BuildRewrittenCopy(pCopy);
        std::unique_ptr<CExpr> copy(pCopy);
        if (c.lpszText == nullptr) {
            EXPECT_FALSE(bRewritten);
            EXPECT_EQ(copy, nullptr);
        } else {
            // Stops the test before the copy is dereferenced if the rewrite did not happen.
            ASSERT_TRUE(bRewritten);
            EXPECT_EQ(Text(*copy), c.lpszText);
        }
    }
}

// The mode and the field are not operands, so a comparison or a stored form that handled operands
// alone would miss them. The nodes up and up2 are separate objects, which makes the match one of
// content and not of address.
TEST(ValueNodesTest, RoundAndExtractCompareAndStoreTheirMode) {
    std::unique_ptr<CExpr> up(Round(Col("x"), Num("2"), 1)), down(Round(Col("x"), Num("2"), 2)),
        up2(Round(Col("x"), Num("2"), 1));
    EXPECT_TRUE(IsEquivalentExpr(up.get(), up2.get()));
    EXPECT_FALSE(IsEquivalentExpr(up.get(), down.get()));
    std::unique_ptr<CExpr> year(Extract(Col("d"), 0)), month(Extract(Col("d"), 1));
    EXPECT_FALSE(IsEquivalentExpr(year.get(), month.get()));
    // Both nodes carry the value 1, so a value lost in storage and read back as 0 would show. The
    // year node, whose field is 0, could not reveal that.
    for (CExpr* pNode : {up.get(), month.get()}) {
        std::unique_ptr<CExpr> read(zeltest::LoadObject<CExpr>(zeltest::StoreObject(pNode)));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(IsEquivalentExpr(read.get(), pNode));
        EXPECT_EQ(Text(*read), Text(*pNode));
    }
}

// Writes whether the projection-build flag is up when it is written.
class FlagProbe : public CExpr {
public:
    // Appends to the text, so a probe can stand at any operand position and leaves its mark
    // exactly there.
    void GenerateSql(CString& text) override { text += IsProjectionBuild() ? "up" : "down"; }
};

// The flag is a single switch and not a counter, so a nested function ends the raised state for
// its enclosing function too.
TEST(ValueNodesTest, FunctionsRaiseTheProjectionFlagOneLevelDeep) {
    TestRun run;
    // Operands are written from left to right: substring raises the flag, upper raises it again,
    // its probe writes "up", and upper lowers it. The two later probes therefore write "down"
    // although substring is not finished.
    std::unique_ptr<CExpr> nested(F3<CExprFnSubstring>(F1<CExprFnUpper>(new FlagProbe), new FlagProbe, new FlagProbe));
    // The inner function lowers the single flag on its way out.
    EXPECT_EQ(Text(*nested), "substring(upper(up) from down for down)");
    // Once the outermost function has been written the flag must be down, or it would carry over
    // into the next text of the same run.
    EXPECT_FALSE(run->IsProjectionBuild());
}

}  // namespace
