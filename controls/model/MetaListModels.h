// The hierarchical lists of the catalog dialogs, without a window: what each
// one lists of the catalog's metadata, join paths, chosen tables and user
// classes, and which cells of the list image strip it draws. A dialog puts
// one into a HierListBox (controls/HierListBox.h) and reads its choices back
// with GetItemObject (cast to the kind the list shows).
//
//   AtMetaListModel       the metadata tree (databases, levels, tables and,
//                         when asked, columns); derived lists narrow it with
//                         IncludeObject
//   TableAccessListModel  the metadata a user class may reach, with marks for
//                         denied objects and filtered tables and columns
//   JoinListModel         tables with the catalog's joins of each below it
//   SelectTableListModel  a flat list of chosen tables
//   TableListModel        the tables of one database
//   UserClassListModel    the tree of user classes
//
// Levels that offer no choice are skipped at the top: while a level holds
// exactly one member that is not a table, the list steps into it. The
// metadata, join and table lists show only the level reached; the table
// access list also shows the stepped-through members as open entries.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CString.h"
#include "controls/model/HierListModel.h"

class AtMap;
class AtMeta;
class AtParent;
class AtPath;
class AtRoot;
class AtTable;
class AtUserProfile;

// Cells of the list image strip.
enum HierListCell : int {
    kCellValue = 2,             // a catalog value, a table's column in the catalog lists
    kCellDatabase = 7,
    kCellUserClassMark = 8,     // option bit 1 of a user class
    kCellLevel = 10,            // level kind 0 and any other level
    kCellTable = 11,
    kCellJoinedWithCondition = 14,
    kCellKeyMark = 15,
    kCellDeniedMark = 16,       // denied to the user class; condition not valid
    kCellJoinedWithoutCondition = 17,
    kCellTableNotFoundMark = 18,
    kCellNodeNotFoundMark = 19,
    kCellColumn = 20,
    kCellFilterMark = 22,
    kCellSchemaLevel = 25,      // level kinds 1 and 4
    kCellFileLevel = 26,        // level kinds 2 and 3
    kCellCreatorClass = 27,
    kCellParentClass = 28,
    kCellClosedParentMark = 29,
    kCellLeafClass = 30,
    kHierListCellCount = 31,
};

// The kind of a metadata object: 8 column, 0 not a container, 2 database,
// 1 root, 7 table, then by level kind 5 (0), 6 (1 or 4), 3 (2), 4 (3), 0
// for anything else.
int MetaObjectKind(const AtMeta* pMeta);
// The cell of a table, a database or a level (the simple rule).
int MetaImageForObject(const AtMeta* pMeta);
// A table of local result files by the file-name part of its name (no
// folder, no extension), a dot and the extension of local data files.
CString FileTableDisplayName(const char* lpszName);

class AtMetaListModel : public HierListModel {
public:
    using RootSource = std::function<AtRoot*()>;
    // rootSource gives the metadata root of the catalog in use (loaded when
    // missing); null when there is none.
    AtMetaListModel(bool multiSelect, bool showColumns, RootSource rootSource);

    void* GetParentObject(void* pObject) const override;
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;
    // Whether the object is listed at all (every object here).
    virtual bool IncludeObject(AtMeta* pMeta) const;

    int GetItemKind(int index) const;
    AtMeta* GetItemMeta(int index) const { return static_cast<AtMeta*>(GetItemObject(index)); }
    bool ShowsColumns() const { return m_showColumns; }

protected:
    AtRoot* GetMetaRoot() const { return m_rootSource ? m_rootSource() : nullptr; }
    std::vector<AtMeta*> IncludedChildren(AtMeta* pMeta) const;

private:
    bool m_showColumns;
    RootSource m_rootSource;
};

