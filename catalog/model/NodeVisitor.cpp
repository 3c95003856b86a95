#include "NodeVisitor.h"

#include "AtDbCol.h"
#include "AtExpr.h"
#include "AtFolder.h"

namespace {

// Folders nested deeper than this are damaged trees (a cycle); the walk goes
// no further down rather than overflow the stack.
constexpr int kMaxWalkDepth = 4096;

void Walk(AtNode* pNode, NodeVisitor& visitor, int nDepth) {
    if (pNode == nullptr || nDepth > kMaxWalkDepth) return;
    if (auto* pFolder = dynamic_cast<AtFolder*>(pNode)) {
        if (auto* pList = dynamic_cast<AtCatList*>(pFolder)) {
            visitor.VisitCatList(pList);
        } else {
            visitor.VisitFolder(pFolder);
        }
        for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr && !visitor.IsStopped();) {
            Walk(static_cast<AtNode*>(pFolder->GetChildren().GetNext(pos)), visitor, nDepth + 1);
        }
        return;
    }
    auto* pValue = dynamic_cast<AtValue*>(pNode);
    if (pValue == nullptr) {
        pNode->Accept(&visitor);
        return;
    }
    switch (pValue->GetValueKind()) {
        case AtValueKind::Expression:
            if (auto* pExpr = dynamic_cast<AtExpr*>(pValue)) visitor.VisitExpression(pExpr);
            break;
        case AtValueKind::CatalogDataItem:
            if (auto* pItem = dynamic_cast<AtDbCol*>(pValue)) visitor.VisitColumnItem(pItem);
            break;
        case AtValueKind::QueryColumnRef: visitor.VisitQueryRef(pValue); break;
        case AtValueKind::CatalogRef: visitor.VisitQueryCatalogRef(pValue); break;
        default: pNode->Accept(&visitor); break;
    }
}

}  // namespace

void WalkNodeTree(AtNode* pNode, NodeVisitor& visitor) { Walk(pNode, visitor, 0); }

AtNode* NodeOfValue(AtValue* pValue) { return dynamic_cast<AtNode*>(pValue); }
