/*
 * Turns function nodes into SQL text and tells which argument, if one does, carries the sort order
 * of the result. Plain calls share CExprFnCall, which writes name, brackets and a comma list,
 * while forms with their own syntax, such as substring, extract and ||, build their text
 * themselves. Ordering queries pass down to one operand, with the direction turned where the
 * function reverses the order. Round and extract keep an extra integer beside their operands, and
 * text, comparison and serialization all have to take account of it.
 */
#include "CExprFunction.h"

#include <ctime>

#include "CExprLiteral.h"
#include "CExprStructural.h"
#include "CRqtSpecClauses.h"
#include "MFCArchive.h"
#include "SqlGenerationRun.h"
#include "SqlText.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(CExprFunction, CExpr, 0)
IMPLEMENT_DYNAMIC(CExprFnCall, CExprFunction)
#define ZEL_IMPLEMENT_FUNCTION(class_name) IMPLEMENT_SERIAL(class_name, CExprFnCall, 0)
ZEL_IMPLEMENT_FUNCTION(CExprFnCharLength)
ZEL_IMPLEMENT_FUNCTION(CExprFnOctetLength)
ZEL_IMPLEMENT_FUNCTION(CExprFnTrim)
ZEL_IMPLEMENT_FUNCTION(CExprFnUpper)
ZEL_IMPLEMENT_FUNCTION(CExprFnLower)
ZEL_IMPLEMENT_FUNCTION(CExprFnPack)
ZEL_IMPLEMENT_FUNCTION(CExprFnSubstitute)
ZEL_IMPLEMENT_FUNCTION(CExprFnAscii)
ZEL_IMPLEMENT_FUNCTION(CExprFnAsciiz)
ZEL_IMPLEMENT_FUNCTION(CExprFnCenter)
ZEL_IMPLEMENT_FUNCTION(CExprFnCharacters)
ZEL_IMPLEMENT_FUNCTION(CExprFnDecrypt)
ZEL_IMPLEMENT_FUNCTION(CExprFnEncrypt)
ZEL_IMPLEMENT_FUNCTION(CExprFnLeftJustify)
ZEL_IMPLEMENT_FUNCTION(CExprFnRightJustify)
ZEL_IMPLEMENT_FUNCTION(CExprFnReverse)
ZEL_IMPLEMENT_FUNCTION(CExprFnSpread)
ZEL_IMPLEMENT_FUNCTION(CExprFnZerofill)
ZEL_IMPLEMENT_FUNCTION(CExprFnChecksum)
ZEL_IMPLEMENT_FUNCTION(CExprFnDays)
ZEL_IMPLEMENT_FUNCTION(CExprFnBitExtract)
ZEL_IMPLEMENT_FUNCTION(CExprFnDate)
ZEL_IMPLEMENT_FUNCTION(CExprFnCDate)
ZEL_IMPLEMENT_FUNCTION(CExprFnCDateTime)
ZEL_IMPLEMENT_FUNCTION(CExprFnCInterval)
ZEL_IMPLEMENT_FUNCTION(CExprFnDaysIntToYmdInt)
ZEL_IMPLEMENT_FUNCTION(CExprFnYmdIntToDaysInt)
ZEL_IMPLEMENT_FUNCTION(CExprFnYmdIntToDatetime)
ZEL_IMPLEMENT_FUNCTION(CExprFnDatetimeToYmdint)
ZEL_IMPLEMENT_FUNCTION(CExprFnYmdIntExtract)
ZEL_IMPLEMENT_FUNCTION(CExprFnNConvert)
ZEL_IMPLEMENT_FUNCTION(CExprFnAsDate)
ZEL_IMPLEMENT_FUNCTION(CExprFnAbsolute)
ZEL_IMPLEMENT_FUNCTION(CExprFnCeiling)
ZEL_IMPLEMENT_FUNCTION(CExprFnFloor)
ZEL_IMPLEMENT_FUNCTION(CExprFnLastDay)
ZEL_IMPLEMENT_FUNCTION(CExprFnMatchPattern)
ZEL_IMPLEMENT_FUNCTION(CExprFnMod)
ZEL_IMPLEMENT_FUNCTION(CExprFnSqrt)
ZEL_IMPLEMENT_FUNCTION(CExprFnCtoi4)
ZEL_IMPLEMENT_FUNCTION(CExprFnRCtoi4)
ZEL_IMPLEMENT_FUNCTION(CExprFnCTime)
ZEL_IMPLEMENT_FUNCTION(CExprFnIntDiv)
ZEL_IMPLEMENT_FUNCTION(CExprFnPower)
ZEL_IMPLEMENT_FUNCTION(CExprFnCInteger)
#undef ZEL_IMPLEMENT_FUNCTION
IMPLEMENT_SERIAL(CExprFnStringConcat, CExprFunction, 0)
IMPLEMENT_SERIAL(CExprFnSubstring, CExprFunction, 0)
IMPLEMENT_SERIAL(CExprFnSoundex, CExprFunction, 0)
IMPLEMENT_SERIAL(CExprFnMakeDate, CExprFunction, 0)
IMPLEMENT_SERIAL(CExprFnToday, CExprFunction, 0)
IMPLEMENT_SERIAL(CExprFnRound, CExprFunction, 0)
IMPLEMENT_SERIAL(CExprFnPosition, CExprFunction, 0)
IMPLEMENT_SERIAL(CExprFnExtract, CExprFunction, 0)

