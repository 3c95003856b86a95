/*
 * Creates expression tokens from an id alone, or from an id together with a value such as a text,
 * a column or a function name. CreateExprToken sends an id either to the large built-in switch or
 * to a creator registered at run time for the few ids whose classes live above this library.
 * CreateExprTokenFromValue handles the ids that can use a value and falls back to CreateExprToken
 * for the rest. Callers must be ready for null, which stands for an unknown id, an unregistered
 * creator, an unusable value or a failed allocation. The registered creators in g_creators are the
 * only state kept between calls.
 */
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
    // Used both when registering and when creating, so that the two agree on which ids go through
    // g_creators. An id added here also needs its creator registered before the first token of
    // that kind is requested, and a case for it in CreateBuiltIn would no longer be reached.
    return id == TokId::Prompt || id == TokId::CatalogPromptRef || id == TokId::DataSet;
}

// Indexed directly by token id, hence the extra element that makes Highest itself a valid index.
// Slots start as null, which means that no creator is registered; only the slots accepted by
// IsRegistrableId are ever filled.
ExprTokenCreator g_creators[TokId::Highest + 1] = {};

// Answers null when the memory for the token cannot be had. An exception thrown inside the
// constructor, for example while the base class allocates its vector of argument masks, still
// reaches the caller.
template <class T>
AtExprToken* Make() {
    return new (std::nothrow) T;
}

