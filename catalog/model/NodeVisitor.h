// The visitor over the catalog's folder tree and its walk. A walk
// (WalkNodeTree) hands every node to the visit operation of its kind, top-
// down and in child order: a folder (or the root list) is visited before its
// children, and once a visitor sets its stop flag no further children are
// handed to it (the entry being visited finishes).
//
// Items of the tree are values (AtValue) that are also tree nodes; a node of
// a kind the walk does not know is asked to Accept the visitor itself. The
// visitors that keep the tree in step with the active user class live with
// the logon (catalog/logon/NodeVisitors.h).
#pragma once

#include "wintypes.h"

class AtCatList;
class AtDbCol;
class AtExpr;
class AtFolder;
class AtNode;
class AtValue;

class NodeVisitor {
public:
    NodeVisitor() = default;
    virtual ~NodeVisitor() = default;
    NodeVisitor(const NodeVisitor&) = delete;
    NodeVisitor& operator=(const NodeVisitor&) = delete;

    virtual void VisitFolder(AtFolder* pFolder) { (void)pFolder; }
    virtual void VisitColumnItem(AtDbCol* pItem) { (void)pItem; }
    virtual void VisitExpression(AtExpr* pExpr) { (void)pExpr; }
    // Query-side references (the query layer's AtQRef and AtQCatRef).
    virtual void VisitQueryRef(AtValue* pRef) { (void)pRef; }
    virtual void VisitQueryCatalogRef(AtValue* pRef) { (void)pRef; }
    virtual void VisitCatList(AtCatList* pList) { (void)pList; }

    BOOL IsStopped() const { return m_bStopped != 0; }

protected:
    void Stop() { m_bStopped = 1; }

private:
    BYTE m_bStopped = 0;
};

// Hands pNode and, for folders, everything below it to the visitor.
void WalkNodeTree(AtNode* pNode, NodeVisitor& visitor);

// The tree node of a value of the tree, or null (a value outside the tree).
AtNode* NodeOfValue(AtValue* pValue);
