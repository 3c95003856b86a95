/*
 * Keeps each literal value as text and turns it into display text, definition text, an archived
 * string or a literal node for the request. A value comes in through a constructor, SetValueText
 * or the archive, and each class may reshape it on the way, as the date class does.
 * BuildRequestNode in the base passes to the class's own BuildLiteral, which picks the node type
 * and its setter and goes through MakeLiteral. IsValidValueText stands apart: it judges a text by
 * constant id and touches no token.
 */
#include "AtExprConstantTokens.h"

#include <memory>

#include "CExprLiteral.h"
#include "ExprEnvironment.h"
#include "ExprStrings.h"
#include "ExprTokenIds.h"
#include "MFCArchive.h"

// The base has a pure virtual BuildLiteral and cannot be created, so it gets run-time class
// information only; the concrete classes are serializable.
IMPLEMENT_DYNAMIC(AtExprConstantToken, AtExprToken)
IMPLEMENT_SERIAL(AtExprStringConstant, AtExprConstantToken, 0)
IMPLEMENT_SERIAL(AtExprNumberConstant, AtExprConstantToken, 0)
IMPLEMENT_SERIAL(AtExprBooleanConstant, AtExprConstantToken, 0)
IMPLEMENT_SERIAL(AtExprDateConstant, AtExprConstantToken, 0)
IMPLEMENT_SERIAL(AtExprTimeConstant, AtExprConstantToken, 0)
IMPLEMENT_SERIAL(AtExprDateTimeConstant, AtExprConstantToken, 0)
IMPLEMENT_SERIAL(AtExprIntervalConstant, AtExprConstantToken, 0)

AtExprConstantToken::AtExprConstantToken(int id, UINT helpStringId, const CString& value)
    : AtExprToken(ExprTokenRowOf(id)), m_value(value) {
    // Set in the body because the member belongs to the base class and cannot stand in this
    // initializer list.
    m_helpStringId = helpStringId;
}

BOOL AtExprConstantToken::GetText(CString& text, const void*) const {
    text = " " + m_value + " ";
    return FALSE;
}

// Compares texts, not values: the numbers 1 and 1.0 have the same id but are not equal.
BOOL AtExprConstantToken::IsEqual(const AtExprToken& other) const {
    if (other.GetId() != GetId()) return FALSE;
    const auto* constant = dynamic_cast<const AtExprConstantToken*>(&other);
    return constant && constant->GetValueText() == GetValueText();
}

CExpr* AtExprConstantToken::BuildRequestNode(CObArray&, WORD) { return BuildLiteral(); }

namespace {

// A new literal of class T set by set(value); the node goes again when the
// value is refused.
template <class T, class Set>
CExpr* MakeLiteral(Set set, const CString& value) {
    // Holds the node while the setter runs, so an exception from the setter frees it. Only after
    // the setter has returned does release hand the node to the caller.
    auto pNode = std::make_unique<T>();
    (pNode.get()->*set)(value);
    return pNode.release();
}

}  // namespace

void AtExprConstantToken::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    // The qualified name bypasses virtual dispatch: an override of SerializeValue in a derived
    // class would not be called from here. The base part comes first for both storing and loading,
    // so the two directions stay in step.
    AtExprConstantToken::SerializeValue(ar);
}

void AtExprConstantToken::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_value);
    } else {
        CString value;
        ar.ReadString(value);
        // Goes through the virtual setter so that a loaded value gets the same treatment as one
        // set in memory; a date is cut to 10 characters here too.
        SetValueText(value);
    }
}

BOOL AtExprConstantToken::IsValidValueText(int id, const CString& text) {
    const std::string_view s = text.View();
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    switch (id) {
        case TokId::NumberConst: {
            size_t i = 0;
            if (i < s.size() && s[i] == '-') ++i;
            // Counts digits on both sides of the point together, so 5. and .5 pass while a lone
            // minus or point fails.
            size_t digits = 0;
            while (i < s.size() && isDigit(s[i])) ++i, ++digits;
            if (i < s.size() && s[i] == '.') {
                ++i;
                while (i < s.size() && isDigit(s[i])) ++i, ++digits;
            }
            if (digits == 0) return FALSE;
            if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
                ++i;
                if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
                // An exponent sign needs at least one digit after it: 1E and 1E+ are refused, 1E+3
                // passes.
                size_t exponent = 0;
                while (i < s.size() && isDigit(s[i])) ++i, ++exponent;
                if (exponent == 0) return FALSE;
            }
            // The whole text must be used up. For 12a the scan stops at index 2 of 3 characters,
            // so the result is FALSE.
            return i == s.size();
        }
        case TokId::DateConst:
        case TokId::TimeConst:
        case TokId::DateTimeConst:
        case TokId::IntervalConst:
            // Tests the character set only, not the order of the parts or their ranges. The loop
            // would accept an empty text, so that is refused first.
            if (s.empty()) return FALSE;
            for (char c : s)
                if (!isDigit(c) && c != ' ' && c != '-' && c != ':' && c != '.' && c != '/') return FALSE;
            return TRUE;
        default: return TRUE;
    }
}

// ---------------------------------------------------------------- string

AtExprStringConstant::AtExprStringConstant() : AtExprConstantToken(TokId::StringConst, 0, CString()) {}
AtExprStringConstant::AtExprStringConstant(const CString& value)
    : AtExprConstantToken(TokId::StringConst, 40108, value) {}

BOOL AtExprStringConstant::GetText(CString& text, const void*) const {
    text = " '" + m_value + "' ";
    return FALSE;
}

