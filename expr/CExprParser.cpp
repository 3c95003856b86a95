// Top rules, logical, predicate and arithmetic levels of the parser, and the
// type-checking services. The operand level is in CExprParserOperands.cpp.
#include "CExprParser.h"

#include "AtExpr.h"
#include "AtExprOperatorTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "AtValue.h"
#include "ExprTokenIds.h"
#include "ExprTypes.h"
#include "ExprUserFunctionCall.h"
#include "CollLists.h"

namespace {

constexpr DWORD kStructErr = ParseBit::StructureError;
constexpr DWORD kTypeErr = ParseBit::TypeMismatch;

// One allowed operand pair of a binary operator and the type it yields, all as ExprType numbers. A
// pair without a row is a type mismatch, so the tables below list exactly what is accepted.
struct BinaryRow {
    int left, right, result;
};

// Both orders of a mixed pair need their own row, since TypeCheckBinaryOp compares left and right
// as given: 4 plus 5 and 5 plus 4 both yield 6.
constexpr BinaryRow kPlusRows[] = {{2, 2, 2}, {3, 3, 3}, {7, 7, 7}, {4, 5, 6}, {5, 4, 6}, {4, 7, 4},
                                   {7, 4, 4}, {5, 7, 5}, {7, 5, 5}, {6, 7, 6}, {7, 6, 6}};
// Order matters here: 4 minus 7 yields 4, but 7 minus 4 has no row and is refused. Two operands of
// type 4, 5 or 6 yield 7.
constexpr BinaryRow kMinusRows[] = {{2, 2, 2}, {4, 7, 4}, {5, 7, 5}, {4, 4, 7}, {5, 5, 7},
                                    {6, 6, 7}, {4, 6, 7}, {6, 4, 7}, {6, 7, 6}, {7, 7, 7}};
constexpr BinaryRow kMultiplyRows[] = {{2, 2, 2}, {2, 7, 7}, {7, 2, 7}};
// 7 divided by 7 yields 2, while 7 divided by 2 stays 7. There is no row for 2 divided by 7.
constexpr BinaryRow kDivideRows[] = {{2, 2, 2}, {7, 7, 2}, {7, 2, 7}};
constexpr BinaryRow kConcatRows[] = {{3, 3, 3}};

// Masks expected for the right operand, by the left operand's type.
constexpr WORD kPlusRight[8] = {0, 0, 4, 8, 160, 144, 128, 240};
// Each mask is the sum of 1 << right over the rows with that left type. For left type 4 the rows
// name 7, 4 and 6, which gives 128 + 16 + 64 = 208. A row added above needs its bit here too, or
// the right operand is parsed with a mask that leaves that type out.
constexpr WORD kMinusRight[8] = {0, 0, 4, 0, 208, 160, 208, 128};
constexpr WORD kMultiplyRight[8] = {0, 0, 132, 0, 0, 0, 0, 4};
constexpr WORD kDivideRight[8] = {0, 0, 4, 0, 0, 0, 0, 132};

// Tells the parser which types to accept on the right of an operator once the left type is known.
// A failed left operand has type 0 and gets mask 0 from the four tables, and Compatible stays
// silent for mask 0, so one failure does not cause another mismatch there. The range test keeps
// the index inside the eight entries.
WORD RightMask(int opId, int leftType) {
    if (leftType < 0 || leftType > 7) return 0;
    switch (opId) {
        case TokId::Plus: return kPlusRight[leftType];
        case TokId::Minus: return kMinusRight[leftType];
        case TokId::Multiply: return kMultiplyRight[leftType];
        case TokId::Divide: return kDivideRight[leftType];
        // Concatenation takes a string on the right whatever stands on the
        // left (a left operand that is no string is the mismatch).
        case TokId::Concat: return ExprMask::String;
        default: return 0;
    }
}

// Concat is left out on purpose of this test, although ParseAFExp handles it together with Plus
// and Minus. ParseAPExp uses the test to refuse a sign directly behind an arithmetic operator.
// Null, meaning no previous token, gives false.
bool IsArithmetic(const AtExprToken* t) {
    if (!t) return false;
    const int id = t->GetId();
    return id == TokId::Plus || id == TokId::Minus || id == TokId::Multiply || id == TokId::Divide;
}

// Relies on the ids of the comparison operators lying in one unbroken range from Equal to
// NotEqual.
bool IsComparison(int id) { return id >= TokId::Equal && id <= TokId::NotEqual; }

}  // namespace

CExprParser::CExprParser() = default;
CExprParser::~CExprParser() = default;

// ---------------------------------------------------------------- entry points