namespace {



const CExpr* Ordering(const CExpr* pOperand, int nDirection, int& rnOut) {
    return pOperand != nullptr ? pOperand->FindOrderingColumn(nDirection, rnOut) : nullptr;
}

// A missing operand counts as not constant, so callers may pass a null pointer without testing it
// first.
BOOL IsConstantNode(const CExpr* pNode) { return pNode != nullptr && pNode->IsConstant(); }

// Works in both directions in spite of its name: the archive's mode decides whether the value is
// stored or loaded. It travels as 16 bits, so only values from -32768 to 32767 come back
// unchanged.
void WriteFlagWord(MFCArchive& ar, int& rnValue) {
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(rnValue));
        return;
    }
    SHORT nValue = 0;
    ar.ReadWord(nValue);
    rnValue = nValue;
}

}  // namespace

// ---- calls ------------------------------------------------------------------------------------

void CExprFnCall::GenerateSql(CString& text) {
    // The scope object needs a name: it then lives to the end of the function and covers the
    // operands' text too, whereas an unnamed temporary would end on this line.
    ProjectionBuildScope flag;
    text += GetFunctionName();
    text += '(';
    WriteArguments(text);
    text += ')';
}

void CExprFnCall::WriteArguments(CString& text) {
    for (int i = 0; i < GetOperandCount(); ++i) {
        if (i > 0) text += ',';
        WriteOperandSql(i, text);
    }
}

// Supplies what CExprFnCall::GenerateSql puts between the brackets: the first operand, then a
// fixed 0 as second argument.
void CExprFnCInteger::WriteArguments(CString& text) {
    WriteOperandSql(0, text);
    text += ",0";
}

// ---- special forms -----------------------------------------------------------------------------

void CExprFnStringConcat::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    WriteOperandSql(0, text);
    text += " || ";
    WriteOperandSql(1, text);
}

const CExpr* CExprFnStringConcat::FindOrderingColumn(int nDirection, int& rnOut) const {
    if (IsConstantNode(GetOperand(0))) return Ordering(GetOperand(1), nDirection, rnOut);
    if (IsConstantNode(GetOperand(1))) return Ordering(GetOperand(0), nDirection, rnOut);
    return nullptr;
}

