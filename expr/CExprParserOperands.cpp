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

constexpr DWORD kStructErr = ParseBit::StructureError;
constexpr DWORD kTypeErr = ParseBit::TypeMismatch;

// How the parser checks the arguments of a built-in function: the mask each
// argument is parsed with, the type it is checked as (0: not checked) and
// the type of the call.
struct FunctionForm {
    int argCount;
    WORD masks[3];
    int checks[3];
    int result;
};

constexpr int kExtractCheck = -1;     // checked with Compatible against mask 144
constexpr int kDateUnlessInterval = -2;

bool FindFunctionForm(int id, FunctionForm* form) {
    auto set = [form](int n, WORD m0, int c0, WORD m1, int c1, WORD m2, int c2, int result) {
        *form = FunctionForm{n, {m0, m1, m2}, {c0, c1, c2}, result};
        return true;
    };
    switch (id) {
        case 61: case 82: case 86: case 121: case 122: case 125: return set(1, 8, 3, 0, 0, 0, 0, 2);
        case 62: case 124: return set(1, 4, 2, 0, 0, 0, 0, 3);
        case 64: case 67: case 69: case 70: case 71: case 72: case 74: case 76: case 77: case 78:
            return set(1, 8, 3, 0, 0, 0, 0, 3);
        case 65: return set(1, 4, 2, 0, 0, 0, 0, 3);
        case 73: return set(2, 8, 3, 4, 2, 0, 0, 3);
        case 79: return set(3, 8, 3, 4, 2, 4, 2, 3);
        case 80: case 81: case 84: case 141: return set(1, 4, 2, 0, 0, 0, 0, 2);
        case 83: return set(1, 80, 4, 0, 0, 0, 0, 2);
        case 87: case 88: case 89: case 90: case 107: case 132: case 135: return set(2, 4, 2, 4, 2, 0, 0, 2);
        case 91: case 126: return set(3, 4, 2, 4, 2, 4, 2, 2);
        case 94: return set(1, 4, 2, 0, 0, 0, 0, 4);
        case 95: case 110: return set(1, 80, 4, 0, 0, 0, 0, 4);
        case 100: case 101: return set(1, 80, 4, 0, 0, 0, 0, 2);
        case 102: case 103: case 104: case 105: return set(1, 208, kDateUnlessInterval, 0, 0, 0, 0, 2);
        case 108: return set(0, 0, 0, 0, 0, 0, 0, 4);
        case 109: return set(3, 4, 2, 4, 2, 4, 2, 4);
        case 127: return set(1, 252, 0, 0, 0, 0, 0, 4);
        case 128: return set(1, 252, 0, 0, 0, 0, 0, 7);
        case 136: return set(1, 252, 0, 0, 0, 0, 0, 6);
        case 138: return set(1, 252, 0, 0, 0, 0, 0, 6);
        case 155: return set(1, 252, 0, 0, 0, 0, 0, 5);
        case 133: case 134: return set(1, 64, 6, 0, 0, 0, 0, 6);
        case 144: return set(1, 252, 2, 0, 0, 0, 0, 2);
        case 145: case 146: return set(3, 8, 3, 4, 2, 4, 2, 2);
        case 63: return set(2, 4, 2, 4, 2, 0, 0, 3);
        case 66: case 68: case 75: return set(2, 8, 3, 8, 3, 0, 0, 3);
        case 85: case 120: return set(2, 8, 3, 8, 3, 0, 0, 2);
        case 96: return set(2, 8, 3, 8, 3, 0, 0, 1);
        case 123: return set(2, 8, 3, 208, kExtractCheck, 0, 0, 2);
        case 129: return set(2, 80, 4, 128, 7, 0, 0, 6);
        case 130: return set(2, 80, 4, 64, 6, 0, 0, 7);
        case 131: return set(2, 64, 6, 8, 3, 0, 0, 2);
        default: return false;
    }
}

bool IsAggregateId(int id) {
    return (id >= 42 && id <= 53) || id == 137 || id == 140 || (id >= 149 && id <= 154);
}

