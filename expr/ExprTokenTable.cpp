/*
 * Holds the token table as compile-time data and gives three ways into it: a lookup by id that may
 * yield null, a lookup by id that throws, and the whole array for callers that walk it. Both
 * lookups go through an index of pointers that is filled from the rows the first time one of them
 * needs it. What they hand out points into the one constant array, so it stays valid for the life
 * of the program and belongs to no caller. Ids have gaps, so a row's position in the array is not
 * its id.
 */
#include "ExprTokenTable.h"
#include "ZelTextIds.h"

#include <stdexcept>

namespace {

using F = ExprTokenFamily;
// Value of a row's last column, createdByFactory. The rows are filled by position, so their
// columns must stay in the order of ExprTokenRow's fields. The masks are sums of type bits (1 <<
// type): 132 in the multiply row is 4 + 128, number or interval, and 80 in the last-day row is 16
// + 64, date or date-time. The substring row, id 79, reads as three arguments with masks 8, 4 and
// 4, string, number and number, and a result mask of 8, string.
constexpr bool Fac = true;
// Marks the rows whose createdByFactory is false. A row that sets a fixed data type also carries
// that type's bit as its result mask: the date constant has type 4 and mask 1 << 4 = 16. The two
// columns have to be changed together. Where the type column is 0, the result mask may still hold
// several types, as the plus row does with 252, or none, as the comma row does.
constexpr bool NoFac = false;

// id, class, base, family, args, follows, precedence, name, help,
// argument masks, result mask, data type, factory
constexpr ExprTokenRow kRows[] = {
    {0, "AtExprNull", "AtExprToken", F::Structural, 0, 0, 0, 37277, 40123, {0, 0, 0}, 0, 0, Fac},
    {1, "AtExprStringConstant", "AtExprConstantToken", F::Constant, 0, 0, 0, 0, 0, {0, 0, 0}, 8, 3, Fac},
    {2, "AtExprNumberConstant", "AtExprConstantToken", F::Constant, 0, 0, 0, 0, 0, {0, 0, 0}, 4, 2, Fac},
    {3, "AtExprBooleanConstant", "AtExprConstantToken", F::Constant, 0, 0, 0, 0, 0, {0, 0, 0}, 2, 1, Fac},
    {4, "AtExprDateConstant", "AtExprConstantToken", F::Constant, 0, 0, 0, 0, 0, {0, 0, 0}, 16, 4, Fac},
    {5, "AtExprTimeConstant", "AtExprConstantToken", F::Constant, 0, 0, 0, 0, 0, {0, 0, 0}, 32, 5, Fac},
    {6, "AtExprDateTimeConstant", "AtExprConstantToken", F::Constant, 0, 0, 0, 0, 0, {0, 0, 0}, 64, 6, Fac},
    {7, "AtExprIntervalConstant", "AtExprConstantToken", F::Constant, 0, 0, 0, 0, 0, {0, 0, 0}, 128, 7, Fac},
    {8, "AtExprEOExpr", "AtExprToken", F::Structural, 0, 0, 0, 37277, 40158, {0, 0, 0}, 0, 0, Fac},
    {9, "AtExprAtValue", "AtExprToken", F::Structural, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, Fac},
    {10, "AtExprAtColumnMeta", "AtExprMetaToken", F::Meta, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, Fac},
    {12, "AtExprPlaceHolder", "AtExprToken", F::Structural, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, NoFac},
    {13, "AtExprArgumentPlaceHolder", "AtExprToken", F::Structural, 0, 0, 0, 0, 0, {0, 0, 0}, 0, 0, Fac},
    {14, "AtExprOperatorMultiply", "AtExprOperatorToken", F::Operator, 2, 1, 7, 33045, 40101, {132, 132, 0}, 132, 0, Fac},
    {15, "AtExprOperatorDivide", "AtExprOperatorToken", F::Operator, 2, 1, 7, 33046, 40148, {4, 4, 0}, 4, 0, Fac},
    {16, "AtExprOperatorPlus", "AtExprOperatorToken", F::Operator, 2, 1, 6, 33043, 40106, {252, 252, 0}, 252, 0, Fac},
    {17, "AtExprOperatorMinus", "AtExprOperatorToken", F::Operator, 2, 1, 6, 33044, 40100, {244, 244, 0}, 244, 0, Fac},
    {18, "AtExprOperatorEqual", "AtExprPredicateToken", F::Predicate, 2, 1, 4, IDS_COMPARE_EQUAL, 40164, {252, 252, 0}, 2, 0, Fac},
    {19, "AtExprOperatorGreaterThan", "AtExprPredicateToken", F::Predicate, 2, 1, 5, IDS_COMPARE_GREATER, 40098, {252, 252, 0}, 2, 0, Fac},
    {20, "AtExprOperatorGreaterEqual", "AtExprPredicateToken", F::Predicate, 2, 1, 5, IDS_COMPARE_GREATER_EQUAL, 40099, {252, 252, 0}, 2, 0, Fac},
    {21, "AtExprOperatorLessThan", "AtExprPredicateToken", F::Predicate, 2, 1, 5, IDS_COMPARE_LESS, 40096, {252, 252, 0}, 2, 0, Fac},
    {22, "AtExprOperatorLessEqual", "AtExprPredicateToken", F::Predicate, 2, 1, 5, IDS_COMPARE_LESS_EQUAL, 40097, {252, 252, 0}, 2, 0, Fac},
    {23, "AtExprOperatorNotEqual", "AtExprPredicateToken", F::Predicate, 2, 1, 4, IDS_COMPARE_NOT_EQUAL, 40095, {252, 252, 0}, 2, 0, Fac},
    {24, "AtExprOperatorNot", "AtExprPredicateToken", F::Predicate, 1, 0, 3, 33030, 40102, {2, 0, 0}, 2, 0, Fac},
    {25, "AtExprOperatorOr", "AtExprPredicateToken", F::Predicate, 2, 1, 1, 33031, 40093, {2, 2, 0}, 2, 0, Fac},
    {26, "AtExprOperatorAnd", "AtExprPredicateToken", F::Predicate, 2, 1, 2, IDS_AND_CONNECTOR, 40092, {2, 2, 0}, 2, 0, Fac},
    {27, "AtExprOperatorIn", "AtExprPredicateToken", F::Predicate, 2, 1, 4, 33041, 40119, {252, 252, 0}, 2, 0, Fac},
    {28, "AtExprOperatorBetween", "AtExprPredicateToken", F::Predicate, 3, 1, 4, 33042, 40120, {252, 252, 252}, 2, 0, Fac},
    {29, "AtExprOperatorIsMissing", "AtExprPredicateToken", F::Predicate, 1, 1, 4, 33051, 40134, {252, 0, 0}, 2, 0, Fac},
    {30, "AtExprOperatorStartsWith", "AtExprPredicateToken", F::Predicate, 2, 1, 4, 33039, 40136, {8, 8, 0}, 2, 0, Fac},
    {31, "AtExprOperatorContains", "AtExprPredicateToken", F::Predicate, 2, 1, 4, 33040, 40137, {8, 8, 0}, 2, 0, Fac},
    {32, "AtExprOperatorIsNotMissing", "AtExprPredicateToken", F::Predicate, 1, 1, 4, 33052, 40135, {252, 0, 0}, 2, 0, Fac},
    {33, "AtExprOperatorLike", "AtExprPredicateToken", F::Predicate, 2, 1, 4, 33094, 40138, {8, 8, 0}, 2, 0, Fac},
    {34, "AtExprLookup", "AtExprToken", F::LookupKeyword, 3, 0, 9, 33090, 40149, {252, 252, 252}, 2, 0, Fac},
    {35, "AtExprOperatorAny", "AtExprQuantPredicateToken", F::QuantPredicate, 2, 1, 4, 33095, 40122, {252, 0, 0}, 252, 0, Fac},
    {36, "AtExprOperatorAll", "AtExprQuantPredicateToken", F::QuantPredicate, 2, 1, 4, 33122, 40153, {252, 0, 0}, 252, 0, Fac},
    {37, "AtExprOperatorExists", "AtExprQuantPredicateToken", F::QuantPredicate, 1, 0, 4, 33123, 40154, {252, 0, 0}, 2, 0, Fac},
    {38, "AtExprConditionalIf", "AtExprConditionalToken", F::Conditional, 1, 0, 0, 33060, 40115, {0, 0, 0}, 0, 0, Fac},
    {39, "AtExprConditionalThen", "AtExprConditionalToken", F::Conditional, 1, 0, 0, 33061, 40116, {0, 0, 0}, 0, 0, Fac},
    {40, "AtExprConditionalElse", "AtExprConditionalToken", F::Conditional, 1, 0, 0, 33062, 40117, {0, 0, 0}, 0, 0, Fac},
    {41, "AtExprPromptToken", "AtExprToken", F::Prompt, 0, 0, 0, 0, 33688, {0, 0, 0}, 0, 0, Fac},
    {42, "AtExprAggrSum", "AtExprAggregateToken", F::Aggregate, 1, 0, 9, 33055, 40124, {132, 0, 0}, 4, 0, Fac},
    {43, "AtExprAggrMin", "AtExprAggregateToken", F::Aggregate, 1, 0, 9, 33056, 40125, {252, 0, 0}, 252, 0, Fac},
    {44, "AtExprAggrMax", "AtExprAggregateToken", F::Aggregate, 1, 0, 9, 33057, 40126, {252, 0, 0}, 252, 0, Fac},
    {45, "AtExprAggrAvg", "AtExprAggregateToken", F::Aggregate, 1, 0, 9, 33058, 40127, {132, 0, 0}, 4, 0, Fac},
    {46, "AtExprAggrCount", "AtExprAggregateToken", F::Aggregate, 1, 0, 9, 33059, 40128, {508, 0, 0}, 4, 0, Fac},
    {47, "AtExprAggrRank", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33119, 40145, {252, 0, 0}, 4, 0, Fac},
    {48, "AtExprAggrPercentile", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33120, 40146, {132, 0, 0}, 4, 0, Fac},
    {49, "AtExprAggrRSum", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33114, 40140, {4, 0, 0}, 4, 0, Fac},
    {50, "AtExprAggrRMin", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33115, 40141, {252, 0, 0}, 252, 0, Fac},
    {51, "AtExprAggrRMax", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33116, 40142, {252, 0, 0}, 252, 0, Fac},
    {52, "AtExprAggrRAvg", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33117, 40143, {252, 0, 0}, 4, 0, Fac},
    {53, "AtExprAggrRCount", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33118, 40144, {252, 0, 0}, 4, 0, Fac},
    {54, "AtExprBreakFor", "AtExprBreakClauseToken", F::Structural, 0, 0, 0, 33097, 40129, {0, 0, 0}, 0, 0, Fac},
    {56, "AtExprDistinct", "AtExprAggrOptionToken", F::AggregateOption, 0, 0, 0, 33098, 40147, {0, 0, 0}, 0, 0, Fac},
    {59, "AtExprReport", "AtExprAggrBreakOptionToken", F::BreakOption, 0, 0, 0, 33124, 40155, {0, 0, 0}, 0, 0, Fac},
    {60, "AtExprUserFunctionToken", "AtExprFunctionToken", F::UserFunction, 0, 0, 9, 0, 0, {0, 0, 0}, 0, 0, Fac},
    {61, "AtExprLengthFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37272, 0, {8, 0, 0}, 4, 0, Fac},
    {62, "AtExprAsStringFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37250, 0, {4, 0, 0}, 8, 0, Fac},
    {63, "AtExprASCIIZFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37293, 0, {4, 4, 0}, 8, 0, Fac},
    {64, "AtExprCenterFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37251, 0, {8, 0, 0}, 8, 0, Fac},
    {65, "AtExprCharactersFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 33159, 0, {252, 0, 0}, 8, 0, Fac},
    {66, "AtExprDecryptFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37252, 0, {8, 8, 0}, 8, 0, Fac},
    {67, "AtExprLowerFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37253, 0, {8, 0, 0}, 8, 0, Fac},
    {68, "AtExprEncryptFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37254, 0, {8, 8, 0}, 8, 0, Fac},
    {69, "AtExprLeftJustifyFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37255, 0, {8, 0, 0}, 8, 0, Fac},
    {70, "AtExprPackFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37256, 0, {8, 0, 0}, 8, 0, Fac},
    {71, "AtExprReverseFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37294, 0, {8, 0, 0}, 8, 0, Fac},
    {72, "AtExprRightJustifyFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37257, 0, {8, 0, 0}, 8, 0, Fac},
    {73, "AtExprSoundexFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37258, 0, {8, 0, 0}, 2, 0, Fac},
    {74, "AtExprSpreadFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37295, 0, {8, 0, 0}, 8, 0, Fac},
    {75, "AtExprSubstituteFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37259, 0, {8, 8, 0}, 8, 0, Fac},
    {76, "AtExprTruncateFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37260, 0, {8, 0, 0}, 8, 0, Fac},
    {77, "AtExprUpperFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37261, 0, {8, 0, 0}, 8, 0, Fac},
    {78, "AtExprZeroFillFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37296, 0, {8, 0, 0}, 8, 0, Fac},
    {79, "AtExprSubstringFunction", "AtExprFunctionToken", F::Function, 3, 0, 9, 37262, 0, {8, 4, 4}, 8, 0, Fac},
    {80, "AtExprAbsoluteFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37263, 0, {4, 0, 0}, 4, 0, Fac},
    {81, "AtExprCeilingFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37264, 0, {4, 0, 0}, 4, 0, Fac},
    {82, "AtExprCheckSumFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37297, 0, {8, 0, 0}, 4, 0, Fac},
    {83, "AtExprDaysFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37298, 0, {16, 0, 0}, 4, 0, Fac},
    {84, "AtExprFloorFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37265, 0, {4, 0, 0}, 4, 0, Fac},
    {85, "AtExprIndexFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37266, 0, {8, 8, 0}, 4, 0, Fac},
    {86, "AtExprAsNumberFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37267, 0, {8, 0, 0}, 4, 0, Fac},
    {87, "AtExprRoundUpFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37268, 0, {4, 4, 0}, 4, 0, Fac},
    {88, "AtExprRoundDownFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37269, 0, {4, 4, 0}, 4, 0, Fac},
    {89, "AtExprRoundNearFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37270, 0, {4, 4, 0}, 4, 0, Fac},
    {90, "AtExprRoundZeroFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37271, 0, {4, 4, 0}, 4, 0, Fac},
    {91, "AtExprBitExtractFunction", "AtExprFunctionToken", F::Function, 3, 0, 9, 37307, 0, {4, 4, 4}, 4, 0, Fac},
    {94, "AtExprDateFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37303, 0, {4, 0, 0}, 16, 0, Fac},
    {95, "AtExprLastDayFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37273, 0, {80, 0, 0}, 16, 0, Fac},
    {96, "AtExprMatchPatternFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37274, 0, {8, 8, 0}, 2, 0, Fac},
    {100, "AtExprYearFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37278, 0, {80, 0, 0}, 4, 0, Fac},
    {101, "AtExprMonthFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37279, 0, {80, 0, 0}, 4, 0, Fac},
    {102, "AtExprDayFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37280, 0, {80, 0, 0}, 4, 0, Fac},
    {103, "AtExprHourFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37281, 0, {96, 0, 0}, 4, 0, Fac},
    {104, "AtExprMinuteFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37282, 0, {96, 0, 0}, 4, 0, Fac},
    {105, "AtExprSecondFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37283, 0, {96, 0, 0}, 4, 0, Fac},
    {106, "AtExprUserID", "AtExprToken", F::Reference, 0, 0, 0, 33107, 40156, {0, 0, 0}, 8, 3, Fac},
    {107, "AtExprModFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37284, 0, {4, 4, 0}, 4, 0, Fac},
    {108, "AtExprTodayFunction", "AtExprFunctionToken", F::Function, 0, 0, 9, 37285, 0, {0, 0, 0}, 16, 0, Fac},
    {109, "AtExprMakeDateFunction", "AtExprFunctionToken", F::Function, 3, 0, 9, 37287, 0, {4, 4, 4}, 16, 0, Fac},
    {110, "AtExprAsDateFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37286, 0, {80, 0, 0}, 16, 0, Fac},
    {111, "AtTypeInSqlToken", "AtExprToken", F::TypeInSql, 0, 0, 0, 0, 0, {0, 0, 0}, 8, 0, Fac},
    {112, "AtExprLeftParenthesis", "AtExprToken", F::Punctuation, 0, 0, 9, 33047, 40103, {0, 0, 0}, 0, 0, Fac},
    {113, "AtExprRightParenthesis", "AtExprToken", F::Punctuation, 0, 0, 9, 33048, 40105, {0, 0, 0}, 0, 0, Fac},
    {114, "AtExprComma", "AtExprToken", F::Punctuation, 1, 0, 0, 33049, 40104, {0, 0, 0}, 0, 0, Fac},
    {115, "AtExprMap", "AtExprToken", F::LookupKeyword, 1, 0, 0, 33091, 40118, {0, 0, 0}, 0, 0, Fac},
    {116, "AtExprDefault", "AtExprToken", F::LookupKeyword, 1, 0, 0, 33092, 40150, {0, 0, 0}, 0, 0, Fac},
    {117, "AtExprDataSetToken", "AtExprToken", F::DataSet, 0, 0, 0, 33112, 40131, {0, 0, 0}, 252, 0, Fac},
    {118, "AtExprDatabasePassThroughToken", "AtExprToken", F::Reference, 0, 0, 0, 0, 0, {0, 0, 0}, 8, 3, Fac},
    {119, "AtExprDatabasePassThroughFunctionToken", "AtExprFunctionToken", F::PassThroughFunction, 0, 0, 9, 0, 0, {0, 0, 0}, 0, 0, Fac},
    {120, "AtExprPositionFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37288, 0, {8, 8, 0}, 4, 0, Fac},
    {121, "AtExprCharacterLengthFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37289, 0, {8, 0, 0}, 4, 0, Fac},
    {122, "AtExprOctetLengthFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37290, 0, {8, 0, 0}, 4, 0, Fac},
    {123, "AtExprExtractFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37291, 0, {8, 192, 0}, 4, 0, Fac},
    {124, "AtExprASCIIFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37292, 0, {4, 0, 0}, 8, 0, Fac},
    {125, "AtExprNConvertFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37299, 0, {8, 0, 0}, 4, 0, Fac},
    {126, "AtExprRoundFunction", "AtExprFunctionToken", F::Function, 3, 0, 9, 37300, 0, {4, 4, 4}, 4, 0, Fac},
    {127, "AtExprCDateFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37301, 0, {252, 0, 0}, 16, 0, Fac},
    {128, "AtExprCIntervalFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37302, 0, {252, 0, 0}, 128, 0, Fac},
    {129, "AtExprDaysIntToYMDIntFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37304, 0, {16, 128, 0}, 64, 0, NoFac},
    {130, "AtExprYMDIntToDaysIntFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37305, 0, {16, 64, 0}, 128, 0, NoFac},
    {131, "AtExprYMDIntExtractFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37306, 0, {64, 8, 0}, 4, 0, NoFac},
    {132, "AtExprPowerFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37308, 0, {4, 4, 0}, 4, 0, Fac},
    {133, "AtExprYMDIntToDateTimeFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37309, 0, {64, 0, 0}, 64, 0, Fac},
    {134, "AtExprDateTimeToYMDIntFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37310, 0, {64, 0, 0}, 64, 0, Fac},
    {135, "AtExprIntDivFunction", "AtExprFunctionToken", F::Function, 2, 0, 9, 37311, 0, {4, 4, 0}, 4, 0, Fac},
    {136, "AtExprCDateTimeFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37312, 0, {80, 0, 0}, 64, 0, Fac},
    {137, "AtExprAggrPercentage", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33151, 40157, {4, 0, 0}, 4, 0, Fac},
    {138, "AtExprCYmdIntervalFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37313, 0, {252, 0, 0}, 64, 0, Fac},
    {139, "AtExprOperatorConcat", "AtExprOperatorToken", F::Operator, 2, 1, 6, 33153, 0, {8, 8, 0}, 8, 0, Fac},
    {140, "AtExprAggrStandardDeviation", "AtExprAggregateToken", F::Aggregate, 1, 0, 9, 33155, 40160, {252, 0, 0}, 4, 0, Fac},
    {141, "AtExprSqrtFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37314, 0, {4, 0, 0}, 4, 0, Fac},
    {142, "AtExprRows", "AtExprAggrOptionToken", F::AggregateOption, 0, 0, 0, 33157, 40161, {0, 0, 0}, 0, 0, Fac},
    {143, "AtExprPrefilter", "AtExprToken", F::Structural, 0, 0, 0, 37315, 40162, {0, 0, 0}, 0, 0, Fac},
    {144, "AtExprCIntegerFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 33158, 0, {252, 0, 0}, 4, 0, Fac},
    {145, "AtExprCtoi4Function", "AtExprFunctionToken", F::Function, 3, 0, 9, 33160, 0, {8, 4, 4}, 4, 0, Fac},
    {146, "AtExprRCtoi4Function", "AtExprFunctionToken", F::Function, 3, 0, 9, 33161, 0, {8, 4, 4}, 4, 0, Fac},
    {148, "AtExprTokenCatalogPromptRef", "AtExprPromptToken", F::Prompt, 0, 0, 0, 0, 33694, {0, 0, 0}, 0, 0, Fac},
    {149, "AtExprAggrTertile", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33156, 40619, {252, 0, 0}, 8, 0, Fac},
    {150, "AtExprAggrVariance", "AtExprAggregateToken", F::Aggregate, 1, 0, 9, 33154, 40592, {252, 0, 0}, 4, 0, Fac},
    {151, "AtExprAggrNTile", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33152, 40159, {252, 0, 0}, 4, 0, Fac},
    {152, "AtExprAggrMovAvg", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33121, 40139, {252, 0, 0}, 4, 0, Fac},
    {153, "AtExprAggrMovSum", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33113, 40094, {252, 0, 0}, 4, 0, Fac},
    {154, "AtExprAggrDiff", "AtExprExtendedAggregateToken", F::ExtendedAggregate, 1, 0, 9, 33125, 40165, {252, 0, 0}, 4, 0, Fac},
    {155, "AtExprCTimeFunction", "AtExprFunctionToken", F::Function, 1, 0, 9, 37358, 0, {76, 0, 0}, 32, 0, Fac},
};

// Taken from the array's size, so an added row is counted without a change here. This is the
// number of rows and not the highest id plus one: ids such as 11, 55 and 147 are unused, so the
// last row, id 155, stands at a position below 155. Use it to bound a walk over the array, not to
// test whether an id is valid.
constexpr int kRowCount = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

// Index from id to row, built once.
struct RowIndex {
    // One slot per id from 0 to 255. The empty initializer sets every slot to null, and the slots
    // of ids without a row stay that way, which is how a gap is later told from a real token. The
    // size and the range test in FindExprTokenRow belong together: change one and the other must
    // follow. The slots hold addresses of the rows, not copies, so a row found by id is the same
    // object as the one met when walking the array.
    const ExprTokenRow* byId[256] = {};
    // Runs once, when Index() creates its static object. It reads only kRows, which is constant
    // data that exists before any constructor runs, so it does not depend on the order in which
    // other files' static objects are set up.
    RowIndex() {
        // The id itself is the subscript and is not tested here, so each row's id must lie in
        // 0..255. Ids must also be unique: with two rows of one id the later one would take the
        // slot, while a walk over the array would still meet both. The loop variable has to be a
        // reference, because the address of a copy would be dead after its pass. Example: the row
        // with id 12 is the twelfth in the array, at position 11, and its address goes to
        // byId[12].
        for (const ExprTokenRow& row : kRows) byId[row.id] = &row;
    }
};

// Gives the lookups their shared index and delays building it until the first call. A token object
// constructed during program start, before main, therefore finds a complete index, which a plain
// global in this file could not promise to code in other files.
const RowIndex& Index() {
    // The language runs this initialization once, even when several threads make the first call
    // together; the others wait until the constructor is done. After that the index is only read,
    // so lookups need no lock.
    static const RowIndex index;
    // The reference stays good until the program ends, since the object is static. RowIndex holds
    // nothing but plain pointers and has no destructor work to do.
    return index;
}

}  // namespace

// Accepts any int, so callers can pass an id they have not checked. Null covers two cases, an id
// outside the index and an id inside it that has no row: 79 gives the substring row, 11 gives null
// from its empty slot, and 300 gives null from the range test.
const ExprTokenRow* FindExprTokenRow(int id) {
    // Must come before the subscript, since a negative id or one above 255 would read outside
    // byId. Ids 156 to 255 pass this test although no row uses them; their slots are null, so the
    // result is the same.
    if (id < 0 || id > 255) return nullptr;
    return Index().byId[id];
}

// The form for callers that cannot go on without a row. The token class macros call it while
// initializing the base class, so a wrong id in a macro use ends the construction with an
// exception and no token object comes into being. The result is a reference, so the caller has no
// null to test.
const ExprTokenRow& ExprTokenRowOf(int id) {
    // Uses the same lookup as the null-returning form, so the two agree on which ids exist.
    const ExprTokenRow* row = FindExprTokenRow(id);
    // Ids out of range and ids in a gap both end here: 146 returns its row, 147 throws. The test
    // has to precede the dereference below. std::logic_error derives from std::exception, so a
    // handler for that type catches it too.
    if (!row) throw std::logic_error("token id without a row");
    // Refers to the row in the constant array itself, so a token may keep the reference for as
    // long as it lives.
    return *row;
}

// For callers that need all kinds and not one id. The array has no end marker, so the count is the
// only way to know where to stop. Element i is not the row of id i: position 11 holds id 12. Read
// the id field, or use FindExprTokenRow when starting from an id.
const ExprTokenRow* GetExprTokenRows(int* count) {
    // The count is optional; with null the caller gets just the pointer to the first row, which is
    // id 0.
    if (count) *count = kRowCount;
    // Points at static constant data: nothing to free, and the rows cannot be changed through it.
    return kRows;
}