void CExprFnSubstring::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    text += "substring(";
    WriteOperandSql(0, text);
    text += " from ";
    WriteOperandSql(1, text);
    // The third operand is optional; without it the text stops after the start, as in substring(a
    // from 2).
    if (GetOperand(2) != nullptr) {
        text += " for ";
        WriteOperandSql(2, text);
    }
    text += ')';
}

const CExpr* CExprFnSubstring::FindOrderingColumn(int nDirection, int& rnOut) const {
    const CExpr* pStart = GetOperand(1);
    // Only a piece taken from the first character follows the order of the whole string: sorted
    // 'az' and 'ba' give 'z' and 'a' from position 2. The start is compared as text, so a constant
    // expression that works out to 1 does not pass.
    const bool bFromFirst = pStart != nullptr && pStart->IsKindOf(RUNTIME_CLASS(CExprNumLiteral)) &&
                            static_cast<const CExprNumLiteral*>(pStart)->GetValue() == "1";
    return bFromFirst ? Ordering(GetOperand(0), nDirection, rnOut) : nullptr;
}

void CExprFnSoundex::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    text += "soundex(";
    WriteOperandSql(0, text);
    text += ',';
    // The call is written with two arguments in either case; 4 stands in when the second operand
    // is absent.
    if (GetOperand(1) != nullptr)
        WriteOperandSql(1, text);
    else
        text += '4';
    text += ')';
}

void CExprFnMakeDate::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    // Packs three numbers into one: 2024, 3 and 15 give 20240000 + 300 + 15 = 20240315. The
    // brackets make each factor apply to a whole operand; without them y + 1 would multiply only
    // the 1.
    text += "cdate((";
    WriteOperandSql(0, text);
    text += ") * 10000 + (";
    WriteOperandSql(1, text);
    text += ") * 100 + (";
    WriteOperandSql(2, text);
    text += "))";
}

const CExpr* CExprFnMakeDate::FindOrderingColumn(int nDirection, int& rnOut) const {
    // -1 means that no varying operand has been found yet. A second one ends the search with null,
    // since no single column then decides, and three constants give null as well.
    int nVariable = -1;
    for (int i = 0; i < 3; ++i) {
        if (IsConstantNode(GetOperand(i))) continue;
        if (nVariable >= 0) return nullptr;
        nVariable = i;
    }
    return nVariable >= 0 ? Ordering(GetOperand(nVariable), nDirection, rnOut) : nullptr;
}

void CExprFnToday::GenerateSql(CString& text) {
    char buffer[128] = {0};
    // The date is taken when the text is generated, not when the statement runs, and follows the
    // local time zone of this process.
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    CString date;
    // If a step fails, date stays empty. strftime also returns 0 when the formatted text does not
    // fit the buffer.
    if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr &&
        std::strftime(buffer, sizeof buffer, SqlText(IDS_SQL_TODAY_FORMAT), &local) > 0)
        date = buffer;
    text += "DATE ";
    text += kSqlQuote;
    text += date;
    text += kSqlQuote;
}

void CExprFnRound::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    text += "round(";
    WriteOperandSql(0, text);
    text += ',';
    WriteOperandSql(1, text);
    text += ',';
    // Modes 0 to 3 are one digit each, so adding the mode to '0' gives the character: mode 2 ends
    // the call with ",2)".
    if (m_nMode >= 0 && m_nMode <= 3) text += static_cast<char>('0' + m_nMode);
    text += ')';
}

BOOL CExprFnRound::IsEquivalent(const CExpr* pOther) const {
    // The type test has to come before the cast, and && stops there for another class. Equal
    // operands are not enough: the same rounding with another mode yields different SQL.
    return CExpr::IsEquivalent(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CExprFnRound)) &&
           static_cast<const CExprFnRound*>(pOther)->m_nMode == m_nMode;
}

void CExprFnRound::Serialize(MFCArchive& ar) {
    // The base part comes first both in storing and in loading; moving the mode ahead of it would
    // make existing archives read wrongly.
    CExprFunction::Serialize(ar);
    WriteFlagWord(ar, m_nMode);
}

