// The named tree: crosstab titles such as "Sales|East" ("|" standing for any
// separator character of string IDS_TITLE_SEPARATORS) become a hierarchy of nodes, from
// which the title builder of the report layout creates nested title frames.
//
// Ownership: a node owns its children; the caller of BuildTree owns the root.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

#include <vector>

class NamedTreeNode {
public:
    NamedTreeNode();
    NamedTreeNode(const char* lpszName, NamedTreeNode* pParent);
    // Deletes the whole subtree.
    ~NamedTreeNode();
    NamedTreeNode(const NamedTreeNode&) = delete;
    NamedTreeNode& operator=(const NamedTreeNode&) = delete;

    const CString& GetName() const { return m_name; }
    void SetName(const char* lpszName) { m_name = lpszName; }
    NamedTreeNode* GetParent() const { return m_pParent; }
    void SetParent(NamedTreeNode* pParent) { m_pParent = pParent; }
    // The children (NamedTreeNode pointers, owned), in creation order.
    const CPtrList& GetChildren() const { return m_children; }
    INT_PTR GetChildCount() const { return m_children.GetCount(); }

    // The last child when its name equals lpszName exactly; null otherwise.
    // Earlier children are not looked at.
    NamedTreeNode* FindChild(const char* lpszName) const;
    // FindChild's node unless bAlwaysAdd; otherwise (or when there is none) a
    // new child with that name, appended.
    NamedTreeNode* FindOrAddChild(const char* lpszName, BOOL bAlwaysAdd);

private:
    CString m_name;
    CPtrList m_children{10};
    NamedTreeNode* m_pParent = nullptr;
};

// What the builder needs of one title entry of the layout: the report object
// it holds, and that object's first column mediator.
class INamedTreeTitleEntry {
public:
    virtual ~INamedTreeTitleEntry() = default;
    // The entry's own title text.
    virtual CString GetTitleText() const = 0;
    // TRUE when the entry's object has a column mediator; the mediator
    // questions below are only asked then.
    virtual BOOL HasColumnMediator() const = 0;
    virtual DWORD GetMediatorFlags() const = 0;
    virtual CString GetMediatorColumnText() const = 0;
    virtual BOOL IsMediatorBound() const = 0;
    // The object's crosstab format role.
    virtual int GetFormatRole() const = 0;
};

class NamedTreeBuilder {
public:
    NamedTreeBuilder() = default;
    ~NamedTreeBuilder() = default;
    // A new root (empty name) that the caller owns; null when memory runs out.
    NamedTreeNode* BuildTree(const std::vector<const INamedTreeTitleEntry*>& entries) const;
};
