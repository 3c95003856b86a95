// The catalog folders editor without a window: the catalog author arranges
// the folder tree that users see (folders, column items, conditions,
// calculations) with cut, copy, paste, undo, new folder, new condition and
// calculation, folders generated from tables, renames and edits.
//
// The editor changes the catalog's live folder tree through the folders
// facade at once; OK saves the whole catalog, Cancel reads the folder tree
// again from the file when anything changed. The window shows the tree and
// tells the editor what is selected, which item has the focus and which
// folders are open; after every command it refills its tree when the
// tree's revision moved and shows the editor's selection. What a command
// asks of the user or shows goes through IFoldersEditorUi.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "CString.h"
#include "CollLists.h"
#include "wintypes.h"

class AtCatList;
class AtExpr;
class AtFolder;
class AtNode;
class CEditFoldersFacade;

namespace catdlg {

class FoldersUndoItem;

// What the editor tells apart in the folder tree.
enum class FolderNodeKind { Folder, ColumnItem, PromptItem, Condition, Calculation, Other };
FolderNodeKind KindOfFolderNode(const AtNode* pNode);
// The node or one of its folders comes from the master catalog: such nodes
// are not cut, renamed or edited.
bool IsDistributedNode(const AtNode* pNode);
// Every prompt item at or below the node takes its path from its folders
// again (after a move or a rename of a folder).
void UpdatePromptPathsBelow(AtNode* pNode);

// The nodes that Cut or Copy put aside, in the order taken. While a list is
// the editor's clipboard or kept by an undo entry it owns its nodes.
struct FolderClipList {
    std::vector<AtNode*> nodes;
};

// Which commands the window enables.
struct FoldersEditorButtons {
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool undo = false;
    bool properties = false;
    // New folder, New condition, New calculation, New prompt item and
    // Generate folder.
    bool insert = false;
};

// A report opened for a generated folder: its stored catalog name, and
// its query's filters and columns. The expressions stay the report's and
// live as long as pKeep (the opened report), which the editor drops once it
// has copied them.
struct FolderReportQuery {
    CString path;
    CString catalogName;
    const AtExpr* pDetailFilter = nullptr;
    const AtExpr* pSummaryFilter = nullptr;
    std::vector<const AtExpr*> columns;
    std::shared_ptr<void> pKeep;
};

// How choosing and opening that report ended.
enum class FolderReportOutcome {
    Cancelled,     // no report chosen
    Opened,        // the query is a list or grouped query
    NotAReport,    // the file cannot be opened as a report
    NoQuery,       // the report holds no query: nothing is done
    NotListQuery,  // the query is of another kind (a crosstab, typed-in SQL)
};

class IFoldersEditorUi {
public:
    virtual ~IFoldersEditorUi() = default;
    // The name box (caption IDS_FOLDERS_NEW_FOLDER or IDS_FOLDERS_RENAME,
    // prompt IDS_FOLDERS_NAME_PROMPT); pItem is the node renamed (null for
    // a new folder): a column item shows its database column beside the
    // name. FALSE on Cancel.
    virtual bool AskName(UINT nCaption, const CString& initial, const AtNode* pItem, CString& rName) = 0;
    // A message box of the text (information icon), %1 replaced by arg.
    virtual void Message(UINT nText, const CString& arg) = 0;
    // The named expression editor: a new expression of the kind (3
    // condition, 5 calculation) when pExisting is null, else an edited copy
    // of pExisting. The caller owns what it answers; null on Cancel.
    virtual AtExpr* EditExpression(const AtExpr* pExisting, int nKind, UINT nCaption) = 0;
    // Where a generated folder comes from (0 a report, 1 tables), starting
    // from the last choice; -1 on Cancel.
    virtual int ChooseFolderSource(int nLast) = 0;
    // The select-tables dialog: the chosen tables (kind 7) or columns
    // (kind 8). FALSE on Cancel.
    virtual bool ChooseTables(CObList& rChosen, int& rKind) = 0;
    // The report open dialog, and the chosen report opened: rQuery takes
    // its path whenever one was chosen, and the query's items when it
    // opened with a list or grouped query.
    virtual FolderReportOutcome OpenFolderReport(FolderReportQuery& rQuery) = 0;
    // The copied items' paths as plain text on the clipboard.
    virtual void PutClipboardText(const CString& text) = 0;
};

class FoldersEditor {
public:
    // Over the catalog in use (its folders facade).
    explicit FoldersEditor(IFoldersEditorUi& ui);
    FoldersEditor(const FoldersEditor&) = delete;
    FoldersEditor& operator=(const FoldersEditor&) = delete;
    // Frees what the clipboard and the undo entries still keep (never the
    // nodes of the folder tree).
    ~FoldersEditor();

