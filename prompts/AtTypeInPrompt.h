// A prompt answered by typing a value; it may have a default value, which
// fills the SQL while no answer is given but does not count as an answer.
#pragma once

#include "AtPrompt.h"

class AtTypeInPrompt : public AtPrompt {
    DECLARE_SERIAL(AtTypeInPrompt)
public:
    AtTypeInPrompt() = default;
    AtTypeInPrompt(const AtTypeInPrompt& other) = default;
    AtTypeInPrompt& operator=(const AtTypeInPrompt& other);

    // Clears the answer too.
    void ResetOptions() override;
    // The value text when the value came back as NULL; else the default
    // while no value is given; else the value.
    CString GetValueText() const override;
    // The empty-answer flag says whether the text is empty.
    void SetValueText(const CString& text) override;
    void CopyValueFrom(const AtPromptHolder& source) override;
    void ClearValue() override;
    // TRUE for a never-asked prompt; otherwise unless the value is empty
    // and no empty answer was given.
    BOOL HasValue() const override;
    CExpr* CreateValueExpr() override;
    BOOL IsEqual(const AtPrompt* other) const override;
    BOOL IsIncompatible(const AtPrompt* other) const override;
    CString GetDefinitionTextV1() const override;
    CString GetDefinitionText() const override;
    int Accept(AtPromptVisitor& visitor) override;
    int Accept(AtPromptTask& task) override;
    void CopyFrom(const AtPrompt& other) override {
        if (const auto* same = dynamic_cast<const AtTypeInPrompt*>(&other)) {
            *this = *same;
        } else {
            AtPrompt::CopyFrom(other);
        }
    }

    const CString& GetDefaultValue() const { return m_defaultValue; }
    // Null empties it.
    void SetDefaultValue(const char* text) { m_defaultValue = text != nullptr ? text : ""; }
    // The text typed in as the answer (the stored value, not the default).
    const CString& GetStoredValueText() const { return m_valueText; }

    // The answers that expressions copy between type-in prompts of one name
    // carry the default beside the value.
    BOOL IsTypeInPrompt() const override { return TRUE; }
    CString GetTypedText() const override { return m_defaultValue; }
    void SetTypedText(const CString& text) override { m_defaultValue = text; }

    using AtPrompt::Serialize;
    // The prompt part and the default; in the answer-keeping archive modes
    // the value text and the empty-answer flag (4 bytes).
    void Serialize(MFCArchive& ar) override;

private:
    CString m_defaultValue;
    CString m_valueText;
};