BOOL CExprParser::ParseExpr(AtExpr& expr, int* resultType, int* pushDown, BOOL simpleConditionMode) {
    const std::vector<AtExprToken*>& list = expr.GetTokens();
    for (AtExprToken* token : list) {
        // One pass-through function anywhere in the list settles the result, so the search runs
        // before any grammar rule. Every user function call in the expression then gets its form
        // flag set, not only the ones after the match.
        if (token->GetId() == TokId::DatabasePassThroughFunction) {
            for (AtExprToken* other : list)
                if (IExprUserFunctionCall* call = other->GetUserFunctionCall()) call->SetFormFlag(1);
            if (pushDown) *pushDown = 1;
            return TRUE;
        }
    }
    AtExprEOExpr endToken;
    // The end token goes into a copy, so the expression's own list keeps its length.
    std::vector<AtExprToken*> tokens(list.begin(), list.end());
    tokens.push_back(&endToken);
    const BOOL result = Run(tokens, expr.GetKind(), resultType, pushDown, simpleConditionMode, FALSE);
    for (AtExprToken* token : tokens) token->FreeAnnotation();
    return result;
}

BOOL CExprParser::Run(const std::vector<AtExprToken*>& tokens, int kind, int* resultType, int* pushDown,
                      BOOL simpleConditionMode, BOOL columnLevelOption) {
    m_columnLevel = columnLevelOption;
    // Simple condition mode takes effect for kind 2 only; for other kinds the request is dropped
    // silently.
    m_simple = simpleConditionMode && kind == 2;
    return ParseTokens(tokens, kind, resultType, pushDown);
}

BOOL CExprParser::Run(CObList& tokens, int kind, int* resultType, int* pushDown, BOOL simpleConditionMode,
                      BOOL columnLevelOption) {
    // The whole list is converted before parsing starts, so an element that is no token makes the
    // call fail before any annotation is touched.
    std::vector<AtExprToken*> list;
    for (POSITION pos = tokens.GetHeadPosition(); pos;) {
        auto* token = dynamic_cast<AtExprToken*>(tokens.GetNext(pos));
        if (!token) {
            // Only tokens can be parsed.
            if (resultType) *resultType = 0;
            if (pushDown) *pushDown = 0;
            return FALSE;
        }
        list.push_back(token);
    }
    return Run(list, kind, resultType, pushDown, simpleConditionMode, columnLevelOption);
}

// Kinds 1 to 4 are parsed as conditions and must yield a Boolean, kinds 5 and 6 as computations
// and must not. Any other kind fails with type 0 and push-down 0. Push-down starts at 1 and the
// top rules can only lower it. Both output pointers may be null.
BOOL CExprParser::ParseTokens(const std::vector<AtExprToken*>& tokens, int kind, int* resultType,
                              int* pushDown) {
    int type = 0;
    int push = 1;
    m_kind = kind;
    m_tokens.insert(m_tokens.end(), tokens.begin(), tokens.end());
    for (AtExprToken* token : m_tokens) token->ResetAnnotation();
    BOOL parsed = FALSE;
    if (m_tokens.empty() || m_tokens.back()->GetId() != TokId::EOExpr) {
        // Without its end token the rules could run off the list.
        type = 0;
        push = 0;
    } else if (kind >= 1 && kind <= 4) {
        parsed = ParseFilter(&type, &push);
    } else if (kind == 5 || kind == 6) {
        parsed = ParseComputation(&type, &push);
    } else {
        type = 0;
        push = 0;
    }
    if (resultType) *resultType = type;
    if (pushDown) *pushDown = push;
    return parsed;
}

// ---------------------------------------------------------------- top rules

// Every top rule starts from the first token with a clean state.
void CExprParser::StartAtFirstToken() {
    m_depth = 0;
    m_prev = nullptr;
    m_pos = 0;
    m_errors = 0;
    m_refState = 0;
    m_nesting = 0;
    // The first element exists because ParseTokens enters a top rule only when the list is not
    // empty and ends with the end token.
    m_cur = m_tokens[0];
}

// Parses conditions until the cursor reaches the end token. Input left over after a complete
// condition, as in "a = 1 b = 2", gets a structure error on its first token and parsing resumes
// there, so later tokens are annotated as well. The type of the last pass is reported only if no
// error was counted in any pass.
BOOL CExprParser::ParseFilter(int* resultType, int* pushDown) {
    StartAtFirstToken();
    int type = 0;
    for (;;) {
        int local = 0;
        type = ParseLFExp(ExprMask::Boolean, &local, FALSE);
        if (local) *pushDown = 0;
        AtExprToken* e = m_cur;
        // Type 0 is skipped because that failure has already been dealt with lower down. A scalar
        // where a condition is needed is reported on the token behind it, the place where a
        // predicate could still be inserted.
        if (type != 0 && type != ExprType::Boolean)
            Mark(e, ParseHint::PredicateMayFollow | (type == ExprType::String ? ParseHint::StringBefore : 0) | kStructErr);
        if (e->GetId() == TokId::EOExpr) break;
        Mark(e, kStructErr);
    }
    AtExprToken* end = m_tokens.back();
    if (end->HasParseError()) Clear(end, ParseHint::OperandBefore);
    *resultType = m_errors == 0 ? type : 0;
    return m_errors == 0;
}