// Makes a token in its default state, without text, value or definition; whoever needs one
// supplies it afterwards or goes through CreateExprTokenFromValue. A new token class needs a case
// here, or its id falls to the default and yields null.
AtExprToken* CreateBuiltIn(int id) {
    switch (id) {
        // Type 0 leaves the null value untyped; SetDataType can give it a type later.
        case TokId::Null: return new (std::nothrow) AtExprNull(0);
        case TokId::StringConst: return Make<AtExprStringConstant>();
        case TokId::NumberConst: return Make<AtExprNumberConstant>();
        case TokId::BooleanConst: return Make<AtExprBooleanConstant>();
        case TokId::DateConst: return Make<AtExprDateConstant>();
        case TokId::TimeConst: return Make<AtExprTimeConstant>();
        case TokId::DateTimeConst: return Make<AtExprDateTimeConstant>();
        case TokId::IntervalConst: return Make<AtExprIntervalConstant>();
        case TokId::EOExpr: return Make<AtExprEOExpr>();
        // This reference has no value yet, which differs from CreateExprTokenFromValue, where a
        // missing value gives no token.
        case TokId::AtValue: return Make<AtExprAtValue>();
        case TokId::ColumnMeta: return Make<AtExprAtColumnMeta>();
        // The argument number is not known here and has to be set with SetArgumentNumber.
        case TokId::ArgumentPlaceHolder: return Make<AtExprArgumentPlaceHolder>();
        case TokId::Multiply: return Make<AtExprOperatorMultiply>();
        case TokId::Divide: return Make<AtExprOperatorDivide>();
        case TokId::Plus: return Make<AtExprOperatorPlus>();
        case TokId::Minus: return Make<AtExprOperatorMinus>();
        case TokId::Equal: return Make<AtExprOperatorEqual>();
        case TokId::GreaterThan: return Make<AtExprOperatorGreaterThan>();
        case TokId::GreaterEqual: return Make<AtExprOperatorGreaterEqual>();
        case TokId::LessThan: return Make<AtExprOperatorLessThan>();
        case TokId::LessEqual: return Make<AtExprOperatorLessEqual>();
        case TokId::NotEqual: return Make<AtExprOperatorNotEqual>();
        case TokId::Not: return Make<AtExprOperatorNot>();
        case TokId::Or: return Make<AtExprOperatorOr>();
        case TokId::And: return Make<AtExprOperatorAnd>();
        case TokId::In: return Make<AtExprOperatorIn>();
        case TokId::Between: return Make<AtExprOperatorBetween>();
        case TokId::IsMissing: return Make<AtExprOperatorIsMissing>();
        case TokId::StartsWith: return Make<AtExprOperatorStartsWith>();
        case TokId::Contains: return Make<AtExprOperatorContains>();
        case TokId::IsNotMissing: return Make<AtExprOperatorIsNotMissing>();
        case TokId::Like: return Make<AtExprOperatorLike>();
        case TokId::Lookup: return Make<AtExprLookup>();
        case TokId::Any: return Make<AtExprOperatorAny>();
        case TokId::All: return Make<AtExprOperatorAll>();
        case TokId::Exists: return Make<AtExprOperatorExists>();
        case TokId::If: return Make<AtExprConditionalIf>();
        case TokId::Then: return Make<AtExprConditionalThen>();
        case TokId::Else: return Make<AtExprConditionalElse>();
        case TokId::Sum: return Make<AtExprAggrSum>();
        case TokId::Min: return Make<AtExprAggrMin>();
        case TokId::Max: return Make<AtExprAggrMax>();
        case TokId::Avg: return Make<AtExprAggrAvg>();
        case TokId::Count: return Make<AtExprAggrCount>();
        case TokId::Rank: return Make<AtExprAggrRank>();
        case TokId::Percentile: return Make<AtExprAggrPercentile>();
        case TokId::RSum: return Make<AtExprAggrRSum>();
        case TokId::RMin: return Make<AtExprAggrRMin>();
        case TokId::RMax: return Make<AtExprAggrRMax>();
        case TokId::RAvg: return Make<AtExprAggrRAvg>();
        case TokId::RCount: return Make<AtExprAggrRCount>();
        case TokId::BreakFor: return Make<AtExprBreakFor>();
        case TokId::Distinct: return Make<AtExprDistinct>();
        case TokId::Report: return Make<AtExprReport>();
        case TokId::UserFunction: return Make<AtExprUserFunctionToken>();
        case TokId::Length: return Make<AtExprLengthFunction>();
        case TokId::AsString: return Make<AtExprAsStringFunction>();
        case TokId::Asciiz: return Make<AtExprASCIIZFunction>();
        case TokId::Center: return Make<AtExprCenterFunction>();
        case TokId::Characters: return Make<AtExprCharactersFunction>();
        case TokId::Decrypt: return Make<AtExprDecryptFunction>();
        case TokId::Lower: return Make<AtExprLowerFunction>();
        case TokId::Encrypt: return Make<AtExprEncryptFunction>();
        case TokId::LeftJustify: return Make<AtExprLeftJustifyFunction>();
        case TokId::Pack: return Make<AtExprPackFunction>();
        case TokId::Reverse: return Make<AtExprReverseFunction>();
        case TokId::RightJustify: return Make<AtExprRightJustifyFunction>();
        case TokId::Soundex: return Make<AtExprSoundexFunction>();
        case TokId::Spread: return Make<AtExprSpreadFunction>();
        case TokId::Substitute: return Make<AtExprSubstituteFunction>();
        case TokId::Truncate: return Make<AtExprTruncateFunction>();
        case TokId::Upper: return Make<AtExprUpperFunction>();
        case TokId::ZeroFill: return Make<AtExprZeroFillFunction>();
        case TokId::Substring: return Make<AtExprSubstringFunction>();
        case TokId::Absolute: return Make<AtExprAbsoluteFunction>();
        case TokId::Ceiling: return Make<AtExprCeilingFunction>();
        case TokId::CheckSum: return Make<AtExprCheckSumFunction>();
        case TokId::Days: return Make<AtExprDaysFunction>();
        case TokId::Floor: return Make<AtExprFloorFunction>();
        case TokId::Index: return Make<AtExprIndexFunction>();
        case TokId::AsNumber: return Make<AtExprAsNumberFunction>();
        case TokId::RoundUp: return Make<AtExprRoundUpFunction>();
        case TokId::RoundDown: return Make<AtExprRoundDownFunction>();
        case TokId::RoundNear: return Make<AtExprRoundNearFunction>();
        case TokId::RoundZero: return Make<AtExprRoundZeroFunction>();
        case TokId::BitExtract: return Make<AtExprBitExtractFunction>();
        case TokId::Date: return Make<AtExprDateFunction>();
        case TokId::LastDay: return Make<AtExprLastDayFunction>();
        case TokId::MatchPattern: return Make<AtExprMatchPatternFunction>();
        case TokId::Year: return Make<AtExprYearFunction>();
        case TokId::Month: return Make<AtExprMonthFunction>();
        case TokId::Day: return Make<AtExprDayFunction>();
        case TokId::Hour: return Make<AtExprHourFunction>();
        case TokId::Minute: return Make<AtExprMinuteFunction>();
        case TokId::Second: return Make<AtExprSecondFunction>();
        case TokId::UserID: return Make<AtExprUserID>();
        case TokId::Mod: return Make<AtExprModFunction>();
        case TokId::Today: return Make<AtExprTodayFunction>();
        case TokId::MakeDate: return Make<AtExprMakeDateFunction>();
        case TokId::AsDate: return Make<AtExprAsDateFunction>();
        case TokId::TypeInSql: return Make<AtTypeInSqlToken>();
        case TokId::LeftParen: return Make<AtExprLeftParenthesis>();
        case TokId::RightParen: return Make<AtExprRightParenthesis>();
        case TokId::Comma: return Make<AtExprComma>();
        case TokId::Map: return Make<AtExprMap>();
        case TokId::Default: return Make<AtExprDefault>();
        case TokId::DatabasePassThrough: return Make<AtExprDatabasePassThroughToken>();
        case TokId::DatabasePassThroughFunction: return Make<AtExprDatabasePassThroughFunctionToken>();
        case TokId::Position: return Make<AtExprPositionFunction>();
        case TokId::CharacterLength: return Make<AtExprCharacterLengthFunction>();
        case TokId::OctetLength: return Make<AtExprOctetLengthFunction>();
        case TokId::Extract: return Make<AtExprExtractFunction>();
        case TokId::Ascii: return Make<AtExprASCIIFunction>();
        case TokId::NConvert: return Make<AtExprNConvertFunction>();
        case TokId::Round: return Make<AtExprRoundFunction>();
        case TokId::CDate: return Make<AtExprCDateFunction>();
        case TokId::CInterval: return Make<AtExprCIntervalFunction>();
        case TokId::Power: return Make<AtExprPowerFunction>();
        case TokId::YMDIntToDateTime: return Make<AtExprYMDIntToDateTimeFunction>();
        case TokId::DateTimeToYMDInt: return Make<AtExprDateTimeToYMDIntFunction>();
        case TokId::IntDiv: return Make<AtExprIntDivFunction>();
        case TokId::CDateTime: return Make<AtExprCDateTimeFunction>();
        case TokId::Percentage: return Make<AtExprAggrPercentage>();
        case TokId::CYmdInterval: return Make<AtExprCYmdIntervalFunction>();
        case TokId::Concat: return Make<AtExprOperatorConcat>();
        case TokId::StandardDeviation: return Make<AtExprAggrStandardDeviation>();
        case TokId::Sqrt: return Make<AtExprSqrtFunction>();
        case TokId::Rows: return Make<AtExprRows>();
        case TokId::Prefilter: return Make<AtExprPrefilter>();
        case TokId::CInteger: return Make<AtExprCIntegerFunction>();
        case TokId::Ctoi4: return Make<AtExprCtoi4Function>();
        case TokId::RCtoi4: return Make<AtExprRCtoi4Function>();
        case TokId::Tertile: return Make<AtExprAggrTertile>();
        case TokId::Variance: return Make<AtExprAggrVariance>();
        case TokId::NTile: return Make<AtExprAggrNTile>();
        case TokId::MovAvg: return Make<AtExprAggrMovAvg>();
        case TokId::MovSum: return Make<AtExprAggrMovSum>();
        case TokId::Diff: return Make<AtExprAggrDiff>();
        case TokId::CTime: return Make<AtExprCTimeFunction>();
        default: return nullptr;
    }
}