WORD AggregateArgumentMask(int id) {
    switch (id) {
        case 42: case 45: case 48: case 49: case 52: return ExprMask::NumberOrInterval;
        case 46: case 53: return ExprMask::CountArgument;
        case 137: case 140: case 149: case 150: case 151: case 152: case 153: return ExprMask::Number;
        default: return ExprMask::AnyScalar;
    }
}

int AggregateResultType(int id, int argType) {
    switch (id) {
        case 42: case 43: case 44: case 45: case 49: case 50: case 51: case 52: return argType;
        case 149: return ExprType::String;
        default: return ExprType::Number;
    }
}

bool CanStartOperand(const AtExprToken* t) {
    const int id = t->GetId();
    return (id >= 1 && id <= 7) || id == TokId::AtValue || id == TokId::If || id == TokId::UserID ||
           id == TokId::LeftParen || t->IsPromptToken();
}

// Guards one level of operand recursion.
class NestingGuard {
public:
    explicit NestingGuard(int& nesting) : m_nesting(nesting) { ++m_nesting; }
    ~NestingGuard() { --m_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_nesting;
};

}  // namespace

int CExprParser::ParseEExp(WORD a, int* local, BOOL dbOnly) {
    NestingGuard guard(m_nesting);
    if (m_nesting > kMaxNesting) {
        // Too deep for untrusted input: refuse without consuming, the
        // callers unwind and the top rule goes on behind it.
        Mark(m_cur, kStructErr);
        return 0;
    }
    AtExprToken* t = m_cur;
    AdvanceToken();
    Mark(t, 0x818001, dbOnly ? 0x80 : 0, a);
    if ((a & ExprMask::Boolean) && !dbOnly) Mark(t, 0x80000000);
    if (m_depth < 1000) Mark(t, 0x40);

    bool closingMarks = true;
    int type = ParseEExpInner(t, a, local, dbOnly, &closingMarks);
    if (!closingMarks) return type;

    AtExprToken* e = m_cur;
    if (e->HasParseError()) {
        type = 0;
    } else if (dbOnly) {
        Mark(e, type == ExprType::Number ? 0x404000E : 0x40000);
    } else {
        switch (type) {
            case ExprType::Boolean: Mark(e, 0x40C00); break;
            case ExprType::String: Mark(e, 0x42000); break;
            case ExprType::Number: Mark(e, 0x404000E); break;
            case ExprType::Interval: Mark(e, 0x4000E); break;
            case ExprType::Date:
            case ExprType::Time:
            case ExprType::DateTime: Mark(e, 0x40006); break;
            default: Mark(e, 0x40000); break;
        }
    }
    if (m_depth > 0 && !e->HasParseError()) Mark(e, 0x80);
    return type;
}

int CExprParser::ParseEExpInner(AtExprToken* t, WORD a, int* local, BOOL dbOnly, bool* closingMarks) {
    const int id = t->GetId();
    if (id >= 0 && id <= 7) return TypeCheckOperand(t);
    switch (id) {
        case TokId::AtValue: {
            CheckReferenceMix(t);
            if (!t->GetReferencedValue()) {
                // A reference that lost its value can not be typed.
                Mark(t, kStructErr);
                return 0;
            }
            ConsultPushDown(t, local);
            Mark(m_cur, 0, 0x2000);
            if (CurIs(TokId::Prefilter)) AdvanceToken();
            return TypeCheck(t);
        }
        case TokId::ColumnMeta:
            Mark(m_cur, 0, 0x2000);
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
            if (m_depth >= 1000) break;
            return ParseParenthesis(a, local, dbOnly);
        case TokId::RightParen:
            Mark(t, kStructErr);
            --m_depth;
            return 0;
        case TokId::Lookup: return ParseLookup(t, a, local, dbOnly);
        case TokId::Exists:
            *local = 1;
            return ParseExists(dbOnly, local);
        case TokId::If: return ParseIf(t, a, local, dbOnly);
        case TokId::UserFunction: return ParseUserFunction(t, a, local, dbOnly);
        default:
            if (IsAggregateId(id)) return ParseAggregate(t, local, dbOnly);
            {
                FunctionForm form;
                if (FindFunctionForm(id, &form)) return ParseFixedArgs(id, local, dbOnly);
            }
            break;
    }
    *closingMarks = false;
    return ParseUnknown(t, a, local, dbOnly);
}