// Works like ParseFilter but enters at the arithmetic level, so AND, OR and predicates are not
// consumed here. They are left at the cursor and become structure errors.
BOOL CExprParser::ParseComputation(int* resultType, int* pushDown) {
    StartAtFirstToken();
    int type = 0;
    for (;;) {
        int local = 0;
        type = ParseAFExp(ExprMask::AnyScalar, &local, FALSE);
        if (local) *pushDown = 0;
        AtExprToken* e = m_cur;
        if (type == ExprType::Boolean) Mark(e, kTypeErr);
        if (e->GetId() == TokId::EOExpr) break;
        // These hints would offer a continuation that only a condition can have, so they are
        // removed before the token is marked as an error.
        Clear(e, ParseHint::PredicateMayFollow | ParseHint::StringBefore | ParseHint::And | ParseHint::Or);
        Mark(e, kStructErr);
    }
    AtExprToken* end = m_tokens.back();
    if (end->HasParseError()) Clear(end, ParseHint::OperandBefore);
    *resultType = m_errors == 0 ? type : 0;
    return m_errors == 0;
}

// ---------------------------------------------------------------- logical levels

int CExprParser::ParseLFExp(WORD a, int* local, BOOL dbOnly) {
    return ParseLogicalChain(TokId::Or, &CExprParser::ParseLTExp, a, local, dbOnly);
}

int CExprParser::ParseLTExp(WORD a, int* local, BOOL dbOnly) {
    return ParseLogicalChain(TokId::And, &CExprParser::ParseLPExp, a, local, dbOnly);
}

// Parses operands joined by one operator and groups them to the left. Only the first operand gets
// the caller's mask; each later one must be Boolean, because the operator in front of it already
// fixes that. With no operator present the type of the single operand passes through unchanged,
// which is how a scalar can travel up through the logical levels.
int CExprParser::ParseLogicalChain(int opId, OperandRule operand, WORD a, int* local, BOOL dbOnly) {
    AtExprToken* f = m_cur;
    int t = (this->*operand)(a, local, dbOnly);
    MarkSimpleOperand(f, ParseHint::Value);
    for (;;) {
        if (t == ExprType::Boolean) Mark(m_cur, dbOnly ? ParseHint::OperandBefore : ParseHint::AfterBoolean);
        if (!CurIs(opId)) return t;
        AtExprToken* op = m_cur;
        if (dbOnly) Mark(op, kStructErr);
        // Inside an open parenthesis the group could also end in front of this operator.
        if (m_depth > 0 && !op->HasParseError()) Mark(op, ParseHint::CloseParen);
        AdvanceToken();
        AtExprToken* s = m_cur;
        const int u = (this->*operand)(ExprMask::Boolean, local, dbOnly);
        MarkSimpleOperand(s, ParseHint::Value);
        t = TypeCheck(op, t, u);
    }
}

// Handles an optional leading NOT. It covers a single predicate, so "not a = b and c" groups as
// (not a = b) and c. The insertion hints go on the first token before it is known what the token
// is, since they describe what may stand in front of it.
int CExprParser::ParseLPExp(WORD a, int* local, BOOL dbOnly) {
    AtExprToken* q = m_cur;
    Mark(q, ParseHint::OperandPosition, dbOnly ? ParseContext::DatabaseOnly : 0, a);
    if (!dbOnly) {
        if (a & ExprMask::Boolean) Mark(q, ParseHint::Not);
        if (a & ExprMask::Number) Mark(q, ParseHint::Plus | ParseHint::Minus);
    }
    // The limit governs only whether a further parenthesis is suggested; nothing is refused here.
    if (m_depth < 1000) Mark(q, ParseHint::OpenParen);
    WORD mask = a;
    const bool isNot = q->GetId() == TokId::Not;
    if (isNot) {
        if (dbOnly) Mark(q, kStructErr);
        AdvanceToken();
        mask = ExprMask::Boolean;
    }
    AtExprToken* first = m_cur;
    const int t = ParseCExp(mask, local, dbOnly);
    // NOT can be offered in front of the operand only now, after parsing has shown that it is a
    // Boolean.
    if (t == ExprType::Boolean && !dbOnly) Mark(first, ParseHint::Not);
    return isNot ? TypeCheck(q, t) : t;
}

// ---------------------------------------------------------------- predicates

