/*
 * Keeps one value text and the id of a column, and gives the value to SQL as a marker or a
 * literal. The column id is stored in every archive, the value text only in the modes that keep
 * answers.
 */
#include "AtParameterPrompt.h"

#include "AtPromptHolder.h"
#include "AtPromptVisitor.h"
#include "MFCArchive.h"
#include "StringUtils.h"

IMPLEMENT_SERIAL(AtParameterPrompt, AtPrompt, 0)

AtParameterPrompt& AtParameterPrompt::operator=(const AtParameterPrompt& other) {
    AtPrompt::operator=(other);
    m_valueText = other.m_valueText;
    m_columnId = other.m_columnId;
    return *this;
}

// Without a source prompt the present value stays.
void AtParameterPrompt::CopyValueFrom(const AtPromptHolder& source) {
    if (AtPrompt* from = SourceOf(source)) SetValueText(from->GetValueText());
}

CExpr* AtParameterPrompt::CreateValueExpr() {
    BOOL markerTaken = FALSE;
    CExpr* marker = CreateMarkerExpr(TRUE, markerTaken);
    // The flag decides, not the pointer, so a taken marker is returned even when it is null.
    if (markerTaken) return marker;
    return CreateLiteral(GetDataType(), GetValueText());
}

// The column id is not compared.
BOOL AtParameterPrompt::IsEqual(const AtPrompt* other) const {
    const auto* p = other != nullptr ? DYNAMIC_DOWNCAST(AtParameterPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return p != nullptr && AtPrompt::IsEqual(other) && StringsMatch(m_valueText, p->m_valueText, TRUE);
}

int AtParameterPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitParameter(*this); }
int AtParameterPrompt::Accept(AtPromptTask& task) { return task.VisitParameter(*this); }

void AtParameterPrompt::Serialize(MFCArchive& ar) {
    AtPrompt::Serialize(ar);
    if (ar.IsStoring()) {
        m_columnId.Write(ar);
        if (ArchiveKeepsAnswers()) ar.WriteString(m_valueText);
    } else {
        m_columnId.Read(ar);
        // Otherwise the text already held is left unchanged.
        if (ArchiveKeepsAnswers()) ar.ReadString(m_valueText);
    }
}
