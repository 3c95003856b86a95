#include "AutoUserFilters.h"

#include <map>
#include <memory>
#include <vector>

#include "AutoExpression.h"
#include "catalog/admin/AtUserProfile.h"
#include "expr/AtExpr.h"

namespace {

struct PendingCreation {
    int nType = 0;
    CObject* pTarget = nullptr;   // the AtTable or AtColumn
    const AtExpr* pFilter = nullptr;
};

struct WaitingFilter {
    std::unique_ptr<AtExpr> pFilter;
    const AtUserProfile* pClass = nullptr;
};

std::map<const AtUserProfile*, PendingCreation>& PendingCreations() {
    static auto* pMap = new std::map<const AtUserProfile*, PendingCreation>;
    return *pMap;
}

// Every expression CreateFilterFor made that no class's settings own yet.
std::map<const AtExpr*, WaitingFilter>& WaitingFilters() {
    static auto* pMap = new std::map<const AtExpr*, WaitingFilter>;
    return *pMap;
}

// The wrapper of a filter expression takes its class as owner.
class CFilterExpressionPtr : public CAutoObjectPtr {
public:
    CFilterExpressionPtr(AtExpr* pFilter, AtUserProfile* pClass) : m_pFilter(pFilter), m_pClass(pClass) {}
    CBaseAutoObject* Get() override {
        if (m_pObject == nullptr) {
            auto* pWrapper = new AutoExpression(m_pFilter);
            pWrapper->SetOwner(EXPRESSION_OWNER_USER_CLASS, m_pClass);
            m_pObject = pWrapper;
        }
        return m_pObject;
    }

private:
    AtExpr* m_pFilter;
    AtUserProfile* m_pClass;
};

// Moved out of the map first: an expression's death reaches the registry,
// which may come back here.
void DeleteWaiting(std::vector<std::unique_ptr<AtExpr>>& doomed) { doomed.clear(); }

}  // namespace

AtExpr* NewPendingUserClassFilter(AtUserProfile* pClass, int nType, CObject* pTarget) {
    auto pFilter = std::make_unique<AtExpr>(AtExpr::KindFilter);
    AtExpr* pResult = pFilter.get();
    WaitingFilters()[pResult] = WaitingFilter{std::move(pFilter), pClass};
    // An earlier creation that still waits keeps its place.
    PendingCreations().emplace(pClass, PendingCreation{nType, pTarget, pResult});
    return pResult;
}

CBaseAutoObject* GetFilterExpressionAutoObject(AtExpr* pFilter, AtUserProfile* pClass) {
    if (pFilter == nullptr) return nullptr;
    CAutoObjAssocRegistry& registry = GetAutoObjAssocRegistry();
    CAutoObjAssoc* pRecord = FindAutoObjAssoc(registry, pFilter);
    if (pRecord == nullptr) {
        auto pNew = std::make_unique<CAutoObjAssoc>();
        pNew->RegisterPointer("", new CFilterExpressionPtr(pFilter, pClass));
        pRecord = pNew.get();
        registry.Store(pFilter, std::move(pNew));
    }
    return pRecord->GetObject("");
}

BOOL IsPendingUserClassFilter(const AtUserProfile* pClass, const AtExpr* pFilter) {
    const auto it = PendingCreations().find(pClass);
    return it != PendingCreations().end() && it->second.pFilter == pFilter ? TRUE : FALSE;
}

void EnterPendingUserClassFilter(AtUserProfile* pClass, AtExpr* pFilter) {
    auto it = PendingCreations().find(pClass);
    if (it == PendingCreations().end() || it->second.pFilter != pFilter) return;
    const PendingCreation creation = it->second;
    PendingCreations().erase(it);
    auto waiting = WaitingFilters().find(pFilter);
    if (waiting == WaitingFilters().end()) return;
    AtExpr* pOwned = waiting->second.pFilter.release();
    WaitingFilters().erase(waiting);
    // Tables and columns share the one filter map of the class.
    pClass->SetTableFilter(creation.pTarget, pOwned);
}

void DiscardUserClassFiltersOf(const void* pModel) {
    auto& pending = PendingCreations();
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->first == pModel || it->second.pTarget == pModel || it->second.pFilter == pModel)
            it = pending.erase(it);
        else
            ++it;
    }
    std::vector<std::unique_ptr<AtExpr>> doomed;
    auto& waiting = WaitingFilters();
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->second.pClass == pModel) {
            doomed.push_back(std::move(it->second.pFilter));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    DeleteWaiting(doomed);
}

void DiscardUserClassFilters() {
    PendingCreations().clear();
    std::vector<std::unique_ptr<AtExpr>> doomed;
    for (auto& [pKey, entry] : WaitingFilters()) doomed.push_back(std::move(entry.pFilter));
    WaitingFilters().clear();
    DeleteWaiting(doomed);
}
