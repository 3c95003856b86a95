// The database metadata tree of a catalog: one root, under it the databases
// and the local-data databases, under those optional qualification levels
// (catalog level, schema level), then the tables, and under each table its
// columns. Tables and columns are in AtTable.h.
//
// Identity: every node has a MetaListID {table number, serial}. The root has
// the null identifier; every other node below the root except a column gets
// {n, 0} with n drawn from the root's next table number; a column gets {its
// table's number, s} with s drawn from its table's next column serial.
// Identifiers are stored, so references into the tree survive saving.
//
// Names written into SQL text are enclosed in double quotes with every
// double quote inside a name doubled, so no name read from a catalog or a
// database can end the quoted identifier early.
//
// Ownership: a parent owns its children and deletes them with itself; a
// node's parent pointer is not a reference.
#pragma once

#include "AtSecurityText.h"
#include "CString.h"
#include "CollLists.h"
#include "ExprEnvironment.h"
#include "MetaDataIter.h"
#include "MetaListID.h"
#include "RetrConditions.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtParent;
class AtRoot;
class AtTable;
class MFCArchive;

class AtMeta : public ZelObject, public IExprMetaObject {
    DECLARE_SERIAL(AtMeta)
public:
    AtMeta() = default;
    // With a parent, the node registers with it (AtParent::AddChild), which
    // gives it an identifier.
    AtMeta(const char* lpszName, AtParent* pParent);
    AtMeta(const AtMeta&) = delete;
    AtMeta& operator=(const AtMeta&) = delete;
    // Its automation wrappers are cut off first.
    ~AtMeta() override;

    void Serialize(MFCArchive& ar) override;
    size_t GetMemorySize() const override;

    // ---- virtual operations of every node ----
    // The display name (a table with an alias: "alias (name)"; a column:
    // the table's name, a dot and the quoted column name).
    virtual void GetName(CString& text) const { text = m_name; }
    // Appends the qualifying prefix of nLevels levels (-1 all, 0 none): the
    // parent's first, then this node's quoted name and a dot when the name
    // is not empty. Stops below the database.
    virtual void GetQualifiedName(CString& text, int nLevels) const;
    // Appends the parent's full prefix, then the quoted name and a dot.
    virtual void GetFullQualifiedName(CString& text) const;
    virtual void CollectTables(CObList& list) { (void)list; }
    virtual AtMeta* FindChild(const char* lpszName) { (void)lpszName; return nullptr; }
    virtual void ResetID() { m_id = MetaListID(); }
    // This node when its identifier equals id, else null; parents search
    // their subtree.
    virtual AtMeta* FindByID(const MetaListID& id) { return id == m_id ? this : nullptr; }
    virtual void Accept(MetaDataVisitor& visitor) { (void)visitor; }
    // An iterator over the node's children (over nothing for a column).
    virtual BidirMetaDataIter CreateChildIterator() const { return BidirMetaDataIter(); }
    // TRUE for a container of other nodes (AtParent).
    virtual BOOL IsContainer() const { return FALSE; }

    // ---- fields ----
    const CString& GetName() const { return m_name; }
    void SetName(const char* lpszName) { m_name = lpszName; }
    const MetaListID& GetID() const { return m_id; }
    void SetID(const MetaListID& id) { m_id = id; }
    AtParent* GetParent() const { return m_pParent; }
    // Sets the pointer only: the node is not put into the parent's list.
    void SetParent(AtParent* pParent) { m_pParent = pParent; }
    // The top of the tree when it is an AtRoot, else null.
    AtRoot* GetRoot() const;
    // Keeps the identifier when it is set and unique in the tree (raising
    // the counters past it); otherwise takes the parent's NewChildID.
    void AssignID();
    // 0 lower case, 1 upper case, anything else leaves the name.
    void ChangeCase(int nMode);

    // ---- as expressions see metadata ----
    CString GetMetaName() const override { return m_name; }
    IExprMetaObject* GetMetaParent() const override;
    BOOL IsMetaRoot() const override;
    ExprMetaId GetMetaId() const override { return {m_id.GetTableNumber(), m_id.GetSerial()}; }
    int GetValueType() const override { return 0; }

    // A name enclosed in double quotes, quotes inside it doubled.
    static CString QuoteIdentifier(const char* lpszName);

private:
    CString m_name;
    AtParent* m_pParent = nullptr;  // not owned
    MetaListID m_id;
};

class AtParent : public AtMeta {
    DECLARE_SERIAL(AtParent)
public:
    AtParent() = default;
    AtParent(const char* lpszName, AtParent* pParent) : AtMeta(lpszName, pParent) {}
    // Removes the children from the head one by one and deletes each.
    ~AtParent() override;

    void Serialize(MFCArchive& ar) override;
    // A file names each child's parent by reference, and a child that names
    // another parent is refused as damaged; a parent that answers TRUE takes
    // such children (the caller gives them this parent afterwards).
    virtual BOOL TakesChildrenReadUnderAnotherParent() const { return FALSE; }