// The table access and filter pages of the user-class dialog.
class TableAccessListModel : public AtMetaListModel {
public:
    TableAccessListModel(bool multiSelect, RootSource rootSource);
    void SetUserClass(AtUserProfile* pClass) { m_pClass = pClass; }
    AtUserProfile* GetUserClass() const { return m_pClass; }

    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;
    void FillChildren(void* pObject) override;
    void Refill() override;

private:
    // The children the class's parent may reach (all without a parent).
    std::vector<AtMeta*> AccessibleChildren(AtMeta* pMeta) const;
    AtUserProfile* m_pClass = nullptr;  // not owned
};

// A node of the join list's tree: a metadata object, or under a table the
// other table of one of its joins with that join.
struct JoinTreeNode {
    AtMeta* pObject = nullptr;
    JoinTreeNode* pParent = nullptr;
    std::vector<std::unique_ptr<JoinTreeNode>> children;
    AtPath* pPath = nullptr;  // joined tables only
};

class JoinListModel : public HierListModel {
public:
    // Builds the join tree at once; neither the root nor the map is owned.
    JoinListModel(bool multiSelect, AtRoot* pRoot, AtMap* pMap);

    void* GetParentObject(void* pObject) const override;
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;

    // Builds the join tree again (after the map changed); nothing is open.
    void RebuildTree();
    bool IsJoinedTableEntry(int index) const;
    // The join of a joined-table entry, else null.
    AtPath* GetEntryPath(int index) const;
    // The entry's object, the root for an index out of range.
    AtMeta* GetEntryObjectOrRoot(int index) const;
    // Depth first, the first node of the object without a join (tables are
    // not searched into); from the root node when pFrom is null.
    JoinTreeNode* FindNode(const AtMeta* pObject, JoinTreeNode* pFrom = nullptr) const;
    // The node of pOther under pTable's node.
    JoinTreeNode* FindJoinedNode(const AtTable* pTable, const AtTable* pOther) const;
    AtMeta* GetCurrentOpenObject() const;
    // Takes the joined nodes of the join out from under both tables.
    void RemoveJoin(const AtPath* pPath);
    // A new node without a join after the existing object's node.
    JoinTreeNode* InsertSiblingNode(AtMeta* pObject, const AtMeta* pExisting);
    // Selects the joined node, else the table's node, else the first entry.
    void SelectJoin(const AtTable* pTable, const AtTable* pOther);

private:
    std::unique_ptr<JoinTreeNode> BuildNode(AtMeta* pObject, JoinTreeNode* pParent);
    AtRoot* m_pRoot;
    AtMap* m_pMap;
    std::unique_ptr<JoinTreeNode> m_pTree;
    JoinTreeNode* m_pCurrentOpen = nullptr;
};

class SelectTableListModel : public HierListModel {
public:
    explicit SelectTableListModel(bool multiSelect);

    void* GetParentObject(void*) const override { return nullptr; }
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;

    // false when already listed; index -1 or past the entries appends, 0
    // puts it first, otherwise before the object at that position. The
    // entries are listed again.
    bool AddTable(AtMeta* pTable, int index);
    // true when it was listed; the entries are listed again.
    bool RemoveTable(AtMeta* pTable);
    const std::vector<AtMeta*>& GetTables() const { return m_tables; }

private:
    std::vector<AtMeta*> m_tables;  // not owned
};

class TableListModel : public HierListModel {
public:
    TableListModel(bool multiSelect, AtParent* pRoot);

    void* GetParentObject(void* pObject) const override;
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;

private:
    AtParent* m_pRoot;  // not owned
};

class UserClassListModel : public HierListModel {
public:
    UserClassListModel(bool multiSelect, AtUserProfile* pRoot);
    // Sets the root class; rebuilds when asked.
    void SetRoot(AtUserProfile* pRoot, bool rebuild);

    void* GetParentObject(void* pObject) const override;
    std::string GetObjectText(void* pObject) const override;
    bool IsExpandable(void* pObject) const override;
    void FillChildren(void* pObject) override;
    void GetObjectImages(void* pObject, bool open, std::vector<int>& images) const override;

private:
    AtUserProfile* m_pRoot;  // not owned
};
