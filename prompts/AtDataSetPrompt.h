// A prompt that makes the query of another report a sub-query: its SQL node
// is that query reduced to one column, and its values are the answers handed
// on to that report's own prompts.
#pragma once

#include "AtExprDataSetToken.h"
#include "AtPrompt.h"
#include "CollArrays.h"

class CStringList;

class AtDataSetPrompt : public AtPrompt {
    DECLARE_SERIAL(AtDataSetPrompt)
public:
    // A new prompt with a name of its own (the time of its making, made
    // unique within the process).
    AtDataSetPrompt();
    explicit AtDataSetPrompt(int dataType);
    // The prompt part of other, then its data-set definition.
    AtDataSetPrompt(const AtDataSetPrompt& other);
    // The definition of a stored data-set token.
    explicit AtDataSetPrompt(const AtExprDataSetToken& token);
    AtDataSetPrompt& operator=(const AtDataSetPrompt& other);

    int GetDataType() const override { return m_token.GetDataType(); }
    void SetDataType(int dataType) override;
    BOOL IsDataSet() const override { return TRUE; }
    BOOL IsEqual(const AtPrompt* other) const override;
    BOOL IsIncompatible(const AtPrompt* other) const override;
    CString GetDefinitionTextV1() const override;
    CString GetDefinitionText() const override;
    CString GetValueText() const override;
    // The text becomes the only value.
    void SetValueText(const CString& text) override;
    void CopyValueFrom(const AtPromptHolder& source) override;
    // Also forgets the kept sub-query.
    void ClearValue() override;
    // The linked prompt's answer when one is linked; else whether a source
    // report is named.
    BOOL HasValue() const override;
    // The sub-query of the source report with the values as its answers.
    CExpr* CreateValueExpr() override;
    int Accept(AtPromptVisitor& visitor) override;
    int Accept(AtPromptTask& task) override;
    void CopyFrom(const AtPrompt& other) override {
        if (const auto* same = dynamic_cast<const AtDataSetPrompt*>(&other)) {
            *this = *same;
        } else {
            AtPrompt::CopyFrom(other);
        }
    }

    const CString& GetReportPath() const { return m_token.GetFileName(); }
    void SetReportPath(const char* path) { m_token.SetFileName(path); }
    const CString& GetColumnName() const { return m_token.GetColumnName(); }
    void SetColumnName(const char* name) { m_token.SetColumnName(name); }
    int GetColumnNumber() const { return m_token.GetColumnPosition(); }
    void SetColumnNumber(int number) { m_token.SetColumnPosition(number); }
    AtExprDataSetToken& GetToken() { return m_token; }
    const AtExprDataSetToken& GetToken() const { return m_token; }

    // Answers applied from a list: when the source report is found and
    // opens and answers remain, every remaining answer becomes a value and
    // the report's own prompts take theirs from the list, moving the
    // position on. TRUE when the report opened.
    BOOL LoadFromReport(CStringList* answers, POSITION* position);

    // After taking over the linked prompt's answer.
    const CStringArray& GetValues() const;
    void SetValues(const CStringArray& values);
    // The parameter-marker counter when the prompt's token last built its
    // node (the prompt dialog restores it before it evaluates the data set).
    int GetMarkerNumber() const { return m_markerNumber; }
    void SetMarkerNumber(int number) { m_markerNumber = number; }

    using AtPrompt::Serialize;
    // The prompt part, then the token's own stored form; values, value text
    // and marker number are not stored.
    void Serialize(MFCArchive& ar) override;

private:
    AtExprDataSetToken m_token;
    CStringArray m_values;
    CString m_valueText;
    int m_markerNumber = 0;
};

// The next generated data-set prompt name ("seconds.milliseconds" of now,
// with a counter when that repeats an earlier name).
CString MakeDataSetPromptName();
