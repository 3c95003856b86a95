#include "QueryServices.h"

#include "QueryGovernorApplication.h"
#include "catalog/admin/SettingStateTable.h"

#include "catalog/model/AtDbCol.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "catalog/model/AtTable.h"
#include "catalog/model/CatalogExprEnvironment.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "QueryPromptList.h"
#include "QueryPromptRun.h"
#include "QueryRunPresenter.h"
#include "ZelService.h"

namespace {

// What the expression library asks of the query model; everything else
// goes to the environment that was in place before.
class QueryExprEnvironment : public IExprEnvironment {
public:
    void SetNext(IExprEnvironment* pNext) { m_pNext = pNext != this ? pNext : nullptr; }

    AtValue* CreateQueryColumnReference(AtQCol* column) override {
        return column != nullptr ? new AtQRef(column) : nullptr;
    }
    int GetQueryColumnDataType(AtQCol* column) override { return column != nullptr ? column->GetDataType() : 0; }
    CObject* CreateInvalidExprError(int kind, UINT messageId, const CString& text) override {
        auto* pError = new InvalidQueryExprErr(GetCurrentQueryId(), kind, static_cast<int>(messageId), nullptr);
        pError->AddArgument(text);
        return pError;
    }

    IExprMetaObject* FindMetaObject(const ExprMetaId& id) override { return Next().FindMetaObject(id); }
    IExprMetaObject* ReadMetaObjectReference(MFCArchive& ar) override { return Next().ReadMetaObjectReference(ar); }
    AtExprToken* ReplaceReadToken(AtExprToken* token, const CArchive& ar) override {
        return Next().ReplaceReadToken(token, ar);
    }
    void OnExpressionDestroyed(AtExpr* expr) override { Next().OnExpressionDestroyed(expr); }
    char GetDecimalSeparator() override { return Next().GetDecimalSeparator(); }
    CString GetListSeparator() override { return Next().GetListSeparator(); }
    CString GetCurrentUserName() override { return Next().GetCurrentUserName(); }
    void RemoveValueDependencies(ValueDependencyMap* map, const CatListID& id) override {
        Next().RemoveValueDependencies(map, id);
    }
    BOOL AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) override {
        return Next().AddValueDependency(map, id, used);
    }
    void VisitExpression(NodeVisitor* visitor, AtExpr* expr) override { Next().VisitExpression(visitor, expr); }

private:
    IExprEnvironment& Next() { return m_pNext != nullptr ? *m_pNext : m_default; }

    IExprEnvironment* m_pNext = nullptr;
    IExprEnvironment m_default;
};

// Lost and denied catalog columns become errors of the query whose
// references are being resolved.
class QueryColumnItemServices : public IAtColumnItemServices {
public:
    CObject* CreateLostColumnError(AtDbCol* pItem) override {
        CString address;
        if (pItem != nullptr) pItem->GetAddress().GetDisplayText(address);
        return new LostCatalogColumnErr(GetCurrentQueryId(), pItem, pItem != nullptr ? pItem->GetPath() : CString(), address);
    }
    CObject* CreateDeniedColumnError(AtColumn* pColumn) override {
        return new GovDeniedColumnErr(GetCurrentQueryId(), pColumn, pColumn != nullptr ? pColumn->GetName() : CString());
    }
    void AddErrorUnlessDuplicate(CObList* pErrors, CObject* pError) override {
        if (pError == nullptr) return;
        if (pErrors == nullptr || !pError->IsKindOf(RUNTIME_CLASS(QueryExeError))) {
            delete pError;
            return;
        }
        AddErrorIfNew(*pErrors, static_cast<QueryExeError*>(pError));
    }
    // The tables of the query's item root (a crosstab's are its inner
    // query's), looked up as the catalog's are: the table by its name, the
    // column by its name and value type.
    AtColumn* FindLocalColumn(const AtColumnMetadataAddress& address) override {
        AtQuery* pQuery = GetCurrentResolvingQuery();
        if (pQuery == nullptr) return nullptr;
        if (AtColumn* pColumn = FindInRoot(pQuery->GetItemRoot(), address)) return pColumn;
        auto* pPower = dynamic_cast<AtPowerQuery*>(pQuery);
        AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr;
        return pInner != nullptr && pInner != pQuery ? FindInRoot(pInner->GetItemRoot(), address) : nullptr;
    }

private:
    static AtColumn* FindInRoot(AtQRoot* pRoot, const AtColumnMetadataAddress& address) {
        if (pRoot == nullptr) return nullptr;
        for (POSITION pos = pRoot->GetChildList().GetHeadPosition(); pos != nullptr;) {
            auto* pTable = dynamic_cast<AtTable*>(pRoot->GetChildList().GetNext(pos));
            if (pTable == nullptr || pTable->GetAliasOrName() != address.GetTableName())
                continue;
            auto* pColumn = dynamic_cast<AtColumn*>(pTable->FindChild(address.GetColumnName()));
            if (pColumn != nullptr && pColumn->GetValueType() == address.GetValueType()) return pColumn;
        }
        return nullptr;
    }
};

template <class Service>
void InstallUnlessInstalled(Service& service) {
    if (ZelService<Service>::Find() == nullptr) ZelService<Service>::Install(&service);
}

}  // namespace

void InstallQueryServices() {
    // Function statics: start-up calls this before other globals of this
    // library may be constructed.
    static QueryExprEnvironment queryEnvironment;
    static QueryColumnItemServices columnItemServices;
    static BOOL bInstalled = FALSE;
    if (bInstalled) return;
    bInstalled = TRUE;
    CatalogExprEnvironment& catalogEnvironment = InstallCatalogExprEnvironment();
    queryEnvironment.SetNext(catalogEnvironment.GetNext());
    catalogEnvironment.SetNext(&queryEnvironment);
    SetColumnItemServices(&columnItemServices);
    // The governor of the active user class, for every run from here on.
    static QueryGovernorApplication governorApplication;
    static SettingStateTable settings;
    settings.Install(&governorApplication);
    SetSettingStateTable(&settings);
    InstallQueryModelForms();
}

void InstallQueryModelForms() {
    // What the layers above replace: the prompt layer its prompts, a
    // window its presenter. A test that installed a fake first keeps it.
    InstallUnlessInstalled<IQueryRunPresenter>(MessageBoxRunPresenter());
    InstallUnlessInstalled<IQueryPromptRun>(QueryRunWithoutPrompts());
    InstallUnlessInstalled<IQueryPromptServices>(QueryPromptServicesWithoutPrompts());
}
