// The request tree of one SQL statement: every node writes its own SQL
// text. The tree is really a directed acyclic graph - one node may sit in
// several slots of several composites - so ownership follows the holders:
// every node keeps one parent link per slot that holds it, and a node that
// loses its last holder is deleted (the release rule). Handles are roots
// that are never released that way; their creator owns them.
//
// User-interface thread only.
#pragma once

#include <vector>

#include "CRqtTransformer.h"
#include "CString.h"
#include "CollArrays.h"
#include "ZelObject.h"
#include "wintypes.h"

class CObList;
class CRqtSpecComposite;
class CRqtSpecNode;
class MFCArchive;

class CRqtSpecNode : public ZelObject {
    DECLARE_DYNAMIC(CRqtSpecNode)
public:
    // One holding slot: the composite and the index at which it holds us.
    struct ParentLink {
        CRqtSpecComposite* pComposite;
        int nIndex;
    };

    CRqtSpecNode() = default;
    CRqtSpecNode(const CRqtSpecNode&) = delete;
    CRqtSpecNode& operator=(const CRqtSpecNode&) = delete;
    // A node deleted while still held (which the release rule never does)
    // empties the slots that hold it, so no holder keeps a dangling pointer.
    ~CRqtSpecNode() override;

    // Stores nothing of its own.
    void Serialize(MFCArchive& ar) override;

    virtual BOOL HasNoParents() const { return m_links.empty(); }
    // TRUE when pNode is this node (composites also search their children).
    virtual BOOL Contains(const CRqtSpecNode* pNode) const { return pNode == this; }
    virtual BOOL IsFlatSelect() const { return FALSE; }
    // Hands each child to the controller (a leaf has none).
    virtual void VisitChildren(CRqtTransformationController& controller, TransformationContext* pContext) {
        (void)controller;
        (void)pContext;
    }
    // Appends the node's SQL text.
    virtual void GenerateSql(CString& text) = 0;

    // Newest first.
    const std::vector<ParentLink>& GetParentLinks() const { return m_links; }
    // The link bookkeeping on the child side; only the slot operations of
    // composites and loading call these.
    void AddParentLink(CRqtSpecComposite* pComposite, int nIndex);
    // Removes the link that names this composite and slot.
    void RemoveParentLink(CRqtSpecComposite* pComposite, int nIndex);

private:
    std::vector<ParentLink> m_links;  // newest first
};

class CRqtSpecComposite : public CRqtSpecNode {
    DECLARE_DYNAMIC(CRqtSpecComposite)
public:
    CRqtSpecComposite() = default;
    // Releases every child (the release rule deletes those nobody else holds).
    ~CRqtSpecComposite() override;

    // Unless the archive mode is 7: the children as an object array; the
    // active flag (16 bits); in mode 7 the child count (16 bits) follows and
    // the slots of the copy stay empty. Reading refuses (CArchiveException
    // badClass) a child that is not a request node and a child that is one
    // of the composites still being read (a cycle); a count the remaining
    // bytes cannot hold is refused before anything is allocated.
    void Serialize(MFCArchive& ar) override;
    // Every non-null child, in index order, goes to the controller's Analyze.
    void VisitChildren(CRqtTransformationController& controller, TransformationContext* pContext) override;
    BOOL Contains(const CRqtSpecNode* pNode) const override;
    // The children's texts in index order, nothing between them.
    void GenerateSql(CString& text) override;
    // The own flag, and every holder active, up to the roots.
    virtual BOOL IsActive() const;

    int GetChildCount() const { return static_cast<int>(m_children.GetSize()); }
    CRqtSpecNode* GetChild(int nIndex) const { return static_cast<CRqtSpecNode*>(m_children.GetAt(nIndex)); }
    // Puts pNode (null allowed) into an existing slot; the node it replaces
    // is released.
    void SetChild(int nIndex, CRqtSpecNode* pNode);
    void SetChildAt(int nIndex, CRqtSpecNode* pNode) { SetChild(nIndex, pNode); }
    void SetChildCount(int nCount);
    void SetSingleChild(CRqtSpecNode* pNode);
    // Appends a slot holding pNode; answers its index.
    int AddChild(CRqtSpecNode* pNode);
    // AddChild for every node of the list, in list order.
    void AddChildren(const CObList& list);
    void RemoveChild(CRqtSpecNode* pNode);
    void RemoveChildAt(int nIndex);
    void SwapChildren(int i, int j);
    void RemoveAllChildren();
    void ClearChildren() { SetChildCount(0); }
    BOOL IsChild(const CRqtSpecNode* pNode) const;
    void SetActive(BOOL bActive) { m_bActive = bActive ? TRUE : FALSE; }
    BOOL GetActiveFlag() const { return m_bActive; }

    // Puts pReplacement in place of pNode in every active composite that
    // holds it, except those inside pExcluded (may be null).
    static void ReplaceInParents(CRqtSpecNode* pNode, CRqtSpecNode* pReplacement, CRqtSpecNode* pExcluded);

private:
    friend class CRqtSpecNode;
    CObArray m_children;  // CRqtSpecNode*, slots may be null
    BOOL m_bActive = TRUE;
    BOOL m_bLoading = FALSE;  // while its own children are being read
};

// A root holder: never released by the composites it is put into. The
// root of one generation run is a local CRqtHandle.
class CRqtHandle : public CRqtSpecComposite {
    DECLARE_SERIAL(CRqtHandle)
public:
    CRqtHandle() = default;
    BOOL HasNoParents() const override { return FALSE; }
};

// A handle with exactly one slot, embedded in nodes that keep one other node
// alive. Archives see it as a CRqtHandle (it declares no class of its own).
class PtrRqtNode : public CRqtHandle {
public:
    PtrRqtNode() { SetChildCount(1); }
    // Holds pNode (releasing the node held before); answers the handle.
    PtrRqtNode& SetNode(CRqtSpecNode* pNode) {
        if (GetChildCount() == 0) SetChildCount(1);
        SetChild(0, pNode);
        return *this;
    }
    CRqtSpecNode* GetNode() const { return GetChildCount() > 0 ? GetChild(0) : nullptr; }
};

// A handle with a growable list of children: a temporary holder of
// collected nodes; destroying it releases what it holds. Archives see it as
// a CRqtHandle.
class CompositePtrRqt : public CRqtHandle {
public:
    CompositePtrRqt() = default;
};

// A leaf carrying a piece of SQL text verbatim.
class CRqtSpecOpaque : public CRqtSpecNode {
    DECLARE_SERIAL(CRqtSpecOpaque)
public:
    CRqtSpecOpaque() = default;
    void Serialize(MFCArchive& ar) override;
    void GenerateSql(CString& text) override { text += m_text; }
    void SetText(const char* lpszText) { m_text = lpszText; }
    const CString& GetText() const { return m_text; }

private:
    CString m_text;
};
