/*
 * Reads and writes the rights and filters of one user class for three dialog pages, through the
 * profile pointer that Load gave each model. Rights are read through the profile's chain tests but
 * written to the class itself, so a write that allows an item can still leave it refused by an
 * ancestor. Without a loaded profile the reads give false, empty or null and the writes change
 * nothing, though SetFilter still frees the expression it was handed.
 */
#include "UserClassAccess.h"

#include "AtExpr.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/AtTable.h"

namespace catdlg {

namespace {

// An allowed item can only be denied and a refused one only permitted, so one of each in the
// selection turns on both buttons. An empty selection leaves both off.
template <class T, class Test>
AccessButtons ButtonsOf(const std::vector<T>& selection, Test isAllowed) {
    AccessButtons buttons;
    for (T item : selection) {
        if (isAllowed(item))
            buttons.deny = true;
        else
            buttons.permit = true;
    }
    return buttons;
}

}  // namespace

// ---- table access ----

bool TableAccessModel::IsAccessible(CObject* pMeta) const {
    return m_pProfile != nullptr && m_pProfile->IsMetaPermittedInChain(pMeta);
}

AccessButtons TableAccessModel::Buttons(const std::vector<CObject*>& selection) const {
    if (m_pProfile == nullptr) return {};
    return ButtonsOf(selection, [this](CObject* p) { return IsAccessible(p); });
}

void TableAccessModel::SetAccessible(const std::vector<CObject*>& selection, bool bAllowed) {
    if (m_pProfile == nullptr) return;
    for (CObject* pMeta : selection) m_pProfile->SetMetaPermitted(pMeta, bAllowed);
}

void TableAccessModel::Toggle(CObject* pMeta) {
    if (m_pProfile == nullptr || pMeta == nullptr) return;
    // The new value is the opposite of the chain test, not of the class's own entry.
    m_pProfile->SetMetaPermitted(pMeta, !IsAccessible(pMeta));
}

// ---- folder access ----

bool FolderAccessModel::IsAllowed(const AtNode* pNode) const {
    if (m_pProfile == nullptr) return false;
    // SetAllowed makes the same split by mode, so the list shown and the write concern the same
    // right.
    return m_mode == kFolderPermissions ? m_pProfile->IsPermittedInChain(pNode) != FALSE
                                        : m_pProfile->CanSelectValuesInChain(pNode) != FALSE;
}

AccessButtons FolderAccessModel::Buttons(const std::vector<const AtNode*>& selection) const {
    if (m_pProfile == nullptr) return {};
    return ButtonsOf(selection, [this](const AtNode* p) { return IsAllowed(p); });
}

void FolderAccessModel::SetAllowed(const std::vector<const AtNode*>& selection, bool bAllowed) {
    if (m_pProfile == nullptr) return;
    for (const AtNode* pNode : selection) {
        if (m_mode == kFolderPermissions)
            m_pProfile->SetNodePermitted(pNode, bAllowed);
        else
            m_pProfile->SetCanSelectValues(pNode, bAllowed);
    }
}

void FolderAccessModel::Toggle(const AtNode* pNode) {
    if (m_pProfile == nullptr || pNode == nullptr) return;
    SetAllowed({pNode}, !IsAllowed(pNode));
}

// ---- filters ----

bool FiltersModel::TakesFilter(CObject* pMeta) {
    // Null is ruled out first because IsKindOf is called through the pointer; it also accepts
    // classes derived from the two.
    return pMeta != nullptr && (pMeta->IsKindOf(RUNTIME_CLASS(AtTable)) || pMeta->IsKindOf(RUNTIME_CLASS(AtColumn)));
}

AtExpr* FiltersModel::Filter(CObject* pMeta) const {
    if (m_pProfile == nullptr || !TakesFilter(pMeta)) return nullptr;
    return m_pProfile->GetTableFilter(pMeta);
}

std::string FiltersModel::FilterText(CObject* pMeta) const {
    const AtExpr* pFilter = Filter(pMeta);
    if (pFilter == nullptr) return {};
    CString text;
    pFilter->BuildText(text, nullptr);
    return text.GetString();
}

bool FiltersModel::HasParentFilters(CObject* pMeta) const {
    if (m_pProfile == nullptr || m_pProfile->GetParent() == nullptr || !TakesFilter(pMeta)) return false;
    CObList filters;
    // The walk starts at the parent, so the class's own filter does not count. CObList does not
    // delete its elements, so the filters outlive this local list.
    m_pProfile->GetParent()->CollectTableFiltersInChain(pMeta, filters);
    return !filters.IsEmpty();
}

void FiltersModel::SetFilter(CObject* pMeta, AtExpr* pExpr) {
    if (m_pProfile == nullptr || !TakesFilter(pMeta)) {
        // The expression belongs to this method on every path, so a refused one is deleted here
        // and the caller must not use it afterwards.
        delete pExpr;
        return;
    }
    m_pProfile->SetTableFilter(pMeta, pExpr);
}

std::string ParentFiltersText(const AtUserProfile& profile, CObject* pMeta) {
    std::string text;
    if (profile.GetParent() == nullptr || !FiltersModel::TakesFilter(pMeta)) return text;
    CObList filters;
    profile.GetParent()->CollectTableFiltersInChain(pMeta, filters);
    for (POSITION pos = filters.GetHeadPosition(); pos != nullptr;) {
        CString one;
        static_cast<const AtExpr*>(filters.GetNext(pos))->BuildText(one, nullptr);
        text += one.GetString();
        text += "\r\n\r\n";
    }
    return text;
}

}  // namespace catdlg