    using AtMeta::GetName;
    void CollectTables(CObList& list) override;
    AtMeta* FindChild(const char* lpszName) override;
    void ResetID() override;
    AtMeta* FindByID(const MetaListID& id) override;
    BidirMetaDataIter CreateChildIterator() const override { return BidirMetaDataIter(m_children); }
    BOOL IsContainer() const override { return TRUE; }

    // {root's next table number, 0} (the counter moves on); the null
    // identifier outside a root's tree.
    virtual MetaListID NewChildID();
    // TRUE when any child matches the name.
    virtual BOOL MatchesName(const char* lpszName) const;

    CObList& GetChildList() { return m_children; }
    const CObList& GetChildList() const { return m_children; }
    // Appends the node (once) and gives it, and its direct children when it
    // is a parent, an identifier.
    void AddChild(AtMeta* pNode);
    // Appends the node when it is not yet a child; no identifier.
    void AddChildIfAbsent(AtMeta* pNode);
    // Removes the node when it is a child and deletes it.
    void DeleteChild(AtMeta* pNode);
    // Removes the node from the list without deleting it; FALSE when it was
    // not a child.
    BOOL RemoveChild(AtMeta* pNode);

private:
    // After the children are read: each child's parent reference is checked
    // and this parent claims the children it adopts (see Serialize).
    void ClaimLoadedChildren(MFCArchive& ar, BOOL bAdopting);
    CObList m_children{10};  // owned AtMeta*
};

class AtRoot : public AtParent {
    DECLARE_SERIAL(AtRoot)
public:
    AtRoot() = default;

    void Serialize(MFCArchive& ar) override;
    void Accept(MetaDataVisitor& visitor) override;

    DWORD GetNextTableNumber() const { return m_nNextTableNumber; }
    // Draws the next table number.
    DWORD TakeTableNumber() { return m_nNextTableNumber++; }
    // Raises the next table number past the identifier's.
    void NoteTableNumber(const MetaListID& id);
    // The first database child, else null.
    AtDBase* GetDatabase() const;
    // The first local-data database (level of kind 2), else null.
    AtTblParent* GetLocalDatabase() const;

    // The table the names of a column address lead to, or null.
    AtTable* FindTable(const char* lpszDatabase, const char* lpszCatalog, const char* lpszSchema,
                       const char* lpszTable) const;
    // Every table of that name whose levels do not contradict the given
    // ones, each added at the head (so in reverse tree order).
    void FindTables(const char* lpszCatalog, const char* lpszSchema, const char* lpszTable, CObList& list) const;

private:
    DWORD m_nNextTableNumber = 1;
};

// Common base of databases and qualification levels.
class AtMetaQualification : public AtParent {
    DECLARE_DYNAMIC(AtMetaQualification)
public:
    AtMetaQualification() = default;
    AtMetaQualification(const char* lpszName, AtParent* pParent) : AtParent(lpszName, pParent) {}

    // TRUE for a folder of local result files (level kind 3).
    virtual BOOL IsExternalFolder() const = 0;

    // How the children are laid out (see the shape numbers in AtMeta.cpp):
    // 1 none, 2 tables, 3 schema levels, 4 empty catalog level, 5 catalog
    // levels with tables, 6 catalog levels with anything else, 0 other.
    int GetShape() const;
};

class AtDBase : public AtMetaQualification {
    DECLARE_SERIAL(AtDBase)
public:
    AtDBase() = default;
    AtDBase(const char* lpszName, const char* lpszPhysical, const char* lpszHost, const char* lpszCode,
            const char* lpszSecurity, AtParent* pParent);
    ~AtDBase() override;

    void Serialize(MFCArchive& ar) override;
    void GetQualifiedName(CString& text, int nLevels) const override { (void)text; (void)nLevels; }
    void GetFullQualifiedName(CString& text) const override { (void)text; }
    void Accept(MetaDataVisitor& visitor) override;
    BOOL IsExternalFolder() const override { return FALSE; }

    const CString& GetPhysical() const { return m_physical; }
    const CString& GetHost() const { return m_host; }
    const CString& GetCode() const { return m_code; }
    const CString& GetSecurity() const { return m_security.Get(); }
    // The security text could not be opened here (AtSecurityText::IsUnread).
    BOOL IsSecurityUnread() const { return m_security.IsUnread(); }
    // The definition's strings (the name is its logical name); a null
    // security keeps the database's own.
    void SetDefinitionStrings(const char* lpszName, const char* lpszPhysical, const char* lpszHost,
                              const char* lpszCode, const char* lpszSecurity);

    RetrConditions& GetRetrConditions() { return m_conditions; }
    const RetrConditions& GetRetrConditions() const { return m_conditions; }
    void SetRetrConditions(const RetrConditions& conditions) { m_conditions.Copy(conditions); }

