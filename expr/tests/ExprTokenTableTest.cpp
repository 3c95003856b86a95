// Every token id's row: what its class fixes (arity, operand position,
// precedence, string ids, masks, data type, class), and the factory's
// rules.
#include "AtExprFunctionTokens.h"
#include "ExprEnvironment.h"
#include "ExprStrings.h"
#include "ExprTestSupport.h"
#include "ExprTokenTable.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Checks real tokens against one row of expected facts per token id, taking each token from the
// factory or, for three ids, straight from its constructor. The later tests leave the table and
// try the family queries, the factory's refusals, payloads, the annotation record, the comparison
// codes and the storage limit. Tokens held by a TokenPtr are given back with Release when the
// pointer goes out of scope. Masks and data types share one numbering: type t stands for bit 1 <<
// t, so the string constant has data type 3 and mask 8.
struct ExpectedRow {
    int id;
    const char* className;
    int args;
    int follows;
    int precedence;
    UINT name;
    UINT help;
    WORD masks[3];
    WORD result;
    int dataType;
};

// Read the masks as sums of type bits: 2 boolean, 4 number, 8 string, 16 date, 32 time, 64
// date-time, 128 interval, 256 other. So 252 is 4 + 8 + 16 + 32 + 64 + 128, and 244 is the same
// without string, which is why plus takes strings and minus does not; 132 is number or interval,
// 80 date or date-time. Precedence rises from or (1) through and, not, equality, ordering and plus
// to multiply (7). The order of the rows is free, since each is looked up by its own id.
constexpr ExpectedRow kExpected[] = {
    {0, "AtExprNull", 0, 0, 0, 37277, 40123, {0, 0, 0}, 0, 0},
    {1, "AtExprStringConstant", 0, 0, 0, 0, 0, {0, 0, 0}, 8, 3},
    {2, "AtExprNumberConstant", 0, 0, 0, 0, 0, {0, 0, 0}, 4, 2},
    {3, "AtExprBooleanConstant", 0, 0, 0, 0, 0, {0, 0, 0}, 2, 1},
    {4, "AtExprDateConstant", 0, 0, 0, 0, 0, {0, 0, 0}, 16, 4},
    {5, "AtExprTimeConstant", 0, 0, 0, 0, 0, {0, 0, 0}, 32, 5},
    {6, "AtExprDateTimeConstant", 0, 0, 0, 0, 0, {0, 0, 0}, 64, 6},
    {7, "AtExprIntervalConstant", 0, 0, 0, 0, 0, {0, 0, 0}, 128, 7},
    {8, "AtExprEOExpr", 0, 0, 0, 37277, 40158, {0, 0, 0}, 0, 0},
    {9, "AtExprAtValue", 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0},
    {10, "AtExprAtColumnMeta", 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0},
    {13, "AtExprArgumentPlaceHolder", 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0},
    {14, "AtExprOperatorMultiply", 2, 1, 7, 33045, 40101, {132, 132, 0}, 132, 0},
    {15, "AtExprOperatorDivide", 2, 1, 7, 33046, 40148, {4, 4, 0}, 4, 0},
    {16, "AtExprOperatorPlus", 2, 1, 6, 33043, 40106, {252, 252, 0}, 252, 0},
    {17, "AtExprOperatorMinus", 2, 1, 6, 33044, 40100, {244, 244, 0}, 244, 0},
    {18, "AtExprOperatorEqual", 2, 1, 4, IDS_COMPARE_EQUAL, 40164, {252, 252, 0}, 2, 0},
    {19, "AtExprOperatorGreaterThan", 2, 1, 5, IDS_COMPARE_GREATER, 40098, {252, 252, 0}, 2, 0},
    {20, "AtExprOperatorGreaterEqual", 2, 1, 5, IDS_COMPARE_GREATER_EQUAL, 40099, {252, 252, 0}, 2, 0},
    {21, "AtExprOperatorLessThan", 2, 1, 5, IDS_COMPARE_LESS, 40096, {252, 252, 0}, 2, 0},
    {22, "AtExprOperatorLessEqual", 2, 1, 5, IDS_COMPARE_LESS_EQUAL, 40097, {252, 252, 0}, 2, 0},
    {23, "AtExprOperatorNotEqual", 2, 1, 4, IDS_COMPARE_NOT_EQUAL, 40095, {252, 252, 0}, 2, 0},
    {24, "AtExprOperatorNot", 1, 0, 3, 33030, 40102, {2, 0, 0}, 2, 0},
    {25, "AtExprOperatorOr", 2, 1, 1, 33031, 40093, {2, 2, 0}, 2, 0},
    {26, "AtExprOperatorAnd", 2, 1, 2, IDS_AND_CONNECTOR, 40092, {2, 2, 0}, 2, 0},
    {27, "AtExprOperatorIn", 2, 1, 4, 33041, 40119, {252, 252, 0}, 2, 0},
    {28, "AtExprOperatorBetween", 3, 1, 4, 33042, 40120, {252, 252, 252}, 2, 0},
    {29, "AtExprOperatorIsMissing", 1, 1, 4, 33051, 40134, {252, 0, 0}, 2, 0},
    {30, "AtExprOperatorStartsWith", 2, 1, 4, 33039, 40136, {8, 8, 0}, 2, 0},
    {31, "AtExprOperatorContains", 2, 1, 4, 33040, 40137, {8, 8, 0}, 2, 0},
    {32, "AtExprOperatorIsNotMissing", 1, 1, 4, 33052, 40135, {252, 0, 0}, 2, 0},
    {33, "AtExprOperatorLike", 2, 1, 4, 33094, 40138, {8, 8, 0}, 2, 0},
    {34, "AtExprLookup", 3, 0, 9, 33090, 40149, {252, 252, 252}, 2, 0},
    {35, "AtExprOperatorAny", 2, 1, 4, 33095, 40122, {252, 0, 0}, 252, 0},
    {36, "AtExprOperatorAll", 2, 1, 4, 33122, 40153, {252, 0, 0}, 252, 0},
    {37, "AtExprOperatorExists", 1, 0, 4, 33123, 40154, {252, 0, 0}, 2, 0},
    {38, "AtExprConditionalIf", 1, 0, 0, 33060, 40115, {0, 0, 0}, 0, 0},
    {39, "AtExprConditionalThen", 1, 0, 0, 33061, 40116, {0, 0, 0}, 0, 0},
    {40, "AtExprConditionalElse", 1, 0, 0, 33062, 40117, {0, 0, 0}, 0, 0},
    {42, "AtExprAggrSum", 1, 0, 9, 33055, 40124, {132, 0, 0}, 4, 0},
    {43, "AtExprAggrMin", 1, 0, 9, 33056, 40125, {252, 0, 0}, 252, 0},
    {44, "AtExprAggrMax", 1, 0, 9, 33057, 40126, {252, 0, 0}, 252, 0},
    {45, "AtExprAggrAvg", 1, 0, 9, 33058, 40127, {132, 0, 0}, 4, 0},
    {46, "AtExprAggrCount", 1, 0, 9, 33059, 40128, {508, 0, 0}, 4, 0},
    {47, "AtExprAggrRank", 1, 0, 9, 33119, 40145, {252, 0, 0}, 4, 0},
    {48, "AtExprAggrPercentile", 1, 0, 9, 33120, 40146, {132, 0, 0}, 4, 0},
    {49, "AtExprAggrRSum", 1, 0, 9, 33114, 40140, {4, 0, 0}, 4, 0},
    {50, "AtExprAggrRMin", 1, 0, 9, 33115, 40141, {252, 0, 0}, 252, 0},
    {51, "AtExprAggrRMax", 1, 0, 9, 33116, 40142, {252, 0, 0}, 252, 0},
    {52, "AtExprAggrRAvg", 1, 0, 9, 33117, 40143, {252, 0, 0}, 4, 0},
    {53, "AtExprAggrRCount", 1, 0, 9, 33118, 40144, {252, 0, 0}, 4, 0},
    {54, "AtExprBreakFor", 0, 0, 0, 33097, 40129, {0, 0, 0}, 0, 0},
    {56, "AtExprDistinct", 0, 0, 0, 33098, 40147, {0, 0, 0}, 0, 0},
    {59, "AtExprReport", 0, 0, 0, 33124, 40155, {0, 0, 0}, 0, 0},
    {61, "AtExprLengthFunction", 1, 0, 9, 37272, 0, {8, 0, 0}, 4, 0},
    {62, "AtExprAsStringFunction", 1, 0, 9, 37250, 0, {4, 0, 0}, 8, 0},
    {63, "AtExprASCIIZFunction", 2, 0, 9, 37293, 0, {4, 4, 0}, 8, 0},
    {64, "AtExprCenterFunction", 1, 0, 9, 37251, 0, {8, 0, 0}, 8, 0},
    {65, "AtExprCharactersFunction", 1, 0, 9, 33159, 0, {252, 0, 0}, 8, 0},
    {66, "AtExprDecryptFunction", 2, 0, 9, 37252, 0, {8, 8, 0}, 8, 0},
    {67, "AtExprLowerFunction", 1, 0, 9, 37253, 0, {8, 0, 0}, 8, 0},
    {68, "AtExprEncryptFunction", 2, 0, 9, 37254, 0, {8, 8, 0}, 8, 0},
    {69, "AtExprLeftJustifyFunction", 1, 0, 9, 37255, 0, {8, 0, 0}, 8, 0},
    {70, "AtExprPackFunction", 1, 0, 9, 37256, 0, {8, 0, 0}, 8, 0},
    {71, "AtExprReverseFunction", 1, 0, 9, 37294, 0, {8, 0, 0}, 8, 0},
    {72, "AtExprRightJustifyFunction", 1, 0, 9, 37257, 0, {8, 0, 0}, 8, 0},
    {73, "AtExprSoundexFunction", 1, 0, 9, 37258, 0, {8, 0, 0}, 2, 0},
    {74, "AtExprSpreadFunction", 1, 0, 9, 37295, 0, {8, 0, 0}, 8, 0},
    {75, "AtExprSubstituteFunction", 2, 0, 9, 37259, 0, {8, 8, 0}, 8, 0},
    {76, "AtExprTruncateFunction", 1, 0, 9, 37260, 0, {8, 0, 0}, 8, 0},
    {77, "AtExprUpperFunction", 1, 0, 9, 37261, 0, {8, 0, 0}, 8, 0},
    {78, "AtExprZeroFillFunction", 1, 0, 9, 37296, 0, {8, 0, 0}, 8, 0},
    {79, "AtExprSubstringFunction", 3, 0, 9, 37262, 0, {8, 4, 4}, 8, 0},
    {80, "AtExprAbsoluteFunction", 1, 0, 9, 37263, 0, {4, 0, 0}, 4, 0},
    {81, "AtExprCeilingFunction", 1, 0, 9, 37264, 0, {4, 0, 0}, 4, 0},
    {82, "AtExprCheckSumFunction", 1, 0, 9, 37297, 0, {8, 0, 0}, 4, 0},
    {83, "AtExprDaysFunction", 1, 0, 9, 37298, 0, {16, 0, 0}, 4, 0},
    {84, "AtExprFloorFunction", 1, 0, 9, 37265, 0, {4, 0, 0}, 4, 0},
    {85, "AtExprIndexFunction", 2, 0, 9, 37266, 0, {8, 8, 0}, 4, 0},
    {86, "AtExprAsNumberFunction", 1, 0, 9, 37267, 0, {8, 0, 0}, 4, 0},
    {87, "AtExprRoundUpFunction", 2, 0, 9, 37268, 0, {4, 4, 0}, 4, 0},
    {88, "AtExprRoundDownFunction", 2, 0, 9, 37269, 0, {4, 4, 0}, 4, 0},
    {89, "AtExprRoundNearFunction", 2, 0, 9, 37270, 0, {4, 4, 0}, 4, 0},
    {90, "AtExprRoundZeroFunction", 2, 0, 9, 37271, 0, {4, 4, 0}, 4, 0},
    {91, "AtExprBitExtractFunction", 3, 0, 9, 37307, 0, {4, 4, 4}, 4, 0},
    {94, "AtExprDateFunction", 1, 0, 9, 37303, 0, {4, 0, 0}, 16, 0},
    {95, "AtExprLastDayFunction", 1, 0, 9, 37273, 0, {80, 0, 0}, 16, 0},
    {96, "AtExprMatchPatternFunction", 2, 0, 9, 37274, 0, {8, 8, 0}, 2, 0},
    {100, "AtExprYearFunction", 1, 0, 9, 37278, 0, {80, 0, 0}, 4, 0},
    {101, "AtExprMonthFunction", 1, 0, 9, 37279, 0, {80, 0, 0}, 4, 0},
    {102, "AtExprDayFunction", 1, 0, 9, 37280, 0, {80, 0, 0}, 4, 0},
    {103, "AtExprHourFunction", 1, 0, 9, 37281, 0, {96, 0, 0}, 4, 0},
    {104, "AtExprMinuteFunction", 1, 0, 9, 37282, 0, {96, 0, 0}, 4, 0},
    {105, "AtExprSecondFunction", 1, 0, 9, 37283, 0, {96, 0, 0}, 4, 0},
    {106, "AtExprUserID", 0, 0, 0, 33107, 40156, {0, 0, 0}, 8, 3},
    {107, "AtExprModFunction", 2, 0, 9, 37284, 0, {4, 4, 0}, 4, 0},
    {108, "AtExprTodayFunction", 0, 0, 9, 37285, 0, {0, 0, 0}, 16, 0},
    {109, "AtExprMakeDateFunction", 3, 0, 9, 37287, 0, {4, 4, 4}, 16, 0},
    {110, "AtExprAsDateFunction", 1, 0, 9, 37286, 0, {80, 0, 0}, 16, 0},
    {112, "AtExprLeftParenthesis", 0, 0, 9, 33047, 40103, {0, 0, 0}, 0, 0},
    {113, "AtExprRightParenthesis", 0, 0, 9, 33048, 40105, {0, 0, 0}, 0, 0},
    {114, "AtExprComma", 1, 0, 0, 33049, 40104, {0, 0, 0}, 0, 0},
    {115, "AtExprMap", 1, 0, 0, 33091, 40118, {0, 0, 0}, 0, 0},
    {116, "AtExprDefault", 1, 0, 0, 33092, 40150, {0, 0, 0}, 0, 0},
    {118, "AtExprDatabasePassThroughToken", 0, 0, 0, 0, 0, {0, 0, 0}, 8, 3},
    {120, "AtExprPositionFunction", 2, 0, 9, 37288, 0, {8, 8, 0}, 4, 0},
    {121, "AtExprCharacterLengthFunction", 1, 0, 9, 37289, 0, {8, 0, 0}, 4, 0},
    {122, "AtExprOctetLengthFunction", 1, 0, 9, 37290, 0, {8, 0, 0}, 4, 0},
    {123, "AtExprExtractFunction", 2, 0, 9, 37291, 0, {8, 192, 0}, 4, 0},
    {124, "AtExprASCIIFunction", 1, 0, 9, 37292, 0, {4, 0, 0}, 8, 0},
    {125, "AtExprNConvertFunction", 1, 0, 9, 37299, 0, {8, 0, 0}, 4, 0},
    {126, "AtExprRoundFunction", 3, 0, 9, 37300, 0, {4, 4, 4}, 4, 0},
    {127, "AtExprCDateFunction", 1, 0, 9, 37301, 0, {252, 0, 0}, 16, 0},
    {128, "AtExprCIntervalFunction", 1, 0, 9, 37302, 0, {252, 0, 0}, 128, 0},
    {129, "AtExprDaysIntToYMDIntFunction", 2, 0, 9, 37304, 0, {16, 128, 0}, 64, 0},
    {130, "AtExprYMDIntToDaysIntFunction", 2, 0, 9, 37305, 0, {16, 64, 0}, 128, 0},
    {131, "AtExprYMDIntExtractFunction", 2, 0, 9, 37306, 0, {64, 8, 0}, 4, 0},
    {132, "AtExprPowerFunction", 2, 0, 9, 37308, 0, {4, 4, 0}, 4, 0},
    {133, "AtExprYMDIntToDateTimeFunction", 1, 0, 9, 37309, 0, {64, 0, 0}, 64, 0},
    {134, "AtExprDateTimeToYMDIntFunction", 1, 0, 9, 37310, 0, {64, 0, 0}, 64, 0},
    {135, "AtExprIntDivFunction", 2, 0, 9, 37311, 0, {4, 4, 0}, 4, 0},
    {136, "AtExprCDateTimeFunction", 1, 0, 9, 37312, 0, {80, 0, 0}, 64, 0},
    {137, "AtExprAggrPercentage", 1, 0, 9, 33151, 40157, {4, 0, 0}, 4, 0},
    {138, "AtExprCYmdIntervalFunction", 1, 0, 9, 37313, 0, {252, 0, 0}, 64, 0},
    {139, "AtExprOperatorConcat", 2, 1, 6, 33153, 0, {8, 8, 0}, 8, 0},
    {140, "AtExprAggrStandardDeviation", 1, 0, 9, 33155, 40160, {252, 0, 0}, 4, 0},
    {141, "AtExprSqrtFunction", 1, 0, 9, 37314, 0, {4, 0, 0}, 4, 0},
    {142, "AtExprRows", 0, 0, 0, 33157, 40161, {0, 0, 0}, 0, 0},
    {143, "AtExprPrefilter", 0, 0, 0, 37315, 40162, {0, 0, 0}, 0, 0},
    {144, "AtExprCIntegerFunction", 1, 0, 9, 33158, 0, {252, 0, 0}, 4, 0},
    {145, "AtExprCtoi4Function", 3, 0, 9, 33160, 0, {8, 4, 4}, 4, 0},
    {146, "AtExprRCtoi4Function", 3, 0, 9, 33161, 0, {8, 4, 4}, 4, 0},
    {149, "AtExprAggrTertile", 1, 0, 9, 33156, 40619, {252, 0, 0}, 8, 0},
    {150, "AtExprAggrVariance", 1, 0, 9, 33154, 40592, {252, 0, 0}, 4, 0},
    {151, "AtExprAggrNTile", 1, 0, 9, 33152, 40159, {252, 0, 0}, 4, 0},
    {152, "AtExprAggrMovAvg", 1, 0, 9, 33121, 40139, {252, 0, 0}, 4, 0},
    {153, "AtExprAggrMovSum", 1, 0, 9, 33113, 40094, {252, 0, 0}, 4, 0},
    {154, "AtExprAggrDiff", 1, 0, 9, 33125, 40165, {252, 0, 0}, 4, 0},
    {155, "AtExprCTimeFunction", 1, 0, 9, 37358, 0, {76, 0, 0}, 32, 0},
    // Rows of the prompt, data-set, typed-in SQL and function-call families.
    {111, "AtTypeInSqlToken", 0, 0, 0, 0, 0, {0, 0, 0}, 8, 0},
    {119, "AtExprDatabasePassThroughFunctionToken", 0, 0, 9, 0, 0, {0, 0, 0}, 0, 0},
};

