#include "AtCatalogSettings.h"

#include "AtAdminEnvironment.h"
#include "AtExpr.h"
#include "AtNode.h"
#include "BuildGates.h"
#include "CollLists.h"
#include "MFCArchive.h"

#include <vector>

IMPLEMENT_SERIAL(AtCatalogSettings, ZelObject, 0)

AtCatalogSettings::AtCatalogSettings() { m_logIn.SetOwner(this); }

AtCatalogSettings::~AtCatalogSettings() {
    m_tableFilters.ForEach([](const MetaListID&, AtExpr* pExpr) { delete pExpr; });
    m_tableFilters.RemoveAll();
}

BOOL AtCatalogSettings::ChainNotListed(const AtCatListIdWordMap& map, const AtNode* pNode) {
    for (const AtNode* p = pNode; p != nullptr; p = p->GetParent())
        if (p->GetID().IsValid() && map.Contains(p->GetID())) return FALSE;
    return TRUE;
}

BOOL AtCatalogSettings::IsNodePermitted(const AtNode* pNode) const { return ChainNotListed(m_folderAccess, pNode); }

BOOL AtCatalogSettings::IsNodeOwnPermitted(const AtNode* pNode) const {
    return pNode == nullptr || !pNode->GetID().IsValid() || !m_folderAccess.Contains(pNode->GetID());
}

BOOL AtCatalogSettings::CanSelectValues(const AtNode* pNode) const { return ChainNotListed(m_selectValues, pNode); }

BOOL AtCatalogSettings::CanSelectOwnValues(const AtNode* pNode) const {
    return pNode == nullptr || !pNode->GetID().IsValid() || !m_selectValues.Contains(pNode->GetID());
}

namespace {
void SetListed(AtCatListIdWordMap& map, const AtNode* pNode, BOOL bAllowed) {
    if (pNode == nullptr) return;
    const CatListID& id = pNode->GetID();
    if (!bAllowed)
        map.SetAt(id, 0);
    else if (id.IsValid())
        map.RemoveKey(id);
}
}  // namespace

void AtCatalogSettings::SetNodePermitted(const AtNode* pNode, BOOL bPermitted) {
    SetListed(m_folderAccess, pNode, bPermitted);
}

void AtCatalogSettings::SetCanSelectValues(const AtNode* pNode, BOOL bCan) { SetListed(m_selectValues, pNode, bCan); }

BOOL AtCatalogSettings::IsMetaPermitted(CObject* pMeta) const {
    if (pMeta == nullptr) return FALSE;
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    // The walk is bounded: a damaged tree with a cycle must not hang.
    int nGuard = 0;
    for (CObject* p = pMeta; p != nullptr && nGuard < 10000; p = pEnv->GetMetaParent(p), ++nGuard) {
        if (pEnv->GetMetaParent(p) == nullptr) break;  // the root is not tested
        const MetaListID id = pEnv->GetMetaID(p);
        if (id.GetTableNumber() == 0) return TRUE;
        if (m_tableAccess.Contains(id)) return FALSE;
    }
    return TRUE;
}

void AtCatalogSettings::SetMetaPermitted(CObject* pMeta, BOOL bPermitted) {
    if (pMeta == nullptr) return;
    const MetaListID id = AtGetAdminEnvironment()->GetMetaID(pMeta);
    if (id.GetTableNumber() == 0) return;
    if (!bPermitted) {
        if (!m_tableAccess.Contains(id)) m_tableAccess.SetAt(id, 0);
    } else {
        m_tableAccess.RemoveKey(id);
    }
}

AtExpr* AtCatalogSettings::GetTableFilter(CObject* pTable) const {
    if (pTable == nullptr) return nullptr;
    const MetaListID id = AtGetAdminEnvironment()->GetMetaID(pTable);
    if (id.GetTableNumber() == 0) return nullptr;
    AtExpr* pExpr = nullptr;
    return m_tableFilters.Lookup(id, pExpr) ? pExpr : nullptr;
}

void AtCatalogSettings::SetTableFilter(CObject* pTable, AtExpr* pExpr) {
    if (pTable == nullptr) return;
    const MetaListID id = AtGetAdminEnvironment()->GetMetaID(pTable);
    AtExpr* pOld = nullptr;
    if (m_tableFilters.Lookup(id, pOld)) {
        if (pOld != nullptr && pOld != pExpr) delete pOld;
        if (pExpr == nullptr) m_tableFilters.RemoveKey(id);
    }
    if (pExpr != nullptr) m_tableFilters.SetAt(id, pExpr);
}

void AtCatalogSettings::CollectFiltersReferencing(CObList* pObjects, CObList* pResults) {
    std::vector<MetaListID> empty;
    m_tableFilters.ForEach([&](const MetaListID& key, AtExpr* pExpr) {
        if (pExpr == nullptr)
            empty.push_back(key);
        else if (AtGetAdminEnvironment()->ExprRefersTo(pExpr, pObjects) && pResults != nullptr)
            pResults->AddTail(pExpr);
    });
    for (const MetaListID& key : empty) m_tableFilters.RemoveKey(key);
}