int CExprParser::ParseCExp(WORD a, int* local, BOOL dbOnly) {
    const bool wantsBoolean = (a & ExprMask::Boolean) != 0;
    // When a Boolean is wanted the left side may still be a scalar, because a predicate behind it
    // can produce the Boolean. Passing the plain mask would reject the x in "x > 5".
    const int u = ParseAFExp(wantsBoolean ? ExprMask::AnyScalarOrBoolean : a, local, dbOnly);
    AtExprToken* p = m_cur;
    bool n = false;
    // This is the NOT behind the operand, as in "x not in (1, 2)". It may precede In, Between,
    // StartsWith, Contains and Like; a comparison, a missing test or no predicate at all after it
    // is a structure error.
    if (p->GetId() == TokId::Not) {
        if (dbOnly) Mark(p, kStructErr);
        AdvanceToken();
        p = m_cur;
        if (wantsBoolean)
            Mark(p, 0, ParseContext::NotPredicates);
        else
            Mark(p, kStructErr);
        if (u == ExprType::String) Mark(p, ParseHint::StringBefore);
        n = true;
    }
    const int pid = p->GetId();
    const bool isPredicate = IsComparison(pid) || pid == TokId::In || pid == TokId::Between ||
                             pid == TokId::IsMissing || pid == TokId::IsNotMissing ||
                             pid == TokId::StartsWith || pid == TokId::Contains || pid == TokId::Like;
    int t = 0;
    if (!isPredicate) {
        if (n) Mark(p, kStructErr);
        // No predicate came, so a scalar cannot satisfy a mask that has only the Boolean bit. The
        // error goes on the token where the predicate was expected.
        if (!(a & ExprMask::AnyScalar) && u != 0 && u != ExprType::Boolean) Mark(p, kStructErr);
        t = u;
    } else {
        // The predicate is marked but still parsed, so its operands are annotated too.
        if (dbOnly || !wantsBoolean) Mark(p, kStructErr);
        // Set when the left side is a date or date-time. The right operands are then parsed with
        // m_cmpLeftType and m_cmpOperator filled in, which TypeCheckOperand reads through
        // IsPromptComparison.
        const bool dateContext = u == ExprType::Date || u == ExprType::DateTime;
        if (IsComparison(pid)) {
            AdvanceToken();
            if (n) Mark(p, kStructErr);
            AtExprToken* r = m_cur;
            Mark(r, 0, ParseContext::AnyAll);
            if (r->GetId() == TokId::Any || r->GetId() == TokId::All) {
                AdvanceToken();
                AtExprToken* s = m_cur;
                Mark(s, 0, ParseContext::DataSet, TypeMaskOf(u));
                if (IsDataSetOperand(s)) {
                    t = TypeCheck(s, u);
                    AdvanceToken();
                } else {
                    Mark(s, kStructErr);
                    t = 0;
                }
            } else {
                // The cursor is on the right operand, so two tokens back is the end of the left
                // one: in "x > 5" the cursor is at index 2 and x at index 0. The referenced value
                // is attached to the right operand's first token.
                if (AtValue* left = SkipTokens(2, FALSE)) {
                    r->SetAnnotationObject(left);
                    Mark(r, 0, ParseContext::Compared);
                }
                if (dateContext) {
                    m_cmpLeftType = u;
                    m_cmpOperator = pid;
                }
                const int v = ParseAFExp(TypeMaskOf(u), local, dbOnly);
                // Both fields must be reset as soon as the right side is done, or date constants
                // in a later, unrelated operand would be judged against this comparison.
                m_cmpLeftType = m_cmpOperator = 0;
                MarkSimpleOperand(r, ParseHint::Constant);
                t = TypeCheck(p, u, v);
            }
        } else if (pid == TokId::In) {
            AdvanceToken();
            AtExprToken* r = m_cur;
            Mark(r, ParseHint::OpenParen, ParseContext::DataSet, TypeMaskOf(u));
            // A prompt that is not a data set prompt must stand inside parentheses. Without them
            // it is refused here, before the list branch is considered.
            if (r->IsPromptToken() && !r->IsDataSetPromptToken()) {
                Mark(r, kStructErr);
                t = 0;
            } else if (IsDataSetOperand(r)) {
                AdvanceToken();
                t = TypeCheck(r, u);
            } else if (r->GetId() == TokId::LeftParen) {
                AdvanceToken();
                ++m_depth;
                // Three tokens back from the first element skips the parenthesis and IN: in "x in
                // (1" the 1 is at index 3 and x at index 0. In "x not in (1" the step lands on
                // NOT, and the TRUE makes it go one further.
                AtValue* w = SkipTokens(3, TRUE);
                int elementType = 0;
                bool firstElement = true;
                AtExprToken* comma = nullptr;
                for (;;) {
                    m_cur->SetAnnotationObject(w);
                    m_cur->SetValueCount(0x7FFFFFFF);
                    // Has to be set again for each element, because ParseListElement clears both
                    // fields when it returns.
                    if (dateContext) {
                        m_cmpLeftType = u;
                        m_cmpOperator = pid;
                    }
                    const int v = ParseListElement(TypeMaskOf(u), local, dbOnly);
                    if (!CurHasError()) Mark(m_cur, ParseHint::CloseParen | ParseHint::Comma);
                    if (firstElement) {
                        elementType = v;
                        firstElement = false;
                    } else {
                        // A mismatch is marked on the comma in front of the offending element. The
                        // common type then becomes 0 and stays 0, so types 2, 3, 2, 3 give one
                        // error rather than three, and the check against the left side stays
                        // silent.
                        elementType = CompatibleTypes(elementType, v, comma);
                    }
                    if (!CurIs(TokId::Comma)) break;
                    comma = m_cur;
                    AdvanceToken();
                }
                if (CurIs(TokId::RightParen)) {
                    --m_depth;
                    AdvanceToken();
                } else {
                    Mark(m_cur, kStructErr);
                }
                if (m_depth > 0 && !CurHasError()) Mark(m_cur, ParseHint::CloseParen);
                t = TypeCheck(p, u, elementType);
            } else {
                Mark(r, kStructErr);
                t = 0;
            }
        } else if (pid == TokId::Between) {
            // Taken before the cursor moves, while BETWEEN is still the current token, so one step
            // back is the left operand, or NOT, which is skipped.
            AtValue* w = SkipTokens(1, TRUE);
            AdvanceToken();
            m_cur->SetAnnotationObject(w);
            // Counts the values still to come: 2 in front of the lower bound and 1 in front of the
            // upper.
            m_cur->SetValueCount(2);
            m_cur->SetSeparatorId(TokId::And);
            if (dateContext) {
                m_cmpLeftType = u;
                m_cmpOperator = pid;
            }
            // The bound is parsed at the arithmetic level, which does not consume AND. In "x
            // between 1 and 5 and y" the first AND is therefore taken here and the second is left
            // for ParseLTExp.
            const int h = ParseListElement(TypeMaskOf(u), local, dbOnly);
            AtExprToken* k = m_cur;
            AdvanceToken();
            if (!k->HasParseError()) Mark(k, ParseHint::And);
            if (k->GetId() == TokId::And) {
                m_cur->SetValueCount(1);
                m_cur->SetSeparatorId(TokId::And);
                m_cur->SetAnnotationObject(w);
                if (dateContext) {
                    m_cmpLeftType = u;
                    m_cmpOperator = pid;
                }
                const int high = ParseListElement(TypeMaskOf(u), local, dbOnly);
                TypeCheck(p, u, h, high);
            } else {
                Mark(k, kStructErr);
            }
            t = ExprType::Boolean;
        } else if (pid == TokId::IsMissing || pid == TokId::IsNotMissing) {
            AdvanceToken();
            if (n) Mark(p, kStructErr);
            t = ExprType::Boolean;
        } else {  // starts with, contains, like
            AtValue* w = SkipTokens(1, TRUE);
            AdvanceToken();
            AtExprToken* s = m_cur;
            Mark(s, ParseHint::Constant, 0, ExprMask::String);
            // The pattern must be a single token, a string constant or a string prompt that is no
            // data set. Expressions such as a concatenation are not accepted as patterns.
            const bool patternOk =
                s->GetId() == TokId::StringConst ||
                (s->IsPromptToken() && !s->IsDataSetPromptToken() && s->GetDataType() == ExprType::String);
            if (patternOk)
                AdvanceToken();
            else
                Mark(s, kStructErr);
            t = TypeCheck(p, u, ExprType::String);
            m_cur->SetAnnotationObject(w);
        }
    }
    // A structure error at the cursor means the parse stopped on something unexpected. Type 0
    // keeps the callers from adding type mismatches on top.
    if (CurHasStructureError()) return 0;
    // A finished condition cannot be the left side of another predicate, so the hints offering one
    // are withdrawn.
    if (t == ExprType::Boolean && !dbOnly) Clear(m_cur, ParseHint::Comparison | ParseHint::StringBefore | ParseHint::Not);
    return t;
}

