// What the catalog's trees and lists show of a catalog node, without a
// window: whether a node is shown for a type mask (permission, data type,
// and for folders what lies below them), whether it came from a master
// catalog, and the pictures it is drawn with in the trees (the tree bitmap)
// and in the list boxes (the list bitmap).
#pragma once

#include <vector>

#include "wintypes.h"

class AtNode;

namespace catdlg {

// Every data type, 1 (boolean) to 8 (large value).
constexpr WORD kAllValueTypes = 510;

// What a node is, as the pictures tell it apart.
enum class CatalogNodeShape {
    Folder,
    Value,        // a catalog column, or an expression that is one reference
    Prompt,       // an expression that is one plain prompt
    Condition,    // any other expression of data type 1
    Calculation,  // any other expression
    Other,        // a node of none of these kinds
};
CatalogNodeShape ShapeOf(const AtNode& node);

// The node or one of its ancestors came from a master catalog.
bool IsDistributed(const AtNode& node);

// Shown for the mask: the node is permitted, and a value's data type is in
// the mask; a folder with the deep check holds such a permitted value at
// some depth through permitted folders; a folder without it is always
// shown, and its content mark is worked out again on the way (1 when a
// direct child is a permitted value of a masked type or any other permitted
// node).
bool AcceptsNode(AtNode& node, WORD typeMask, bool deepFolderCheck = true);

// The pictures of a node in the trees: image and expanded image (positions
// in the tree bitmap) and the text id of its tips.
struct CatalogTreeImages {
    int image = 0;
    int expandedImage = 0;
    UINT nTipId = 0;
};
CatalogTreeImages TreeImagesOf(const AtNode& node);

// The tree bitmap's positions.
enum CatalogTreeImage {
    kTreeFolder = 0,
    kTreeFolderDistributed = 1,
    kTreeFolderOpen = 3,
    kTreeFolderOpenDistributed = 4,
    kTreeValue = 6,
    kTreeValueDistributed = 9,
    kTreeCalculation = 26,
    kTreeCondition = 27,
    kTreePrompt = 28,
    kTreeCalculationDistributed = 30,
    kTreeConditionDistributed = 31,
    kTreePromptDistributed = 32,
};

// The pictures of a node in the catalog list boxes, drawn one after the
// other before its text (positions in the list bitmap): a folder 0 or 1
// (open), then 44 or 45 when a sub-folder of it is listed; a value 2, a
// prompt 46, a condition 22, another expression 21; last 8 for a node from
// a master catalog.
std::vector<int> ListImagesOf(const AtNode& node, bool expanded, bool hasListedSubfolder);

}  // namespace catdlg