// By default unique_ptr would call delete; here the token's own Release ends the hold. A token put
// into a TokenPtr must therefore not be released or deleted by the test as well.
struct TokenDeleter {
    void operator()(AtExprToken* t) const { if (t) t->Release(); }
};
using TokenPtr = std::unique_ptr<AtExprToken, TokenDeleter>;

// The three tokens that only the definition language creates.
AtExprToken* MakeNonFactoryToken(int id) {
    // Each case returns a new token that the caller has to release. The factory tests below expect
    // null for the same ids, so giving one of them to the factory means changing this switch, the
    // id range in EveryTokenCarriesItsRow and the list in IdsWithoutAClassGiveNoToken together.
    switch (id) {
        case 129: return new AtExprDaysIntToYMDIntFunction;
        case 130: return new AtExprYMDIntToDaysIntFunction;
        case 131: return new AtExprYMDIntExtractFunction;
        default: return nullptr;
    }
}

}  // namespace

TEST(ExprTokenRows, EveryTokenCarriesItsRow) {
    std::set<int> seen;
    for (const ExpectedRow& row : kExpected) {
        // Adds the row's id to every failure message in this pass; the compared numbers alone
        // would not tell which row is wrong.
        SCOPED_TRACE(row.id);
        seen.insert(row.id);
        // Going through CreateExprToken also proves that the id leads to the right class. For 129
        // to 131 the factory returns null, so these are constructed directly.
        TokenPtr token(row.id >= 129 && row.id <= 131 ? MakeNonFactoryToken(row.id) : CreateExprToken(row.id));
        // ASSERT ends the test here because the lines below dereference the token; the EXPECT
        // checks let the walk go on, so one run reports each wrong column.
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->GetId(), row.id);
        EXPECT_STREQ(token->GetRuntimeClass()->m_lpszClassName, row.className);
        EXPECT_EQ(token->GetArgCount(), row.args);
        EXPECT_EQ(token->FollowsOperand(), row.follows);
        EXPECT_EQ(token->GetPrecedence(), row.precedence);
        EXPECT_EQ(token->GetNameStringId(), row.name);
        EXPECT_EQ(token->GetHelpStringId(), row.help);
        // Only the first args masks are compared, so the zeros after them are padding. For plus,
        // with two arguments, entries 0 and 1 must be 252 and entry 2 is not asked for; a token
        // without arguments skips the loop.
        for (int i = 0; i < row.args; ++i) EXPECT_EQ(token->GetArgType(i), row.masks[i]) << "argument " << i;
        EXPECT_EQ(token->GetResultTypes(), row.result);
        // The data type need not match the result mask: the length function has mask 4 but data
        // type 0, while the number constant has mask 4 and data type 2.
        EXPECT_EQ(token->GetDataType(), row.dataType);
        // MFC writes the schema number beside the class name in an archive and, unless the class
        // is versionable, refuses to load an object whose number differs. Raising it would shut
        // out tokens that are already stored.
        EXPECT_EQ(token->GetRuntimeClass()->m_wSchema, 0u);
        // The table the classes are built from agrees with its own class names.
        const ExprTokenRow* tableRow = FindExprTokenRow(row.id);
        ASSERT_NE(tableRow, nullptr);
        EXPECT_STREQ(tableRow->className, row.className);
        // IsKindOf accepts a class anywhere up the chain, so this holds for an indirect base as
        // well as for the direct one.
        EXPECT_TRUE(token->IsKindOf(CRuntimeClass::FromName(tableRow->baseClassName)));
    }
    // The set drops a repeated id, so it ends up smaller than the table when two rows share one. A
    // new token id needs its own row to be covered.
    EXPECT_EQ(seen.size(), std::size(kExpected));
}