// Answers null for a value of another kind, a null payload and an empty string alike, so callers
// that must tell these apart have to look at kind themselves. The pointer is borrowed from the
// payload and is valid only as long as the caller's string. The cast is unchecked: a value of kind
// Text must really carry a CString.
const CString* TextOf(const ExprTokenValue& value) {
    if (value.kind != ExprTokenValue::Text || !value.payload) return nullptr;
    const auto* text = static_cast<const CString*>(value.payload);
    return text->IsEmpty() ? nullptr : text;
}

// Expects text that has already passed IsValidValueText for the same id. String constants are
// missing on purpose of the switch, as their text is taken without that check and they are made
// directly by the caller.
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

// The range test must come first because id is used as an array index below. A registrable id
// without a creator gives null and does not fall through to the built-in switch.
AtExprToken* CreateExprToken(int id) {
    if (id < 0 || id > TokId::Highest) return nullptr;
    if (IsRegistrableId(id)) return g_creators[id] ? g_creators[id]() : nullptr;
    return CreateBuiltIn(id);
}

// A later registration replaces the earlier one, and registering null removes it, after which
// CreateExprToken answers null for that id. False means that the id is not open to registration
// and nothing was changed.
bool RegisterExprTokenCreator(int id, ExprTokenCreator creator) {
    if (!IsRegistrableId(id)) return false;
    g_creators[id] = creator;
    return true;
}

