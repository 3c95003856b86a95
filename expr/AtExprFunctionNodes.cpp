// The SQL function nodes that built-in function tokens build from their
// argument nodes, by token id. Arguments that a token only reads (the mode
// of round, the field of extract) are not part of the node; the conversion
// frees them.
#include <cstdlib>

#include "AtExprFunctionTokens.h"
#include "CCondExpr.h"
#include "CExprFunction.h"
#include "CExprLiteral.h"
#include "CollArrays.h"
#include "ExprNodeOperands.h"
#include "ExprTokenIds.h"

namespace {

// Unary, Binary and Ternary fit node classes whose Init takes just the argument nodes, in call
// order. A class with a further Init parameter needs its own code, as Round and Extract have.
template <class T>
CExpr* Unary(CObArray& operands) {
    auto* node = new T;
    node->Init(OperandAt(operands, 0));
    return node;
}

template <class T>
CExpr* Binary(CObArray& operands) {
    auto* node = new T;
    node->Init(OperandAt(operands, 0), OperandAt(operands, 1));
    return node;
}

template <class T>
CExpr* Ternary(CObArray& operands) {
    auto* node = new T;
    node->Init(OperandAt(operands, 0), OperandAt(operands, 1), OperandAt(operands, 2));
    return node;
}

CExpr* Round(CObArray& operands, int nMode) {
    // Tested before the node is created, so a refused mode leaves nothing to free. A mode literal
    // of 4 or -1 ends here and the call yields no node.
    if (nMode < 0 || nMode > 3) return nullptr;
    auto* node = new CExprFnRound;
    node->Init(OperandAt(operands, 0), OperandAt(operands, 1), nMode);
    return node;
}

// The rounding mode a round call names: the leading integer of a number
// literal (3.9 reads 3); any other argument reads mode 0.
int ModeOf(const CExpr* pNode) {
    // A missing mode and one that is not a number literal both read as 0, the mode RoundNear uses.
    // The class test must come before the cast.
    if (pNode == nullptr || !pNode->IsKindOf(RUNTIME_CLASS(CExprNumLiteral))) return 0;
    const auto* literal = static_cast<const CExprNumLiteral*>(pNode);
    // A marker literal also reads as mode 0, without its value being looked at.
    return literal->IsMarker() ? 0 : std::atoi(literal->GetValue());
}

// The extract field a string constant names, by node class and value:
// YEAR 0 ... SECOND 5, in upper case; -1 for anything else.
int FieldOf(const CExpr* pNode) {
    if (pNode == nullptr || !pNode->IsKindOf(RUNTIME_CLASS(CExprCharLiteral))) return -1;
    const CString& value = static_cast<const CExprCharLiteral*>(pNode)->GetValue();
    // The index of the matching word is the field number: DAY matches at 2 and MINUTE at 4. Code
    // further down calculates with these numbers, so the order of the words must not change.
    for (int field = 0; field <= 5; ++field)
        if (value == ExtractFieldWord(field)) return field;
    return -1;
}

// A negative field, which is how FieldOf reports an unknown word, gives null before a node is
// created. There is no upper check here; the callers pass 0 to 5.
CExpr* Extract(CExpr* pValue, int nField) {
    if (nField < 0) return nullptr;
    auto* node = new CExprFnExtract;
    node->Init(pValue, nField);
    return node;
}

}  // namespace

