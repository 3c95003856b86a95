// The operand level of the parser: constants, references, prompts,
// parentheses, built-in function calls, aggregates with their FOR lists,
// user functions, LOOKUP, IF and EXISTS.
#include "AtExprToken.h"
#include "AtValue.h"
#include "CExprParser.h"
#include "ExprTokenIds.h"
#include "ExprTypes.h"
#include "ExprUserFunctionCall.h"

namespace {

// Structure errors mark a token that is missing, misplaced or can not be typed. The type bit is
// used here only by ParseUserFunctionArgs; other type checks go through Compatible and
// CompatibleTypes.
constexpr DWORD kStructErr = ParseBit::StructureError;
constexpr DWORD kTypeErr = ParseBit::TypeMismatch;

// How the parser checks the arguments of a built-in function: the mask each
// argument is parsed with, the type it is checked as (0: not checked) and
// the type of the call.
struct FunctionForm {
    // Number of entries in use, 0 to 3. A function with more arguments needs larger arrays here
    // and more parameters in the set lambda below.
    int argCount;
    WORD masks[3];
    // A positive entry is a type code handed to CompatibleTypes. Zero lets any typed argument
    // pass, and the negative constants below select special rules.
    int checks[3];
    int result;
};

constexpr int kExtractCheck = -1;     // checked with Compatible against mask 144
// An interval passes unchanged, and any other type has to be compatible with Date. Being negative,
// the value can not collide with a type code or with 0.
constexpr int kDateUnlessInterval = -2;

// Fills the form and returns true for a known id; for any other id the form stays untouched.
// ParseEExpInner uses the result as a membership test, and ParseFixedArgs relies on that test
// having been made.
bool FindFunctionForm(int id, FunctionForm* form) {
    // The order is the count, then a mask and check pair per argument, then the result type.
    // Substring, set(3, 8, 3, 4, 2, 4, 2, 3), parses its first argument with mask 8 and checks it
    // as type 3, parses two more with mask 4 checked as type 2, and yields type 3.
    auto set = [form](int n, WORD m0, int c0, WORD m1, int c1, WORD m2, int c2, int result) {
        *form = FunctionForm{n, {m0, m1, m2}, {c0, c1, c2}, result};
        return true;
    };
    switch (id) {
        case TokId::Length: case TokId::CheckSum: case TokId::AsNumber: case TokId::CharacterLength: case TokId::OctetLength: case TokId::NConvert: return set(1, 8, 3, 0, 0, 0, 0, 2);
        case TokId::AsString: case TokId::Ascii: return set(1, 4, 2, 0, 0, 0, 0, 3);
        case TokId::Center: case TokId::Lower: case TokId::LeftJustify: case TokId::Pack: case TokId::Reverse: case TokId::RightJustify: case TokId::Spread: case TokId::Truncate: case TokId::Upper: case TokId::ZeroFill:
            return set(1, 8, 3, 0, 0, 0, 0, 3);
        case TokId::Characters: return set(1, 4, 2, 0, 0, 0, 0, 3);
        case TokId::Soundex: return set(2, 8, 3, 4, 2, 0, 0, 3);
        case TokId::Substring: return set(3, 8, 3, 4, 2, 4, 2, 3);
        case TokId::Absolute: case TokId::Ceiling: case TokId::Floor: case TokId::Sqrt: return set(1, 4, 2, 0, 0, 0, 0, 2);
        case TokId::Days: return set(1, 80, 4, 0, 0, 0, 0, 2);
        case TokId::RoundUp: case TokId::RoundDown: case TokId::RoundNear: case TokId::RoundZero: case TokId::Mod: case TokId::Power: case TokId::IntDiv: return set(2, 4, 2, 4, 2, 0, 0, 2);
        case TokId::BitExtract: case TokId::Round: return set(3, 4, 2, 4, 2, 4, 2, 2);
        case TokId::Date: return set(1, 4, 2, 0, 0, 0, 0, 4);
        case TokId::LastDay: case TokId::AsDate: return set(1, 80, 4, 0, 0, 0, 0, 4);
        case TokId::Year: case TokId::Month: return set(1, 80, 4, 0, 0, 0, 0, 2);
        case TokId::Day: case TokId::Hour: case TokId::Minute: case TokId::Second: return set(1, 208, kDateUnlessInterval, 0, 0, 0, 0, 2);
        // No arguments does not mean no parentheses: ParseFixedArgs still insists on "(" and ")".
        case TokId::Today: return set(0, 0, 0, 0, 0, 0, 0, 4);
        case TokId::MakeDate: return set(3, 4, 2, 4, 2, 4, 2, 4);
        // With check 0 the mask does the filtering, and the only further demand is that the
        // argument has a type.
        case TokId::CDate: return set(1, 252, 0, 0, 0, 0, 0, 4);
        case TokId::CInterval: return set(1, 252, 0, 0, 0, 0, 0, 7);
        case TokId::CDateTime: return set(1, 252, 0, 0, 0, 0, 0, 6);
        case TokId::CYmdInterval: return set(1, 252, 0, 0, 0, 0, 0, 6);
        case TokId::CTime: return set(1, 252, 0, 0, 0, 0, 0, 5);
        case TokId::YMDIntToDateTime: case TokId::DateTimeToYMDInt: return set(1, 64, 6, 0, 0, 0, 0, 6);
        case TokId::CInteger: return set(1, 252, 2, 0, 0, 0, 0, 2);
        case TokId::Ctoi4: case TokId::RCtoi4: return set(3, 8, 3, 4, 2, 4, 2, 2);
        case TokId::Asciiz: return set(2, 4, 2, 4, 2, 0, 0, 3);
        case TokId::Decrypt: case TokId::Encrypt: case TokId::Substitute: return set(2, 8, 3, 8, 3, 0, 0, 3);
        case TokId::Index: case TokId::Position: return set(2, 8, 3, 8, 3, 0, 0, 2);
        case TokId::MatchPattern: return set(2, 8, 3, 8, 3, 0, 0, 1);
        case TokId::Extract: return set(2, 8, 3, 208, kExtractCheck, 0, 0, 2);
        case TokId::DaysIntToYMDInt: return set(2, 80, 4, 128, 7, 0, 0, 6);
        case TokId::YMDIntToDaysInt: return set(2, 80, 4, 64, 6, 0, 0, 7);
        case TokId::YMDIntExtract: return set(2, 64, 6, 8, 3, 0, 0, 2);
        default: return false;
    }
}

// Depends on the order of the token ids: an id inserted between Sum and RCount, or between Tertile
// and Diff, becomes an aggregate. ParseEExpInner asks this before it looks for a function form, so
// an aggregate id never reaches that table.
bool IsAggregateId(int id) {
    return (id >= TokId::Sum && id <= TokId::RCount) || id == TokId::Percentage || id == TokId::StandardDeviation || (id >= TokId::Tertile && id <= TokId::Diff);
}

// ParseAggregate uses this mask twice, to parse the argument and to check its type once the call
// is closed. Aggregates not listed, such as Min and Max, take any scalar.
WORD AggregateArgumentMask(int id) {
    switch (id) {
        case TokId::Sum: case TokId::Avg: case TokId::Percentile: case TokId::RSum: case TokId::RAvg: return ExprMask::NumberOrInterval;
        case TokId::Count: case TokId::RCount: return ExprMask::CountArgument;
        case TokId::Percentage: case TokId::StandardDeviation: case TokId::Tertile: case TokId::Variance: case TokId::NTile: case TokId::MovAvg: case TokId::MovSum: return ExprMask::Number;
        default: return ExprMask::AnyScalar;
    }
}

// Aggregates that pick or add up values keep the argument's type, so the Sum of an interval is an
// interval. Percentile accepts the same arguments as Sum but yields a number.
int AggregateResultType(int id, int argType) {
    switch (id) {
        case TokId::Sum: case TokId::Min: case TokId::Max: case TokId::Avg: case TokId::RSum: case TokId::RMin: case TokId::RMax: case TokId::RAvg: return argType;
        case TokId::Tertile: return ExprType::String;
        default: return ExprType::Number;
    }
}

// Used only to decide whether ParseUnknown can resume. Built-in functions, aggregates and user
// functions are not in the list, so parsing does not resume on them.
bool CanStartOperand(const AtExprToken* t) {
    const int id = t->GetId();
    return (id >= TokId::StringConst && id <= TokId::IntervalConst) || id == TokId::AtValue || id == TokId::If || id == TokId::UserID ||
           id == TokId::LeftParen || t->IsPromptToken();
}

// Guards one level of operand recursion.
class NestingGuard {
public:
    // Counts the level on construction, so a limit test that follows already includes the current
    // call.
    explicit NestingGuard(int& nesting) : m_nesting(nesting) { ++m_nesting; }
    // Runs on every return path, so the many early returns of the parse methods can not leave a
    // level counted.
    ~NestingGuard() { --m_nesting; }
    // A copy would take the same level off twice.
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    // Refers to the parser's own counter, so nested guards add up.
    int& m_nesting;
};

}  // namespace

