/*
 * Swaps marker nodes for expressions built from the values of the current scope.
 * PromptMarkerResolution publishes a list through a thread-local pointer; ResolvePromptMarkers
 * looks there for the first unused value of its name and kind and passes it to the class's
 * BuildReplacement. A scope must therefore be alive before conditions are resolved. Used marks
 * carry state from one marker to the next, so the order in which markers are resolved matters.
 */
#include "CExprPromptMarker.h"

#include "AtPrompt.h"
#include "PromptLiterals.h"
#include "CollLists.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "PromptStrings.h"
#include "PromptValueExpr.h"
#include "SqlGenerationErrors.h"

IMPLEMENT_DYNAMIC(CExprPromptMarker, CExpr)
IMPLEMENT_SERIAL(CExprPromptValueMarker, CExprPromptMarker, 0)
IMPLEMENT_SERIAL(CExprPromptStartValueMarker, CExprPromptMarker, 0)
IMPLEMENT_SERIAL(CExprPromptEndValueMarker, CExprPromptMarker, 0)
IMPLEMENT_SERIAL(CExprPromptExprMarker, CExprPromptMarker, 0)

namespace {

thread_local const CObList* t_values = nullptr;

}  // namespace

// The list is borrowed and must outlive the scope. Scopes on a thread must end in reverse order of
// creation, because each one puts back the pointer it found.
PromptMarkerResolution::PromptMarkerResolution(const CObList& values) : m_previous(t_values) { t_values = &values; }
PromptMarkerResolution::~PromptMarkerResolution() { t_values = m_previous; }
const CObList* PromptMarkerResolution::Current() { return t_values; }

void CExprPromptMarker::Set(const char* name, int dataType, int valueKind) {
    m_name = name != nullptr ? name : "";
    m_dataType = dataType;
    m_valueKind = valueKind;
}

BOOL CExprPromptMarker::MatchesValue(const PromptValueExpr& value, BOOL usedCheck) const {
    return value.GetItemName() == m_name && value.GetKind() == m_valueKind && !(usedCheck && value.IsUsed());
}

CExpr* CExprPromptMarker::BuildLiteral(int dataType, const CString& text, BOOL endOfDay) {
    // A text of ten characters, such as YYYY-MM-DD, gets a time appended; one of 19 that already
    // holds a time goes on unchanged.
    if (dataType == PromptType::DateTime && text.GetLength() <= 10) {
        return MakeValueLiteral(dataType, text + LoadPromptString(endOfDay ? IDS_PROMPT_END_OF_DAY
                                                                          : IDS_PROMPT_START_OF_DAY));
    }
    // A null result falls back to a string literal, whereas an exception passes through to
    // ResolvePromptMarkers.
    if (CExpr* literal = MakeValueLiteral(dataType, text)) return literal;
    return MakeValueLiteral(PromptType::String, text);
}

BOOL CExprPromptMarker::ContainsPromptMarker(int) const { return TRUE; }

CExpr* CExprPromptMarker::ResolvePromptMarkers(int) const {
    const CObList* values = PromptMarkerResolution::Current();
    if (values == nullptr) return nullptr;
    for (POSITION pos = values->GetHeadPosition(); pos != nullptr;) {
        auto* value = DYNAMIC_DOWNCAST(PromptValueExpr, values->GetNext(pos));
        if (value == nullptr || !MatchesValue(*value, TRUE)) continue;
        try {
            // The first match ends the search even when its replacement is null; later values are
            // not tried.
            return BuildReplacement(*value);
        } catch (CCExprGenerationException&) {
            // A value that is not a value of its column's type resolves to
            // nothing: its condition is left out and reported as dropped.
            return nullptr;
        }
    }
    return nullptr;
}

void CExprPromptMarker::GenerateSql(CString&) {
    throw CSqlGenerationError(CSqlGenerationError::nFailedConversion, m_name);
}

void CExprPromptMarker::Serialize(MFCArchive& ar) {
    CExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteWord(static_cast<SHORT>(m_dataType));
        ar.WriteWord(static_cast<SHORT>(m_valueKind));
    } else {
        ar.ReadString(m_name);
        // The cast through SHORT restores the sign: -1 is stored as 0xFFFF and would otherwise
        // come back as 65535.
        m_dataType = static_cast<SHORT>(ar.ReadWord());
        m_valueKind = static_cast<SHORT>(ar.ReadWord());
    }
}

CExpr* CExprPromptValueMarker::BuildReplacement(PromptValueExpr& value) const {
    const auto* pair = DYNAMIC_DOWNCAST(PromptValuePair, &value);
    if (pair == nullptr) return nullptr;
    CExpr* literal = BuildLiteral(GetMarkerDataType(), pair->GetValue(), FALSE);
    // Marked only after the literal is built, so a value whose conversion throws stays unused.
    value.SetUsed(TRUE);
    return literal;
}

CExpr* CExprPromptStartValueMarker::BuildReplacement(PromptValueExpr& value) const {
    const auto* range = DYNAMIC_DOWNCAST(PromptValueRange, &value);
    // Leaves the range unused so that the end marker finds the same one. With two ranges of one
    // name, start and end take the first, then the next pair takes the second.
    return range != nullptr ? BuildLiteral(GetMarkerDataType(), range->GetStart(), FALSE) : nullptr;
}

CExpr* CExprPromptEndValueMarker::BuildReplacement(PromptValueExpr& value) const {
    const auto* range = DYNAMIC_DOWNCAST(PromptValueRange, &value);
    if (range == nullptr) return nullptr;
    CExpr* literal = BuildLiteral(GetMarkerDataType(), range->GetEnd(), TRUE);
    value.SetUsed(TRUE);
    return literal;
}

CExpr* CExprPromptExprMarker::BuildReplacement(PromptValueExpr&) const {
    // The value is neither read nor marked, yet an unused match is needed to get here, so this
    // marker must be resolved before the one that uses the value up.
    const CExpr* column = GetOperand(0);
    return column != nullptr ? column->DeepCopy() : nullptr;
}

void CExprPromptExprMarker::Serialize(MFCArchive& ar) {
    CExprPromptMarker::Serialize(ar);
    if (ar.IsStoring()) {
        // Holds the place of the text that loading reads unconditionally; without it the next
        // object's data would be misread.
        ar.WriteString(CString());
        return;
    }
    const CString text = ar.ReadString();
    if (!text.IsEmpty()) AfxThrowArchiveException(CArchiveException::generic);
}

BOOL ContainsPromptMarkerNamed(const CExpr* node, const CString& name) {
    if (node == nullptr) return FALSE;
    // A marker answers for itself alone; its operands are not searched when the name differs.
    if (const auto* marker = DYNAMIC_DOWNCAST(CExprPromptMarker, const_cast<CExpr*>(node)))
        return marker->GetName() == name;
    for (int i = 0; i < node->GetOperandCount(); ++i) {
        if (ContainsPromptMarkerNamed(node->GetOperand(i), name)) return TRUE;
    }
    return FALSE;
}