int CExprParser::ParseUnknown(AtExprToken*, WORD a, int* local, BOOL dbOnly) {
    AtExprToken* next = m_cur;
    Mark(next, kStructErr);
    if (!CanStartOperand(next)) return 0;
    if (next->IsDataSetPromptToken()) --m_depth;
    ++m_depth;
    return ParseLFExp(a, local, dbOnly);
}

int CExprParser::ParseParenthesis(WORD a, int* local, BOOL dbOnly) {
    ++m_depth;
    AtExprToken* first = m_cur;
    const int inner = ParseLFExp(a, local, dbOnly);
    AtExprToken* e = m_cur;
    AdvanceToken();
    if (m_depth > 0 && !e->HasParseError()) Mark(e, 0x80);
    if (dbOnly) {
        if (inner == ExprType::Number) Mark(e, 0x400000E);
    } else {
        switch (inner) {
            case ExprType::Boolean: Mark(e, 0xC00); break;
            case ExprType::String: Mark(e, 0x2000); break;
            case ExprType::Number: Mark(e, 0x400000E); break;
            case ExprType::Interval: Mark(e, 0xE); break;
            default: Mark(e, 0x6); break;
        }
        if ((a & ExprMask::Boolean) && inner != ExprType::Boolean)
            Mark(e, 0x5010 | (inner == ExprType::String ? 0x20 : 0));
    }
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
    Mark(m_cur, 0x40);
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
    Mark(m_cur, 0x100);
    if (!CurIs(TokId::Comma)) {
        Mark(m_cur, kStructErr);
        return false;
    }
    AdvanceToken();
    return true;
}

int CExprParser::ParsePExp(BOOL logical, WORD mask, int* local, BOOL dbOnly) {
    NestingGuard guard(m_nesting);
    if (!EnterParenthesis()) return 0;
    AtExprToken* first = m_cur;
    const int t = logical ? ParseLFExp(mask, local, dbOnly) : ParseAFExp(mask, local, dbOnly);
    if (!CurIs(TokId::RightParen)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, 0x80);
    --m_depth;
    AdvanceToken();
    return Compatible(t, mask, first);
}

int CExprParser::ParseFixedArgs(int id, int* local, BOOL dbOnly) {
    FunctionForm form;
    FindFunctionForm(id, &form);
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
        AtExprToken* first = m_pos + 1 < m_tokens.size() ? m_tokens[m_pos + 1] : m_cur;
        const int type = ParsePExp(FALSE, form.masks[0], local, dbOnly);
        if (check(0, type, first) == 0) return 0;
        return form.result;
    }
    // Several or no arguments: "(" args ")" with the depth saved and reset.
    const int savedDepth = m_depth;
    m_depth = 0;
    int result = form.result;
    Mark(m_cur, 0x40);
    if (!CurIs(TokId::LeftParen)) {
        Mark(m_cur, kStructErr);
        m_depth = savedDepth;
        return 0;
    }
    ++m_depth;
    AdvanceToken();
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
        if (m_depth > 0 && !CurHasError()) Mark(m_cur, 0x80);
        if (CurIs(TokId::RightParen)) {
            --m_depth;
            AdvanceToken();
        } else {
            Mark(m_cur, kStructErr);
            result = 0;
        }
    }
    m_depth = savedDepth;
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, 0x80);
    return result;
}

