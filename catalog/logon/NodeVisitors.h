// Visitors over the catalog's folder tree (the visitor base and the walk are
// in catalog/model/NodeVisitor.h).
//
// The visitors here keep the tree in step with the active user class and
// with the catalog's value dependencies:
//  - DeterminePermissionCacheAtNodeVisitor and
//    DetermineSelectValuesCacheAtNodeVisitor fill every node's cached
//    permission and select-values state (1 yes, 2 no) for the active class;
//    a denied folder denies everything below it, and a value that reaches a
//    column the class (or an ancestor) denies is denied too;
//  - SearchExternallyReferencedItemsAtNodeVisitor tells whether a catalog
//    prompt inside a subtree is used by an item outside it (before the
//    subtree is deleted);
//  - RemoveReferencesAtNodeVisitor drops the value-dependency entries of the
//    catalog prompts being deleted.
// The cache visitors read the active class when they are constructed, so
// they must be constructed after a change of the active class.
#pragma once

#include "CollLists.h"
#include "catalog/model/NodeVisitor.h"
#include "wintypes.h"

class AtCatList;
class AtDbCol;
class AtExpr;
class AtFolder;
class AtNode;
class AtUserProfile;
class AtValue;
class CatFile;
class CObject;
class ValueDependencyMap;

// Common part of the two cache visitors.
class AtNodeCacheVisitor : public NodeVisitor {
public:
    void VisitFolder(AtFolder* pFolder) override;
    void VisitColumnItem(AtDbCol* pItem) override;
    void VisitExpression(AtExpr* pExpr) override;
    void VisitQueryRef(AtValue* pRef) override;
    void VisitQueryCatalogRef(AtValue* pRef) override;
    void VisitCatList(AtCatList* pList) override;

    // The state of one node from its parent's, the class chain and the
    // denied columns.
    void Determine(AtNode* pNode);

    AtUserProfile* GetActiveProfile() const { return m_pActive; }
    const CObList& GetDeniedColumns() const { return m_deniedColumns; }

protected:
    // The active class of the current catalog (null without one).
    AtNodeCacheVisitor();
    explicit AtNodeCacheVisitor(AtUserProfile* pActive);

    virtual BOOL ParentAllows(const AtNode& parent) const = 0;
    virtual BOOL ChainAllows(const AtNode& node) const = 0;
    virtual void Store(AtNode& node, BOOL bAllowed) const = 0;

private:
    void Init(AtUserProfile* pActive);
    BOOL ReachesDeniedColumn(AtNode* pNode);

    CObList m_deniedColumns{10};  // not owning
    AtUserProfile* m_pActive = nullptr;
};

class DeterminePermissionCacheAtNodeVisitor : public AtNodeCacheVisitor {
public:
    DeterminePermissionCacheAtNodeVisitor() = default;
    explicit DeterminePermissionCacheAtNodeVisitor(AtUserProfile* pActive) : AtNodeCacheVisitor(pActive) {}

protected:
    BOOL ParentAllows(const AtNode& parent) const override;
    BOOL ChainAllows(const AtNode& node) const override;
    void Store(AtNode& node, BOOL bAllowed) const override;
};

class DetermineSelectValuesCacheAtNodeVisitor : public AtNodeCacheVisitor {
public:
    DetermineSelectValuesCacheAtNodeVisitor() = default;
    explicit DetermineSelectValuesCacheAtNodeVisitor(AtUserProfile* pActive) : AtNodeCacheVisitor(pActive) {}

protected:
    BOOL ParentAllows(const AtNode& parent) const override;
    BOOL ChainAllows(const AtNode& node) const override;
    void Store(AtNode& node, BOOL bAllowed) const override;
};

class SearchExternallyReferencedItemsAtNodeVisitor : public NodeVisitor {
public:
    // The current catalog's folder list and value-dependency map.
    SearchExternallyReferencedItemsAtNodeVisitor();
    SearchExternallyReferencedItemsAtNodeVisitor(AtCatList* pList, ValueDependencyMap* pMap)
        : m_pList(pList), m_pMap(pMap) {}

    void VisitFolder(AtFolder* pFolder) override;
    void VisitExpression(AtExpr* pExpr) override;

    BOOL IsFound() const { return m_bFound != 0; }

private:
    AtNode* m_pSearchRoot = nullptr;
    AtCatList* m_pList = nullptr;
    BYTE m_bFound = 0;
    ValueDependencyMap* m_pMap = nullptr;
};

class RemoveReferencesAtNodeVisitor : public NodeVisitor {
public:
    // The current catalog's value-dependency map.
    RemoveReferencesAtNodeVisitor();
    explicit RemoveReferencesAtNodeVisitor(ValueDependencyMap* pMap) : m_pMap(pMap) {}

    void VisitExpression(AtExpr* pExpr) override;

private:
    ValueDependencyMap* m_pMap = nullptr;
};

// Run over the folder tree right after a catalog is read: clears the
// treat-as-aggregate option of every expression, so that no catalog item
// keeps that query option.
class AtNodePostDeserializeVisitor : public NodeVisitor {
public:
    void VisitExpression(AtExpr* pExpr) override;
};

// Runs the two cache visitors over a folder tree for the administration's
// active class (nothing when no class is active). The shapes are those of
// the catalog file's refresh hooks (CatFileModelHooks).
void RefreshFolderPermissionCache(CatFile& file, CObject& catList, CObject& admin);
void RefreshFolderSelectValuesCache(CatFile& file, CObject& catList, CObject& admin);