TEST(ExprTokenRows, FamilyQueriesFollowTheClassTree) {
    for (int id = 0; id <= TokId::Highest; ++id) {
        TokenPtr token(CreateExprToken(id));
        // Skips the gaps in the numbering, and also 129 to 131, which have classes but do not come
        // from the factory.
        if (!token) continue;
        SCOPED_TRACE(id);
        // The expected families, spelled out by id. Each extended aggregate is an aggregate too;
        // the plain ones are 42 to 46, 140 and 150. Take 150: it lies in 149 to 154, so it is an
        // aggregate, but the second condition names only 149 and 151 to 154, so it is not
        // extended.
        const bool aggregate = (id >= 42 && id <= 53) || id == 137 || id == 140 || (id >= 149 && id <= 154);
        const bool extended = (id >= 47 && id <= 53) || id == 137 || id == 149 || (id >= 151 && id <= 154);
        // Comparing with 0 first turns the answer into a bool, so any nonzero value counts as yes.
        EXPECT_EQ(token->IsAggregate() != 0, aggregate);
        EXPECT_EQ(token->IsExtendedAggregate() != 0, extended);
        EXPECT_EQ(token->IsAggregateOption() != 0, id == 56 || id == 142);
        EXPECT_EQ(token->IsBreakOption() != 0, id == 59);
        EXPECT_EQ(token->IsBreakClause() != 0, id == 54);
    }
    TokenPtr ntile(CreateExprToken(TokId::NTile));
    // static_cast checks nothing at run time, so it is right only for a token whose class derives
    // from AtExprExtendedAggregateToken. Both tokens cast this way belong to the extended ids
    // above, yet they answer this question differently.
    EXPECT_TRUE(static_cast<AtExprExtendedAggregateToken*>(ntile.get())->TakesIntervalArgument());
    TokenPtr rank(CreateExprToken(TokId::Rank));
    EXPECT_FALSE(static_cast<AtExprExtendedAggregateToken*>(rank.get())->TakesIntervalArgument());
    TokenPtr distinct(CreateExprToken(TokId::Distinct)), rows(CreateExprToken(TokId::Rows)),
        report(CreateExprToken(TokId::Report));
    // The three flags are different single bits (4, 128, 256), so or-ing them loses nothing.
    // Report is cast to another class than the other two, just as id 59 answers IsBreakOption and
    // not IsAggregateOption above.
    EXPECT_EQ(static_cast<AtExprAggrOptionToken*>(distinct.get())->GetOptionFlag(), 4);
    EXPECT_EQ(static_cast<AtExprAggrOptionToken*>(rows.get())->GetOptionFlag(), 256);
    EXPECT_EQ(static_cast<AtExprAggrBreakOptionToken*>(report.get())->GetOptionFlag(), 128);
}

