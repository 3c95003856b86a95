// Small fixtures for the expression tests: a stand-in value with a fixed
// type, token builders and archive round trips.
#pragma once

#include "AtExpr.h"
#include "AtExprAggregateTokens.h"
#include "AtExprConstantTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "AtExprTokenFactory.h"
#include "ExprPrompt.h"
#include "ExprTokenIds.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"

#include <initializer_list>
#include <vector>

// A value of a fixed data type, standing for a query or catalog item.
class TestValue : public AtValue {
    DECLARE_SERIAL(TestValue)
public:
    TestValue() = default;
    TestValue(const char* name, int type, BOOL pushDown = TRUE) : AtValue(nullptr, name, 0), m_pushDown(pushDown) {
        SetDataType(type);
    }
    BOOL ContainsAggregate() const override { return m_aggregate; }
    BOOL IsSingleOperand() const override { return FALSE; }
    BOOL RebindToColumns(CObList*, AtQuery*) override { return TRUE; }
    BOOL CanRebindTo(CObList*, CStringList*) override { return TRUE; }
    BOOL UsesDatabaseColumn() const override { return TRUE; }
    BOOL CanBePushedDown() const override { return m_pushDown; }
    BOOL MatchesNullFlag(int) const override { return FALSE; }
    BOOL RefersToColumn(const AtQCol*) const override { return FALSE; }
    void ForgetResolvedValue() override {}
    void PinResolvedValue(BOOL) override {}
    BOOL RefersToDescribedColumn() const override { return FALSE; }
    BOOL Validate(CObList*, BOOL) override { return TRUE; }
    // A column node that writes the value's name.
    CExpr* BuildRequestExpr() override;
    void GetDisplayText(CString& text) const override { text = "[" + GetName() + "]"; }
    AtValueKind GetValueKind() const override { return m_kind; }
    AtExpr* GetReferencedExpression() const override { return m_expression; }
    AtQCol* GetQueryColumn() const override { return m_column; }
    BOOL IsColumnLevelReference() const override { return m_columnLevel; }

    BOOL m_pushDown = TRUE;
    BOOL m_aggregate = FALSE;
    BOOL m_columnLevel = FALSE;
    AtValueKind m_kind = AtValueKind::Other;
    AtExpr* m_expression = nullptr;   // not owned
    AtQCol* m_column = nullptr;       // only compared
};

// A prompt of a fixed data type.
class TestPrompt : public IExprPrompt {
public:
    explicit TestPrompt(const char* name, int type = 3, BOOL typeIn = FALSE)
        : m_name(name), m_type(type), m_typeIn(typeIn) {}
    CString GetPromptName() const override { return m_name; }
    void SetPromptName(const CString& name) override { m_name = name; }
    int GetPromptDataType() const override { return m_type; }
    CString GetValueText() const override { return m_value; }
    void SetValueText(const CString& text) override { m_value = text; }
    BOOL IsTypeInPrompt() const override { return m_typeIn; }
    CString GetTypedText() const override { return m_typed; }
    void SetTypedText(const CString& text) override { m_typed = text; }
    CatListID GetCatalogID() const override { return m_id; }

    CString m_name;
    int m_type;
    BOOL m_typeIn;
    CString m_value;
    CString m_typed;
    CatListID m_id;
};

class TestHolder : public IExprPromptHolder {
public:
    explicit TestHolder(IExprPrompt* prompt = nullptr) : m_prompt(prompt) {}
    IExprPrompt* GetPrompt() const override { return m_prompt; }
    IExprPrompt* m_prompt;
};

// A prompt token as the prompt layer makes them: its own holder takes over
// the given holder's prompt.
template <int Id>
class TestPromptToken : public AtExprToken {
public:
    TestPromptToken() : AtExprToken(ExprTokenRowOf(Id)) {}
    IExprPromptHolder* GetPromptHolder() const override { return const_cast<TestHolder*>(&m_holder); }
    void SetPromptHolder(IExprPromptHolder* holder) override {
        m_holder.m_prompt = holder ? holder->GetPrompt() : nullptr;
    }
    int GetDataType() const override {
        return m_holder.m_prompt ? m_holder.m_prompt->GetPromptDataType() : 0;
    }
    TestHolder m_holder;
};

inline AtExprToken* Tok(int id) { return CreateExprToken(id); }
inline AtExprToken* Num(const char* text) { return new AtExprNumberConstant(text); }
inline AtExprToken* Str(const char* text) { return new AtExprStringConstant(text); }
inline AtExprToken* Date(const char* text) { return new AtExprDateConstant(text); }
inline AtExprToken* Ref(const char* name, int type, BOOL pushDown = TRUE) {
    return new AtExprAtValue(new TestValue(name, type, pushDown));
}

// An expression of the kind holding the tokens (owned by it).
inline AtExpr* MakeExpr(int kind, std::initializer_list<AtExprToken*> tokens) {
    auto* expr = new AtExpr(kind);
    for (AtExprToken* t : tokens) expr->AddToken(t);
    return expr;
}

// Object round trips through an archive over a memory file, shared with the
// other archive tests.
using zeltest::LoadObject;
using zeltest::StoreObject;