// Parses one element of an IN list or one bound of BETWEEN, and ends the comparison context its
// caller set up.
int CExprParser::ParseListElement(WORD mask, int* local, BOOL dbOnly) {
    Mark(m_cur, 0, ParseContext::Compared);
    AtExprToken* first = m_cur;
    const int v = ParseAFExp(mask, local, dbOnly);
    MarkSimpleOperand(first, ParseHint::Constant);
    m_cmpLeftType = m_cmpOperator = 0;
    return v;
}

// ---------------------------------------------------------------- arithmetic levels

int CExprParser::ParseAFExp(WORD a, int* local, BOOL dbOnly) {
    int t = ParseATExp(a, local, dbOnly);
    const bool wantsBoolean = (a & ExprMask::Boolean) != 0;
    // Concatenation binds as strongly as + and -: it belongs to this level.
    while (CurIs(TokId::Plus) || CurIs(TokId::Minus) || CurIs(TokId::Concat)) {
        AtExprToken* o = m_cur;
        AdvanceToken();
        if (wantsBoolean && t != ExprType::Boolean) Mark(o, ParseHint::PredicateMayFollow | (t == ExprType::String ? ParseHint::StringBefore : 0));
        const WORD m = RightMask(o->GetId(), t);
        const int right = ParseATExp(m, local, dbOnly);
        t = TypeCheck(o, t, right);
        // A date, time or interval result keeps the expression from being pushed down to the
        // database. The range test relies on the type numbers from Date to Interval being
        // consecutive. Nothing at these levels sets the flag back.
        if (t >= ExprType::Date && t <= ExprType::Interval) *local = 1;
    }
    if (wantsBoolean && t != 0 && t != ExprType::Boolean && !dbOnly)
        Mark(m_cur, ParseHint::PredicateMayFollow | (t == ExprType::String ? ParseHint::StringBefore : 0));
    return t;
}

