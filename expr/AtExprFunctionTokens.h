// Built-in function tokens (numeric, date and time, string functions).
// A function token stands in prefix position before its parenthesised
// arguments; its text is the bare function name. Each class is its row and
// builds its function node.
#pragma once

#include "AtExprToken.h"
#include "ExprTokenClassMacros.h"

// Only the text, the help text and the node building differ from AtExprToken here. The inherited
// constructors let a derived class hand its token row to the base, as AtExprOperatorPlus does with
// ExprTokenRowOf. One BuildRequestNode serves the whole family and picks the node by token id, so
// a new function needs both a class line below and handling for its id there; without the latter
// the call yields null. Null is thus a regular result, which whoever asks for a node has to test
// before using it.
class AtExprFunctionToken : public AtExprToken {
    // Gives the class run-time type information, so that IsKindOf can tell function tokens from
    // other tokens, but no creation from an archive; that would take DECLARE_SERIAL. The macro
    // needs one IMPLEMENT_DYNAMIC with the same class and base in a source file, or the link
    // fails. The access label after it is needed because the macro may leave another access level
    // in force.
    DECLARE_DYNAMIC(AtExprFunctionToken)
public:
    using AtExprToken::AtExprToken;
    // The name alone, without blanks.
    BOOL GetText(CString& text, const void* context) const override;
    // Function tokens have no help text.
    void GetHelpText(CString& text) const override { text.Empty(); }
    // The function node of a built-in function's id over the argument nodes
    // (AtExprFunctionNodes.cpp); null for other ids and for a call the node
    // cannot take (a round mode or an extract field it does not know).
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
};

