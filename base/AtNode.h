// AtNode: the node of a catalog's folder tree, and the common base of
// folders (with the root folder list), catalog column items, calculated
// items and the other values that a query or expression refers to.
//
// Every node has a name, a parent folder (not owned; null for a root), a
// 16-bit flags word, a persistent CatListID and two cached access states
// that the catalog visitors fill for the current user class. Folders
// override the virtual operations below to act on their whole subtree.
//
// The folder classes live in the catalog library, above this one. What a
// node needs of its parent folder and of the root folder list is reached
// through virtual operations declared here (AppendChildKeepingID, AsCatList)
// and through IAtNodeIDSource, so this library never names those classes.
//
// Flags: 0x0002 marks an item copied in from the master catalog of a
// distributed catalog (tested over the node and its ancestors through
// GetEffectiveFlags); the other bits belong to the subclasses.
#pragma once

#include "CString.h"
#include "CatListID.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtCatList;
class AtNode;
class CObList;
class NodeVisitor;
class ValueDependencyMap;

// Where a node gets its identifiers: the root folder list of the catalog.
class IAtNodeIDSource {
public:
    virtual ~IAtNodeIDSource() = default;
    // The node of the tree that holds the identifier, or null.
    virtual AtNode* FindByID(const CatListID& id) = 0;
    // A fresh identifier of the catalog.
    virtual CatListID NewID() = 0;
};

// Flag of an item copied in from a master catalog.
constexpr WORD AT_NODE_FROM_MASTER = 0x0002;

class AtNode : public ZelObject {
    DECLARE_SERIAL(AtNode)
public:
    AtNode() = default;
    // With a parent, the node is appended to the parent's children with a
    // name unique among them, keeping its identifier.
    AtNode(AtNode* pParent, const char* lpszName, WORD wFlags);
    // Copies every field, the identifier and both states included (the
    // reference count starts at 0).
    AtNode(const AtNode& other);
    AtNode& operator=(const AtNode&) = delete;
    // Cuts the automation wrappers of the node off from their clients.
    ~AtNode() override;

    // flags, name, the parent (raw pointer, archive modes 2 and 4 only),
    // the identifier (none in reports older than build 15127).
    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

    // ---- the node's own virtual operations ----
    // "\" separated path from the top: the parent's path, "\", the name.
    virtual void GetPath(CString& text) const;
    // The parent's qualified name, ".", the quoted name.
    virtual void GetQualifiedName(CString& text) const;
    // This node when its name equals lpszName (case-sensitive) and it is of
    // pClass (any class when null); else null. Folders resolve paths.
    virtual AtNode* FindByName(const char* lpszName, const CRuntimeClass* pClass = nullptr);
    // The value with the identifier; null for a plain node.
    virtual AtNode* FindValueByID(const CatListID& id);
    // Gives the node a new identifier from pSource when it has none or when
    // another node already holds its identifier.
    virtual void MakeIDUnique(IAtNodeIDSource* pSource);
    virtual void UpdatePromptPath() {}
    virtual void UpdatePromptName() {}
    virtual void ResetID();
    virtual const CString& GetName() const { return m_name; }
    virtual const char* GetNameText() const { return m_name; }
    // Appends to pResults the items that refer to one of pObjects.
    virtual void CollectReferencing(CObList* pObjects, CObList* pResults);
    virtual BOOL HasFlag(WORD wMask) const { return (m_wFlags & wMask) != 0; }
    virtual void Accept(NodeVisitor* pVisitor) { (void)pVisitor; }
    virtual void UpdateValueDependencies(ValueDependencyMap* pMap) { (void)pMap; }
    // This node when id equals its identifier; folders search their subtree.
    virtual AtNode* FindByID(const CatListID& id);

    // ---- what a node needs of folders ----
    // Appends pChild (made with this node as its parent) to the children,
    // with a name unique among them, keeping its identifier. A plain node
    // holds no children and does nothing.
    virtual void AppendChildKeepingID(AtNode* pChild) { (void)pChild; }
    // The root folder list this node is, or null.
    virtual AtCatList* AsCatList() { return nullptr; }
    // The source of identifiers this node is, or null (the root list).
    virtual IAtNodeIDSource* AsIDSource() { return nullptr; }

    // ---- fields ----
    void SetName(const char* lpszName) { m_name = lpszName; }
    WORD GetFlags() const { return m_wFlags; }
    void SetFlags(WORD wFlags) { m_wFlags = wFlags; }
    // Clears the mask's bits when bClear, else sets them.
    void ModifyFlags(WORD wMask, BOOL bClear);
    // Any of the mask's bits set: clears them all and answers FALSE; none
    // set: sets them and answers TRUE.
    BOOL ToggleFlags(WORD wMask);
    // The flags of this node OR those of all its ancestors.
    WORD GetEffectiveFlags() const;

    AtNode* GetParent() const { return m_pParent; }
    void SetParent(AtNode* pParent) { m_pParent = pParent; }
    // The topmost ancestor when it is the catalog's root folder list.
    AtCatList* GetRootCatList() const;
    // That root list as the source of identifiers, or null.
    IAtNodeIDSource* GetRootIDSource() const;
    // TRUE when pNode is this node's parent or another ancestor.
    BOOL IsDescendantOf(const AtNode* pNode) const;

    const CatListID& GetID() const { return m_id; }
    void SetID(const CatListID& id) { m_id = id; }
    void SetIDTime(CTime time) { m_id.SetTime(time); }

    BOOL IsPermitted() const { return m_nPermission == 1; }
    BOOL CanSelectValues() const { return m_nSelectValues == 1; }
    void SetPermitted(BOOL bPermitted) { m_nPermission = bPermitted ? 1 : 2; }
    void SetCanSelectValues(BOOL bCan) { m_nSelectValues = bCan ? 1 : 2; }
    // 0 not yet determined, 1 yes, 2 no.
    int GetPermissionState() const { return m_nPermission; }
    int GetSelectValuesState() const { return m_nSelectValues; }
    void ResetAccessStates() { m_nPermission = 0; m_nSelectValues = 0; }

    // Whether a folder holds a permitted item of a requested type (kept by
    // the folders); 1 after construction.
    LONG GetContentMark() const { return m_nContentMark; }
    void SetContentMark(LONG nMark) { m_nContentMark = nMark; }

    // Encloses a name in double quotes, doubling the quotes inside it.
    static CString QuoteName(const char* lpszName);

protected:
    // Both cached states at once (the root list presets them to 1).
    void SetAccessStates(int nPermission, int nSelectValues) {
        m_nPermission = nPermission;
        m_nSelectValues = nSelectValues;
    }

private:
    LONG m_nContentMark = 1;
    WORD m_wFlags = 0;
    CString m_name;
    AtNode* m_pParent = nullptr;  // the folder holding the node; not owned
    CatListID m_id;
    int m_nPermission = 0;
    int m_nSelectValues = 0;
};