// Multiplication and division bind more tightly than the level above because ParseAFExp takes
// whole products as its operands. Only the result type decides about push-down here: a quotient
// that yields a plain number does not set the flag itself.
int CExprParser::ParseATExp(WORD a, int* local, BOOL dbOnly) {
    int t = ParseAPExp(a, local, dbOnly);
    while (CurIs(TokId::Multiply) || CurIs(TokId::Divide)) {
        AtExprToken* o = m_cur;
        AdvanceToken();
        const WORD m = RightMask(o->GetId(), t);
        const int right = ParseAPExp(m, local, dbOnly);
        t = TypeCheck(o, t, right);
        if (t >= ExprType::Date && t <= ExprType::Interval) *local = 1;
        if (t == ExprType::Number)
            Mark(m_cur, ParseHint::Plus | ParseHint::Minus | ParseHint::Multiply | ParseHint::Divide);
        else if (t == ExprType::Interval && !dbOnly)
            Mark(m_cur, ParseHint::Plus | ParseHint::Minus | ParseHint::Multiply);
    }
    return t;
}

// Handles an optional sign in front of an operand. "2 * -3" is a structure error because the sign
// follows an arithmetic operator, whereas in "2 * (-3)" the previous token is the parenthesis.
int CExprParser::ParseAPExp(WORD a, int* local, BOOL dbOnly) {
    AtExprToken* q = m_cur;
    AtExprToken* r = PeakPrevToken();
    Mark(q, ParseHint::OperandPosition, dbOnly ? ParseContext::DatabaseOnly : 0, a);
    if (m_depth < 1000) Mark(q, ParseHint::OpenParen);
    if ((a & ExprMask::Number) && !IsArithmetic(r)) Mark(q, ParseHint::Plus | ParseHint::Minus);
    if (q->GetId() != TokId::Plus && q->GetId() != TokId::Minus) return ParseEExp(a, local, dbOnly);
    if (IsArithmetic(r)) Mark(q, kStructErr);
    if (!(a & ExprMask::Number)) Mark(q, kTypeErr);
    AdvanceToken();
    const int e = ParseEExp(ExprMask::Number, local, dbOnly);
    // An operand that is not a number is reported on the sign. The result is Number even then, so
    // the surrounding expression continues to be checked; the operand's real type is kept on the
    // sign token.
    CompatibleTypes(ExprType::Number, e, q);
    q->SetDataType(e);
    return ExprType::Number;
}

// ---------------------------------------------------------------- services

void CExprParser::AdvanceToken() {
    m_prev = m_cur;
    if (m_pos + 1 < m_tokens.size()) ++m_pos;
    m_cur = m_tokens[m_pos];
}

// Goes by position rather than m_prev. The two differ once AdvanceToken has been called on the
// last token, since m_prev then equals the current token.
AtExprToken* CExprParser::PeakPrevToken() const { return m_pos > 0 ? m_tokens[m_pos - 1] : nullptr; }

// Searches the list from the front, so its cost grows with the length. The first token, like one
// that is not in the list, gives null.
AtExprToken* CExprParser::PrevOf(AtExprToken* token) const {
    for (size_t i = 1; i < m_tokens.size(); ++i)
        if (m_tokens[i] == token) return m_tokens[i - 1];
    return nullptr;
}

// Every error must be set through here, because success is decided by m_errors and not by looking
// at the tokens. The count is of calls, so a token marked twice counts twice, and Clear does not
// lower it. Null is accepted, for instance when there is no comma yet.
void CExprParser::Mark(AtExprToken* token, DWORD w1, DWORD w2, WORD w3) {
    if (!token) return;
    token->SetAnnotationBits(w1, w2, w3);
    if (w1 & ParseBit::AnyError) ++m_errors;
}

void CExprParser::Clear(AtExprToken* token, DWORD w1, DWORD w2, WORD w3) {
    if (token) token->ClearAnnotationBits(w1, w2, w3);
}

