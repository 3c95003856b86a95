#include "AtExprTokenFactory.h"

#include "AtExprAggregateTokens.h"
#include "AtExprConstantTokens.h"
#include "AtExprFunctionTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprUserFunctionToken.h"
#include "AtColumnRef.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "ExprColumnHandle.h"
#include "FunctionTables.h"
#include "ExprEnvironment.h"
#include "ExprTokenIds.h"

#include <new>

namespace {

// Ids created by classes above this library.
bool IsRegistrableId(int id) {
    return id == TokId::Prompt || id == TokId::CatalogPromptRef || id == TokId::DataSet;
}

ExprTokenCreator g_creators[TokId::Highest + 1] = {};

template <class T>
AtExprToken* Make() {
    return new (std::nothrow) T;
}

AtExprToken* CreateBuiltIn(int id) {
    switch (id) {
        case 0: return new (std::nothrow) AtExprNull(0);
        case 1: return Make<AtExprStringConstant>();
        case 2: return Make<AtExprNumberConstant>();
        case 3: return Make<AtExprBooleanConstant>();
        case 4: return Make<AtExprDateConstant>();
        case 5: return Make<AtExprTimeConstant>();
        case 6: return Make<AtExprDateTimeConstant>();
        case 7: return Make<AtExprIntervalConstant>();
        case 8: return Make<AtExprEOExpr>();
        case 9: return Make<AtExprAtValue>();
        case 10: return Make<AtExprAtColumnMeta>();
        case 13: return Make<AtExprArgumentPlaceHolder>();
        case 14: return Make<AtExprOperatorMultiply>();
        case 15: return Make<AtExprOperatorDivide>();
        case 16: return Make<AtExprOperatorPlus>();
        case 17: return Make<AtExprOperatorMinus>();
        case 18: return Make<AtExprOperatorEqual>();
        case 19: return Make<AtExprOperatorGreaterThan>();
        case 20: return Make<AtExprOperatorGreaterEqual>();
        case 21: return Make<AtExprOperatorLessThan>();
        case 22: return Make<AtExprOperatorLessEqual>();
        case 23: return Make<AtExprOperatorNotEqual>();
        case 24: return Make<AtExprOperatorNot>();
        case 25: return Make<AtExprOperatorOr>();
        case 26: return Make<AtExprOperatorAnd>();
        case 27: return Make<AtExprOperatorIn>();
        case 28: return Make<AtExprOperatorBetween>();
        case 29: return Make<AtExprOperatorIsMissing>();
        case 30: return Make<AtExprOperatorStartsWith>();
        case 31: return Make<AtExprOperatorContains>();
        case 32: return Make<AtExprOperatorIsNotMissing>();
        case 33: return Make<AtExprOperatorLike>();
        case 34: return Make<AtExprLookup>();
        case 35: return Make<AtExprOperatorAny>();
        case 36: return Make<AtExprOperatorAll>();
        case 37: return Make<AtExprOperatorExists>();
        case 38: return Make<AtExprConditionalIf>();
        case 39: return Make<AtExprConditionalThen>();
        case 40: return Make<AtExprConditionalElse>();
        case 42: return Make<AtExprAggrSum>();
        case 43: return Make<AtExprAggrMin>();
        case 44: return Make<AtExprAggrMax>();
        case 45: return Make<AtExprAggrAvg>();
        case 46: return Make<AtExprAggrCount>();
        case 47: return Make<AtExprAggrRank>();
        case 48: return Make<AtExprAggrPercentile>();
        case 49: return Make<AtExprAggrRSum>();
        case 50: return Make<AtExprAggrRMin>();
        case 51: return Make<AtExprAggrRMax>();
        case 52: return Make<AtExprAggrRAvg>();
        case 53: return Make<AtExprAggrRCount>();
        case 54: return Make<AtExprBreakFor>();
        case 56: return Make<AtExprDistinct>();
        case 59: return Make<AtExprReport>();
        case 60: return Make<AtExprUserFunctionToken>();
        case 61: return Make<AtExprLengthFunction>();
        case 62: return Make<AtExprAsStringFunction>();
        case 63: return Make<AtExprASCIIZFunction>();
        case 64: return Make<AtExprCenterFunction>();
        case 65: return Make<AtExprCharactersFunction>();
        case 66: return Make<AtExprDecryptFunction>();
        case 67: return Make<AtExprLowerFunction>();
        case 68: return Make<AtExprEncryptFunction>();
        case 69: return Make<AtExprLeftJustifyFunction>();
        case 70: return Make<AtExprPackFunction>();
        case 71: return Make<AtExprReverseFunction>();
        case 72: return Make<AtExprRightJustifyFunction>();
        case 73: return Make<AtExprSoundexFunction>();
        case 74: return Make<AtExprSpreadFunction>();
        case 75: return Make<AtExprSubstituteFunction>();
        case 76: return Make<AtExprTruncateFunction>();
        case 77: return Make<AtExprUpperFunction>();
        case 78: return Make<AtExprZeroFillFunction>();
        case 79: return Make<AtExprSubstringFunction>();
        case 80: return Make<AtExprAbsoluteFunction>();
        case 81: return Make<AtExprCeilingFunction>();
        case 82: return Make<AtExprCheckSumFunction>();
        case 83: return Make<AtExprDaysFunction>();
        case 84: return Make<AtExprFloorFunction>();
        case 85: return Make<AtExprIndexFunction>();
        case 86: return Make<AtExprAsNumberFunction>();
        case 87: return Make<AtExprRoundUpFunction>();
        case 88: return Make<AtExprRoundDownFunction>();
        case 89: return Make<AtExprRoundNearFunction>();
        case 90: return Make<AtExprRoundZeroFunction>();
        case 91: return Make<AtExprBitExtractFunction>();
        case 94: return Make<AtExprDateFunction>();
        case 95: return Make<AtExprLastDayFunction>();
        case 96: return Make<AtExprMatchPatternFunction>();
        case 100: return Make<AtExprYearFunction>();
        case 101: return Make<AtExprMonthFunction>();
        case 102: return Make<AtExprDayFunction>();
        case 103: return Make<AtExprHourFunction>();
        case 104: return Make<AtExprMinuteFunction>();
        case 105: return Make<AtExprSecondFunction>();
        case 106: return Make<AtExprUserID>();
        case 107: return Make<AtExprModFunction>();
        case 108: return Make<AtExprTodayFunction>();
        case 109: return Make<AtExprMakeDateFunction>();
        case 110: return Make<AtExprAsDateFunction>();
        case 111: return Make<AtTypeInSqlToken>();
        case 112: return Make<AtExprLeftParenthesis>();
        case 113: return Make<AtExprRightParenthesis>();
        case 114: return Make<AtExprComma>();
        case 115: return Make<AtExprMap>();
        case 116: return Make<AtExprDefault>();
        case 118: return Make<AtExprDatabasePassThroughToken>();
        case 119: return Make<AtExprDatabasePassThroughFunctionToken>();
        case 120: return Make<AtExprPositionFunction>();
        case 121: return Make<AtExprCharacterLengthFunction>();
        case 122: return Make<AtExprOctetLengthFunction>();
        case 123: return Make<AtExprExtractFunction>();
        case 124: return Make<AtExprASCIIFunction>();
        case 125: return Make<AtExprNConvertFunction>();
        case 126: return Make<AtExprRoundFunction>();
        case 127: return Make<AtExprCDateFunction>();
        case 128: return Make<AtExprCIntervalFunction>();
        case 132: return Make<AtExprPowerFunction>();
        case 133: return Make<AtExprYMDIntToDateTimeFunction>();
        case 134: return Make<AtExprDateTimeToYMDIntFunction>();
        case 135: return Make<AtExprIntDivFunction>();
        case 136: return Make<AtExprCDateTimeFunction>();
        case 137: return Make<AtExprAggrPercentage>();
        case 138: return Make<AtExprCYmdIntervalFunction>();
        case 139: return Make<AtExprOperatorConcat>();
        case 140: return Make<AtExprAggrStandardDeviation>();
        case 141: return Make<AtExprSqrtFunction>();
        case 142: return Make<AtExprRows>();
        case 143: return Make<AtExprPrefilter>();
        case 144: return Make<AtExprCIntegerFunction>();
        case 145: return Make<AtExprCtoi4Function>();
        case 146: return Make<AtExprRCtoi4Function>();
        case 149: return Make<AtExprAggrTertile>();
        case 150: return Make<AtExprAggrVariance>();
        case 151: return Make<AtExprAggrNTile>();
        case 152: return Make<AtExprAggrMovAvg>();
        case 153: return Make<AtExprAggrMovSum>();
        case 154: return Make<AtExprAggrDiff>();
        case 155: return Make<AtExprCTimeFunction>();
        default: return nullptr;
    }
}

const CString* TextOf(const ExprTokenValue& value) {
    if (value.kind != ExprTokenValue::Text || !value.payload) return nullptr;
    const auto* text = static_cast<const CString*>(value.payload);
    return text->IsEmpty() ? nullptr : text;
}

AtExprConstantToken* MakeConstant(int id, const CString& text) {
    switch (id) {
        case TokId::NumberConst: return new (std::nothrow) AtExprNumberConstant(text);
        case TokId::DateConst: return new (std::nothrow) AtExprDateConstant(text);
        case TokId::TimeConst: return new (std::nothrow) AtExprTimeConstant(text);
        case TokId::DateTimeConst: return new (std::nothrow) AtExprDateTimeConstant(text);
        case TokId::IntervalConst: return new (std::nothrow) AtExprIntervalConstant(text);
        default: return nullptr;
    }
}

}  // namespace

