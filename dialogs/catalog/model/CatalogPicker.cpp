/*
 * Fills a tree with the folders and expressions a user may pick for a type mask, and reads the
 * pick back from the caret. The walk goes down from the root folder, testing each child first for
 * permission and type and then, for expressions, against the prompt filters. Those filters look
 * through references, so a calculation is judged by the prompts of the expressions it uses as well
 * as its own. Each tree item carries its node as object, which is how children find their parent
 * item and how the choice is recovered.
 */
#include "CatalogPicker.h"

#include <vector>

#include "AtExpr.h"
#include "AtExprToken.h"
#include "ExprTokenIds.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"
#include "AtCatalogPickListPrompt.h"
#include "AtDataSetPrompt.h"
#include "AtExprPromptToken.h"
#include "AtReportPickListPrompt.h"

namespace catdlg {

namespace {

// References to other expressions are followed this deep at most (a
// catalog's calculations do not refer in circles, a damaged one might).
constexpr int kMaxReferenceDepth = 16;

bool TypeInMask(int nType, WORD mask) { return nType >= 0 && nType < 16 && ((1u << nType) & mask) != 0; }

bool IsSinglePrompt(const AtExpr& expr) {
    return expr.GetTokenCount() == 1 && expr.GetFirstToken()->GetId() == TokId::Prompt;
}

// A null prompt fails both casts and counts as no pick list, so callers that must refuse a missing
// prompt test for null themselves.
bool IsPickListPrompt(const AtPrompt* pPrompt) {
    return dynamic_cast<const AtReportPickListPrompt*>(pPrompt) != nullptr ||
           dynamic_cast<const AtCatalogPickListPrompt*>(pPrompt) != nullptr;
}

// The prompt tokens of the expression and of the expressions it refers to.
void CollectPromptTokens(const AtExpr& expr, std::vector<AtExprToken*>& tokens, int nDepth) {
    // The starting expression has depth 0 and references down to depth 16 are read. Prompts beyond
    // that are not collected, but a circular reference ends here instead of recursing without
    // limit.
    if (nDepth > kMaxReferenceDepth) return;
    for (AtExprToken* pToken : expr.GetTokens()) {
        if (pToken->IsPromptToken()) {
            tokens.push_back(pToken);
            continue;
        }
        if (const auto* pReferenced = dynamic_cast<const AtExpr*>(pToken->GetReferencedValue()))
            CollectPromptTokens(*pReferenced, tokens, nDepth + 1);
    }
}

// A folder or a value the picker offers for the mask.
bool Offers(const AtNode& node, WORD typeMask) {
    // Database columns are left out although they are values; plain columns are not offered by
    // this picker.
    if (!node.IsPermitted() || dynamic_cast<const AtDbCol*>(&node) != nullptr) return false;
    if (const auto* pFolder = dynamic_cast<const AtFolder*>(&node)) return pFolder->HasPermittedValueOfType(typeMask) != FALSE;
    const auto* pValue = dynamic_cast<const AtValue*>(&node);
    return pValue != nullptr && TypeInMask(pValue->GetDataType(), typeMask);
}

void FillFolder(TreeItemBook& tree, AtFolder& folder, WORD typeMask, BYTE filters, WORD nodeFlags, bool bTop) {
    for (POSITION pos = folder.GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtNode*>(folder.GetChildren().GetNext(pos));
        if (!Offers(*pChild, typeMask)) continue;
        // A top-level child's own flags are handed down to everything below it, so nested nodes
        // take their master state from that ancestor and not from their own flags.
        const WORD flags = bTop ? pChild->GetFlags() : nodeFlags;
        const bool bMaster = flags == AT_NODE_FROM_MASTER;
        auto* pSubfolder = dynamic_cast<AtFolder*>(pChild);
        auto* pExpr = dynamic_cast<AtExpr*>(pChild);
        // The prompt filters apply to expressions only. A folder stays even if they remove all it
        // holds, and a value that is not an expression is dropped.
        if (pSubfolder == nullptr && (pExpr == nullptr || !PickerOffersExpression(*pExpr, filters, flags))) continue;
        TreeInsertSpec insert;
        insert.object = pChild;
        // The root folder has no item, so its children are inserted without a parent.
        insert.parentObject = bTop ? nullptr : &folder;
        insert.text = pChild->GetName().GetString();
        if (pSubfolder != nullptr) {
            insert.image = bMaster ? kTreeFolderDistributed : kTreeFolder;
            insert.expandedImage = bMaster ? kTreeFolderOpenDistributed : kTreeFolderOpen;
        } else {
            int n = bMaster ? kTreeValueDistributed : kTreeValue;
            switch (ShapeOf(*pExpr)) {
                case CatalogNodeShape::Prompt: n = bMaster ? kTreePromptDistributed : kTreePrompt; break;
                case CatalogNodeShape::Condition: n = bMaster ? kTreeConditionDistributed : kTreeCondition; break;
                case CatalogNodeShape::Calculation: n = bMaster ? kTreeCalculationDistributed : kTreeCalculation; break;
                default: break;
            }
            insert.image = insert.expandedImage = n;
        }
        // The folder's item must exist before the recursion, because its children name the folder
        // as their parent object.
        tree.InsertItem(insert);
        if (pSubfolder != nullptr) FillFolder(tree, *pSubfolder, typeMask, filters, flags, false);
    }
}

}  // namespace

bool PickerOffersExpression(const AtExpr& expr, BYTE filters, WORD nodeFlags) {
    if (!expr.IsPermitted()) return false;
    std::vector<AtExprToken*> prompts;
    // A lone prompt is judged by itself in each filter; the list is for prompts inside larger
    // expressions and stays empty for it.
    if (!IsSinglePrompt(expr)) CollectPromptTokens(expr, prompts, 0);
    if ((filters & kPickerNoPickListPrompts) != 0) {
        if (IsSinglePrompt(expr)) {
            const auto* pToken = dynamic_cast<const AtExprPromptToken*>(expr.GetFirstToken());
            const AtPrompt* pPrompt = pToken != nullptr ? pToken->GetHeldPrompt() : nullptr;
            if (pPrompt == nullptr || IsPickListPrompt(pPrompt)) return false;
        }
        for (AtExprToken* pToken : prompts) {
            const auto* pPromptToken = dynamic_cast<const AtExprPromptToken*>(pToken);
            if (pPromptToken == nullptr) return false;
            const AtPrompt* pPrompt = pPromptToken->GetHeldPrompt();
            // Inside an expression, a reference to a catalog prompt passes if it holds a prompt
            // that is no pick list. Any other prompt token passes only when it holds a data set
            // prompt.
            if (dynamic_cast<const AtExprTokenCatalogPromptRef*>(pPromptToken) != nullptr) {
                if (pPrompt == nullptr || IsPickListPrompt(pPrompt)) return false;
            } else if (dynamic_cast<const AtDataSetPrompt*>(pPrompt) == nullptr) {
                return false;
            }
        }
    }
    // Stricter than the filter above, and only for nodes from a master catalog: a lone prompt and
    // a reference to a catalog prompt are both refused, and each remaining prompt must be a data
    // set prompt. An expression without prompts passes.
    if ((filters & kPickerNoMasterPrompts) != 0 && nodeFlags == AT_NODE_FROM_MASTER) {
        if (IsSinglePrompt(expr)) return false;
        for (AtExprToken* pToken : prompts) {
            const auto* pPromptToken = dynamic_cast<const AtExprPromptToken*>(pToken);
            if (pPromptToken == nullptr || dynamic_cast<const AtExprTokenCatalogPromptRef*>(pPromptToken) != nullptr ||
                dynamic_cast<const AtDataSetPrompt*>(pPromptToken->GetHeldPrompt()) == nullptr)
                return false;
        }
    }
    return true;
}

// Adds to the tree without clearing it. With no root, or nothing permitted of the masked types
// below it, the tree is left as it was. The 0 for the node flags is not read, since top-level
// children use their own.
void FillCatalogPicker(TreeItemBook& tree, AtFolder* pRoot, WORD typeMask, BYTE filters) {
    if (pRoot == nullptr || !pRoot->HasPermittedValueOfType(typeMask)) return;
    FillFolder(tree, *pRoot, typeMask, filters, 0, true);
}

// A folder under the caret is no choice and gives null, as does a caret without an object.
AtValue* PickerChoice(const TreeItemBook& tree) {
    auto* pNode = static_cast<AtNode*>(tree.GetObject(tree.GetCaret()));
    if (pNode == nullptr || dynamic_cast<AtFolder*>(pNode) != nullptr) return nullptr;
    return dynamic_cast<AtValue*>(pNode);
}

}  // namespace catdlg