// Must run after the operand has been parsed, because the levels below put the general position
// hints on the same token while parsing it.
void CExprParser::MarkSimpleOperand(AtExprToken* first, DWORD hint) {
    if (!m_simple) return;
    Clear(first, ParseHint::OperandPositionOrParen);
    Mark(first, hint);
}

bool CExprParser::CurIs(int id) const { return m_cur && m_cur->GetId() == id; }
bool CExprParser::CurHasError() const { return m_cur && m_cur->HasParseError(); }

bool CExprParser::CurHasStructureError() const {
    if (!m_cur) return false;
    DWORD w1 = 0, w2 = 0;
    WORD w3 = 0;
    m_cur->GetAnnotationBits(&w1, &w2, &w3);
    return (w1 & kStructErr) != 0;
}

// Checks a type against a mask of allowed types. Type 0 or mask 0 stands for an earlier failure
// and gives 0 without a mark. Date and time types are interchangeable: a Date where only Time is
// allowed gives DateTime, not an error.
int CExprParser::Compatible(int type, WORD mask, AtExprToken* markOn) {
    if (type == 0 || mask == 0) return 0;
    if (IsTypeInMask(type, mask)) return type;
    if (IsDateOrTimeType(type) && (mask & (ExprMask::Date | ExprMask::Time | ExprMask::DateTime)))
        return ExprType::DateTime;
    Mark(markOn, kTypeErr);
    return 0;
}

// Finds the common type of two operands. Equal types give that type, two different date or time
// types give DateTime, and other pairs are marked on the given token. A 0 on either side passes
// through silently.
int CExprParser::CompatibleTypes(int type1, int type2, AtExprToken* markOn) {
    if (type1 == 0 || type2 == 0) return 0;
    if (type1 == type2) return type1;
    if (IsDateOrTimeType(type1) && IsDateOrTimeType(type2)) return ExprType::DateTime;
    Mark(markOn, kTypeErr);
    return 0;
}

int CExprParser::TypeCheckBinaryOp(AtExprToken* op, int left, int right) {
    if (left == 0 || right == 0) return 0;
    const BinaryRow* rows = nullptr;
    size_t count = 0;
    switch (op->GetId()) {
        case TokId::Plus: rows = kPlusRows; count = std::size(kPlusRows); break;
        case TokId::Minus: rows = kMinusRows; count = std::size(kMinusRows); break;
        case TokId::Multiply: rows = kMultiplyRows; count = std::size(kMultiplyRows); break;
        case TokId::Divide: rows = kDivideRows; count = std::size(kDivideRows); break;
        case TokId::Concat: rows = kConcatRows; count = std::size(kConcatRows); break;
        default: break;
    }
    for (size_t i = 0; i < count; ++i)
        if (rows[i].left == left && rows[i].right == right) return rows[i].result;
    Mark(op, kTypeErr);
    return 0;
}

// Computes the type a token yields from its operand types, marking the token if they do not fit.
// Constants and references return their own type. Arithmetic returns 0 on a mismatch, while
// comparisons and logical operators still return Boolean, as their result type is certain. An
// operand of type 0 gives 0 without a new mark.
int CExprParser::TypeCheck(AtExprToken* token, int a, int b, int c) {
    const int id = token->GetId();
    if ((id >= TokId::Null && id <= TokId::IntervalConst) || id == TokId::AtValue || id == TokId::ColumnMeta || id == TokId::UserID)
        return token->GetDataType();
    switch (id) {
        case TokId::Prompt:
        case TokId::CatalogPromptRef:
            // Here the token is the right side itself and a is the left operand's type, so the
            // result is that of the whole membership test.
            if (token->IsDataSetPromptToken()) {
                if (a == 0) return 0;
                return CompatibleTypes(token->GetDataType(), a, token) != 0 ? ExprType::Boolean : 0;
            }
            return token->GetDataType();
        case TokId::DataSet:
            if (a == 0) return 0;
            // A data set of any type (0) matches every left operand.
            if (token->GetDataType() == 0) return ExprType::Boolean;
            return CompatibleTypes(token->GetDataType(), a, token) != 0 ? ExprType::Boolean : 0;
        case TokId::Multiply:
        case TokId::Divide:
        case TokId::Concat:
        case TokId::Minus: return TypeCheckBinaryOp(token, a, b);
        case TokId::Plus: {
            const int result = TypeCheckBinaryOp(token, a, b);
            // Mode 0 is for two strings, mode 1 for every other pair. With an operand of unknown
            // type the mode is left as it was.
            if (a != 0 && b != 0)
                if (auto* plus = dynamic_cast<AtExprOperatorPlus*>(token))
                    plus->SetMode(a == ExprType::String && b == ExprType::String ? 0 : 1);
            return result;
        }
        case TokId::Equal:
        case TokId::GreaterThan:
        case TokId::GreaterEqual:
        case TokId::LessThan:
        case TokId::LessEqual:
        case TokId::NotEqual:
        case TokId::In:
            if (a == 0 || b == 0) return 0;
            CompatibleTypes(a, b, token);
            return ExprType::Boolean;
        case TokId::Not:
            if (a == 0) return 0;
            CompatibleTypes(ExprType::Boolean, a, token);
            return ExprType::Boolean;
        case TokId::Or:
        case TokId::And: {
            if (a == 0 || b == 0) return 0;
            CompatibleTypes(ExprType::Boolean, a, token);
            CompatibleTypes(ExprType::Boolean, b, token);
            return ExprType::Boolean;
        }
        case TokId::Between:
            if (a == 0 || b == 0 || c == 0) return 0;
            CompatibleTypes(a, CompatibleTypes(b, c, token), token);
            return ExprType::Boolean;
        case TokId::StartsWith:
        case TokId::Contains:
        case TokId::Like: {
            if (a == 0 || b == 0) return 0;
            CompatibleTypes(ExprType::String, a, token);
            CompatibleTypes(ExprType::String, b, token);
            return ExprType::Boolean;
        }
        case TokId::LeftParen: return a;
        case TokId::Comma: return CompatibleTypes(a, b, token);
        default: return 0;
    }
}

