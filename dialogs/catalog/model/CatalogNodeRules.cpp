/*
 * Classifies a catalog node once, in ShapeOf, and derives the pictures for trees and list boxes
 * from that shape and the master-catalog flag. Separately, AcceptsNode decides from permission and
 * data type whether a node is shown for a type mask.
 */
#include "CatalogNodeRules.h"

#include "AtExpr.h"
#include "AtExprToken.h"
#include "ExprTokenIds.h"
#include "ZelTextIds.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"

namespace catdlg {

namespace {

constexpr int kConditionType = 1;

// The range is checked before the shift, because shifting by a negative count is undefined and a
// WORD mask has only bits 0 to 15. With mask 0xFC, type 2 gives 4 and matches, while type 1 gives
// 2 and does not.
bool TypeInMask(int nType, WORD mask) { return nType >= 0 && nType < 16 && ((1u << nType) & mask) != 0; }

}  // namespace

// The order of the tests decides the result. An expression that only refers to a boolean value is
// a Value, and a lone prompt of type 1 is a Prompt; the data type is looked at only after both.
CatalogNodeShape ShapeOf(const AtNode& node) {
    if (dynamic_cast<const AtFolder*>(&node) != nullptr) return CatalogNodeShape::Folder;
    const auto* pExpr = dynamic_cast<const AtExpr*>(&node);
    if (pExpr == nullptr)
        return dynamic_cast<const AtValue*>(&node) != nullptr ? CatalogNodeShape::Value : CatalogNodeShape::Other;
    if (pExpr->IsSingleValueReference()) return CatalogNodeShape::Value;
    // The count is tested first, so the first token is read only when there is exactly one.
    if (pExpr->GetTokenCount() == 1 && pExpr->GetFirstToken()->GetId() == TokId::Prompt)
        return CatalogNodeShape::Prompt;
    if (pExpr->GetDataType() == kConditionType) return CatalogNodeShape::Condition;
    return CatalogNodeShape::Calculation;
}

bool IsDistributed(const AtNode& node) { return (node.GetEffectiveFlags() & AT_NODE_FROM_MASTER) != 0; }

bool AcceptsNode(AtNode& node, WORD typeMask, bool deepFolderCheck) {
    if (!node.IsPermitted()) return false;
    auto* pFolder = dynamic_cast<AtFolder*>(&node);
    if (pFolder == nullptr) {
        // A permitted node that is neither folder nor value has no data type to match and is
        // refused.
        const auto* pValue = dynamic_cast<const AtValue*>(&node);
        return pValue != nullptr && TypeInMask(pValue->GetDataType(), typeMask);
    }
    // The deep check only asks. The shallow one updates the folder's content mark, so a caller
    // that shows the mark has to come through here with the check off.
    if (deepFolderCheck) return pFolder->HasPermittedValueOfType(typeMask) != FALSE;
    // An empty folder keeps its mark.
    if (!pFolder->GetChildren().IsEmpty()) pFolder->UpdateContentMark(typeMask);
    return true;
}

CatalogTreeImages TreeImagesOf(const AtNode& node) {
    const bool bMaster = IsDistributed(node);
    switch (ShapeOf(node)) {
        case CatalogNodeShape::Folder:
            return bMaster ? CatalogTreeImages{kTreeFolderDistributed, kTreeFolderOpenDistributed, IDS_CATTREE_TIP_FOLDER}
                           : CatalogTreeImages{kTreeFolder, kTreeFolderOpen, IDS_CATTREE_TIP_FOLDER};
        case CatalogNodeShape::Prompt: {
            const int n = bMaster ? kTreePromptDistributed : kTreePrompt;
            return {n, n, IDS_CATTREE_TIP_PROMPT};
        }
        case CatalogNodeShape::Condition: {
            const int n = bMaster ? kTreeConditionDistributed : kTreeCondition;
            return {n, n, IDS_CATTREE_TIP_CONDITION};
        }
        case CatalogNodeShape::Calculation: {
            const int n = bMaster ? kTreeCalculationDistributed : kTreeCalculation;
            return {n, n, IDS_CATTREE_TIP_CALCULATION};
        }
        case CatalogNodeShape::Value:
        case CatalogNodeShape::Other:
            break;
    }
    // Columns, single references and nodes of no known kind share the value picture.
    const int n = bMaster ? kTreeValueDistributed : kTreeValue;
    return {n, n, IDS_CATTREE_TIP_VALUE};
}

std::vector<int> ListImagesOf(const AtNode& node, bool expanded, bool hasListedSubfolder) {
    std::vector<int> images;
    switch (ShapeOf(node)) {
        case CatalogNodeShape::Folder:
            images.push_back(expanded ? 1 : 0);
            if (hasListedSubfolder) images.push_back(expanded ? 45 : 44);
            break;
        case CatalogNodeShape::Prompt: images.push_back(46); break;
        case CatalogNodeShape::Condition: images.push_back(22); break;
        case CatalogNodeShape::Calculation: images.push_back(21); break;
        case CatalogNodeShape::Value:
        case CatalogNodeShape::Other: images.push_back(2); break;
    }
    // The master mark goes last, after the shape's own images: an open folder from a master
    // catalog with a listed sub-folder gives 1, 45, 8.
    if (IsDistributed(node)) images.push_back(8);
    return images;
}

}  // namespace catdlg