// The token id alone picks the node class, and the build flags are ignored. Null means that no
// node was built, either because the id has no case or because a mode or field was refused.
CExpr* AtExprFunctionToken::BuildRequestNode(CObArray& operands, WORD) {
    switch (m_id) {
        // ---- numeric ----
        case TokId::Soundex: return Binary<CExprFnSoundex>(operands);
        case TokId::Absolute: return Unary<CExprFnAbsolute>(operands);
        case TokId::Ceiling: return Unary<CExprFnCeiling>(operands);
        case TokId::Floor: return Unary<CExprFnFloor>(operands);
        // Some ids are two names for one SQL function and share a node class, as here and for
        // AsNumber, CInterval, Length and AsString below.
        case TokId::Index:
        case TokId::Position: return Binary<CExprFnPosition>(operands);
        case TokId::AsNumber:
        case TokId::NConvert: return Unary<CExprFnNConvert>(operands);
        // The four named roundings fix the mode themselves and use two operands: near 0, up 1,
        // down 2, zero 3. Only the general Round reads its mode from the call.
        case TokId::RoundUp: return Round(operands, 1);
        case TokId::RoundDown: return Round(operands, 2);
        case TokId::RoundNear: return Round(operands, 0);
        case TokId::RoundZero: return Round(operands, 3);
        // The third operand is only read for its mode: round(x, 2, 1) builds the same node as
        // RoundUp with x and 2.
        case TokId::Round: return Round(operands, ModeOf(OperandAt(operands, 2)));
        // Builds a condition node rather than a function node, and its Init takes a third
        // argument, so Binary does not fit.
        case TokId::MatchPattern: {
            auto* node = new CCondExprMatchPattern;
            node->Init(OperandAt(operands, 0), OperandAt(operands, 1), FALSE);
            return node;
        }
        case TokId::Mod: return Binary<CExprFnMod>(operands);
        case TokId::Power: return Binary<CExprFnPower>(operands);
        case TokId::IntDiv: return Binary<CExprFnIntDiv>(operands);
        case TokId::Sqrt: return Unary<CExprFnSqrt>(operands);
        case TokId::CInteger: return Unary<CExprFnCInteger>(operands);
        case TokId::Ctoi4: return Ternary<CExprFnCtoi4>(operands);
        case TokId::RCtoi4: return Ternary<CExprFnRCtoi4>(operands);
        // ---- date and time ----
        case TokId::Days: return Unary<CExprFnDays>(operands);
        case TokId::BitExtract: return Ternary<CExprFnBitExtract>(operands);
        case TokId::Date: return Unary<CExprFnDate>(operands);
        case TokId::LastDay: return Unary<CExprFnLastDay>(operands);
        case TokId::Year:
        case TokId::Month:
        case TokId::Day:
        case TokId::Hour:
        case TokId::Minute:
        // Relies on the ids from Year to Second being consecutive and in the order of the extract
        // fields: Year gives 0, Minute gives 4. An id inserted between them would shift the fields
        // after it.
        case TokId::Second: return Extract(OperandAt(operands, 0), m_id - TokId::Year);
        case TokId::Today: {
            auto* node = new CExprFnToday;
            node->Init();
            return node;
        }
        case TokId::MakeDate: return Ternary<CExprFnMakeDate>(operands);
        case TokId::AsDate: return Unary<CExprFnAsDate>(operands);
        // The field word is the first argument and the value the second: for MONTH and d, FieldOf
        // gives 1 and d becomes the node's operand.
        case TokId::Extract: return Extract(OperandAt(operands, 1), FieldOf(OperandAt(operands, 0)));
        case TokId::CDate: return Unary<CExprFnCDate>(operands);
        case TokId::CInterval:
        case TokId::CYmdInterval: return Unary<CExprFnCInterval>(operands);
        case TokId::DaysIntToYMDInt: return Binary<CExprFnDaysIntToYmdInt>(operands);
        case TokId::YMDIntToDaysInt: return Binary<CExprFnYmdIntToDaysInt>(operands);
        // Here the value comes first and the field word second, the reverse of Extract. An unknown
        // word returns before anything is allocated.
        case TokId::YMDIntExtract: {
            const int nField = FieldOf(OperandAt(operands, 1));
            if (nField < 0) return nullptr;
            auto* code = new CExprNumLiteral;
            // Owns the code literal until Init takes it, so it is freed if SetNumValue or the next
            // allocation throws.
            CExprHolder holder(code);
            // Turns the field into a one-digit code that counts down: YEAR (0) gives 6, MONTH (1)
            // gives 5, SECOND (5) gives 1. The character arithmetic holds because FieldOf returns
            // nothing above 5.
            code->SetNumValue(CString(static_cast<char>('6' - nField)));
            auto* node = new CExprFnYmdIntExtract;
            node->Init(OperandAt(operands, 0), holder.Release());
            return node;
        }
        case TokId::YMDIntToDateTime: return Unary<CExprFnYmdIntToDatetime>(operands);
        case TokId::DateTimeToYMDInt: return Unary<CExprFnDatetimeToYmdint>(operands);
        case TokId::CDateTime: return Unary<CExprFnCDateTime>(operands);
        case TokId::CTime: return Unary<CExprFnCTime>(operands);
        // ---- strings ----
        case TokId::Length:
        case TokId::CharacterLength: return Unary<CExprFnCharLength>(operands);
        case TokId::AsString:
        case TokId::Ascii: return Unary<CExprFnAscii>(operands);
        // Asciiz, Decrypt, Encrypt and Substitute take two operands among mostly unary string
        // functions. The template must match the Init of the node class.
        case TokId::Asciiz: return Binary<CExprFnAsciiz>(operands);
        case TokId::Center: return Unary<CExprFnCenter>(operands);
        case TokId::Characters: return Unary<CExprFnCharacters>(operands);
        case TokId::Decrypt: return Binary<CExprFnDecrypt>(operands);
        case TokId::Lower: return Unary<CExprFnLower>(operands);
        case TokId::Encrypt: return Binary<CExprFnEncrypt>(operands);
        case TokId::LeftJustify: return Unary<CExprFnLeftJustify>(operands);
        case TokId::Pack: return Unary<CExprFnPack>(operands);
        case TokId::Reverse: return Unary<CExprFnReverse>(operands);
        case TokId::RightJustify: return Unary<CExprFnRightJustify>(operands);
        case TokId::Spread: return Unary<CExprFnSpread>(operands);
        case TokId::Substitute: return Binary<CExprFnSubstitute>(operands);
        // The Truncate token builds the trim node; it works on strings and has nothing to do with
        // the rounding functions above.
        case TokId::Truncate: return Unary<CExprFnTrim>(operands);
        case TokId::Upper: return Unary<CExprFnUpper>(operands);
        case TokId::ZeroFill: return Unary<CExprFnZerofill>(operands);
        case TokId::Substring: return Ternary<CExprFnSubstring>(operands);
        case TokId::CheckSum: return Unary<CExprFnChecksum>(operands);
        case TokId::OctetLength: return Unary<CExprFnOctetLength>(operands);
        default: return nullptr;
    }
}