const CExpr* CExprFnRound::FindOrderingColumn(int nDirection, int& rnOut) const {
    return Ordering(GetOperand(0), nDirection, rnOut);
}

void CExprFnPosition::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    text += "POSITION(";
    WriteOperandSql(0, text);
    text += " IN ";
    WriteOperandSql(1, text);
    text += ')';
}

const char* ExtractFieldWord(int nField) {
    static const char* const kWords[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    // Callers must be ready for null, which is the answer for a field outside 0 to 5.
    return nField >= 0 && nField <= 5 ? kWords[nField] : nullptr;
}

void CExprFnExtract::GenerateSql(CString& text) {
    ProjectionBuildScope flag;
    text += "extract(";
    if (const char* lpszWord = ExtractFieldWord(m_nField)) text += lpszWord;
    text += " FROM ";
    WriteOperandSql(0, text);
    text += ')';
}

BOOL CExprFnExtract::IsEquivalent(const CExpr* pOther) const {
    return CExpr::IsEquivalent(pOther) && pOther->IsKindOf(RUNTIME_CLASS(CExprFnExtract)) &&
           static_cast<const CExprFnExtract*>(pOther)->m_nField == m_nField;
}

void CExprFnExtract::Serialize(MFCArchive& ar) {
    CExprFunction::Serialize(ar);
    WriteFlagWord(ar, m_nField);
}

const CExpr* CExprFnExtract::FindOrderingColumn(int nDirection, int& rnOut) const {
    // Field 0 is the year, the only part that never falls as the date rises: from December 2023 to
    // January 2024 the month drops from 12 to 1.
    return m_nField == 0 ? Ordering(GetOperand(0), nDirection, rnOut) : nullptr;
}

const CExpr* CExprFnIntDiv::FindOrderingColumn(int nDirection, int& rnOut) const {
    const CExpr* a = GetOperand(0);
    const CExpr* b = GetOperand(1);
    if (IsConstantNode(a)) {
        // Dividing a positive constant turns the direction: 12 by 3 is 4, but 12 by 6 is 2. A
        // negative constant reverses it once more, which restores the original direction.
        rnOut = a->IsNegativeConstant() ? nDirection : InvertSortDirection(nDirection);
        // The direction goes in by value, so the operand may overwrite rnOut without disturbing
        // its own input. rnOut is already set even if the operand then finds no column, so callers
        // must go by the returned pointer.
        return Ordering(b, rnOut, rnOut);
    }
    if (IsConstantNode(b)) {
        rnOut = b->IsNegativeConstant() ? InvertSortDirection(nDirection) : nDirection;
        return Ordering(a, rnOut, rnOut);
    }
    return nullptr;
}

const CExpr* CExprFnPower::FindOrderingColumn(int nDirection, int& rnOut) const {
    const CExpr* pExponent = GetOperand(1);
    if (!IsConstantNode(pExponent)) return nullptr;
    // A negative exponent turns the direction: 2 and 4 raised to -1 give 0.5 and 0.25. An exponent
    // that is not constant has already ended in null, even if the base is constant.
    rnOut = pExponent->IsNegativeConstant() ? InvertSortDirection(nDirection) : nDirection;
    return Ordering(GetOperand(0), rnOut, rnOut);
}

// Searches depth first and stops at the first hit; the node passed in counts as well as its
// operands.
BOOL ContainsFunctionCall(const CExpr* pNode) {
    if (pNode == nullptr) return FALSE;
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprFunction))) return TRUE;
    // An opaque node reports a function through its own flag. When the flag is not set, its
    // operands are still searched like those of other nodes.
    if (pNode->IsKindOf(RUNTIME_CLASS(CExprOpaque)) && static_cast<const CExprOpaque*>(pNode)->GetContainsFunction())
        return TRUE;
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        if (ContainsFunctionCall(pNode->GetOperand(i))) return TRUE;
    return FALSE;
}
