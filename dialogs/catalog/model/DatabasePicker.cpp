/*
 * Copies the metadata below a root into the tree in one pass, down to the columns, and reads the
 * chosen column back from the current item. The tree items carry the metadata objects themselves,
 * so these must outlive the tree's use of them. OK is enabled only on a column, while closing
 * needs just a current item.
 */
#include "DatabasePicker.h"

#include <algorithm>

#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/CatalogNodeRules.h"

namespace catdlg {

namespace {

// A metadata object's text in the tree: a table or column by its display
// name (alias first), every level by its name.
std::string TextOf(const AtMeta& meta) {
    CString text;
    if (const auto* pTable = dynamic_cast<const AtTable*>(&meta))
        pTable->GetDisplayName(text);
    else if (const auto* pColumn = dynamic_cast<const AtColumn*>(&meta))
        pColumn->GetDisplayName(text);
    else
        text = meta.GetName();
    return text.GetString();
}

void FillChildren(TreeItemBook& tree, AtParent& parent, bool bTop, const std::vector<AtTable*>& tables) {
    for (POSITION pos = parent.GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtMeta*>(parent.GetChildList().GetNext(pos));
        auto* pTable = dynamic_cast<AtTable*>(pChild);
        // An empty list lets every table through. A table that is not listed is skipped together
        // with its columns, but the levels above it still appear, even when no table is left below
        // them.
        if (pTable != nullptr && !tables.empty() && std::find(tables.begin(), tables.end(), pTable) == tables.end())
            continue;
        const bool bColumn = dynamic_cast<AtColumn*>(pChild) != nullptr;
        TreeInsertSpec insert;
        // The object is stored as an AtMeta pointer; DatabasePickerChoice must cast it back to
        // that same type.
        insert.object = pChild;
        insert.parentObject = bTop ? nullptr : &parent;
        insert.text = TextOf(*pChild);
        insert.image = bColumn ? kTreeValue : kTreeFolder;
        insert.expandedImage = bColumn ? kTreeValue : kTreeFolderOpen;
        // The parent goes in before its children, which name it as their parent object.
        tree.InsertItem(insert);
        if (auto* pParent = dynamic_cast<AtParent*>(pChild); pParent != nullptr && !bColumn)
            FillChildren(tree, *pParent, false, tables);
    }
}

}  // namespace

void FillDatabasePicker(TreeItemBook& tree, AtParent* pRoot, const std::vector<AtTable*>& tables) {
    if (pRoot != nullptr) FillChildren(tree, *pRoot, true, tables);
}

bool DatabasePickerOkEnabled(const TreeItemBook& tree) { return DatabasePickerChoice(tree) != nullptr; }

bool DatabasePickerCloses(const TreeItemBook& tree) { return tree.GetCaret() != kNoTreeItem; }

AtColumn* DatabasePickerChoice(const TreeItemBook& tree) {
    return dynamic_cast<AtColumn*>(static_cast<AtMeta*>(tree.GetObject(tree.GetCaret())));
}

}  // namespace catdlg