// Doubles inner quotes on a copy before adding the outer ones, which must stay single: a"b becomes
// "a""b". The result is appended to the text, whereas GetText replaces it.
void AtExprStringConstant::GetDefinitionText(CString& text) const {
    CString quoted = m_value;
    quoted.Replace("\"", "\"\"");
    text += "\"" + quoted + "\"";
}

CExpr* AtExprStringConstant::BuildLiteral() const {
    return MakeLiteral<CExprCharLiteral>(&CExprCharLiteral::SetCharValue, m_value);
}

// ---------------------------------------------------------------- number

AtExprNumberConstant::AtExprNumberConstant() : AtExprConstantToken(TokId::NumberConst, 0, CString()) {}
AtExprNumberConstant::AtExprNumberConstant(const CString& value)
    : AtExprConstantToken(TokId::NumberConst, 40109, value) {}

// Shows the number with the environment's decimal separator while m_value keeps the point. With a
// context it returns TRUE only for a number without sign or decimal point that has some character
// other than 0: 007 gives TRUE; 000, -7 and 3.5 give FALSE.
BOOL AtExprNumberConstant::GetText(CString& text, const void* context) const {
    text = " " + m_value + " ";
    const char separator = GetExprEnvironment().GetDecimalSeparator();
    if (separator != '.' && separator != '\0') {
        const int dot = text.Find('.');
        if (dot >= 0) text.SetAt(dot, separator);
    }
    if (!context) return FALSE;
    // The point may already have been replaced, so both characters are looked for: with a comma as
    // separator, 3.5 is now 3,5.
    if (text.Find(separator ? separator : '.') >= 0 || text.Find('.') >= 0) return FALSE;
    if (!m_value.IsEmpty() && m_value[0] == '-') return FALSE;
    for (int i = 0; i < m_value.GetLength(); ++i)
        if (m_value[i] != '0') return TRUE;
    return FALSE;
}

CExpr* AtExprNumberConstant::BuildLiteral() const {
    return MakeLiteral<CExprNumLiteral>(&CExprNumLiteral::SetNumValue, m_value);
}

// ---------------------------------------------------------------- boolean

AtExprBooleanConstant::AtExprBooleanConstant() : AtExprConstantToken(TokId::BooleanConst, 0, CString()) {}

// The word is loaded on each call, so the result depends on the stored text matching the word
// loaded now. Any other text counts as false.
BOOL AtExprBooleanConstant::IsTrue() const {
    CString word;
    LoadExprString(ExprString::TrueWord, word);
    return m_value == word;
}

CExpr* AtExprBooleanConstant::BuildLiteral() const {
    return MakeLiteral<CExprNumLiteral>(&CExprNumLiteral::SetNumValue, CString(IsTrue() ? "1" : "0"));
}

// ---------------------------------------------------------------- date and time

AtExprDateConstant::AtExprDateConstant() : AtExprConstantToken(TokId::DateConst, 0, CString()) {}
// The base gets an empty value and the body calls SetValueText, so the cut to 10 characters
// applies; passing the value to the base would skip it.
AtExprDateConstant::AtExprDateConstant(const CString& value) : AtExprConstantToken(TokId::DateConst, 40111, CString()) {
    SetValueText(value);
}

void AtExprDateConstant::SetValueText(const CString& text) { m_value = text.Left(10); }

// The cut to 10 characters matters here: 2024-05-01 becomes 2024-05-01 00:00:00.000, and a time
// left in the value would end up in front of the added one.
CExpr* AtExprDateConstant::BuildLiteral() const {
    // A date compared with a date-time is written as the time stamp of its
    // midnight.
    if (!m_dateLiteral)
        return MakeLiteral<CExprTimeStampLiteral>(&CExprTimeStampLiteral::SetTimeStampValue, m_value + " 00:00:00.000");
    return MakeLiteral<CExprDateLiteral>(&CExprDateLiteral::SetDateValue, m_value);
}

CExpr* AtExprTimeConstant::BuildLiteral() const {
    return MakeLiteral<CExprTimeLiteral>(&CExprTimeLiteral::SetTimeValue, m_value);
}

// Uses the same node class as a date whose date-literal flag is off, so both sides of such a
// comparison are time stamps.
CExpr* AtExprDateTimeConstant::BuildLiteral() const {
    return MakeLiteral<CExprTimeStampLiteral>(&CExprTimeStampLiteral::SetTimeStampValue, m_value);
}

CExpr* AtExprIntervalConstant::BuildLiteral() const {
    return MakeLiteral<CExprIntervalLiteral>(&CExprIntervalLiteral::SetIntervalValue, m_value);
}

AtExprTimeConstant::AtExprTimeConstant() : AtExprConstantToken(TokId::TimeConst, 0, CString()) {}
AtExprTimeConstant::AtExprTimeConstant(const CString& value) : AtExprConstantToken(TokId::TimeConst, 40112, value) {}

AtExprDateTimeConstant::AtExprDateTimeConstant() : AtExprConstantToken(TokId::DateTimeConst, 0, CString()) {}
AtExprDateTimeConstant::AtExprDateTimeConstant(const CString& value)
    : AtExprConstantToken(TokId::DateTimeConst, 40113, value) {}

AtExprIntervalConstant::AtExprIntervalConstant() : AtExprConstantToken(TokId::IntervalConst, 0, CString()) {}
AtExprIntervalConstant::AtExprIntervalConstant(const CString& value)
    : AtExprConstantToken(TokId::IntervalConst, 40114, value) {}
