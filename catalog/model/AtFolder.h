// The folder tree of a catalog: nested folders holding catalog items
// (column items and calculated items), each with a name, a persistent
// CatListID and cached access states. Its root is the catalog's one
// AtCatList, which also hands out new identifiers. AtHotFileFolder stands
// for a local data file at run time and is never stored.
//
// Invariants: a child belongs to exactly one folder, which deletes it with
// itself; names of the children of one folder are unique (compared
// exactly) whenever a child is added or inserted through the folder; names
// hold no backslash, so backslash paths are unambiguous.
#pragma once

#include "AtNode.h"
#include "CollLists.h"
#include "UniqueString.h"

class AtCatList;
class AtColumn;
class AtTable;

class AtFolder : public AtNode, public UniqueString {
    DECLARE_SERIAL(AtFolder)
public:
    AtFolder() = default;
    AtFolder(AtNode* pParent, const char* lpszName, WORD wFlags) : AtNode(pParent, lpszName, wFlags) {}
    ~AtFolder() override;

    // The node part, then the children (owned); children read get this
    // folder as their parent.
    void Serialize(MFCArchive& ar) override;

    // Path lookup: "Name\child\grandchild" from this folder down.
    AtNode* FindByName(const char* lpszPath, const CRuntimeClass* pClass = nullptr) override;
    AtNode* FindValueByID(const CatListID& id) override;
    void MakeIDUnique(IAtNodeIDSource* pSource) override;
    void ResetID() override;
    void CollectReferencing(CObList* pObjects, CObList* pResults) override;
    BOOL HasFlag(WORD wMask) const override;
    void UpdateValueDependencies(ValueDependencyMap* pMap) override;
    AtNode* FindByID(const CatListID& id) override;
    void AppendChildKeepingID(AtNode* pChild) override;

    // ---- children ----
    // Re-keys the node in this folder's root list, puts it in, makes its
    // name unique and makes this folder its parent.
    void AddChild(AtNode* pNode);
    void InsertChildBefore(AtNode* pExisting, AtNode* pNode);
    void InsertChildAfter(AtNode* pExisting, AtNode* pNode);
    // Unlinks a child and clears its parent; never deletes. Others: nothing.
    void RemoveChild(AtNode* pNode);
    // Puts pNew where pOld (a child) stands and makes its name unique;
    // pOld is left alone and pNew's parent is not set.
    void ReplaceChild(AtNode* pOld, AtNode* pNew);
    void MakeChildNameUnique(AtNode* pNode);
    CObList& GetChildren() { return m_children; }
    const CObList& GetChildren() const { return m_children; }

    // TRUE when this folder is permitted and holds, at any depth, a
    // permitted value of a type in the mask.
    BOOL HasPermittedValueOfType(DWORD dwTypeMask) const;
    // Marks (content mark 1) and answers TRUE when a direct child is a
    // permitted value of a type in the mask or any permitted non-value.
    BOOL UpdateContentMark(DWORD dwTypeMask);

    // Walks a plain folder's plain sub-folders and tells each calculated
    // item that is a single backslash-named prompt to update its path.
    static void UpdatePromptPathsInFolder(AtFolder* pFolder);

    // ---- names for UniqueString ----
    int GetCount() const override { return static_cast<int>(m_children.GetCount()); }
    void GetItemName(CString& rName, int nIndex) const override;

protected:
    // Deletes every child.
    void DeleteChildren();

private:
    void InsertAt(POSITION pos, BOOL bBefore, AtNode* pNode);
    int IndexOf(const AtNode* pNode) const;

    CObList m_children{10};  // owned AtNode*
};

class AtCatList : public AtFolder, public IAtNodeIDSource {
    DECLARE_SERIAL(AtCatList)
public:
    // Empty name, no parent, flags 0; always permitted and always allowing
    // value selection.
    AtCatList();

    // The folder part, then the id counter.
    void Serialize(MFCArchive& ar) override;

    void GetPath(CString& text) const override { text.Empty(); }
    void GetQualifiedName(CString& text) const override { text.Empty(); }
    // Skips one leading backslash and asks each top-level child.
    AtNode* FindByName(const char* lpszPath, const CRuntimeClass* pClass = nullptr) override;
    AtNode* FindByID(const CatListID& id) override { return AtFolder::FindByID(id); }
    AtCatList* AsCatList() override { return this; }
    IAtNodeIDSource* AsIDSource() override { return this; }

    // (time stamp, counter), the counter moving on; the null identifier
    // while the time stamp is 0.
    CatListID NewID() override;
    void SetTimeStamp(CTime time) { m_timeStamp = time; }
    CTime GetTimeStamp() const { return m_timeStamp; }
    LONG GetIDCounter() const { return m_nIDCounter; }
    void SetIDCounter(LONG nCounter) { m_nIDCounter = nCounter; }

    // A new folder of column items for the table's columns that the active
    // user class permits, named lpszName (the table's display name when
    // empty), inserted before pBefore or appended to pParent (this list
    // when null). Answers the folder.
    AtFolder* AddTableFolder(AtTable* pTable, AtFolder* pParent, AtNode* pBefore, const char* lpszName);
    void AddTableFolders(CObList& tables, AtFolder* pParent, AtNode* pBefore);
    // The same for a list of columns, all of them, named after the first
    // column's table.
    AtFolder* AddColumnsFolder(CObList& columns, AtFolder* pParent, AtNode* pBefore);

    // Replaces the top-level folders that hold master items by fresh copies
    // of the master's top level, marked as master items; local folders stay
    // in front. Answers TRUE.
    BOOL MergeFromMaster(const AtCatList& master);
    // Removes each node from its folder and deletes it.
    void RemoveAndDeleteNodes(CObList& nodes);

private:
    // The new folder, then one column item per column (bCheckPermission:
    // only those the active user class permits).
    AtFolder* AddItemsFolder(CObList& columns, AtFolder* pParent, AtNode* pBefore, const CString& name,
                             BOOL bCheckPermission);

    LONG m_nIDCounter = 1;
    CTime m_timeStamp;  // set by the catalog file; not stored here
};

// A run-time folder for a local data file; never stored.
class AtHotFileFolder : public AtFolder {
    DECLARE_DYNAMIC(AtHotFileFolder)
public:
    AtHotFileFolder(AtNode* pParent, const char* lpszFilePath) : AtFolder(pParent, lpszFilePath, 0) {}
    // The file's display name: the part of the path after its last
    // separator; null when that is empty. Valid until the next call on the
    // same thread.
    const char* GetNameText() const override;
};