TEST(ExprTokenFactory, IdsWithoutAClassGiveNoToken) {
    // The list mixes three sorts of id: gaps in the numbering, the three that have classes outside
    // the factory, and values off either end, such as -1 and 156, one past the last row. Each has
    // to give null, not an exception or a default token.
    for (int id : {11, 12, 55, 57, 58, 92, 93, 97, 98, 99, 129, 130, 131, 147, 156, -1, 1000})
        EXPECT_EQ(CreateExprToken(id), nullptr) << id;
    // Classes above this library register their ids; until then none.
    for (int id : {41, 117, 148}) EXPECT_EQ(CreateExprToken(id), nullptr) << id;
    // Registration is refused for an id that already has a class, so a creator from outside cannot
    // replace the operator. The cast only gives the lambda the pointer type that a creator
    // returns.
    EXPECT_FALSE(RegisterExprTokenCreator(TokId::Plus, [] { return static_cast<AtExprToken*>(nullptr); }));
}

TEST(ExprTokenFactory, NullAndValueRules) {
    TokenPtr null(CreateExprToken(TokId::Null));
    EXPECT_EQ(null->GetDataType(), 0);
    EXPECT_EQ(null->GetResultTypes(), 0);
    // A null built with a data type takes its mask from it: 3 gives 1 << 3 = 8, where the
    // factory's null has 0 for both. This one is a local object that dies with its scope, so it
    // must not go into a TokenPtr.
    AtExprNull typed(3);
    EXPECT_EQ(typed.GetResultTypes(), 8);
    EXPECT_EQ(typed.GetDataType(), 3);

    CString empty, number("12.5"), bad("1 or 1=1");
    // The payload carries the address of the CString, not the text itself; the strings are
    // declared before the tokens made from them and so outlive them. Empty text is a valid string
    // constant but not a valid number, hence a token here and null for id 2 below.
    TokenPtr emptyString(CreateExprTokenFromValue(1, ExprTokenValue(ExprTokenValue::Text, &empty)));
    ASSERT_NE(emptyString, nullptr);
    EXPECT_EQ(static_cast<AtExprConstantToken*>(emptyString.get())->GetValueText(), "");
    EXPECT_EQ(CreateExprTokenFromValue(2, ExprTokenValue(ExprTokenValue::Text, &empty)), nullptr);
    // No payload is not the same as empty text: a default ExprTokenValue gives a number token that
    // has no value yet. Its help id stays 0, whereas the token made from 12.5 below reports 40109.
    TokenPtr emptyNumber(CreateExprTokenFromValue(2, ExprTokenValue()));
    ASSERT_NE(emptyNumber, nullptr);
    EXPECT_EQ(emptyNumber->GetHelpStringId(), 0u);
    TokenPtr fromText(CreateExprTokenFromValue(2, ExprTokenValue(ExprTokenValue::Text, &number)));
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(fromText->GetHelpStringId(), 40109u);
    // Constant texts become SQL literals: malformed ones are refused.
    EXPECT_EQ(CreateExprTokenFromValue(2, ExprTokenValue(ExprTokenValue::Text, &bad)), nullptr);
    // A well-formed beginning is not enough. The first ten characters are a date, but the quote
    // after them would end the SQL literal early, so the whole text has to be judged.
    CString quoteDate("2024-01-01' or 'a'='a");
    EXPECT_EQ(CreateExprTokenFromValue(4, ExprTokenValue(ExprTokenValue::Text, &quoteDate)), nullptr);
    // The boolean constant ignores its payload.
    TokenPtr boolean(CreateExprTokenFromValue(3, ExprTokenValue(ExprTokenValue::Text, &number)));
    ASSERT_NE(boolean, nullptr);
    EXPECT_EQ(static_cast<AtExprConstantToken*>(boolean.get())->GetValueText(), "");
    // A value reference needs a value, not a text.
    EXPECT_EQ(CreateExprTokenFromValue(9, ExprTokenValue(ExprTokenValue::Text, &number)), nullptr);
    auto* value = new TestValue("Amount", 2);
    TokenPtr reference(CreateExprTokenFromValue(9, ExprTokenValue(ExprTokenValue::CatalogDataItem, value)));
    ASSERT_NE(reference, nullptr);
    // The same pointer comes back, so the token refers to this very value and not to a copy. Type
    // and mask follow the value: 2 gives 1 << 2 = 4, while row 9, which has no value, expects 0
    // for both.
    EXPECT_EQ(reference->GetReferencedValue(), value);
    EXPECT_EQ(reference->GetDataType(), 2);
    EXPECT_EQ(reference->GetResultTypes(), 4);
}

