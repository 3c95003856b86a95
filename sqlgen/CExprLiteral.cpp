/*
 * Turns constant values into SQL literals and checks each text value against the grammar of its
 * type. A setter passes its text through SetCheckedValue, which stores it only after the check;
 * GenerateSql runs the same check again, since Serialize loads text without one. Number literals
 * are the special case: they may hold a parameter marker, and writing one can change the marker
 * mode of the whole run. Nulls keep a type code instead of text and need no check.
 */
#include "CExprLiteral.h"

#include "MFCArchive.h"
#include "SqlGenerationErrors.h"
#include "SqlGenerationRun.h"
#include "SqlText.h"
#include "SqlValueGrammar.h"
#include "StringUtils.h"
#include "ZelTextIds.h"

// IMPLEMENT_DYNAMIC gives the two base classes run-time type information only. IMPLEMENT_SERIAL
// also lets an archive create a node from its stored class name, so renaming one of those classes
// affects saved files.
IMPLEMENT_DYNAMIC(CExprLiteral, CExpr)
IMPLEMENT_DYNAMIC(CExprTextLiteral, CExprLiteral)
IMPLEMENT_SERIAL(CExprCharLiteral, CExprTextLiteral, 0)
IMPLEMENT_SERIAL(CExprNumLiteral, CExprTextLiteral, 0)
IMPLEMENT_SERIAL(CExprNullLiteral, CExprLiteral, 0)
IMPLEMENT_SERIAL(CExprIntervalLiteral, CExprTextLiteral, 0)
IMPLEMENT_SERIAL(CExprDateLiteral, CExprTextLiteral, 0)
IMPLEMENT_SERIAL(CExprTimeLiteral, CExprTextLiteral, 0)
IMPLEMENT_SERIAL(CExprTimeStampLiteral, CExprTextLiteral, 0)

namespace {

// "An expression could not be turned into SQL": a literal with a value its
// type's grammar refuses.
constexpr UINT nInvalidLiteral = CSqlGenerationError::nFailedConversion;

BOOL IsNumberOrMarker(const CString& text) { return IsSqlNumberText(text) || IsSqlMarkerText(text); }

// The value goes in as it stands, with no doubling of quotes, so callers must have checked it
// against its grammar first.
void WriteQuoted(const char* lpszPrefix, const CString& value, CString& text) {
    text += lpszPrefix;
    text += kSqlQuote;
    text += value;
    text += kSqlQuote;
}

}  // namespace

// With Q for the quote character, the value aQb becomes QaQQbQ, and an empty value becomes QQ.
CString QuoteSqlCharacters(const CString& value) {
    CString text(kSqlQuote);
    for (char c : value.View()) {
        text += c;
        if (c == kSqlQuote) text += c;
    }
    text += kSqlQuote;
    return text;
}

// ---- CExprTextLiteral ------------------------------------------------------------------

void CExprTextLiteral::Serialize(MFCArchive& ar) {
    CExprLiteral::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteString(m_value);
    else
        ar.ReadString(m_value);
}

BOOL CExprTextLiteral::IsEquivalent(const CExpr* pOther) const {
    // The test uses this node's actual class, so a date and a character literal with the same text
    // differ. It also has to come before the cast.
    return pOther != nullptr && pOther->IsKindOf(GetRuntimeClass()) &&
           static_cast<const CExprTextLiteral*>(pOther)->m_value == m_value;
}

void CExprTextLiteral::SetCheckedValue(int nKind, const CString& text, BOOL (*check)(const CString&)) {
    // The check comes before both assignments, so a refused text leaves the old kind and value in
    // place.
    if (!check(text)) ThrowCExprGenerationException(0);
    SetKind(nKind);
    m_value = text;
}

void CExprTextLiteral::CheckBeforeWriting(BOOL (*check)(const CString&)) const {
    // The callers run this before they append anything, so a refused value adds nothing to the
    // output. The error carries the refused text.
    if (!check(m_value)) throw CSqlGenerationError(nInvalidLiteral, m_value);
}

// ---- character and number -------------------------------------------------------------------

void CExprCharLiteral::SetCharValue(const CString& text) { SetCheckedValue('V', text, IsSqlCharacterText); }

void CExprCharLiteral::GenerateSql(CString& text) {
    CheckBeforeWriting(IsSqlCharacterText);
    text += QuoteSqlCharacters(m_value);
}

// The text is read as a number, so the character value "-5" counts as negative.
BOOL CExprCharLiteral::IsNegativeConstant() const { return StringToDouble(m_value) < 0; }

void CExprNumLiteral::SetNumValue(const CString& text) { SetCheckedValue('W', text, IsNumberOrMarker); }

// Only the first two characters decide: ":P3" is a marker, "3" is not, and neither is an empty
// text.
BOOL CExprNumLiteral::IsMarker() const { return m_value.View().substr(0, 2) == ":P"; }