    // ---- what the window tells the editor ----
    // The selected nodes in tree order.
    void SetSelection(const std::vector<AtNode*>& nodes);
    // The item with the keyboard focus (null for none).
    void SetFocusNode(AtNode* pNode) { m_pFocus = pNode; }
    void SetExpanded(AtNode* pFolder, bool bExpanded);

    // ---- what the window reads back ----
    const std::vector<AtNode*>& GetSelection() const { return m_selection; }
    AtNode* GetFocusNode() const { return m_pFocus; }
    bool IsExpanded(const AtNode* pNode) const { return m_expanded.count(pNode) != 0; }
    // Moves with every change of the folder tree: the window refills.
    int GetTreeRevision() const { return m_nRevision; }
    FoldersEditorButtons GetButtons() const;
    AtCatList* GetCatList() const;
    const FolderClipList& GetClipboard() const { return *m_pClipboard; }
    size_t GetUndoCount() const { return m_undo.size(); }
    // Something changed the folder tree since the editor opened.
    bool HasChanges() const { return m_bChanged; }

    // ---- commands ----
    void NewFolder();
    void NewCondition() { NewExpression(3); }
    void NewCalculation() { NewExpression(5); }
    void NewPrompt();
    void Properties();
    void Cut();
    void Copy();
    void Paste();
    void Undo();
    void GenerateFolder();
    // A drop of the selection inside the tree on pTarget: moved, or copied
    // with bCopy; the nodes land where the insertion rule puts them.
    void Drop(AtNode* pTarget, bool bCopy);
    // OK: commits and saves; FALSE (the editor stays open on the edited
    // tree) when the save failed.
    bool Ok();
    // Cancel: when anything changed, the folder tree goes back to what it
    // was when the editor opened; the rest of the catalog is not touched.
    void Cancel();

    // ---- steps shared with the undo entries ----
    // Where a new node goes: the folder and the node it goes before (null:
    // at the end). A null folder when there is no catalog.
    void GetInsertionPoint(AtFolder*& rParent, AtNode*& rBefore) const;
    // The nodes become the selection (the top-level tree left out), the
    // last one the focus.
    void SelectNodes(const std::vector<AtNode*>& nodes);
    void TreeChanged();
    // The folder the undo entries mean by null.
    AtFolder* ParentOrTop(AtNode* pParent) const;
    std::unique_ptr<FolderClipList>& ClipboardSlot() { return m_pClipboard; }
    std::vector<FolderClipList*>& CutLists() { return m_cutLists; }
    CEditFoldersFacade& Facade() { return *m_pFacade; }
    // Frees the nodes of a clip list: their access entries go from every
    // class when the tree holds no item of theirs, their dependencies from
    // the value-dependency map; then they are deleted and the list emptied.
    void FreeClipList(FolderClipList& list);
    // A node about to be deleted (with everything below it) is no longer
    // selected, focused or open.
    void ForgetSubtree(const AtNode* pNode);

private:
    void NewExpression(int nKind);
    // Puts a new node at the insertion point (one undo entry); FALSE, the
    // caller deleting the node, when there is no folder tree.
    bool InsertNewItem(AtNode* pNode);
    void CreateFolder(const CString& name);
    // The trimmed name, or empty after telling the user why it is refused.
    bool CheckName(CString& rName);
    void PasteMoved();
    void PasteCopies();
    void GenerateFromTables();
    void GenerateFromReport();
    void RenameNode(AtNode* pNode, const CString& name, class RenameUndo*& rEntry);
    void EditExpressionNode(AtExpr* pExpr);
    // A prompt item edited in the prompt definition dialog through a
    // prompt manager bound to the folder tree: the item takes the edited
    // prompt's name and data type.
    void EditPromptItem(AtExpr* pItem);
    bool IsReferencedFromOutside(AtNode* pNode) const;
    void PushUndo(std::unique_ptr<FoldersUndoItem> pEntry);

    IFoldersEditorUi& m_ui;
    std::unique_ptr<CEditFoldersFacade> m_pFacade;
    std::unique_ptr<FolderClipList> m_pClipboard;
    // Lists that Cut made, most recent first (each is the clipboard or kept
    // by an undo entry); Paste moves only while the clipboard is the head.
    std::vector<FolderClipList*> m_cutLists;
    // Most recent last.
    std::vector<std::unique_ptr<FoldersUndoItem>> m_undo;
    std::vector<AtNode*> m_selection;
    AtNode* m_pFocus = nullptr;
    std::set<const AtNode*> m_expanded;
    int m_nLastFolderSource = 0;
    bool m_bDropping = false;
    bool m_bChanged = false;
    int m_nRevision = 0;
};

}  // namespace catdlg
