// The undo entries of the folders editor: one per change that the editor
// can take back (nodes added or pasted, cut, copied, renamed). Undo goes
// back one entry per command; there is no redo. Edits of conditions and
// calculations, and the save of OK, are not undone.
#pragma once

#include <memory>
#include <vector>

#include "CString.h"

class AtNode;

namespace catdlg {

class FoldersEditor;
struct FolderClipList;

class FoldersUndoItem {
public:
    // pParent: the folder the change happened in; the top-level folder
    // tree is kept as null and read from the catalog when undone.
    FoldersUndoItem(FoldersEditor& editor, AtNode* pParent);
    virtual ~FoldersUndoItem() = default;
    FoldersUndoItem(const FoldersUndoItem&) = delete;
    FoldersUndoItem& operator=(const FoldersUndoItem&) = delete;

    virtual void Undo(FoldersEditor& editor) = 0;
    // The entry below must be undone in the same step.
    virtual bool TakesNextAlong() const { return false; }

protected:
    AtNode* m_pParent;
};

// Nodes put into a folder: newly made (deleted on undo) or moved in from
// the clipboard (put back there on undo, so that Paste moves them again).
class AddUndo : public FoldersUndoItem {
public:
    AddUndo(FoldersEditor& editor, AtNode* pParent, bool bCreated) : FoldersUndoItem(editor, pParent), m_bCreated(bCreated) {}
    void Record(AtNode* pNode) { m_nodes.push_back(pNode); }
    void Undo(FoldersEditor& editor) override;

private:
    bool m_bCreated;
    std::vector<AtNode*> m_nodes;  // not owned
};

// Nodes cut: each goes back into the folder it came from, before the
// sibling that followed it (at the end when that sibling is gone).
class CutUndo : public FoldersUndoItem {
public:
    CutUndo(FoldersEditor& editor, AtNode* pParent) : FoldersUndoItem(editor, pParent), m_editor(editor) {}
    ~CutUndo() override;
    // The clipboard that was current before the cut (owned until undone).
    void SetSavedClipboard(std::unique_ptr<FolderClipList> pList);
    void Record(AtNode* pFolder, AtNode* pFollower);
    void Undo(FoldersEditor& editor) override;

private:
    FoldersEditor& m_editor;
    std::unique_ptr<FolderClipList> m_pSaved;
    struct Place {
        AtNode* pFolder;    // not owned
        AtNode* pFollower;  // not owned; null when the node was the last
    };
    std::vector<Place> m_places;  // in the order cut
};

// Nodes copied: only the clipboard changed, so only the clipboard goes
// back.
class CopyUndo : public FoldersUndoItem {
public:
    CopyUndo(FoldersEditor& editor, AtNode* pParent) : FoldersUndoItem(editor, pParent), m_editor(editor) {}
    ~CopyUndo() override;
    void SetSavedClipboard(std::unique_ptr<FolderClipList> pList);
    void Record(AtNode* pNode) { m_nodes.push_back(pNode); }
    void Undo(FoldersEditor& editor) override;

private:
    FoldersEditor& m_editor;
    std::unique_ptr<FolderClipList> m_pSaved;
    std::vector<AtNode*> m_nodes;  // not owned
};

// Nodes renamed in one Properties command.
class RenameUndo : public FoldersUndoItem {
public:
    RenameUndo(FoldersEditor& editor, AtNode* pParent) : FoldersUndoItem(editor, pParent) {}
    void Record(AtNode* pNode, const CString& oldName) { m_records.push_back({pNode, oldName}); }
    void Undo(FoldersEditor& editor) override;

private:
    struct Renamed {
        AtNode* pNode;  // not owned
        CString oldName;
    };
    std::vector<Renamed> m_records;
};

}  // namespace catdlg