TEST(ExprTokenRows, AnnotationAccessors) {
    AtExprOperatorPlus plus;
    EXPECT_FALSE(plus.HasParseError());
    plus.SetValueCount(5);  // no record yet: nothing happens
    // Without a record the count reads as 1, so callers need not ask first whether an annotation
    // exists.
    EXPECT_EQ(plus.GetValueCount(), 1);
    plus.ResetAnnotation();
    // ResetAnnotation has created the record, and its separator starts out as 114, the id of the
    // comma token.
    EXPECT_EQ(plus.GetSeparatorId(), 114);
    // Counts below 1 are ignored rather than clamped or stored, so the earlier 1 survives both
    // calls and only the 2 further down takes effect.
    plus.SetValueCount(0);
    plus.SetValueCount(-3);
    EXPECT_EQ(plus.GetValueCount(), 1);
    plus.SetValueCount(2);
    EXPECT_EQ(plus.GetValueCount(), 2);
    // The three arguments go to three separate words of bits. Bit 0x80000 of the first is the one
    // HasParseError reads; the other two serve to show that clearing leaves them alone.
    plus.SetAnnotationBits(0x80000, 0x4, 0x8);
    EXPECT_TRUE(plus.HasParseError());
    // A zero mask clears nothing in its word, so 0x4 and 0x8 must still be there when the words
    // are read back.
    plus.ClearAnnotationBits(0x80000, 0, 0);
    EXPECT_FALSE(plus.HasParseError());
    DWORD w1, w2;
    WORD w3;
    plus.GetAnnotationBits(&w1, &w2, &w3);
    EXPECT_EQ(w2, 0x4u);
    EXPECT_EQ(w3, 0x8);
    plus.FreeAnnotation();
    EXPECT_FALSE(plus.HasAnnotation());
}