// The arguments are the class, its base and the token id. The id must be unique and agree with the
// id BuildRequestNode looks for, since the node is chosen by id and not by class name. The ids
// rise through the list but with gaps (91 is followed by 94, 96 by 100), so an id cannot be worked
// out from a position. The operator tokens use the same macro with TokId names, and each of those
// has a ZEL_EXPR_IMPLEMENT_ROW_TOKEN line with the same three arguments.
ZEL_EXPR_ROW_TOKEN(AtExprLengthFunction, AtExprFunctionToken, 61)
ZEL_EXPR_ROW_TOKEN(AtExprAsStringFunction, AtExprFunctionToken, 62)
ZEL_EXPR_ROW_TOKEN(AtExprASCIIZFunction, AtExprFunctionToken, 63)
ZEL_EXPR_ROW_TOKEN(AtExprCenterFunction, AtExprFunctionToken, 64)
ZEL_EXPR_ROW_TOKEN(AtExprCharactersFunction, AtExprFunctionToken, 65)
ZEL_EXPR_ROW_TOKEN(AtExprDecryptFunction, AtExprFunctionToken, 66)
ZEL_EXPR_ROW_TOKEN(AtExprLowerFunction, AtExprFunctionToken, 67)
ZEL_EXPR_ROW_TOKEN(AtExprEncryptFunction, AtExprFunctionToken, 68)
ZEL_EXPR_ROW_TOKEN(AtExprLeftJustifyFunction, AtExprFunctionToken, 69)
ZEL_EXPR_ROW_TOKEN(AtExprPackFunction, AtExprFunctionToken, 70)
ZEL_EXPR_ROW_TOKEN(AtExprReverseFunction, AtExprFunctionToken, 71)
ZEL_EXPR_ROW_TOKEN(AtExprRightJustifyFunction, AtExprFunctionToken, 72)
ZEL_EXPR_ROW_TOKEN(AtExprSoundexFunction, AtExprFunctionToken, 73)
ZEL_EXPR_ROW_TOKEN(AtExprSpreadFunction, AtExprFunctionToken, 74)
ZEL_EXPR_ROW_TOKEN(AtExprSubstituteFunction, AtExprFunctionToken, 75)
ZEL_EXPR_ROW_TOKEN(AtExprTruncateFunction, AtExprFunctionToken, 76)
ZEL_EXPR_ROW_TOKEN(AtExprUpperFunction, AtExprFunctionToken, 77)
ZEL_EXPR_ROW_TOKEN(AtExprZeroFillFunction, AtExprFunctionToken, 78)
ZEL_EXPR_ROW_TOKEN(AtExprSubstringFunction, AtExprFunctionToken, 79)
ZEL_EXPR_ROW_TOKEN(AtExprAbsoluteFunction, AtExprFunctionToken, 80)
ZEL_EXPR_ROW_TOKEN(AtExprCeilingFunction, AtExprFunctionToken, 81)
ZEL_EXPR_ROW_TOKEN(AtExprCheckSumFunction, AtExprFunctionToken, 82)
ZEL_EXPR_ROW_TOKEN(AtExprDaysFunction, AtExprFunctionToken, 83)
ZEL_EXPR_ROW_TOKEN(AtExprFloorFunction, AtExprFunctionToken, 84)
ZEL_EXPR_ROW_TOKEN(AtExprIndexFunction, AtExprFunctionToken, 85)
ZEL_EXPR_ROW_TOKEN(AtExprAsNumberFunction, AtExprFunctionToken, 86)
ZEL_EXPR_ROW_TOKEN(AtExprRoundUpFunction, AtExprFunctionToken, 87)
ZEL_EXPR_ROW_TOKEN(AtExprRoundDownFunction, AtExprFunctionToken, 88)
ZEL_EXPR_ROW_TOKEN(AtExprRoundNearFunction, AtExprFunctionToken, 89)
ZEL_EXPR_ROW_TOKEN(AtExprRoundZeroFunction, AtExprFunctionToken, 90)
ZEL_EXPR_ROW_TOKEN(AtExprBitExtractFunction, AtExprFunctionToken, 91)
ZEL_EXPR_ROW_TOKEN(AtExprDateFunction, AtExprFunctionToken, 94)
ZEL_EXPR_ROW_TOKEN(AtExprLastDayFunction, AtExprFunctionToken, 95)
ZEL_EXPR_ROW_TOKEN(AtExprMatchPatternFunction, AtExprFunctionToken, 96)
ZEL_EXPR_ROW_TOKEN(AtExprYearFunction, AtExprFunctionToken, 100)
ZEL_EXPR_ROW_TOKEN(AtExprMonthFunction, AtExprFunctionToken, 101)
ZEL_EXPR_ROW_TOKEN(AtExprDayFunction, AtExprFunctionToken, 102)
ZEL_EXPR_ROW_TOKEN(AtExprHourFunction, AtExprFunctionToken, 103)
ZEL_EXPR_ROW_TOKEN(AtExprMinuteFunction, AtExprFunctionToken, 104)
ZEL_EXPR_ROW_TOKEN(AtExprSecondFunction, AtExprFunctionToken, 105)
ZEL_EXPR_ROW_TOKEN(AtExprModFunction, AtExprFunctionToken, 107)
ZEL_EXPR_ROW_TOKEN(AtExprTodayFunction, AtExprFunctionToken, 108)
ZEL_EXPR_ROW_TOKEN(AtExprMakeDateFunction, AtExprFunctionToken, 109)
ZEL_EXPR_ROW_TOKEN(AtExprAsDateFunction, AtExprFunctionToken, 110)
ZEL_EXPR_ROW_TOKEN(AtExprPositionFunction, AtExprFunctionToken, 120)
ZEL_EXPR_ROW_TOKEN(AtExprCharacterLengthFunction, AtExprFunctionToken, 121)
ZEL_EXPR_ROW_TOKEN(AtExprOctetLengthFunction, AtExprFunctionToken, 122)
ZEL_EXPR_ROW_TOKEN(AtExprExtractFunction, AtExprFunctionToken, 123)
ZEL_EXPR_ROW_TOKEN(AtExprASCIIFunction, AtExprFunctionToken, 124)
ZEL_EXPR_ROW_TOKEN(AtExprNConvertFunction, AtExprFunctionToken, 125)
ZEL_EXPR_ROW_TOKEN(AtExprRoundFunction, AtExprFunctionToken, 126)
ZEL_EXPR_ROW_TOKEN(AtExprCDateFunction, AtExprFunctionToken, 127)
ZEL_EXPR_ROW_TOKEN(AtExprCIntervalFunction, AtExprFunctionToken, 128)
ZEL_EXPR_ROW_TOKEN(AtExprDaysIntToYMDIntFunction, AtExprFunctionToken, 129)
ZEL_EXPR_ROW_TOKEN(AtExprYMDIntToDaysIntFunction, AtExprFunctionToken, 130)
ZEL_EXPR_ROW_TOKEN(AtExprYMDIntExtractFunction, AtExprFunctionToken, 131)
ZEL_EXPR_ROW_TOKEN(AtExprPowerFunction, AtExprFunctionToken, 132)
ZEL_EXPR_ROW_TOKEN(AtExprYMDIntToDateTimeFunction, AtExprFunctionToken, 133)
ZEL_EXPR_ROW_TOKEN(AtExprDateTimeToYMDIntFunction, AtExprFunctionToken, 134)
ZEL_EXPR_ROW_TOKEN(AtExprIntDivFunction, AtExprFunctionToken, 135)
ZEL_EXPR_ROW_TOKEN(AtExprCDateTimeFunction, AtExprFunctionToken, 136)
ZEL_EXPR_ROW_TOKEN(AtExprCYmdIntervalFunction, AtExprFunctionToken, 138)
ZEL_EXPR_ROW_TOKEN(AtExprSqrtFunction, AtExprFunctionToken, 141)
ZEL_EXPR_ROW_TOKEN(AtExprCIntegerFunction, AtExprFunctionToken, 144)
ZEL_EXPR_ROW_TOKEN(AtExprCtoi4Function, AtExprFunctionToken, 145)
ZEL_EXPR_ROW_TOKEN(AtExprRCtoi4Function, AtExprFunctionToken, 146)
ZEL_EXPR_ROW_TOKEN(AtExprCTimeFunction, AtExprFunctionToken, 155)
