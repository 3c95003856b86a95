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
#include "CFile.h"
#include "ExprTokenIds.h"
#include "MFCArchive.h"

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
    CExpr* BuildRequestExpr() override { return nullptr; }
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

// The bytes of an object written through an archive.
inline std::vector<BYTE> StoreObject(const CObject* object) {
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
    }
    const auto length = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(length);
    file.SeekToBegin();
    if (length) file.Read(bytes.data(), length);
    return bytes;
}

// Reads an object back from bytes.
template <class T>
T* LoadObject(const std::vector<BYTE>& bytes) {
    CMemFile file;
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    MFCArchive ar(&file, CArchive::load);
    T* object = ReadTypedObject<T>(ar);
    ar.Close();
    return object;
}