void CExprNumLiteral::GenerateSql(CString& text) {
    CheckBeforeWriting(IsNumberOrMarker);
    if (!IsMarker()) {
        text += m_value;
        return;
    }
    // Both conditions are needed to keep the marker: inside a projection it is replaced even while
    // the run still numbers its markers.
    if (!IsProjectionBuild() && UsesNumberedMarkers()) {
        text += m_value;
        return;
    }
    // The marker cannot stay: marker mode ends for the rest of the run (the
    // query then sees that and generates without markers), and the literal
    // of the prompt behind the marker takes its place.
    SetParameterMarkerMode(FALSE);
    // Entries are looked up without the colon, so ":P3" is searched as "P3".
    const SqlGenerationRun* pRun = GetCurrentSqlGenerationRun();
    const SqlMarkerEntry* pEntry = pRun != nullptr ? pRun->FindMarker(m_value.Mid(1)) : nullptr;
    CExprHolder literal(pEntry != nullptr && pEntry->pPrompt != nullptr ? pEntry->pPrompt->CreateMarkerLiteral() : nullptr);
    // With no run, entry, prompt or literal to take its place, the marker text itself is written,
    // although marker mode is already off.
    if (!literal) {
        text += m_value;
        return;
    }
    // The replacement writes itself, so its own class decides about quoting and checking.
    literal->GenerateSql(text);
}

// A marker is ruled out first, because its text is a name and says nothing about the sign of the
// value behind it.
BOOL CExprNumLiteral::IsNegativeConstant() const { return !IsMarker() && StringToDouble(m_value) < 0; }

// ---- null -------------------------------------------------------------------------------------

void CExprNullLiteral::GenerateSql(CString& text) {
    // Fixed texts with the apostrophe: the dead branch only gives the type.
    switch (m_nType) {
        case 0: text += SqlText(IDS_SQL_UNTYPED_NULL); break;
        case 2: text += "case 1 when 2 then 2 end"; break;
        case 4: text += "case 1 when 2 then DATE '1995-04-09' end"; break;
        case 5: text += "case 1 when 2 then TIME '14:52:00.000' end"; break;
        case 6: text += "case 1 when 2 then TIMESTAMP '1995-04-09 14:52:00.000' end"; break;
        case 7: text += "case 1 when 2 then INTERVAL '2' end"; break;
        // Types without a case of their own, 1 and 3 among them, become a character null.
        default: text += "case 1 when 2 then '' end"; break;
    }
}

void CExprNullLiteral::Serialize(MFCArchive& ar) {
    CExprLiteral::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_nType));
        return;
    }
    m_nType = ar.ReadWord();
}

BOOL CExprNullLiteral::IsEquivalent(const CExpr* pOther) const {
    return pOther != nullptr && pOther->IsKindOf(GetRuntimeClass()) &&
           static_cast<const CExprNullLiteral*>(pOther)->m_nType == m_nType;
}

// ---- interval ---------------------------------------------------------------------------------

void CExprIntervalLiteral::SetIntervalValue(const CString& text) {
    // The sign is split off before the check, so the grammar sees "2" for an input of "-2". The
    // flag is set last: if the check throws, the old text and the old sign still belong together.
    const BOOL bNegative = text.View().substr(0, 1) == "-";
    SetCheckedValue('Y', bNegative ? text.Mid(1) : text, IsSqlIntervalText);
    m_bNegative = bNegative;
}

void CExprIntervalLiteral::GenerateSql(CString& text) {
    CheckBeforeWriting(IsSqlIntervalText);
    // The minus stands outside the quotes, as SQL expects: INTERVAL -'2', not INTERVAL '-2'.
    WriteQuoted(m_bNegative ? "INTERVAL -" : "INTERVAL ", m_value, text);
}

void CExprIntervalLiteral::Serialize(MFCArchive& ar) {
    CExprTextLiteral::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_bNegative ? 1 : 0));
        return;
    }
    m_bNegative = ar.ReadWord() != 0 ? TRUE : FALSE;
}

BOOL CExprIntervalLiteral::IsEquivalent(const CExpr* pOther) const {
    // The base comparison has to come first, as it establishes the class that the cast relies on.
    // The flag must be compared too, because 2 and -2 are stored with the same text.
    return CExprTextLiteral::IsEquivalent(pOther) &&
           static_cast<const CExprIntervalLiteral*>(pOther)->m_bNegative == m_bNegative;
}

// ---- date, time, time stamp -----------------------------------------------------------------

void CExprDateLiteral::SetDateValue(const CString& text) { SetCheckedValue('Z', text, IsSqlDateText); }

void CExprDateLiteral::GenerateSql(CString& text) {
    CheckBeforeWriting(IsSqlDateText);
    WriteQuoted("DATE ", m_value, text);
}

void CExprTimeLiteral::SetTimeValue(const CString& text) { SetCheckedValue('[', text, IsSqlTimeText); }

void CExprTimeLiteral::GenerateSql(CString& text) {
    CheckBeforeWriting(IsSqlTimeText);
    WriteQuoted("TIME ", m_value, text);
}

void CExprTimeStampLiteral::SetTimeStampValue(const CString& text) {
    SetCheckedValue('\\', text, IsSqlTimeStampText);
}

void CExprTimeStampLiteral::GenerateSql(CString& text) {
    CheckBeforeWriting(IsSqlTimeStampText);
    WriteQuoted("TIMESTAMP ", m_value, text);
}

BOOL IsSmallNumLiteral(const CExpr* pNode) {
    if (pNode == nullptr || !pNode->IsKindOf(RUNTIME_CLASS(CExprNumLiteral))) return FALSE;
    const auto* pLiteral = static_cast<const CExprNumLiteral*>(pNode);
    // The limit lets 1 through but not 1.001 or 2; zero and negative numbers pass as well. Markers
    // are excluded because their text is not a number.
    return !pLiteral->IsMarker() && StringToDouble(pLiteral->GetValue()) < 1.001;
}