// The value's kind decides how its payload is cast, so kind and payload must belong together. What
// a mismatch does depends on the id: constants fall back to their default token, while value
// references, metadata columns and user functions give null.
AtExprToken* CreateExprTokenFromValue(int id, ExprTokenValue value) {
    const CString* text = TextOf(value);
    switch (id) {
        case TokId::StringConst:
            // An empty string counts as no text, so it gives the default string constant and not a
            // failure.
            if (text) return new (std::nothrow) AtExprStringConstant(*text);
            return CreateExprToken(id);
        case TokId::NumberConst:
        case TokId::DateConst:
        case TokId::TimeConst:
        case TokId::DateTimeConst:
        case TokId::IntervalConst:
            // Tests kind and not text, because the two failures differ. A number constant with a
            // value of another kind becomes the default constant, whereas one of kind Text holding
            // an empty string has text null and is refused just below.
            if (value.kind != ExprTokenValue::Text) return CreateExprToken(id);
            // The text becomes an SQL literal: refuse anything that is not
            // a well-formed value of the constant's type.
            if (!text || !AtExprConstantToken::IsValidValueText(id, *text)) return nullptr;
            // The case labels above are the same five ids that MakeConstant knows, so null from
            // here means a failed allocation.
            return MakeConstant(id, *text);
        // Each kind leads to one AtValue in referenced, and the token made at the end takes it
        // over and releases it with itself.
        case TokId::AtValue: {
            AtValue* referenced = nullptr;
            switch (value.kind) {
                case ExprTokenValue::CatalogDataItem:
                // The payload itself becomes the token's value, so the caller hands over its
                // reference and needs one of its own to go on using the value. It must have been
                // stored as an AtValue pointer, since a cast from void cannot adjust a pointer to
                // a derived class.
                case ExprTokenValue::CatalogRef: referenced = static_cast<AtValue*>(value.payload); break;
                case ExprTokenValue::QueryColumn:
                    // Here the payload is only the source: the environment supplies the reference
                    // object, and a null answer is caught by the check after the switch.
                    referenced = GetExprEnvironment().CreateQueryColumnReference(static_cast<AtQCol*>(value.payload));
                    break;
                case ExprTokenValue::ColumnHandle:
                    // A null handle leaves referenced null. Otherwise a new AtColumnRef is made
                    // under the name that the column itself reports.
                    if (auto* column = static_cast<IExprColumnHandle*>(value.payload))
                        referenced = new (std::nothrow) AtColumnRef(column, nullptr, column->GetColumnName(), 0);
                    break;
                default: break;
            }
            // AtExprAtValue would accept null, so this check is what keeps an empty reference from
            // being returned as a success. Kinds not listed above also end here.
            if (!referenced) return nullptr;
            return new (std::nothrow) AtExprAtValue(referenced);
        }
        case TokId::ColumnMeta:
            // There is no fallback to an empty token as with constants. The payload must have been
            // stored as an IExprMetaObject pointer, for the same reason as with AtValue above.
            if (value.kind != ExprTokenValue::MetaColumn || !value.payload) return nullptr;
            return new (std::nothrow) AtExprAtColumnMeta(static_cast<IExprMetaObject*>(value.payload));
        case TokId::UserFunction: {
            // Without a name the table is not even requested, and a null table then skips the
            // lookup below.
            CFunctionDefinitionTable* table = text ? GetCurrentFunctionTable() : nullptr;
            CFunctionDefinitionHolder* definition = nullptr;
            // An extra of 1 means that the text is a display name; with 0 or another number it
            // goes to LookupFunction instead. The definition is tested as well as the result, so
            // the token is built only on a definition that was really delivered.
            const BOOL found = table && (value.extra == 1 ? table->LookupFunctionByDisplayName(*text, definition)
                                                          : table->LookupFunction(*text, definition));
            return found && definition ? new (std::nothrow) AtExprUserFunctionToken(definition) : nullptr;
        }
        // The value is ignored for other ids: a plus operator requested with a text is the same
        // token as one requested without. Registrable and out-of-range ids also pass through here
        // and get the checks of CreateExprToken.
        default: return CreateExprToken(id);
    }
}