AtExprToken* CreateExprToken(int id) {
    if (id < 0 || id > TokId::Highest) return nullptr;
    if (IsRegistrableId(id)) return g_creators[id] ? g_creators[id]() : nullptr;
    return CreateBuiltIn(id);
}

bool RegisterExprTokenCreator(int id, ExprTokenCreator creator) {
    if (!IsRegistrableId(id)) return false;
    g_creators[id] = creator;
    return true;
}

AtExprToken* CreateExprTokenFromValue(int id, ExprTokenValue value) {
    const CString* text = TextOf(value);
    switch (id) {
        case TokId::StringConst:
            if (text) return new (std::nothrow) AtExprStringConstant(*text);
            return CreateExprToken(id);
        case TokId::NumberConst:
        case TokId::DateConst:
        case TokId::TimeConst:
        case TokId::DateTimeConst:
        case TokId::IntervalConst:
            if (value.kind != ExprTokenValue::Text) return CreateExprToken(id);
            // The text becomes an SQL literal: refuse anything that is not
            // a well-formed value of the constant's type.
            if (!text || !AtExprConstantToken::IsValidValueText(id, *text)) return nullptr;
            return MakeConstant(id, *text);
        case TokId::AtValue: {
            AtValue* referenced = nullptr;
            switch (value.kind) {
                case ExprTokenValue::CatalogDataItem:
                case ExprTokenValue::CatalogRef: referenced = static_cast<AtValue*>(value.payload); break;
                case ExprTokenValue::QueryColumn:
                    referenced = GetExprEnvironment().CreateQueryColumnReference(static_cast<AtQCol*>(value.payload));
                    break;
                case ExprTokenValue::ColumnHandle:
                    if (auto* column = static_cast<IExprColumnHandle*>(value.payload))
                        referenced = new (std::nothrow) AtColumnRef(column, nullptr, column->GetColumnName(), 0);
                    break;
                default: break;
            }
            if (!referenced) return nullptr;
            return new (std::nothrow) AtExprAtValue(referenced);
        }
        case TokId::ColumnMeta:
            if (value.kind != ExprTokenValue::MetaColumn || !value.payload) return nullptr;
            return new (std::nothrow) AtExprAtColumnMeta(static_cast<IExprMetaObject*>(value.payload));
        case TokId::UserFunction: {
            CFunctionDefinitionTable* table = text ? GetCurrentFunctionTable() : nullptr;
            CFunctionDefinitionHolder* definition = nullptr;
            const BOOL found = table && (value.extra == 1 ? table->LookupFunctionByDisplayName(*text, definition)
                                                          : table->LookupFunction(*text, definition));
            return found && definition ? new (std::nothrow) AtExprUserFunctionToken(definition) : nullptr;
        }
        default: return CreateExprToken(id);
    }
}
