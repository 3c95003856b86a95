// A prompt that stands for a parameter of a typed-in SQL statement or for
// the column of a master query that a detail query takes its value from. It
// is never asked by the prompt dialog and always counts as answered.
#pragma once

#include "AtPrompt.h"
#include "ObjectID.h"

class AtParameterPrompt : public AtPrompt {
    DECLARE_SERIAL(AtParameterPrompt)
public:
    AtParameterPrompt() = default;
    AtParameterPrompt(const AtParameterPrompt& other) = default;
    AtParameterPrompt& operator=(const AtParameterPrompt& other);

    CString GetValueText() const override { return m_valueText; }
    void SetValueText(const CString& text) override { m_valueText = text; }
    void CopyValueFrom(const AtPromptHolder& source) override;
    void ClearValue() override {}
    BOOL HasValue() const override { return TRUE; }
    CExpr* CreateValueExpr() override;
    BOOL IsEqual(const AtPrompt* other) const override;
    int Accept(AtPromptVisitor& visitor) override;
    int Accept(AtPromptTask& task) override;
    void CopyFrom(const AtPrompt& other) override {
        if (const auto* same = dynamic_cast<const AtParameterPrompt*>(&other)) {
            *this = *same;
        } else {
            AtPrompt::CopyFrom(other);
        }
    }

    // TRUE when the prompt stands for the query column with that identifier.
    BOOL IsParameterFor(const ObjectID& columnId) const { return m_columnId == columnId; }
    void SetColumnID(const ObjectID& columnId) { m_columnId = columnId; }
    const ObjectID& GetColumnID() const { return m_columnId; }

    using AtPrompt::Serialize;
    // The prompt part, the column id, and in the answer-keeping archive
    // modes the value text.
    void Serialize(MFCArchive& ar) override;

private:
    CString m_valueText;
    ObjectID m_columnId;
};
