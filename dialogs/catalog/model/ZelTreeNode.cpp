/*
 * Wraps one object for a tree item and copies its text at construction, so a later rename does not
 * reach the item; a null pointer leaves the text empty.
 */
#include "ZelTreeNode.h"

#include "AtNode.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtMeta.h"

CZelTreeNode::CZelTreeNode(AtNode* pNode) : m_pNode(pNode) {
    if (pNode != nullptr) m_text = pNode->GetName().GetString();
}

// A heading of kind 0 does not count as a heading.
CZelTreeNode::CZelTreeNode(const Heading& heading) : m_nHeadingKind(heading.nKind), m_text(heading.text) {}

CZelTreeNode::CZelTreeNode(AtMeta* pTable) : m_pTable(pTable) {
    if (pTable != nullptr) m_text = pTable->GetName().GetString();
}

CZelTreeNode::CZelTreeNode(AtPath* pPath) : m_pPath(pPath) {
    if (pPath != nullptr) {
        CString text;
        pPath->GetDescription(text);
        m_text = text.GetString();
    }
}