void AtCatalogSettings::RemoveFiltersReferencing(CObList* pObjects) {
    std::vector<MetaListID> drop;
    m_tableFilters.ForEach([&](const MetaListID& key, AtExpr* pExpr) {
        if (pExpr == nullptr) {
            drop.push_back(key);
            return;
        }
        if (AtGetAdminEnvironment()->ExprRefersTo(pExpr, pObjects)) drop.push_back(key);
    });
    for (const MetaListID& key : drop) {
        AtExpr* pExpr = nullptr;
        if (m_tableFilters.Lookup(key, pExpr)) delete pExpr;
        m_tableFilters.RemoveKey(key);
    }
}

void AtCatalogSettings::CollectDeniedColumns(CObList& rResult) {
    IAtAdminEnvironment* pEnv = AtGetAdminEnvironment();
    std::vector<MetaListID> gone;
    CObList tables;
    m_tableAccess.ForEach([&](const MetaListID& key, WORD) {
        CObject* pMeta = pEnv->FindMetaByID(key);
        if (pMeta == nullptr) {
            gone.push_back(key);
        } else if (pEnv->IsMetaColumn(pMeta)) {
            if (rResult.Find(pMeta) == nullptr) rResult.AddTail(pMeta);
        } else {
            pEnv->CollectMetaTables(pMeta, tables);
        }
    });
    for (const MetaListID& key : gone) m_tableAccess.RemoveKey(key);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        CObList columns;
        pEnv->GetTableColumns(tables.GetNext(pos), columns);
        for (POSITION c = columns.GetHeadPosition(); c != nullptr;) {
            CObject* pColumn = columns.GetNext(c);
            if (rResult.Find(pColumn) == nullptr) rResult.AddTail(pColumn);
        }
    }
}

void AtCatalogSettings::ClearMetaAccess(CObject* pMeta, BOOL bDropAccess) {
    if (pMeta == nullptr) return;
    const MetaListID id = AtGetAdminEnvironment()->GetMetaID(pMeta);
    if (bDropAccess) m_tableAccess.RemoveKey(id);
    AtExpr* pExpr = nullptr;
    if (m_tableFilters.Lookup(id, pExpr)) {
        delete pExpr;
        m_tableFilters.RemoveKey(id);
    }
}

BOOL AtCatalogSettings::CanModifyFoldersOrUserClasses() const {
    return m_governor.CanAddOrModifyFolders() || m_governor.CanAddOrModifyUserClasses();
}

void AtCatalogSettings::ApplyParentRestrictions(AtCatalogSettings* pParent) {
    if (pParent == nullptr) return;
    m_logIn.ApplyParentLevels(pParent->m_logIn);
    m_governor.ApplyParentLimits(pParent->m_governor);
    m_clientServer.ApplyParentOptions(pParent->m_clientServer);
}

void AtCatalogSettings::Serialize(MFCArchive& ar) {
    // Embedded in the administration or the root part of a user class whose
    // own Serialize runs the object root: no root part here.
    m_logIn.Serialize(ar);
    if (ar.IsLoading()) m_logIn.SetOwner(this);
    m_governor.Serialize(ar);
    m_clientServer.Serialize(ar);
    if (ar.IsLoading()) {
        // Reading into settings that already hold filters: they go first.
        m_tableFilters.ForEach([](const MetaListID&, AtExpr* pExpr) { delete pExpr; });
        m_tableFilters.RemoveAll();
        m_tableAccess.RemoveAll();
        m_folderAccess.RemoveAll();
        m_selectValues.RemoveAll();
    }
    m_filterPersister.SerializeMap(ar, m_tableFilters);
    m_tablePersister.SerializeMap(ar, m_tableAccess);
    m_folderPersister.SerializeMap(ar, m_folderAccess);
    if (ar.IsStoring() || !IsFileBuildOlderThan(ar, ZEL_BUILD_SELECT_VALUES)) m_folderPersister.SerializeMap(ar, m_selectValues);
}

namespace {
template <class MAP>
bool SameKeys(const MAP& a, const MAP& b) {
    if (a.GetCount() != b.GetCount()) return false;
    bool same = true;
    a.ForEach([&](const auto& key, const auto&) {
        if (!b.Contains(key)) same = false;
    });
    return same;
}
}  // namespace

bool AtCatalogSettings::HasSameSettings(const AtCatalogSettings& o) const {
    return m_logIn.IsEqual(o.m_logIn) && m_governor == o.m_governor && m_clientServer == o.m_clientServer &&
           SameKeys(m_folderAccess, o.m_folderAccess) && SameKeys(m_selectValues, o.m_selectValues) &&
           SameKeys(m_tableAccess, o.m_tableAccess) && SameKeys(m_tableFilters, o.m_tableFilters);
}