// Parses one operand and returns its type, or 0 if it has none. The first token is consumed and
// hinted here, ParseEExpInner handles the rest, and then the token behind the operand is marked
// with what may follow that type. The mask a holds the types the caller accepts; *local is only
// ever set to 1 here, never cleared.
int CExprParser::ParseEExp(WORD a, int* local, BOOL dbOnly) {
    NestingGuard guard(m_nesting);
    // The guard has already counted this call, so level kMaxNesting is still parsed and the next
    // one is refused. This bounds the depth of the recursion.
    if (m_nesting > kMaxNesting) {
        // Too deep for untrusted input: refuse without consuming, the
        // callers unwind and the top rule goes on behind it.
        Mark(m_cur, kStructErr);
        return 0;
    }
    AtExprToken* t = m_cur;
    // The handlers get the operand's first token as t and find m_cur already on the token behind
    // it. They must not step over t again.
    AdvanceToken();
    Mark(t, ParseHint::OperandPosition, dbOnly ? ParseContext::DatabaseOnly : 0, a);
    if ((a & ExprMask::Boolean) && !dbOnly) Mark(t, ParseHint::Exists);
    // Same limit as in the LeftParen case of ParseEExpInner. At depth 999 a "(" is offered and
    // accepted, which makes the depth 1000; there it is neither offered nor accepted.
    if (m_depth < 1000) Mark(t, ParseHint::OpenParen);

    // Stays true unless the operand ends in ParseUnknown, in which case the marks below are
    // skipped.
    bool closingMarks = true;
    int type = ParseEExpInner(t, a, local, dbOnly, &closingMarks);
    if (!closingMarks) return type;

    AtExprToken* e = m_cur;
    // An error on the token behind the operand voids the type, even if the operand itself was
    // typed.
    if (e->HasParseError()) {
        type = 0;
    } else if (dbOnly) {
        // In a database-only expression just numbers get hints of their own; the other types share
        // the general one.
        Mark(e, type == ExprType::Number ? ParseHint::AfterNumber : ParseHint::OperandBefore);
    } else {
        switch (type) {
            case ExprType::Boolean: Mark(e, ParseHint::AfterBoolean); break;
            case ExprType::String: Mark(e, ParseHint::AfterString); break;
            case ExprType::Number: Mark(e, ParseHint::AfterNumber); break;
            case ExprType::Interval: Mark(e, ParseHint::AfterInterval); break;
            case ExprType::Date:
            case ExprType::Time:
            case ExprType::DateTime: Mark(e, ParseHint::AfterTemporal); break;
            default: Mark(e, ParseHint::OperandBefore); break;
        }
    }
    // A closing parenthesis is offered only while one is open and the token is not already in
    // error.
    if (m_depth > 0 && !e->HasParseError()) Mark(e, ParseHint::CloseParen);
    return type;
}