    BOOL IsDBCode() const { return m_code.Compare("DB") == 0; }
    BOOL IsPXCode() const { return m_code.Compare("PX") == 0; }
    BOOL IsBTCode() const { return m_code.Compare("BT") == 0; }
    BOOL IsCTCode() const { return m_code.Compare("CT") == 0; }
    BOOL HasOtherCode() const { return !IsDBCode() && !IsPXCode() && !IsBTCode(); }

private:
    CString m_physical;
    CString m_host;
    CString m_code;
    AtSecurityText m_security;
    RetrConditions m_conditions;
};

// Level kinds of AtTblParent.
enum AtLevelKind : int {
    AT_LEVEL_CATALOG = 0,        // outer qualifier, under a database
    AT_LEVEL_SCHEMA = 1,         // owner, under a database or a catalog level
    AT_LEVEL_LOCAL_DATABASE = 2, // database of local result files, under the root
    AT_LEVEL_LOCAL_FOLDER = 3,   // folder of local result files, under the root
    AT_LEVEL_UNSETTLED = 4,      // catalog or schema, settled by its neighbours
};

class AtTblParent : public AtMetaQualification {
    DECLARE_SERIAL(AtTblParent)
public:
    AtTblParent() = default;
    AtTblParent(const char* lpszName, AtParent* pParent, int nLevelKind);
    // A local-data database (kind 2) with its definition's strings.
    AtTblParent(const char* lpszName, AtParent* pParent, const char* lpszPhysical, const char* lpszHost,
                const char* lpszSecurity);
    ~AtTblParent() override;

    void Serialize(MFCArchive& ar) override;
    void Accept(MetaDataVisitor& visitor) override;
    BOOL IsExternalFolder() const override { return m_nLevelKind == AT_LEVEL_LOCAL_FOLDER; }

    int GetLevelKind() const { return m_nLevelKind; }
    void SetLevelKind(int nKind) { m_nLevelKind = nKind; }
    // Settles an unsettled level from its neighbours: before storing from
    // its parent, after loading from its first child.
    void SettleLevelKind(BOOL bStoring);

    const CString& GetPhysical() const { return m_physical; }
    const CString& GetHost() const { return m_host; }
    const CString& GetSecurity() const { return m_security.Get(); }
    void SetDefinitionStrings(const char* lpszPhysical, const char* lpszHost, const char* lpszSecurity);
    // Local-data databases always answer "QS".
    static const char* GetLocalDataCode() { return "QS"; }

private:
    int m_nLevelKind = AT_LEVEL_CATALOG;
    CString m_physical;
    CString m_host;
    AtSecurityText m_security;
};

// The nearest ancestor level (walking up through levels only) of that kind.
AtTblParent* FindLevel(const AtMeta* pNode, int nKind);
inline AtTblParent* GetCatalogLevel(const AtMeta* pNode) { return FindLevel(pNode, AT_LEVEL_CATALOG); }
inline AtTblParent* GetSchemaLevel(const AtMeta* pNode) { return FindLevel(pNode, AT_LEVEL_SCHEMA); }
// That level's name, or null when there is none.
const char* GetCatalogName(const AtMeta* pNode);
const char* GetSchemaName(const AtMeta* pNode);

// What the metadata tree needs of the catalog it belongs to. The catalog
// file implements it beside IZelCatalogInUse; code that resolves metadata
// references finds it through GetCatalogMetadataSource.
class IAtCatalogMetadata {
public:
    virtual ~IAtCatalogMetadata() = default;
    // TRUE while the catalog is open.
    virtual BOOL IsOpen() const = 0;
    // The metadata root; nLoadMode 0 never loads, 1 loads the contents when
    // the root is missing, 2 reloads them. Null when there is none.
    virtual AtRoot* GetRoot(int nLoadMode) = 0;
    // Reads the join map that catalogs older than build 15360 keep inside
    // the metadata stream, and takes it over. Throws what the read throws.
    virtual void ReadEmbeddedJoinMap(MFCArchive& ar) = 0;
    // TRUE when the catalog's active user class (and each class it derives
    // from) lets its users see the metadata object; TRUE with no active class.
    virtual BOOL IsMetaPermitted(CObject* pMeta) {
        (void)pMeta;
        return TRUE;
    }
};

// The catalog in use (being read, else open) as the metadata sees it, or
// null: the application's catalog in use when it answers for its metadata
// itself, else what the installed source answers (the catalog services
// install one over the catalog file).
IAtCatalogMetadata* GetCatalogMetadataSource();
using AtCatalogMetadataSource = IAtCatalogMetadata* (*)();
// Installs the source asked when the catalog in use does not answer for its
// metadata itself; answers the previous one.
AtCatalogMetadataSource SetCatalogMetadataSource(AtCatalogMetadataSource pfnSource);
