/*
 * Computes the cached permission and select-values state of catalog nodes for one user class, and
 * finds or removes what depends on catalog prompts. The two cache visitors share one decision,
 * Determine, and differ only in three hooks that read the parent's state, ask the class chain and
 * store the result. Since a node starts from its parent's stored state, the walk must reach a
 * folder before its contents. The prompt visitors work through the catalog's value-dependency map,
 * keyed by the prompt's ID. Visitors constructed without arguments use the current catalog file,
 * while the refresh hooks pass the class themselves.
 */
#include "NodeVisitors.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "catalog/model/AtFolder.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/catfile/CatFileParts.h"
#include "catalog/model/ValueDependencyMap.h"

#include <memory>

namespace {

AtCatalogAdmin* CurrentCatalogAdmin() {
    CatFile* pFile = GetCurrentCatFile();
    return pFile != nullptr ? pFile->GetCatalogAdmin<AtCatalogAdmin>(CATFILE_LOAD_IF_MISSING) : nullptr;
}

// The catalog prompt an expression is, as a tree node; null for any other
// expression.
AtNode* CatalogPromptNode(AtExpr* pExpr) {
    if (pExpr == nullptr || !pExpr->IsSingleBackslashPrompt()) return nullptr;
    return NodeOfValue(pExpr);
}

}  // namespace

// ---- cache visitors -----------------------------------------------------------

AtNodeCacheVisitor::AtNodeCacheVisitor() {
    AtCatalogAdmin* pAdmin = CurrentCatalogAdmin();
    // A null class is passed on, not refused: Determine then stores a denial for each node it
    // visits.
    Init(pAdmin != nullptr ? pAdmin->GetActiveProfile() : nullptr);
}

AtNodeCacheVisitor::AtNodeCacheVisitor(AtUserProfile* pActive) { Init(pActive); }

void AtNodeCacheVisitor::Init(AtUserProfile* pActive) {
    m_pActive = pActive;
    // The columns this class and each of its ancestors deny, nearest first.
    if (m_pActive != nullptr) m_pActive->CollectDeniedColumnsInChain(m_deniedColumns);
}

void AtNodeCacheVisitor::VisitFolder(AtFolder* pFolder) { Determine(pFolder); }
// Columns, expressions and references are turned into their tree node first; Determine ignores a
// null result.
void AtNodeCacheVisitor::VisitColumnItem(AtDbCol* pItem) { Determine(NodeOfValue(pItem)); }
void AtNodeCacheVisitor::VisitExpression(AtExpr* pExpr) { Determine(NodeOfValue(pExpr)); }
void AtNodeCacheVisitor::VisitQueryRef(AtValue* pRef) { Determine(NodeOfValue(pRef)); }
void AtNodeCacheVisitor::VisitQueryCatalogRef(AtValue* pRef) { Determine(NodeOfValue(pRef)); }
void AtNodeCacheVisitor::VisitCatList(AtCatList* pList) { Determine(pList); }

// Only a value can reach columns, so any other node gives FALSE and is judged by its parent and
// the class chain alone.
BOOL AtNodeCacheVisitor::ReachesDeniedColumn(AtNode* pNode) {
    auto* pValue = dynamic_cast<AtValue*>(pNode);
    if (pValue == nullptr) return FALSE;
    CObList columns;
    pValue->CollectColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        if (m_deniedColumns.Find(columns.GetNext(pos)) != nullptr) return TRUE;
    }
    return FALSE;
}

void AtNodeCacheVisitor::Determine(AtNode* pNode) {
    if (pNode == nullptr) return;
    // A node without a parent has nothing to inherit and starts as allowed.
    const AtNode* pParent = pNode->GetParent();
    BOOL bAllowed = pParent != nullptr ? ParentAllows(*pParent) : TRUE;
    // Without any class (no catalog in use) nothing is allowed: the built-in
    // class that denies everything stands in.
    if (bAllowed) bAllowed = m_pActive != nullptr && ChainAllows(*pNode);
    // The column search comes last, so it runs only for nodes that are still allowed and only when
    // the class chain denies some column. An expression in a permitted folder that uses one denied
    // column turns from TRUE to FALSE here.
    if (bAllowed && !m_deniedColumns.IsEmpty() && ReachesDeniedColumn(pNode)) bAllowed = FALSE;
    // Denials are stored as well, which overwrites the state left by an earlier class and lets the
    // children read the new one.
    Store(*pNode, bAllowed);
}

BOOL DeterminePermissionCacheAtNodeVisitor::ParentAllows(const AtNode& parent) const { return parent.IsPermitted(); }
BOOL DeterminePermissionCacheAtNodeVisitor::ChainAllows(const AtNode& node) const {
    // The profile is used without a null test because Determine calls this hook only when a class
    // is present.
    return GetActiveProfile()->IsPermittedInChain(&node);
}
void DeterminePermissionCacheAtNodeVisitor::Store(AtNode& node, BOOL bAllowed) const { node.SetPermitted(bAllowed); }