// Chooses the handler by the id of the operand's first token. A case that breaks out of the
// switch, or an id that nothing claims, ends in ParseUnknown.
int CExprParser::ParseEExpInner(AtExprToken* t, WORD a, int* local, BOOL dbOnly, bool* closingMarks) {
    const int id = t->GetId();
    // Relies on Null and the constants having consecutive ids up to IntervalConst.
    if (id >= TokId::Null && id <= TokId::IntervalConst) return TypeCheckOperand(t);
    switch (id) {
        case TokId::AtValue: {
            CheckReferenceMix(t);
            if (!t->GetReferencedValue()) {
                // A reference that lost its value can not be typed.
                Mark(t, kStructErr);
                return 0;
            }
            ConsultPushDown(t, local);
            // The mark comes before the test, so the prefilter is noted as possible even where
            // none was written. It is optional and does not change the type of the reference.
            Mark(m_cur, 0, ParseContext::Prefilter);
            if (CurIs(TokId::Prefilter)) AdvanceToken();
            return TypeCheck(t);
        }
        case TokId::ColumnMeta:
            Mark(m_cur, 0, ParseContext::Prefilter);
            if (CurIs(TokId::Prefilter)) AdvanceToken();
            return TypeCheck(t);
        case TokId::ArgumentPlaceHolder: return ParsePlaceholder(t, a);
        case TokId::Prompt:
        case TokId::CatalogPromptRef: {
            if (t->IsDataSetPromptToken()) {
                Mark(t, kStructErr);
                return 0;
            }
            const int type = TypeCheckOperand(t);
            // An unbound prompt has no type; it must not pass as valid.
            if (type == 0) Mark(t, kStructErr);
            return type;
        }
        case TokId::UserID: return TypeCheck(t);
        case TokId::LeftParen:
            // Breaking here treats a "(" that is too deep like an unknown token.
            if (m_depth >= 1000) break;
            return ParseParenthesis(a, local, dbOnly);
        // A ")" where an operand should stand, as in "(1 + )". ParseEExp has already consumed it,
        // so the level it closes is taken off here and the enclosing rule will not see this token
        // again.
        case TokId::RightParen:
            Mark(t, kStructErr);
            --m_depth;
            return 0;
        case TokId::Lookup: return ParseLookup(t, a, local, dbOnly);
        // EXISTS makes the whole expression local, even if the operand turns out to be wrong.
        // LOOKUP, IF and the aggregates set the flag in their own methods, also before they can
        // fail.
        case TokId::Exists:
            *local = 1;
            return ParseExists(dbOnly, local);
        case TokId::If: return ParseIf(t, a, local, dbOnly);
        case TokId::UserFunction: return ParseUserFunction(t, a, local, dbOnly);
        default:
            if (IsAggregateId(id)) return ParseAggregate(t, local, dbOnly);
            {
                // Only the answer counts here; ParseFixedArgs looks the form up again from the id.
                FunctionForm form;
                if (FindFunctionForm(id, &form)) return ParseFixedArgs(id, local, dbOnly);
            }
            break;
    }
    *closingMarks = false;
    return ParseUnknown(t, a, local, dbOnly);
}

// Recovery after a token that starts no operand. The error goes on the token behind it, and
// parsing resumes there if that token can start an operand. A type may still be returned, so the
// mark on the token is what records the failure.
int CExprParser::ParseUnknown(AtExprToken*, WORD a, int* local, BOOL dbOnly) {
    AtExprToken* next = m_cur;
    Mark(next, kStructErr);
    if (!CanStartOperand(next)) return 0;
    // For a data set prompt the two steps cancel out and the depth stays the same. For another
    // operand it rises by one, for example from 2 to 3.
    if (next->IsDataSetPromptToken()) --m_depth;
    ++m_depth;
    return ParseLFExp(a, local, dbOnly);
}

// Runs with the "(" already consumed by ParseEExp. The content is a full logical expression parsed
// with the caller's mask, so a parenthesised condition is accepted where the mask allows a
// boolean.
int CExprParser::ParseParenthesis(WORD a, int* local, BOOL dbOnly) {
    ++m_depth;
    AtExprToken* first = m_cur;
    const int inner = ParseLFExp(a, local, dbOnly);
    AtExprToken* e = m_cur;
    // The token is consumed before it is known to be ")". A wrong token is therefore skipped,
    // whereas ParsePExp leaves it in place.
    AdvanceToken();
    if (m_depth > 0 && !e->HasParseError()) Mark(e, ParseHint::CloseParen);
    if (dbOnly) {
        // Token e stands where an operator could have continued the inner expression, so it is
        // given the operators that suit the inner type.
        if (inner == ExprType::Number) Mark(e, ParseHint::Plus | ParseHint::Minus | ParseHint::Multiply | ParseHint::Divide);
    } else {
        switch (inner) {
            case ExprType::Boolean: Mark(e, ParseHint::And | ParseHint::Or); break;
            case ExprType::String: Mark(e, ParseHint::StringPlus); break;
            case ExprType::Number: Mark(e, ParseHint::Plus | ParseHint::Minus | ParseHint::Multiply | ParseHint::Divide); break;
            case ExprType::Interval: Mark(e, ParseHint::Plus | ParseHint::Minus | ParseHint::Multiply); break;
            default: Mark(e, ParseHint::Plus | ParseHint::Minus); break;
        }
        // A condition was wanted but the content is a plain value, so a predicate could still
        // follow and turn it into one.
        if ((a & ExprMask::Boolean) && inner != ExprType::Boolean)
            Mark(e, ParseHint::PredicateMayFollow | (inner == ExprType::String ? ParseHint::StringBefore : 0));
    }
    // The level is taken off only for a real ")"; otherwise the parenthesis still counts as open.
    if (e->GetId() == TokId::RightParen) {
        --m_depth;
        return Compatible(inner, a, first);
    }
    Mark(e, kStructErr);
    return 0;
}

