// The catalog's side of the expression library's environment: metadata
// references of expressions resolve in the metadata tree of the catalog in
// use, expressions keep the catalog's value-dependency map current (with its
// cycle check), and catalog tree visitors reach expressions through their
// entry for them. Everything else goes to the environment that was in place
// when this one was installed (the expression library's default when none
// was), so the layers above the catalog install theirs on top and pass on
// what they do not serve.
//
// It is installed once at start-up (before main, or when the library is
// loaded; see CatalogInUse.cpp): catalogs read by any program resolve
// their join conditions and calculated items without further set-up.
#pragma once

#include "ExprEnvironment.h"

class CatalogExprEnvironment : public IExprEnvironment {
public:
    // pNext: the environment to pass the rest to; null for the default.
    explicit CatalogExprEnvironment(IExprEnvironment* pNext = nullptr) : m_pNext(pNext) {}

    IExprMetaObject* FindMetaObject(const ExprMetaId& id) override;
    IExprMetaObject* ReadMetaObjectReference(MFCArchive& ar) override;
    void RemoveValueDependencies(ValueDependencyMap* map, const CatListID& id) override;
    BOOL AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) override;
    void VisitExpression(NodeVisitor* visitor, AtExpr* expr) override;
    // A column node with the column's qualified SQL name and an address of
    // the column; other metadata objects go to the next environment.
    CExpr* CreateColumnNode(IExprMetaObject* column) override;

    AtValue* CreateQueryColumnReference(AtQCol* column) override { return Next().CreateQueryColumnReference(column); }
    AtExprToken* ReplaceReadToken(AtExprToken* token) override { return Next().ReplaceReadToken(token); }
    void OnExpressionDestroyed(AtExpr* expr) override { Next().OnExpressionDestroyed(expr); }
    int GetQueryColumnDataType(AtQCol* column) override { return Next().GetQueryColumnDataType(column); }
    char GetDecimalSeparator() override { return Next().GetDecimalSeparator(); }
    CString GetListSeparator() override { return Next().GetListSeparator(); }
    CString GetCurrentUserName() override { return Next().GetCurrentUserName(); }
    CObject* CreateInvalidExprError(int kind, UINT messageId, const CString& text) override {
        return Next().CreateInvalidExprError(kind, messageId, text);
    }

    IExprEnvironment* GetNext() const { return m_pNext; }
    void SetNext(IExprEnvironment* pNext) { m_pNext = pNext != this ? pNext : nullptr; }

private:
    IExprEnvironment& Next() { return m_pNext != nullptr ? *m_pNext : m_default; }

    IExprEnvironment* m_pNext;
    IExprEnvironment m_default;
};

// The process's catalog environment, installing it on the first call
// (chained to the environment installed then); later calls answer it as it
// is. Start-up calls it already.
CatalogExprEnvironment& InstallCatalogExprEnvironment();