// This variant reads and writes only the select-values state, so each of the two caches needs its
// own walk.
BOOL DetermineSelectValuesCacheAtNodeVisitor::ParentAllows(const AtNode& parent) const {
    return parent.CanSelectValues();
}
BOOL DetermineSelectValuesCacheAtNodeVisitor::ChainAllows(const AtNode& node) const {
    return GetActiveProfile()->CanSelectValuesInChain(&node);
}
void DetermineSelectValuesCacheAtNodeVisitor::Store(AtNode& node, BOOL bAllowed) const {
    node.SetCanSelectValues(bAllowed);
}

// ---- outside users of catalog prompts ---------------------------------------------

SearchExternallyReferencedItemsAtNodeVisitor::SearchExternallyReferencedItemsAtNodeVisitor() {
    // Without a current catalog both pointers stay null, and VisitExpression then finds nothing.
    if (CatFile* pFile = GetCurrentCatFile()) {
        m_pList = pFile->GetCatList<AtCatList>(CATFILE_LOAD_IF_MISSING);
        m_pMap = pFile->GetValueDependencies<ValueDependencyMap>(CATFILE_LOAD_IF_MISSING);
    }
}

void SearchExternallyReferencedItemsAtNodeVisitor::VisitFolder(AtFolder* pFolder) {
    // Only the first folder visited becomes the search root; folders reached later must not
    // replace it.
    if (m_pSearchRoot == nullptr) m_pSearchRoot = pFolder;
}

void SearchExternallyReferencedItemsAtNodeVisitor::VisitExpression(AtExpr* pExpr) {
    AtNode* pPrompt = CatalogPromptNode(pExpr);
    if (pPrompt == nullptr || m_pMap == nullptr) return;
    CatListIDSet* pRaw = nullptr;
    if (!m_pMap->CollectDependents(pPrompt->GetID(), pRaw)) return;
    // The collected set belongs to this visitor, and the unique_ptr frees it when the method ends.
    std::unique_ptr<CatListIDSet> pDependents(pRaw);
    for (const CatListID& id : *pDependents) {
        AtNode* pUser = m_pList != nullptr ? m_pList->FindByID(id) : nullptr;
        // A dependent that is gone from the tree counts as outside; with no
        // search root (the walk began at an item) everything in the tree is
        // inside.
        const BOOL bInside =
            pUser != nullptr && (m_pSearchRoot == nullptr || pUser == m_pSearchRoot || pUser->IsDescendantOf(m_pSearchRoot));
        if (!bInside) {
            // One outside user settles the answer, so the walk is stopped; the remaining
            // dependents can only set the same flag again.
            m_bFound = 1;
            Stop();
        }
    }
}

// ---- removing the references of deleted prompts --------------------------------------

RemoveReferencesAtNodeVisitor::RemoveReferencesAtNodeVisitor() {
    if (CatFile* pFile = GetCurrentCatFile())
        m_pMap = pFile->GetValueDependencies<ValueDependencyMap>(CATFILE_LOAD_IF_MISSING);
}

void RemoveReferencesAtNodeVisitor::VisitExpression(AtExpr* pExpr) {
    AtNode* pPrompt = CatalogPromptNode(pExpr);
    if (pPrompt != nullptr && m_pMap != nullptr) m_pMap->RemoveEntry(pPrompt->GetID());
}

// ---- the catalog file's refresh hooks ------------------------------------------------

namespace {

// The hooks hand over plain CObject references, so both are cast first. With a wrong type or no
// active class the cached states stay as they were, unlike a visitor built with a null class,
// which denies.
template <class Visitor>
void RefreshCache(CObject& catList, CObject& admin) {
    auto* pList = dynamic_cast<AtCatList*>(&catList);
    auto* pAdmin = dynamic_cast<AtCatalogAdmin*>(&admin);
    if (pList == nullptr || pAdmin == nullptr || !pAdmin->HasActiveProfile()) return;
    // The class comes from the administration passed in, so the refresh does not depend on which
    // catalog is current.
    Visitor visitor(pAdmin->GetActiveProfile());
    WalkNodeTree(pList, visitor);
}

}  // namespace

void RefreshFolderPermissionCache(CatFile& file, CObject& catList, CObject& admin) {
    (void)file;
    RefreshCache<DeterminePermissionCacheAtNodeVisitor>(catList, admin);
}

void RefreshFolderSelectValuesCache(CatFile& file, CObject& catList, CObject& admin) {
    (void)file;
    RefreshCache<DetermineSelectValuesCacheAtNodeVisitor>(catList, admin);
}

void AtNodePostDeserializeVisitor::VisitExpression(AtExpr* pExpr) {
    if (pExpr != nullptr) pExpr->SetAggregateOption(FALSE);
}
