// The Tables dialog's tree of metadata nodes: nodes that wrap the catalog's
// metadata objects (existing), stand for database objects not yet in the
// catalog (new) or mark existing objects to be deleted (removed). The
// dialog edits this tree (names, aliases, key marks, weights, qualification
// levels), merges records of the metadata reader into it, fetches the
// columns of new tables when they are needed, checks the nodes against the
// database, and writes the result into the catalog when the user confirms.
//
// Nothing here touches the catalog's objects except ChangeCase, which
// renames them at once.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "MetaDataReader.h"
#include "wintypes.h"

#include <memory>
#include <vector>

class AtMeta;
class AtRoot;
class ConnectInfo;
class MetaTreeNode;

using MetaNodeList = std::vector<std::unique_ptr<MetaTreeNode>>;

enum MetaNodeState : int {
    META_NODE_EXISTING = 0,
    META_NODE_NEW = 1,
    META_NODE_REMOVED = 2,
};

// Table weights stay within these bounds; new tables start at the default.
constexpr int META_WEIGHT_MIN = 1;
constexpr int META_WEIGHT_MAX = 30000;
constexpr int META_WEIGHT_DEFAULT = 5;

class MetaTreeNode {
public:
    // An existing node for a catalog object.
    MetaTreeNode(AtMeta* pObject, MetaTreeNode* pParent);
    // A new node (alias: null or empty for none).
    MetaTreeNode(const char* lpszName, int nKind, WORD wDataType, BOOL bSynonym, const char* lpszAlias,
                 MetaTreeNode* pParent);
    ~MetaTreeNode() = default;
    MetaTreeNode(const MetaTreeNode&) = delete;
    MetaTreeNode& operator=(const MetaTreeNode&) = delete;

    MetaTreeNode* AddChild(AtMeta* pObject);
    MetaTreeNode* AddNewChild(const char* lpszName, int nKind, WORD wDataType, BOOL bSynonym, const char* lpszAlias);
    // The child list; a new table's columns are fetched first when it has
    // none. Null while there is none.
    MetaNodeList* GetChildren();
    // The child list as it is, without fetching.
    MetaNodeList* PeekChildren() const { return m_pChildren.get(); }
    // The child list, created empty when missing (no fetching).
    MetaNodeList& EnsureChildList();
    void SetChildren(std::unique_ptr<MetaNodeList> pChildren) { m_pChildren = std::move(pChildren); }
    void FetchLocalColumns();

    // ---- names and texts ----
    void GetName(CString& text) const;
    CString GetName() const {
        CString t;
        GetName(t);
        return t;
    }
    void GetAlias(CString& text) const;
    BOOL HasAlias() const;
    void GetDisplayName(CString& text) const;
    void GetQualifiedDisplayName(CString& text) const;
    void GetWeightedDisplayName(CString& text) const;
    // The alias when the node has one, else the name (what searches match).
    CString GetMatchName() const;
    WORD GetDataType() const;
    const CString& GetDefinitionName() const { return m_definitionName; }
    void SetDefinitionName(const char* lpszName) { m_definitionName = lpszName; }
    // The registry's record of the definition name (the caller deletes it).
    ConnectInfo* GetDefinition() const;

    // ---- tests ----
    int GetKind() const;
    int GetState() const { return m_nState; }
    BOOL IsNew() const { return m_nState == META_NODE_NEW; }
    BOOL IsRemoved() const { return m_nState == META_NODE_REMOVED; }
    BOOL IsTableOfLevel() const;
    BOOL NeedsColumns() const { return GetKind() == META_KIND_TABLE && !m_pChildren; }
    BOOL IsSynonym() const;
    BOOL IsEmptyContainer() const;
    int CountLiveChildren() const;
    DWORD IsKey() const { return GetKind() == META_KIND_COLUMN ? m_dwKey : 0; }
    void SetKey(DWORD dwKey) { m_dwKey = dwKey; }
    int GetDepth() const;
    BOOL CanQualifyMore();
    BOOL CanQualifyLess();
    BOOL CanIncreaseWeight();
    BOOL CanDecreaseWeight();

    // ---- editing ----
    void Rename(const char* lpszName, const char* lpszAlias);
    void ChangeQualification(BOOL bMore);
    void ChangeWeight(BOOL bUp);
    void ChangeCase(int nMode);
    void CollectColumns(CObList& list);
    void ClearValid();

    // ---- database retrieval and validation ----
    static void QueryFeatures(MetaDataFeatures& features) { QueryMetaDataFeatures(features); }
    void GetCatalogQualifier(CString& text) const;
    void GetSchemaQualifier(CString& text) const;
    void FetchColumns();
    BOOL Validate();

