// The catalog's side of the expression library's environment: metadata
// references of expressions resolve in the metadata tree of the catalog in
// use, expressions keep the catalog's value-dependency map current (with its
// cycle check), and catalog tree visitors reach expressions through their
// entry for them. Everything else goes to the environment that was in place
// when this one was installed (the expression library's default when none
// was), so the layers above the catalog install theirs on top and pass on
// what they do not serve.
//
// The process's one is installed once at start-up (InstallCatalogServices):
// catalogs read by any program resolve their join conditions and calculated
// items without further set-up; it works on the catalog in use. A catalog
// session over a catalog of its own owns one over that catalog, chained to
// the installed one, and its runs make it the thread's environment
// (ExprEnvironmentScope).
#pragma once

#include "ExprEnvironment.h"

class IAtCatalogMetadata;

class CatalogExprEnvironment : public IExprEnvironment {
public:
    // Over the catalog in use at each call; pNext: the environment to pass
    // the rest to, null for the default.
    explicit CatalogExprEnvironment(IExprEnvironment* pNext = nullptr) : m_pNext(pNext) {}
    // Over one catalog (not owned; it outlives the environment), passing
    // the rest to the process's installed environment as it is at each call.
    explicit CatalogExprEnvironment(IAtCatalogMetadata& catalog) : m_pNext(nullptr), m_pCatalog(&catalog) {}

    IExprMetaObject* FindMetaObject(const ExprMetaId& id) override;
    IExprMetaObject* ReadMetaObjectReference(MFCArchive& ar) override;
    void RemoveValueDependencies(ValueDependencyMap* map, const CatListID& id) override;
    BOOL AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) override;
    void VisitExpression(NodeVisitor* visitor, AtExpr* expr) override;
    // A column node with the column's qualified SQL name and an address of
    // the column; other metadata objects go to the next environment.
    CExpr* CreateColumnNode(IExprMetaObject* column) override;

    AtValue* CreateQueryColumnReference(AtQCol* column) override { return Next().CreateQueryColumnReference(column); }
    AtExprToken* ReplaceReadToken(AtExprToken* token, const CArchive& ar) override {
        return Next().ReplaceReadToken(token, ar);
    }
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
    IExprEnvironment& Next() {
        if (m_pNext != nullptr) return *m_pNext;
        return m_pCatalog != nullptr ? GetInstalledExprEnvironment() : m_default;
    }

    IExprEnvironment* m_pNext;
    IAtCatalogMetadata* m_pCatalog = nullptr;
    IExprEnvironment m_default;
};

// The process's catalog environment, installing it on the first call
// (chained to the environment installed then); later calls answer it as it
// is. Start-up calls it already.
CatalogExprEnvironment& InstallCatalogExprEnvironment();