int CExprParser::ParseLookup(AtExprToken*, WORD a, int* local, BOOL dbOnly) {
    *local = 1;
    if (dbOnly) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    const int k = ParsePExp(FALSE, ExprMask::AnyScalar, local, dbOnly);
    if (!k) return 0;
    Mark(m_cur, 0, 0x100);
    if (!CurIs(TokId::In)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    AdvanceToken();
    Mark(m_cur, 0x40);
    if (!CurIs(TokId::LeftParen)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    const int savedDepth = m_depth;
    m_depth = 1;
    int r = 0;
    do {
        AdvanceToken();
        const int v = ParseAFExp(TypeMaskOf(k), local, dbOnly);
        if (!v) break;
        Mark(m_cur, 0x200);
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
        if (m_depth > 0 && !CurHasError()) Mark(m_cur, 0x80);
        Mark(m_cur, 0x100);
    } while (CurIs(TokId::Comma));
    if (!CurIs(TokId::RightParen)) {
        Mark(m_cur, kStructErr);
        m_depth = savedDepth;
        return 0;
    }
    --m_depth;
    AdvanceToken();
    Mark(m_cur, 0x1000000);
    if (!CurIs(TokId::Default)) {
        Mark(m_cur, kStructErr);
        m_depth = savedDepth;
        return 0;
    }
    AtExprToken* def = m_cur;
    AdvanceToken();
    Mark(m_cur, 0x20000040);
    m_depth = savedDepth;
    if (CurIs(TokId::Null)) {
        AdvanceToken();
    } else {
        const int d = ParsePExp(FALSE, TypeMaskOf(r), local, dbOnly);
        r = CompatibleTypes(r, d, def);
    }
    return r;
}

int CExprParser::ParseExists(BOOL dbOnly, int*) {
    if (dbOnly) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    Mark(m_cur, 0, 0x2, ExprMask::AnyScalar);
    if (IsDataSetOperand(m_cur)) {
        AdvanceToken();
        return ExprType::Boolean;
    }
    Mark(m_cur, kStructErr);
    return 0;
}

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
        Mark(m_cur, 0x200000);
        if (!CurIs(TokId::Then)) {
            Mark(m_cur, kStructErr);
            return 0;
        }
        AdvanceToken();
        if (firstBranch) {
            r = ParsePExp(FALSE, (a & ExprMask::Boolean) ? ExprMask::AnyScalar : a, local, dbOnly);
            firstBranch = false;
        } else {
            const int branch = ParsePExp(FALSE, TypeMaskOf(r), local, dbOnly);
            r = CompatibleTypes(r, branch, t);
        }
        if (!r) return 0;
        Mark(m_cur, 0x400000);
        if (!CurIs(TokId::Else)) {
            Mark(m_cur, kStructErr);
            return 0;
        }
        AdvanceToken();
        Mark(m_cur, 0x20000041);
        if (CurIs(TokId::Null)) {
            AdvanceToken();
            return r;
        }
        if (CurIs(TokId::If)) {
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
    NestingGuard guard(m_nesting);
    if (!EnterParenthesis()) return 0;
    int argType = 0;
    bool rows = false;
    AtExprToken* first = m_cur;
    if (id == TokId::Count) {
        Mark(m_cur, 0x2000000);
        if (CurIs(TokId::Rows)) {
            Mark(m_cur, 0x818001, 0, mask);
            Mark(m_cur, 0x10000000);
            AdvanceToken();
            argType = ExprType::Number;
            rows = true;
        }
    }
    if (!rows) {
        Mark(m_cur, 0x10000000);
        if (CurIs(TokId::Distinct)) AdvanceToken();
        ColumnLevelAdjust(m_cur);
        if (m_columnLevel && CurIs(TokId::AtValue)) CheckReferenceMix(m_cur);
        first = m_cur;
        argType = ParseAFExp(mask, local, dbOnly);
        if (id == TokId::NTile || id == TokId::MovAvg || id == TokId::MovSum) {
            if (!CurIs(TokId::Comma)) {
                Mark(m_cur, kStructErr);
            } else {
                const bool clean = !CurHasError();
                AdvanceToken();
                if (clean) {
                    Mark(m_cur, 0x10000, 0, ExprMask::Number);
                    AdvanceToken();
                }
            }
        }
    }
    if (!CurIs(TokId::RightParen)) {
        Mark(m_cur, kStructErr);
        return 0;
    }
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, 0x80);
    --m_depth;
    AdvanceToken();
    if (!rows) argType = Compatible(argType, mask, first);
    if (argType == 0) return 0;
    const int type = AggregateResultType(id, argType);
    if (type == 0) return 0;
    Mark(m_cur, 0, 0x2000);
    if (CurIs(TokId::Prefilter)) {
        AdvanceToken();
        return type;
    }
    Mark(m_cur, 0x8000000);
    if (CurIs(TokId::BreakFor)) {
        AdvanceToken();
        ParseForList(local, dbOnly);
    }
    return type;
}

void CExprParser::ParseForList(int* local, BOOL dbOnly) {
    bool sawItem = false;
    bool sawReport = false;
    for (;;) {
        Mark(m_cur, 0x40000040, 0x40, ExprMask::AnyScalar);
        ColumnLevelAdjust(m_cur);
        AtExprToken* item = m_cur;
        const int id = item->GetId();
        if (id == TokId::Report) {
            if (sawItem) {
                Mark(m_cur, kStructErr);
                break;
            }
            AdvanceToken();
            Mark(m_cur, 0, 0x2000);
            sawReport = true;
        } else if (sawReport) {
            Mark(m_cur, kStructErr);
            break;
        } else if (id == TokId::AtValue) {
            const bool columnLevel = IsColumnLevelReference(item);
            CheckReferenceMix(item);
            AdvanceToken();
            Mark(m_cur, 0, 0x2000);
            if (!columnLevel) {
                ConsultPushDown(item, local);
                if (CurIs(TokId::Prefilter)) AdvanceToken();
                Mark(m_cur, 0x100);
                sawItem = true;
            }
        } else if (id == TokId::ColumnMeta) {
            AdvanceToken();
            Mark(m_cur, 0, 0x2000);
            if (CurIs(TokId::Prefilter)) AdvanceToken();
            Mark(m_cur, 0x100);
            sawItem = true;
        } else if (id == TokId::LeftParen) {
            ParsePExp(FALSE, ExprMask::AnyScalar, local, dbOnly);
            AtExprToken* before = PeakPrevToken();
            if (before && before->GetId() == TokId::RightParen) Mark(m_cur, 0x100);
            sawItem = true;
        } else {
            Mark(m_cur, kStructErr);
            break;
        }
        if (!CurIs(TokId::Comma)) break;
        AdvanceToken();
    }
    if (CurIs(TokId::Prefilter)) AdvanceToken();
}

int CExprParser::ParsePlaceholder(AtExprToken* t, WORD a) {
    const WORD mask = t->GetResultTypes();
    int type = TypeOfMask(mask);
    if (type != 0) return type;
    static constexpr int kPairs[][3] = {{2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {6, 6, 6}, {5, 5, 5}, {7, 7, 7},
                                        {4, 6, 6}, {6, 4, 4}, {5, 6, 6}, {6, 5, 5}, {1, 1, 1}};
    for (const auto& pair : kPairs)
        if (IsTypeInMask(pair[0], mask) && IsTypeInMask(pair[1], a)) return pair[2];
    return 0;
}

// ---------------------------------------------------------------- user functions

void CExprParser::CheckUserArgument(AtExprToken* t, int index, int type, AtExprToken* first, BOOL* m) {
    IExprUserFunctionCall* call = t->GetUserFunctionCall();
    if (type == 0) return;
    if (call->IsRestricted()) {
        if (!IsTypeInMask(type, call->GetArgumentType(index, TRUE))) {
            Compatible(type, call->GetArgumentType(index, FALSE), first);
            *m = FALSE;
        }
    } else {
        Compatible(type, call->GetArgumentType(index, FALSE), first);
        *m = FALSE;
    }
}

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
    Clear(t, 0, 0x80);
    if (*local) Mark(t, 0, 0x10000);

    int l = 0;
    BOOL m = TRUE;
    const BOOL restrictedMasks = argsDbOnly && call->IsRestricted();
    int type = 0;
    const int argCount = call->GetDefinitionArgCount();
    if (call->GetRepeatingArgCount() > 0 || call->GetOptionalArgCount() > 0) {
        type = ParseUserFunctionArgs(t, a, argsDbOnly, restrictedMasks, &l, &m);
    } else if (argCount == 0) {
        const int savedDepth = m_depth;
        m_depth = 0;
        type = call->GetResultType();
        Mark(m_cur, 0x40);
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
        type = call->GetResultType();
        Mark(m_cur, 0x40);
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
                    if (!CurHasError()) Mark(m_cur, 0x80);
                    AdvanceToken();
                } else {
                    Mark(m_cur, kStructErr);
                    type = 0;
                }
            }
        }
        m_depth = savedDepth;
        if (m_depth > 0 && !CurHasError()) Mark(m_cur, 0x80);
    }

    switch (kind) {
        case 2:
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
        case 3: call->SetFormFlag(0); break;
        default:  // 1 and 4
            call->SetFormFlag(1);
            if (l == 1) Mark(t, kStructErr);
            break;
    }
    if (l == 1) *local = 1;
    return type;
}