    // ---- fields ----
    AtMeta* GetObject() const { return m_pObject; }
    MetaTreeNode* GetParent() const { return m_pParent; }
    void SetState(int nState) { m_nState = nState; }
    DWORD GetValid() const { return m_dwValid; }
    void SetValid(DWORD dwValid) { m_dwValid = dwValid; }
    DWORD IsEdited() const { return m_dwEdited; }
    int GetQualificationLevels() const { return m_nQualification; }
    void SetQualificationLevels(int n) { m_nQualification = n; }
    int GetWeight() const { return m_nWeight; }
    void SetWeight(int n) { m_nWeight = n; }
    DWORD GetLastQualificationChange() const { return m_dwLastQualificationChange; }
    const CString* GetFileDisplayName() const { return m_pFileDisplayName.get(); }
    // The synonym mark as given to a new node (the columns of a synonym
    // carry it too).
    DWORD GetSynonymMark() const { return m_dwSynonym; }

private:
    friend class MetaTree;
    BOOL IsNewOrEdited() const { return m_nState == META_NODE_NEW || (m_nState == META_NODE_EXISTING && m_dwEdited); }
    BOOL IsContainerKind() const;
    void InitFileDisplayName();
    BOOL AnyChild(BOOL (MetaTreeNode::*pfnTest)());
    BOOL ValidateLocalTable();
    BOOL ValidateDatabaseNode();
    BOOL ValidateBatch(const CString& catalog, const CString& schema, IMetaSqlEnvironment& env);
    BOOL ValidateSingle(const CString& catalog, const CString& schema, IMetaSqlEnvironment& env);
    void ClearValidOfLiveChildren();
    BOOL OwnMarkFromChildren();
    void ReadKeyMarks(const CString& catalog, const CString& schema, DWORD dwMode, IMetaSqlEnvironment& env,
                      MetaWaitMessage* pWait);

    AtMeta* m_pObject = nullptr;             // not owned
    std::unique_ptr<MetaNodeList> m_pChildren;
    MetaTreeNode* m_pParent = nullptr;
    int m_nState = META_NODE_EXISTING;
    CString m_name;
    std::unique_ptr<CString> m_pAlias;
    int m_nKind = 0;
    WORD m_wDataType = 0;
    DWORD m_dwValid = 1;
    DWORD m_dwEdited = 0;
    DWORD m_dwKey = 0;
    int m_nQualification = -1;
    int m_nWeight = META_WEIGHT_DEFAULT;
    DWORD m_dwLastQualificationChange = 0;
    DWORD m_dwSynonym = 0;
    CString m_definitionName;
    std::unique_ptr<CString> m_pFileDisplayName;
};

// The alias form of a text: the alias, a blank and the text in parentheses.
CString FormatAliasAndName(const CString& alias, const CString& text);
// The file title of the path followed by "." and the local table extension.
void LocalTableName(const char* lpszPath, CString& text);

int CountLiveNodes(const MetaNodeList* pList);
MetaTreeNode* FirstLiveNode(const MetaNodeList* pList);

class MetaTree {
public:
    MetaTree() = default;
    MetaTree(const MetaTree&) = delete;
    MetaTree& operator=(const MetaTree&) = delete;

    void FreeNodes() { m_pTop.reset(); }
    // Existing nodes for the children of the open catalog's metadata root.
    void Rebuild();
    void RebuildFrom(AtRoot* pRoot);
    MetaNodeList* GetTopNodes() { return m_pTop.get(); }
    MetaNodeList& EnsureTopNodes();
    MetaTreeNode* FirstDatabase() const;
    static MetaTreeNode* FindByName(const MetaNodeList* pList, const char* lpszName, BOOL bCaseSensitive);
    MetaTreeNode* AddNewNode(const char* lpszName, int nKind, WORD wDataType, BOOL bSynonym, MetaTreeNode* pParent,
                             const char* lpszAlias);
    // Marks the selected nodes' subtrees removed (deleting new nodes), then
    // containers left empty upwards; answers the nearest remaining ancestor.
    MetaTreeNode* RemoveNodes(const std::vector<MetaTreeNode*>& selected);
    static BOOL HasNewNodes(const MetaNodeList* pList);
    static void ToggleKeys(const std::vector<MetaTreeNode*>& columns);
    BOOL AddRecords(const char* lpszLevelName, BOOL bIsLocalDatabase, const MetaRecordList& records,
                    MetaDataReader& reader);
    BOOL AddRecord(const char* lpszLevelName, BOOL bIsLocalDatabase, MetaRecord* pRecord, MetaDataReader& reader,
                   const char* lpszAlias);
    static BOOL ValidateAll(const MetaNodeList* pList);
    void FetchAllColumns();

private:
    MetaTreeNode* FindOrCreatePath(const char* lpszLevelName, BOOL bIsLocalDatabase, MetaRecord* pRecord,
                                   const char* lpszAlias, MetaDataReader& reader, BOOL& bExisted);
    void MergeChildren(MetaRecord* pRecord, MetaTreeNode* pNode, MetaDataReader& reader);
    void Detach(MetaTreeNode* pNode);

    std::unique_ptr<MetaNodeList> m_pTop;
};