// Steps into the "(" that must open an argument list, one nesting level
// deeper (the caller holds the guard for that level). False, with a structure
// error on the current token, when there is no "(" or the nesting is too deep.
bool CExprParser::EnterParenthesis() {
    // Marked before the test, so the hint is there even when the parenthesis is missing.
    Mark(m_cur, ParseHint::OpenParen);
    if (!CurIs(TokId::LeftParen) || m_nesting > kMaxNesting) {
        Mark(m_cur, kStructErr);
        return false;
    }
    ++m_depth;
    AdvanceToken();
    return true;
}

// Steps over the comma between two arguments; false, with a structure error
// on the current token, when something else stands there.
bool CExprParser::PassArgumentComma() {
    Mark(m_cur, ParseHint::Comma);
    if (!CurIs(TokId::Comma)) {
        Mark(m_cur, kStructErr);
        return false;
    }
    AdvanceToken();
    return true;
}

// Parses "(" expression ")" and checks the result against the mask. With logical set the content
// may be a condition (ParseLFExp), otherwise it is a value expression (ParseAFExp). On success
// m_cur is behind the ")" and the depth is back at its old value.
int CExprParser::ParsePExp(BOOL logical, WORD mask, int* local, BOOL dbOnly) {
    NestingGuard guard(m_nesting);
    if (!EnterParenthesis()) return 0;
    AtExprToken* first = m_cur;
    const int t = logical ? ParseLFExp(mask, local, dbOnly) : ParseAFExp(mask, local, dbOnly);
    // The wrong token is not consumed, so the caller finds m_cur on the token that carries the
    // error.
    if (!CurIs(TokId::RightParen)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    // Has to come before the depth is lowered: at the outermost parenthesis the depth is 1 here
    // and 0 afterwards, and the hint would be lost.
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
    --m_depth;
    AdvanceToken();
    return Compatible(t, mask, first);
}

// Parses the argument list of a built-in function from its form. The type of the call comes from
// the table and not from the arguments; they only decide whether it is returned or 0.
int CExprParser::ParseFixedArgs(int id, int* local, BOOL dbOnly) {
    FunctionForm form;
    FindFunctionForm(id, &form);
    // Returns 0 for a failed argument. The test for type 0 comes first, so an argument without a
    // type fails even where the form asks for no check.
    auto check = [&](int index, int type, AtExprToken* first) -> int {
        const int how = form.checks[index];
        if (type == 0) return 0;
        if (how == 0) return type;
        if (how == kExtractCheck) return Compatible(type, ExprMask::DateOrInterval, first);
        if (how == kDateUnlessInterval)
            return type == ExprType::Interval ? type : CompatibleTypes(type, ExprType::Date, first);
        return CompatibleTypes(type, how, first);
    };
    if (form.argCount == 1) {
        // ParsePExp consumes the "(", so the first token of the argument is looked up one position
        // ahead before the call. If m_cur is the last token there is none, and m_cur itself stands
        // in: with 5 tokens and m_pos 4, 4 + 1 < 5 is false.
        AtExprToken* first = m_pos + 1 < m_tokens.size() ? m_tokens[m_pos + 1] : m_cur;
        const int type = ParsePExp(FALSE, form.masks[0], local, dbOnly);
        if (check(0, type, first) == 0) return 0;
        return form.result;
    }
    // Several or no arguments: "(" args ")" with the depth saved and reset.
    const int savedDepth = m_depth;
    // The argument list counts its parentheses from zero. If the call stands at depth 3, its
    // arguments are parsed at depth 1 and the 3 comes back at the end.
    m_depth = 0;
    // Doubles as the success flag of the steps below, which works because every form in the table
    // has a result type other than 0.
    int result = form.result;
    Mark(m_cur, ParseHint::OpenParen);
    if (!CurIs(TokId::LeftParen)) {
        Mark(m_cur, kStructErr);
        m_depth = savedDepth;
        return 0;
    }
    ++m_depth;
    AdvanceToken();
    // Stops at the first bad argument. The rest of the list and its ")" then stay unread.
    for (int i = 0; i < form.argCount && result; ++i) {
        if (i > 0 && !PassArgumentComma()) {
            result = 0;
            break;
        }
        AtExprToken* first = m_cur;
        const int type = ParseAFExp(form.masks[i], local, dbOnly);
        if (check(i, type, first) == 0) result = 0;
    }
    if (result) {
        if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
        if (CurIs(TokId::RightParen)) {
            --m_depth;
            AdvanceToken();
        } else {
            Mark(m_cur, kStructErr);
            result = 0;
        }
    }
    // Restoring the saved value, instead of counting back, also drops levels left open by a failed
    // argument. Only then does the next test tell whether the token behind the call may close an
    // outer parenthesis.
    m_depth = savedDepth;
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
    return result;
}

// Parses (key) IN (value MAP result, ...) DEFAULT, followed by NULL or a parenthesised value. Each
// listed value must suit the type of the key, and the results must agree on one type, which
// becomes the type of the LOOKUP.
int CExprParser::ParseLookup(AtExprToken*, WORD a, int* local, BOOL dbOnly) {
    *local = 1;
    if (dbOnly) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    const int k = ParsePExp(FALSE, ExprMask::AnyScalar, local, dbOnly);
    if (!k) return 0;
    Mark(m_cur, 0, ParseContext::In);
    if (!CurIs(TokId::In)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    AdvanceToken();
    Mark(m_cur, ParseHint::OpenParen);
    if (!CurIs(TokId::LeftParen)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    const int savedDepth = m_depth;
    // Stands for the "(" of the list, which the loop is about to step over.
    m_depth = 1;
    // Zero means that no result has been parsed yet. The first result is parsed with the caller's
    // mask, and the following ones with the mask of the type found so far.
    int r = 0;
    do {
        // Steps over the "(" in the first round and over the comma in later ones.
        AdvanceToken();
        const int v = ParseAFExp(TypeMaskOf(k), local, dbOnly);
        if (!v) break;
        Mark(m_cur, ParseHint::Map);
        if (!CurIs(TokId::Map)) {
            Mark(m_cur, kStructErr);
            break;
        }
        AtExprToken* map = m_cur;
        AdvanceToken();
        if (r == 0) {
            r = ParseAFExp(a, local, dbOnly);
            if (!r) break;
        } else {
            const int next = ParseAFExp(TypeMaskOf(r), local, dbOnly);
            if (!next) break;
            r = CompatibleTypes(r, next, map);
            if (!r) break;
        }
        if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
        Mark(m_cur, ParseHint::Comma);
    } while (CurIs(TokId::Comma));
    // Also catches the breaks out of the loop: a pair that failed normally leaves m_cur on
    // something other than the closing parenthesis.
    if (!CurIs(TokId::RightParen)) {
        Mark(m_cur, kStructErr);
        m_depth = savedDepth;
        return 0;
    }
    --m_depth;
    AdvanceToken();
    Mark(m_cur, ParseHint::Default);
    if (!CurIs(TokId::Default)) {
        Mark(m_cur, kStructErr);
        m_depth = savedDepth;
        return 0;
    }
    AtExprToken* def = m_cur;
    AdvanceToken();
    Mark(m_cur, ParseHint::OpenParen | ParseHint::Null);
    // Restored before the default value, because ParsePExp counts that parenthesis itself.
    m_depth = savedDepth;
    // NULL stands without parentheses and has no type to compare, so the type of the results stays
    // as it is.
    if (CurIs(TokId::Null)) {
        AdvanceToken();
    } else {
        const int d = ParsePExp(FALSE, TypeMaskOf(r), local, dbOnly);
        r = CompatibleTypes(r, d, def);
    }
    return r;
}

// Takes exactly one token, a data set operand, and yields a boolean without looking at its type.
// The caller has already set the local flag, so that parameter is unused.
int CExprParser::ParseExists(BOOL dbOnly, int*) {
    if (dbOnly) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    Mark(m_cur, 0, ParseContext::DataSet, ExprMask::AnyScalar);
    if (IsDataSetOperand(m_cur)) {
        AdvanceToken();
        return ExprType::Boolean;
    }
    Mark(m_cur, kStructErr);
    return 0;
}

// Parses (condition) THEN (value) ELSE, followed by NULL, a parenthesised value or another IF. An
// ELSE IF goes round the loop and does not recurse, so a long chain uses no nesting levels. ELSE
// is mandatory.
int CExprParser::ParseIf(AtExprToken* t, WORD a, int* local, BOOL dbOnly) {
    *local = 1;
    if (dbOnly) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    int r = 0;
    bool firstBranch = true;
    for (;;) {
        if (!ParsePExp(TRUE, ExprMask::Boolean, local, dbOnly)) return 0;
        Mark(m_cur, ParseHint::Then);
        if (!CurIs(TokId::Then)) {
            Mark(m_cur, kStructErr);
            return 0;
        }
        AdvanceToken();
        if (firstBranch) {
            // Where the caller would accept a boolean, the branch is parsed as any scalar and not
            // with the caller's mask. This branch sets the type for the rest of the chain.
            r = ParsePExp(FALSE, (a & ExprMask::Boolean) ? ExprMask::AnyScalar : a, local, dbOnly);
            firstBranch = false;
        } else {
            const int branch = ParsePExp(FALSE, TypeMaskOf(r), local, dbOnly);
            // The type is carried on from branch to branch, so each new one is compared with the
            // outcome of those before it.
            r = CompatibleTypes(r, branch, t);
        }
        if (!r) return 0;
        Mark(m_cur, ParseHint::Else);
        if (!CurIs(TokId::Else)) {
            Mark(m_cur, kStructErr);
            return 0;
        }
        AdvanceToken();
        Mark(m_cur, ParseHint::If | ParseHint::OpenParen | ParseHint::Null);
        if (CurIs(TokId::Null)) {
            AdvanceToken();
            return r;
        }
        if (CurIs(TokId::If)) {
            // Leaves m_cur on the "(" of the next condition, as ParsePExp expects at the top of
            // the loop.
            AdvanceToken();
            continue;
        }
        const int last = ParsePExp(FALSE, TypeMaskOf(r), local, dbOnly);
        return CompatibleTypes(r, last, t);
    }
}

int CExprParser::ParseAggregate(AtExprToken* t, int* local, BOOL dbOnly) {
    *local = 1;
    if (dbOnly) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    const int id = t->GetId();
    const WORD mask = AggregateArgumentMask(id);
    // The argument list is opened here and not by ParsePExp, because it may hold ROWS, DISTINCT or
    // a second argument. The guard supplies the level that EnterParenthesis tests.
    NestingGuard guard(m_nesting);
    if (!EnterParenthesis()) return 0;
    int argType = 0;
    bool rows = false;
    AtExprToken* first = m_cur;
    if (id == TokId::Count) {
        Mark(m_cur, ParseHint::Rows);
        if (CurIs(TokId::Rows)) {
            // ROWS never passes through ParseEExp, so the hints for an operand position are set
            // here.
            Mark(m_cur, ParseHint::OperandPosition, 0, mask);
            Mark(m_cur, ParseHint::Distinct);
            AdvanceToken();
            // There is no argument to take a type from. A type other than 0 is needed to get past
            // the test behind the closing parenthesis.
            argType = ExprType::Number;
            rows = true;
        }
    }
    if (!rows) {
        Mark(m_cur, ParseHint::Distinct);
        if (CurIs(TokId::Distinct)) AdvanceToken();
        ColumnLevelAdjust(m_cur);
        if (m_columnLevel && CurIs(TokId::AtValue)) CheckReferenceMix(m_cur);
        // Taken again, because DISTINCT may have been stepped over since.
        first = m_cur;
        argType = ParseAFExp(mask, local, dbOnly);
        if (id == TokId::NTile || id == TokId::MovAvg || id == TokId::MovSum) {
            if (!CurIs(TokId::Comma)) {
                Mark(m_cur, kStructErr);
            } else {
                // Read before AdvanceToken, since it concerns the comma and not the token behind
                // it.
                const bool clean = !CurHasError();
                AdvanceToken();
                if (clean) {
                    Mark(m_cur, ParseHint::Constant, 0, ExprMask::Number);
                    AdvanceToken();
                }
            }
        }
    }
    if (!CurIs(TokId::RightParen)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
    --m_depth;
    AdvanceToken();
    // The type is checked only after the ")" was consumed, so a wrong argument type still leaves
    // the parser behind the call. ROWS has no operand to check.
    if (!rows) argType = Compatible(argType, mask, first);
    if (argType == 0) return 0;
    const int type = AggregateResultType(id, argType);
    if (type == 0) return 0;
    Mark(m_cur, 0, ParseContext::Prefilter);
    // A prefilter ends the aggregate: no FOR list is looked for behind it.
    if (CurIs(TokId::Prefilter)) {
        AdvanceToken();
        return type;
    }
    Mark(m_cur, ParseHint::For);
    if (CurIs(TokId::BreakFor)) {
        AdvanceToken();
        // Errors in the list are marked on its tokens and do not change the type of the aggregate.
        ParseForList(local, dbOnly);
    }
    return type;
}

// Reads the comma separated list behind FOR: references, column metadata and parenthesised
// expressions, or REPORT. REPORT can not follow a counted item, and nothing may follow it.
void CExprParser::ParseForList(int* local, BOOL dbOnly) {
    bool sawItem = false;
    bool sawReport = false;
    for (;;) {
        Mark(m_cur, ParseHint::OpenParen | ParseHint::BreakValue, ParseContext::Report, ExprMask::AnyScalar);
        ColumnLevelAdjust(m_cur);
        AtExprToken* item = m_cur;
        const int id = item->GetId();
        if (id == TokId::Report) {
            if (sawItem) {
                Mark(m_cur, kStructErr);
                break;
            }
            AdvanceToken();
            Mark(m_cur, 0, ParseContext::Prefilter);
            sawReport = true;
        } else if (sawReport) {
            // Reached when a comma follows REPORT: in "REPORT, x" the error goes on x.
            Mark(m_cur, kStructErr);
            break;
        } else if (id == TokId::AtValue) {
            const bool columnLevel = IsColumnLevelReference(item);
            CheckReferenceMix(item);
            AdvanceToken();
            Mark(m_cur, 0, ParseContext::Prefilter);
            // A column level reference is not counted as an item, so it does not rule out a REPORT
            // later in the list.
            if (!columnLevel) {
                ConsultPushDown(item, local);
                if (CurIs(TokId::Prefilter)) AdvanceToken();
                Mark(m_cur, ParseHint::Comma);
                sawItem = true;
            }
        } else if (id == TokId::ColumnMeta) {
            AdvanceToken();
            Mark(m_cur, 0, ParseContext::Prefilter);
            if (CurIs(TokId::Prefilter)) AdvanceToken();
            Mark(m_cur, ParseHint::Comma);
            sawItem = true;
        } else if (id == TokId::LeftParen) {
            // The type is ignored because the list has no type of its own. Whether the expression
            // was closed shows in the previous token, and only then is a comma offered.
            ParsePExp(FALSE, ExprMask::AnyScalar, local, dbOnly);
            AtExprToken* before = PeakPrevToken();
            if (before && before->GetId() == TokId::RightParen) Mark(m_cur, ParseHint::Comma);
            sawItem = true;
        } else {
            Mark(m_cur, kStructErr);
            break;
        }
        if (!CurIs(TokId::Comma)) break;
        AdvanceToken();
    }
    // Picks up a prefilter that the branches for REPORT, a column level reference or a
    // parenthesised item leave unread.
    if (CurIs(TokId::Prefilter)) AdvanceToken();
}

int CExprParser::ParsePlaceholder(AtExprToken* t, WORD a) {
    // If the placeholder's own mask yields a single type, that type is returned whatever the
    // caller accepts.
    const WORD mask = t->GetResultTypes();
    int type = TypeOfMask(mask);
    if (type != 0) return type;
    // Each row holds a type the placeholder offers, a type the caller accepts and the resulting
    // type. The first match wins, so the order is a priority. If the placeholder offers 2 and 3
    // but the caller accepts only 3, the first row fails and the second yields 3. An offered 4
    // where 6 is accepted yields 6 through a later row.
    static constexpr int kPairs[][3] = {{2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {6, 6, 6}, {5, 5, 5}, {7, 7, 7},
                                        {4, 6, 6}, {6, 4, 4}, {5, 6, 6}, {6, 5, 5}, {1, 1, 1}};
    for (const auto& pair : kPairs)
        if (IsTypeInMask(pair[0], mask) && IsTypeInMask(pair[1], a)) return pair[2];
    return 0;
}

// ---------------------------------------------------------------- user functions

void CExprParser::CheckUserArgument(AtExprToken* t, int index, int type, AtExprToken* first, BOOL* m) {
    IExprUserFunctionCall* call = t->GetUserFunctionCall();
    // An argument without a type has already failed and says nothing about which form fits, so *m
    // stays as it is.
    if (type == 0) return;
    if (call->IsRestricted()) {
        // TRUE asks for the narrower mask of a restricted function. An argument that fits it
        // leaves *m alone; one that does not is checked against the wider mask and clears *m,
        // which ParseUserFunction reads for kind 2.
        if (!IsTypeInMask(type, call->GetArgumentType(index, TRUE))) {
            Compatible(type, call->GetArgumentType(index, FALSE), first);
            *m = FALSE;
        }
    } else {
        Compatible(type, call->GetArgumentType(index, FALSE), first);
        *m = FALSE;
    }
}

// Parses a call of a user function in three steps: the definition kind decides how the arguments
// are parsed, one of four argument rules reads them, and the kind together with what the arguments
// turned out to be decides the form flag and whether the expression becomes local.
int CExprParser::ParseUserFunction(AtExprToken* t, WORD a, int* local, BOOL dbOnly) {
    IExprUserFunctionCall* call = t->GetUserFunctionCall();
    if (!call || !call->HasDefinition()) {
        Mark(t, kStructErr);
        return 0;
    }
    const int kind = call->GetDefinitionKind();
    BOOL argsDbOnly = dbOnly;
    switch (kind) {
        case 0:
            if (dbOnly) Mark(t, kStructErr);
            *local = 1;
            break;
        case 1: argsDbOnly = TRUE; break;
        case 4:
            *local = 1;
            argsDbOnly = TRUE;
            break;
        default: break;
    }
    // ParseEExp set this mark on the token for a database-only expression; for a user function it
    // is taken off again.
    Clear(t, 0, ParseContext::DatabaseOnly);
    if (*local) Mark(t, 0, ParseContext::LocalFunction);

    // The arguments report to their own flag, so the kind can be weighed against it below before
    // anything reaches the caller's flag.
    int l = 0;
    BOOL m = TRUE;
    // The narrower masks apply only if the arguments have to be database-only and the function is
    // restricted.
    const BOOL restrictedMasks = argsDbOnly && call->IsRestricted();
    int type = 0;
    const int argCount = call->GetDefinitionArgCount();
    // Same-type groups fix their type argument by argument, which only the
    // variable-argument rule does; without it such a call had no type.
    if (call->GetRepeatingArgCount() > 0 || call->GetOptionalArgCount() > 0 || call->HasSameTypeGroups()) {
        type = ParseUserFunctionArgs(t, a, argsDbOnly, restrictedMasks, &l, &m);
    } else if (argCount == 0) {
        // The depth is not raised between the parentheses, because the ")" must follow at once.
        const int savedDepth = m_depth;
        m_depth = 0;
        type = call->GetResultType();
        Mark(m_cur, ParseHint::OpenParen);
        if (!CurIs(TokId::LeftParen)) {
            Mark(m_cur, kStructErr);
            type = 0;
        } else {
            AdvanceToken();
            if (!CurIs(TokId::RightParen)) {
                Mark(m_cur, kStructErr);
                type = 0;
            } else {
                AdvanceToken();
            }
        }
        m_depth = savedDepth;
    } else if (argCount == 1) {
        AtExprToken* first = m_pos + 1 < m_tokens.size() ? m_tokens[m_pos + 1] : m_cur;
        const int argType = ParsePExp(FALSE, call->GetArgumentType(0, restrictedMasks), &l, argsDbOnly);
        CheckUserArgument(t, 0, argType, first, &m);
        type = argType ? call->GetResultType() : 0;
    } else {
        const int savedDepth = m_depth;
        m_depth = 0;
        // Doubles as the success flag for the steps below, and is set to 0 by the first error.
        type = call->GetResultType();
        Mark(m_cur, ParseHint::OpenParen);
        if (!CurIs(TokId::LeftParen)) {
            Mark(m_cur, kStructErr);
            type = 0;
        } else {
            ++m_depth;
            AdvanceToken();
            for (int i = 0; i < argCount && type; ++i) {
                if (i > 0 && !PassArgumentComma()) {
                    type = 0;
                    break;
                }
                AtExprToken* first = m_cur;
                const int argType = ParseAFExp(call->GetArgumentType(i, restrictedMasks), &l, argsDbOnly);
                if (!argType) {
                    type = 0;
                    break;
                }
                CheckUserArgument(t, i, argType, first, &m);
            }
            if (type) {
                if (CurIs(TokId::RightParen)) {
                    if (!CurHasError()) Mark(m_cur, ParseHint::CloseParen);
                    AdvanceToken();
                } else {
                    Mark(m_cur, kStructErr);
                    type = 0;
                }
            }
        }
        m_depth = savedDepth;
        if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
    }

    switch (kind) {
        case 2:
            // Kind 2 gets form 1 only if no argument was local and, for a restricted function,
            // every argument fitted the narrower mask. If one argument fits just the wider mask, m
            // is FALSE, the flag becomes 0 and the whole expression turns local.
            if (l == 0 && (!call->IsRestricted() || m)) {
                call->SetFormFlag(1);
            } else {
                call->SetFormFlag(0);
                l = 1;
            }
            break;
        case 0:
            call->SetFormFlag(0);
            l = 1;
            break;
        // Does not make the expression local by itself; that depends on the arguments alone.
        case 3: call->SetFormFlag(0); break;
        default:  // 1 and 4
            call->SetFormFlag(1);
            // The arguments were parsed as database-only, so one that is still local contradicts
            // the kind.
            if (l == 1) Mark(t, kStructErr);
            break;
    }
    if (l == 1) *local = 1;
    return type;
}

// Handles calls with repeating or optional arguments or same-type groups. The fixed arguments come
// first and are checked one by one. Further ones are collected, because only the end of the list
// shows which group they belong to. Types fixed on the call along the way are reset before each
// return.
int CExprParser::ParseUserFunctionArgs(AtExprToken* t, WORD a, BOOL argsDbOnly, BOOL, int* l, BOOL* m) {
    IExprUserFunctionCall* call = t->GetUserFunctionCall();
    const int savedDepth = m_depth;
    m_depth = 0;
    const int repeating = call->GetRepeatingArgCount();
    const int optional = call->GetOptionalArgCount();
    const int total = call->GetDefinitionArgCount();
    // A definition lists its fixed arguments first, then the repeating and then the optional ones.
    // With a total of 5, 2 repeating and 1 optional, 2 are fixed: the repetition starts at
    // position 2 and the optional argument is at position 4.
    const int fixed = total - repeating - optional;
    bool failed = false;
    bool furtherArguments = false;

    Mark(m_cur, ParseHint::OpenParen);
    if (!CurIs(TokId::LeftParen)) {
        Mark(m_cur, kStructErr);
        m_depth = savedDepth;
        const int type = call->GetResultType();
        call->ResetArgumentTypes();
        (void)type;
        return 0;
    }
    ++m_depth;
    AdvanceToken();

    // Checks the collected arguments against one group (starting at
    // definition position groupStart).
    auto checkGroup = [&](const std::vector<std::pair<AtExprToken*, int>>& collected, int groupStart) {
        for (size_t j = 0; j < collected.size(); ++j) {
            const int position = groupStart + static_cast<int>(j);
            const int argType = collected[j].second;
            if (!IsTypeInMask(argType, call->GetArgumentType(position, FALSE))) {
                // Only the first argument that does not fit is marked; the rest of the group is
                // left unchecked.
                Mark(collected[j].first, kTypeErr);
                return;
            }
            // A position keeps the first type it was given. Every repetition is checked against
            // the same positions, so later ones do not replace it.
            if (!call->IsArgumentTypeFixed(position)) call->FixArgumentType(position, argType);
            if (call->IsRestricted()) {
                if (!IsTypeInMask(argType, call->GetArgumentType(position, TRUE))) {
                    Compatible(argType, call->GetArgumentType(position, FALSE), collected[j].first);
                    *m = FALSE;
                }
            } else {
                *m = FALSE;
            }
        }
    };

    for (int i = 0; i < fixed && !failed; ++i) {
        WORD mask = call->GetArgumentMask(i, FALSE);
        // An argument that determines the result type must also be something the caller accepts.
        if (call->TakesResultType(i)) mask = static_cast<WORD>(mask & a);
        AtExprToken* first = m_cur;
        const int argType = ParseAFExp(mask, l, argsDbOnly);
        if (!argType) {
            failed = true;
            break;
        }
        // Must happen before the next round reads its mask, so that arguments of the same group
        // see this type.
        if (!call->IsArgumentTypeFixed(i)) call->FixArgumentType(i, argType);
        CheckUserArgument(t, i, argType, first, m);
        Mark(m_cur, ParseHint::Comma);
        if (i + 1 < fixed) {
            if (!CurIs(TokId::Comma))
                Mark(m_cur, kStructErr);
            else
                AdvanceToken();
        } else if (CurIs(TokId::Comma)) {
            // A comma behind the last fixed argument announces repeating or optional ones.
            AdvanceToken();
            furtherArguments = true;
        }
    }
    // Without fixed arguments there is no such comma, and anything but ")" starts the further
    // arguments.
    if (!failed && fixed == 0 && !CurIs(TokId::RightParen)) furtherArguments = true;

    if (!failed && furtherArguments) {
        if (repeating == 0 && optional == 0) Mark(m_cur, kStructErr);
        // Position within the current group; it starts again at 0 after each complete repetition.
        int p = 0;
        std::vector<std::pair<AtExprToken*, int>> collected;
        for (;;) {
            WORD mask = 0;
            // The group is not known yet, so the mask joins both possibilities. With 2 repeating
            // and 1 optional, position 0 accepts either kind and position 1 only the repeating
            // one.
            if (repeating > 0) mask = static_cast<WORD>(mask | call->GetArgumentMask(fixed + p, FALSE));
            if (p < optional) mask = static_cast<WORD>(mask | call->GetArgumentMask(fixed + repeating + p, FALSE));
            AtExprToken* first = m_cur;
            const int argType = ParseAFExp(mask, l, argsDbOnly);
            if (!argType) break;
            Mark(m_cur, ParseHint::Comma);
            collected.emplace_back(first, argType);
            ++p;
            const bool comma = CurIs(TokId::Comma);
            // A full group counts as a repetition first, even if the optional group has the same
            // size. With 1 fixed, 2 repeating and 1 optional, the call f(x, a, b, c) checks a and
            // b from position 1; c then ends the list with p at 1 and is checked as optional at
            // position 3.
            if (repeating > 0 && p == repeating) {
                checkGroup(collected, fixed);
                collected.clear();
                p = 0;
            } else if (!comma && p == optional) {
                checkGroup(collected, fixed + repeating);
                collected.clear();
            }
            if (!comma) break;
            AdvanceToken();
        }
        // A call that stops inside a repetition would lose those arguments
        // when the definition is expanded.
        if (!collected.empty() && repeating > 0) Mark(collected.front().first, kStructErr);
    }
    // After a failed fixed argument the closing parenthesis is not looked for and m_cur stays
    // where parsing stopped.
    if (!failed) {
        if (CurIs(TokId::RightParen)) {
            if (!CurHasError()) Mark(m_cur, ParseHint::CloseParen);
            AdvanceToken();
        } else {
            Mark(m_cur, kStructErr);
        }
    }
    m_depth = savedDepth;
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
    // Read before the reset, while the types fixed by this call's arguments are still in place.
    const int type = call->GetResultType();
    call->ResetArgumentTypes();
    // Only a fixed argument without a type sets failed. Other errors are recorded on the tokens,
    // and the result type is returned all the same.
    return failed ? 0 : type;
}