int CExprParser::ParseUserFunctionArgs(AtExprToken* t, WORD a, BOOL argsDbOnly, BOOL, int* l, BOOL* m) {
    IExprUserFunctionCall* call = t->GetUserFunctionCall();
    const int savedDepth = m_depth;
    m_depth = 0;
    const int repeating = call->GetRepeatingArgCount();
    const int optional = call->GetOptionalArgCount();
    const int total = call->GetDefinitionArgCount();
    const int fixed = total - repeating - optional;
    bool failed = false;
    bool furtherArguments = false;

    Mark(m_cur, 0x40);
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
                Mark(collected[j].first, kTypeErr);
                return;
            }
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
        if (call->TakesResultType(i)) mask = static_cast<WORD>(mask & a);
        AtExprToken* first = m_cur;
        const int argType = ParseAFExp(mask, l, argsDbOnly);
        if (!argType) {
            failed = true;
            break;
        }
        if (!call->IsArgumentTypeFixed(i)) call->FixArgumentType(i, argType);
        CheckUserArgument(t, i, argType, first, m);
        Mark(m_cur, 0x100);
        if (i + 1 < fixed) {
            if (!CurIs(TokId::Comma))
                Mark(m_cur, kStructErr);
            else
                AdvanceToken();
        } else if (CurIs(TokId::Comma)) {
            AdvanceToken();
            furtherArguments = true;
        }
    }
    if (!failed && fixed == 0 && !CurIs(TokId::RightParen)) furtherArguments = true;

    if (!failed && furtherArguments) {
        if (repeating == 0 && optional == 0) Mark(m_cur, kStructErr);
        int p = 0;
        std::vector<std::pair<AtExprToken*, int>> collected;
        for (;;) {
            WORD mask = 0;
            if (repeating > 0) mask = static_cast<WORD>(mask | call->GetArgumentMask(fixed + p, FALSE));
            if (p < optional) mask = static_cast<WORD>(mask | call->GetArgumentMask(fixed + repeating + p, FALSE));
            AtExprToken* first = m_cur;
            const int argType = ParseAFExp(mask, l, argsDbOnly);
            if (!argType) break;
            Mark(m_cur, 0x100);
            collected.emplace_back(first, argType);
            ++p;
            const bool comma = CurIs(TokId::Comma);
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
    if (!failed) {
        if (CurIs(TokId::RightParen)) {
            if (!CurHasError()) Mark(m_cur, 0x80);
            AdvanceToken();
        } else {
            Mark(m_cur, kStructErr);
        }
    }
    m_depth = savedDepth;
    if (m_depth > 0 && !CurHasError()) Mark(m_cur, 0x80);
    const int type = call->GetResultType();
    call->ResetArgumentTypes();
    return failed ? 0 : type;
}