TEST(ExprTokenRows, QuantifierComparisonCodes) {
    // The three arrays are read by the same index and the loop takes its length from this one, so
    // a new id needs an entry in each. GreaterThan, for example, is at index 4 and must give bit
    // 16 and then kind 64. Plus is no comparison and gives 0 both times.
    const int ids[] = {TokId::Equal, TokId::NotEqual, TokId::LessThan, TokId::LessEqual, TokId::GreaterThan,
                       TokId::GreaterEqual, TokId::Plus};
    const WORD bits[] = {1, 2, 4, 8, 16, 32, 0};
    const int kinds[] = {63, 68, 66, 67, 64, 65, 0};
    for (size_t i = 0; i < std::size(ids); ++i) {
        TokenPtr t(CreateExprToken(ids[i]));
        const WORD bit = AtExprQuantPredicateToken::GetComparisonBit(*t);
        EXPECT_EQ(bit, bits[i]);
        EXPECT_EQ(AtExprQuantPredicateToken::ComparisonKindFromBit(bit), kinds[i]);
    }
    // 3 is 1 | 2, equal and not equal at once; a value with more than one bit set has no kind.
    EXPECT_EQ(AtExprQuantPredicateToken::ComparisonKindFromBit(3), 0);
}

namespace {
// Stands in for the application's environment: it answers each request with a new string-typed
// value and counts the requests, so the test can see that the factory asked.
class ReferenceEnvironment : public IExprEnvironment {
public:
    // The column is ignored, and the caller takes over the new value; nothing here keeps a pointer
    // to it.
    AtValue* CreateQueryColumnReference(AtQCol*) override {
        ++made;
        return new TestValue("qref", 3);
    }
    int made = 0;
};
}  // namespace

TEST(ExprTokenFactory, QueryColumnReferencesBelongToTheToken) {
    ReferenceEnvironment env;
    // Makes env the current environment until the scope ends. As env is declared first, it is
    // destroyed last, so the scope never points to a dead object.
    ExprEnvironmentScope scope(&env);
    // Only its address is used, as a non-null column; ReferenceEnvironment does not look behind
    // the pointer.
    int column = 0;
    AtExprToken* token =
        CreateExprTokenFromValue(9, ExprTokenValue(ExprTokenValue::QueryColumn, &column));
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(env.made, 1);
    // The 3 comes from the TestValue made above, which shows that the token holds the
    // environment's value.
    EXPECT_EQ(token->GetDataType(), 3);
    token->Release();   // the sanitizer checks that the reference went with it
}

TEST(ExprArchiveLimits, OverlongExpressionsAreNotWritten) {
    AtExpr expr(AtExpr::KindCalculation);
    // The <= adds one token more than the limit: with a limit of 10, i would run from 0 to 10 and
    // add 11.
    for (int i = 0; i <= AtExpr::kMaxStoredTokens; ++i) expr.AddToken(Tok(TokId::Comma));
    EXPECT_THROW(StoreObject(&expr), CArchiveException);
}
