/*
 * Keeps a typed answer, a default that fills in for it, and a base-class flag that tells an empty
 * answer from no answer. SetValueText and ClearValue change text and flag together, and HasValue
 * reads both. GetValueText supplies the text for copies to other prompts and for the literal that
 * CreateValueExpr builds.
 */
#include "AtTypeInPrompt.h"

#include "AtPromptHolder.h"
#include "AtPromptVisitor.h"
#include "MFCArchive.h"
#include "PromptStrings.h"
#include "StringUtils.h"

IMPLEMENT_SERIAL(AtTypeInPrompt, AtPrompt, 0)

AtTypeInPrompt& AtTypeInPrompt::operator=(const AtTypeInPrompt& other) {
    AtPrompt::operator=(other);
    m_defaultValue = other.m_defaultValue;
    m_valueText = other.m_valueText;
    return *this;
}

void AtTypeInPrompt::ResetOptions() {
    AtPrompt::ResetOptions();
    ClearValue();
}

CString AtTypeInPrompt::GetValueText() const {
    TakeOverLinkedValue();
    if (IsNullValue()) return m_valueText;
    // With default "10" and no value this gives "10", while HasValue still answers FALSE for a
    // prompt that is asked.
    return m_valueText.IsEmpty() ? m_defaultValue : m_valueText;
}

void AtTypeInPrompt::SetValueText(const CString& text) {
    m_valueText = text;
    // An empty text set here counts as an answer; the same empty text left by ClearValue does not.
    SetEmptyAnswer(text.IsEmpty());
}

void AtTypeInPrompt::CopyValueFrom(const AtPromptHolder& source) {
    // Copies the effective text, so a default handed over by an unanswered type-in source becomes
    // a stored answer here.
    if (AtPrompt* from = SourceOf(source)) SetValueText(from->GetValueText());
}

void AtTypeInPrompt::ClearValue() {
    m_valueText.Empty();
    SetEmptyAnswer(FALSE);
}

BOOL AtTypeInPrompt::HasValue() const {
    if (IsNeverAsked()) return TRUE;
    TakeOverLinkedValue();
    return !m_valueText.IsEmpty() || IsEmptyAnswer();
}

CExpr* AtTypeInPrompt::CreateValueExpr() {
    BOOL markerTaken = FALSE;
    CExpr* marker = CreateMarkerExpr(TRUE, markerTaken);
    // The flag decides, not the pointer: a taken marker is returned even when null, with no
    // literal in its place.
    if (markerTaken) return marker;
    return CreateLiteral(GetDataType(), GetValueText());
}

BOOL AtTypeInPrompt::IsEqual(const AtPrompt* other) const {
    const auto* p = other != nullptr ? DYNAMIC_DOWNCAST(AtTypeInPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return p != nullptr && AtPrompt::IsEqual(other) && StringsMatch(m_defaultValue, p->m_defaultValue, TRUE) &&
           StringsMatch(m_valueText, p->m_valueText, TRUE);
}

BOOL AtTypeInPrompt::IsIncompatible(const AtPrompt* other) const {
    if (other == nullptr || !other->IsKindOf(RUNTIME_CLASS(AtTypeInPrompt))) return TRUE;
    return AtPrompt::IsIncompatible(other);
}

CString AtTypeInPrompt::GetDefinitionTextV1() const {
    return AtPrompt::GetDefinitionTextV1() + ",1," + DataTypeDigit(GetDataType()) + "," + QuoteText(m_defaultValue);
}

CString AtTypeInPrompt::GetDefinitionText() const {
    return AtPrompt::GetDefinitionText() + "," + LoadPromptString(IDS_PROMPT_KIND_TYPE_IN) + "," +
           DataTypeWord(GetDataType()) + "," + QuoteText(m_defaultValue);
}

int AtTypeInPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitTypeIn(*this); }
int AtTypeInPrompt::Accept(AtPromptTask& task) { return task.VisitTypeIn(*this); }

void AtTypeInPrompt::Serialize(MFCArchive& ar) {
    AtPrompt::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_defaultValue);
        if (ArchiveKeepsAnswers()) {
            ar.WriteString(m_valueText);
            ar.WriteDWord(static_cast<DWORD>(IsEmptyAnswer()));
        }
    } else {
        ar.ReadString(m_defaultValue);
        if (ArchiveKeepsAnswers()) {
            ar.ReadString(m_valueText);
            // Read back rather than derived from the text, since an empty text fits both a cleared
            // prompt and an empty answer.
            SetEmptyAnswer(ar.ReadDWord() != 0);
        }
    }
}