// Decides how a date constant or date prompt is to be treated. Compared with a DateTime left side
// it gets the flag FALSE, and in all other places TRUE. The answer depends on the comparison
// fields, so it must be asked while the operand is being parsed.
int CExprParser::TypeCheckOperand(AtExprToken* token) {
    const int t = TypeCheck(token);
    if (t == ExprType::Date && (token->GetId() == TokId::DateConst || token->IsPromptToken()))
        token->SetDateLiteral(!IsPromptComparison(token));
    return t;
}

// Operator 0 means that no comparison is in progress. Despite the name, date constants are tested
// here as well as prompts.
BOOL CExprParser::IsPromptComparison(AtExprToken* token) const {
    if (m_cmpOperator == 0 || token->GetDataType() != ExprType::Date || m_cmpLeftType != ExprType::DateTime)
        return FALSE;
    return IsComparison(m_cmpOperator) || m_cmpOperator == TokId::In || m_cmpOperator == TokId::Between;
}

AtValue* CExprParser::SkipTokens(int count, BOOL overNot) const { return SkipTokensFrom(m_pos, count, overNot); }

// Looks at exactly one token, so for "a + b in (1)" it finds b and not the sum. The first test
// keeps the unsigned subtraction from wrapping around. Null means that the token found refers to
// no value.
AtValue* CExprParser::SkipTokensFrom(size_t position, int count, BOOL overNot) const {
    if (count < 1 || position < static_cast<size_t>(count)) return nullptr;
    size_t index = position - static_cast<size_t>(count);
    if (overNot && m_tokens[index]->GetId() == TokId::Not) {
        if (index == 0) return nullptr;
        --index;
    }
    AtExprToken* token = m_tokens[index];
    return token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
}

bool CExprParser::IsColumnLevelReference(AtExprToken* token) const {
    if (!m_columnLevel || token->GetId() != TokId::AtValue) return false;
    AtValue* value = token->GetReferencedValue();
    return value && value->IsColumnLevelReference();
}

// An expression may use column-level references or ordinary ones, not both. The first reference
// fixes the kind in m_refState, 2 or 1, and each later one of the other kind is a structure error.
// With the column-level option off every reference is of kind 1, so no conflict can arise.
void CExprParser::CheckReferenceMix(AtExprToken* token) {
    if (token->GetId() != TokId::AtValue) return;
    const int kind = IsColumnLevelReference(token) ? 2 : 1;
    if (m_refState == 0)
        m_refState = kind;
    else if (m_refState != kind)
        Mark(token, kStructErr);
}

// One value that cannot be pushed down is enough, so once the flag is set the remaining values are
// not asked.
void CExprParser::ConsultPushDown(AtExprToken* token, int* local) {
    if (*local != 0) return;
    AtValue* value = token->GetReferencedValue();
    if (value && !value->CanBePushedDown()) *local = 1;
}

// Once an ordinary reference has been seen (state 1) nothing is changed, because query items could
// then no longer be mixed in. Before the first reference they are offered in addition to the other
// hints; after a column-level one, the database-only context is removed too.
void CExprParser::ColumnLevelAdjust(AtExprToken* token) {
    if (!m_columnLevel) return;
    if (m_refState == 2) {
        Mark(token, 0, ParseContext::QueryItems);
        Clear(token, ParseHint::BreakOperandPosition, ParseContext::DatabaseOnly);
    } else if (m_refState == 0) {
        Mark(token, 0, ParseContext::QueryItems);
    }
}

bool CExprParser::IsDataSetOperand(AtExprToken* token) {
    return token->GetId() == TokId::DataSet || (token->IsPromptToken() && token->IsDataSetPromptToken());
}
