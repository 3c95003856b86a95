// The catalog's folders, columns, calculated items, conditions and prompts
// as sources of values, in a tree of catalog nodes, without a window: the
// folders of the catalog filled as they are first opened, what the type
// mask, the permissions and the folder check let through, the open folders
// kept over a refill, and the part of a selection that may be dropped into
// a query. Dialogs and wizard pages that offer catalog items hold one over
// their tree.
#pragma once

#include <vector>

#include "controls/model/TreeItemBook.h"
#include "wintypes.h"

class AtExpr;
class AtFolder;
class AtNode;

class CValSrcT : public ITreeListener {
public:
    explicit CValSrcT(TreeItemBook& tree);
    CValSrcT(const CValSrcT&) = delete;
    CValSrcT& operator=(const CValSrcT&) = delete;

    // The folder whose children form the top level; refills.
    void SetRoot(AtFolder* pFolder);
    AtFolder* GetRoot() const { return m_pRoot; }
    // Empties the tree and fills it again from the root, folders that were
    // open opening again.
    void Refill();
    // The children of a folder (null: the root).
    void FillFolder(AtFolder* pFolder);
    bool Accepts(AtNode& node) const;

    void SetTypeMask(WORD mask) { m_typeMask = mask; }
    // Off: every permitted folder shows, even one with nothing of the mask.
    void SetDeepFolderCheck(bool on) { m_bDeepFolderCheck = on; }
    void SetFoldersDraggable(bool on) { m_bFoldersDraggable = on; }
    // Tips on the items (the kind of each).
    void SetShowTips(bool on) { m_bShowTips = on; }

    // The selection holds only expressions, and no condition other than a
    // single reference.
    bool CanDropSelection() const;
    // The expressions of the selection that are single references or not
    // conditions, in display order.
    std::vector<AtExpr*> GetDroppableSelection() const;

    bool OnItemExpanding(TreeItemBook& tree, TreeItem item) override;

private:
    TreeItemBook& m_tree;
    AtFolder* m_pRoot = nullptr;
    WORD m_typeMask;
    bool m_bDeepFolderCheck = true;
    bool m_bFoldersDraggable = false;
    bool m_bShowTips = false;
};
